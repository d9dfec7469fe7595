#pragma once

#include "sheet/sheetpainter.h"

#include <QPageSize>
#include <QString>

class QAction;
class QPrintPreviewDialog;
class QPrinter;
class Sheet;

// Qt's printer, kept for choosing the printer and its paper in the print
// dialog and for the preview; the job itself goes through PrintJob.
namespace SheetPrinter {
// True when the system knows at least one printer.
bool anyPrinter();
// Sets `printer` to the named queue (when the system knows it) and to
// `paper`, laid out on the whole paper, as the dialog should offer it.
void prepare(QPrinter &printer, const QString &printerName, const QPageSize &paper);
// The paper the dialog left in `printer`.
QPageSize chosenPaper(const QPrinter &printer);
// Draws the sleeve at its place on `page` into the preview's printer; no
// correction, as on paper the correction only undoes the printer's own error.
// On a sheet of labels every label of the sheet is outlined faintly.
// Returns false when the painter could not start.
[[nodiscard]] bool paintPreview(QPrinter &printer, const Sheet &sheet, const SheetPage &page);
// The preview's own "Print" button, found by its text in Qt's own words;
// nullptr when this Qt has none.
QAction *previewPrintAction(const QPrintPreviewDialog &preview);
}
