#pragma once

#include "sheet/celltypes.h"
#include "sheet/sheetpage.h"

#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QVector>

class QPainter;
class QPaintDevice;
class QPagedPaintDevice;
class Sheet;
class SheetGeometry;

// The one painter of the sheet: the widget, the printer, the PDF and the PNG all
// draw through it, so the sleeve has the same true size everywhere. A cell's
// text stays inside its cell; with the sheet's fitText on, text too large for
// its cell is drawn at the largest size that fits, and the names of the list
// are drawn as one list, at one size where that can be had.
struct SheetPaintOptions {
    CellRange range;          // the cells to draw
    double scale = 1.0;       // device pixels per twip
    QPointF origin;           // device position of the range's top-left corner
    bool showSelection = false;
    // The screen's thin lines are one device pixel at every zoom; on paper
    // they keep their width of 1/96 inch.
    bool onePixelLines = false;
    QRectF exposed;           // device area to draw; empty for the whole range
    // The screen hatches the names the shown cut-out will cut away; paper never.
    bool markCutoutNames = false;
};

void paintSheet(QPainter &painter, const Sheet &sheet, const SheetGeometry &geometry,
                const SheetPaintOptions &options);

// Sets the device to the page and draws the print area at true size on it,
// on one page. Every point of the page goes through `pageMm` (millimetres
// to millimetres) on its way to the device: a printer's correction, which the
// painter itself never knows of. Returns false when the painter could not start.
[[nodiscard]] bool printSheetTo(QPagedPaintDevice &device, const Sheet &sheet, const SheetPage &page,
                  const QTransform &pageMm = QTransform());

// The device transform that sends page millimetres through `pageMm` at `dpi`.
QTransform deviceTransform(const QTransform &pageMm, double dpi);

// Draws the print area on the page a painter of `device` stands on, the
// device's page already set to `page`: one page of a document of many. On a
// sheet of labels it stands at every label printed.
void paintSheetPage(QPainter &painter, const QPaintDevice &device, const Sheet &sheet, const SheetPage &page,
                    const QTransform &pageMm = QTransform());
// The same with a sheet of its own at each place of the page, in order (a
// collection's albums on a sheet of labels); places beyond `sheets` stay empty.
void paintSheetsPage(QPainter &painter, const QPaintDevice &device, const QVector<const Sheet *> &sheets,
                     const SheetPage &page, const QTransform &pageMm = QTransform());
