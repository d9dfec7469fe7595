#pragma once

#include "files/fileaccess.h"
#include "sheet/sheetpainter.h"

#include <QString>
#include <QVector>

class Sheet;

// Writes the print area to a vector PDF at true size on `page`, or to a PNG
// picture of the print area at the given resolution (on a sheet of labels, of
// the whole page), chosen by the file's extension. Throws SleeveError naming the cause. Only a
// regular file is replaced; with FileAccess::Target::Stream a FIFO, a terminal
// or standard output is written into.
void exportSheet(const Sheet &sheet, const QString &path, const SheetPage &page, int pngDpi = 150,
                 FileAccess::Target target = FileAccess::Target::RegularOnly);
void exportSheetPdf(const Sheet &sheet, const QString &path, const SheetPage &page,
                    FileAccess::Target target = FileAccess::Target::RegularOnly);
// The page as a PDF in memory, through `pageMm` as printSheetTo draws it.
// Throws SleeveError when the painter cannot start.
QByteArray sheetPdf(const Sheet &sheet, const SheetPage &page, const QTransform &pageMm = QTransform());
void exportSheetPng(const Sheet &sheet, const QString &path, int dpi,
                    FileAccess::Target target = FileAccess::Target::RegularOnly);
// The whole page at true size as a PNG picture.
void exportPagePng(const Sheet &sheet, const QString &path, const SheetPage &page, int dpi,
                   FileAccess::Target target = FileAccess::Target::RegularOnly);

// A PDF of many sheets, a page each, written to `path` as the pages come (see
// FileAccess::ExportFile): a collection's sleeves in one file. Each page is
// drawn alone, on whichever thread, and joined in the order added; nothing of
// a page is kept once it is added. The file takes its place on finish();
// dropped unfinished, the old file stays.
class PdfPages
{
public:
    explicit PdfPages(const QString &path, FileAccess::Target target = FileAccess::Target::RegularOnly);
    ~PdfPages();
    PdfPages(const PdfPages &) = delete;
    PdfPages &operator=(const PdfPages &) = delete;

    // The sheet on `page` (at each of its places on a sheet of labels), of
    // its own size and turn, as a page to add; from any thread. Throws
    // SleeveError when the painter cannot start.
    static QByteArray drawPage(const Sheet &sheet, const SheetPage &page);
    // A page of many sheets: each at its place of the page (a sheet of labels).
    static QByteArray drawPage(const QVector<const Sheet *> &sheets, const SheetPage &page);
    // Each gives the cause of a failure, empty on success.
    [[nodiscard]] QString addPage(const QByteArray &drawn);
    [[nodiscard]] QString finish();
    int pageCount() const;

private:
    struct Private;
    Private *d;
};
