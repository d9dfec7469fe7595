/*
 * Draws a sheet in memory as PDF or PNG and passes the finished bytes to the file layer. The
 * single exports share one path: exportSheet picks the format by suffix, the drawing fills a
 * buffer, and writeOut puts it in place or throws SleeveError. PdfPages builds a longer PDF
 * instead: drawPage makes each page as a small PDF of its own, addPage joins it to the open file,
 * and finish writes the end and commits. addPage and finish return a failure's cause as text,
 * while drawPage throws.
 */
#include "sheet/sheetexport.h"

#include "sheet/pdfjoin.h"
#include "sheet/sheet.h"
#include "sheet/sheetgeometry.h"
#include "sheet/sheetpainter.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>

#include <cmath>
#include <memory>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SheetExport)
};

constexpr int PdfResolution = 1200;

// The picture is drawn in memory first: a target that cannot be written is
// then known before anything of it changed, and a stream gets it whole. An
// export is made again in a moment: it is renamed into place, not forced to disk.
void writeOut(const QString &path, const QByteArray &data, FileAccess::Target target)
{
    const QString cause = FileAccess::writeFile(path, data, target, FileAccess::Durability::Renamed);
    if (!cause.isEmpty())
        throw SleeveError(Text::tr("Не удалось записать файл «%1»: %2.").arg(path, cause));
}

void setUpWriter(QPdfWriter &writer, const QString &title)
{
    writer.setResolution(PdfResolution);
    writer.setCreator(QStringLiteral("Tarnisol"));
    writer.setTitle(title);
}

} // namespace

QByteArray sheetPdf(const Sheet &sheet, const SheetPage &page, const QTransform &pageMm)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    {
        // The block ends the writer before the buffer is read, so that the bytes include whatever
        // it writes on closing.
        QPdfWriter writer(&file);
        setUpWriter(writer, Text::tr("Конверт"));
        if (!printSheetTo(writer, sheet, page, pageMm))
            throw SleeveError(Text::tr("Не удалось нарисовать конверт в PDF."));
    }
    return file.data();
}

void exportSheetPdf(const Sheet &sheet, const QString &path, const SheetPage &page, FileAccess::Target target)
{
    writeOut(path, sheetPdf(sheet, page), target);
}

namespace {

// A white picture of `size` device pixels at `dpi`, drawn by `draw`, written as a PNG.
template <typename Draw>
void writePng(const QString &path, const QSizeF &size, int dpi, FileAccess::Target target, Draw draw)
{
    // Rounded up so that no part of a pixel is lost at the right or bottom: 210 mm at 150 dpi is
    // 1240.16 pixels and becomes 1241. At least 1, because an empty size would give a null image
    // and be reported below as lack of memory.
    QImage image(std::max(1, int(std::ceil(size.width()))), std::max(1, int(std::ceil(size.height()))),
                 QImage::Format_RGB32);
    if (image.isNull())
        throw SleeveError(Text::tr("Не хватает памяти для рисунка %1 dpi.").arg(dpi));
    // PNG stores its resolution per metre: 150 dpi becomes 5906. Without it a reader could not
    // tell the picture's true size.
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    {
        // The painter must end before the image is saved.
        QPainter painter(&image);
        draw(painter, image);
    }
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    if (!image.save(&file, "PNG"))
        throw SleeveError(Text::tr("Не удалось записать рисунок «%1».").arg(path));
    writeOut(path, file.data(), target);
}

void checkPngDpi(int dpi)
{
    // Memory grows with the square of the resolution: an A4 page at 2400 dpi already takes about
    // 2.2 GB at four bytes a pixel.
    if (dpi < 10 || dpi > 2400)
        throw SleeveError(Text::tr("Разрешение %1 dpi вне пределов 10–2400.").arg(dpi));
}

} // namespace

void exportSheetPng(const Sheet &sheet, const QString &path, int dpi, FileAccess::Target target)
{
    checkPngDpi(dpi);
    const SheetGeometry geometry(sheet);
    SheetPaintOptions o;
    o.range = sheet.PrintArea();
    // Pixels per twip: at 150 dpi 150 / 1440, so a row of 255 twips is about 26.6 pixels high.
    o.scale = dpi / Twips::PerInch;
    writePng(path, geometry.rangeRect(o.range).size() * o.scale, dpi, target,
             [&](QPainter &painter, const QImage &) { paintSheet(painter, sheet, geometry, o); });
}

void exportPagePng(const Sheet &sheet, const QString &path, const SheetPage &page, int dpi, FileAccess::Target target)
{
    checkPngDpi(dpi);
    writePng(path, page.layout.fullRect(QPageLayout::Millimeter).size() * dpi / 25.4, dpi, target,
             [&](QPainter &painter, const QImage &image) { paintSheetPage(painter, image, sheet, page); });
}

void exportSheet(const Sheet &sheet, const QString &path, const SheetPage &page, int pngDpi,
                 FileAccess::Target target)
{
    // Only what follows the last dot counts, in either case: "a.pdf.PNG" is a PNG. The label
    // sheet's branch must stand before the plain PNG one, which would otherwise take its pages.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        exportSheetPdf(sheet, path, page, target);
    else if (suffix == QLatin1String("png") && page.onLabelSheet())
        exportPagePng(sheet, path, page, pngDpi, target);
    else if (suffix == QLatin1String("png"))
        exportSheetPng(sheet, path, pngDpi, target);
    else
        throw SleeveError(Text::tr("Файл «%1» должен оканчиваться на .pdf или .png.").arg(path));
}

struct PdfPages::Private {
    FileAccess::ExportFile file;
    bool opened = false;
    PdfJoin join;
    Private(const QString &path, FileAccess::Target target) : file(path, target) {}
};

PdfPages::PdfPages(const QString &path, FileAccess::Target target) : d(new Private(path, target))
{
}

PdfPages::~PdfPages()
{
    delete d;
}

int PdfPages::pageCount() const
{
    return d->join.pageCount();
}

QByteArray PdfPages::drawPage(const Sheet &sheet, const SheetPage &page)
{
    // The same sheet is repeated once for each of the page's origins.
    return drawPage(QVector<const Sheet *>(page.originsMm().size(), &sheet), page);
}

QByteArray PdfPages::drawPage(const QVector<const Sheet *> &sheets, const SheetPage &page)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&file);
        setUpWriter(writer, Text::tr("Конверты"));
        // The layout is set before the painter begins, since the first page takes its size then.
        // The painter, declared after the writer, is destroyed before it.
        writer.setPageLayout(page.layout);
        QPainter painter;
        if (!painter.begin(&writer))
            throw SleeveError(Text::tr("Не удалось нарисовать конверт в PDF."));
        paintSheetsPage(painter, writer, sheets, page);
    }
    return file.data();
}

QString PdfPages::addPage(const QByteArray &drawn)
{
    // The file is opened by the first page, so an object that gets none leaves the target alone.
    // After a failed open the flag stays false and the next call tries again.
    if (!d->opened) {
        const QString cause = d->file.open();
        if (!cause.isEmpty())
            return cause;
        d->opened = true;
    }
    try {
        return d->file.write(d->join.addPage(drawn));
    } catch (const SleeveError &e) {
        return e.message();
    }
}

QString PdfPages::finish()
{
    // Checked before the join or the file is touched: without a page the file was never opened.
    if (d->join.pageCount() == 0)
        return Text::tr("в нём не было бы ни одной страницы");
    // The join hands over its closing pieces through the same write as the pages; a cause from it
    // skips the commit, so the old file stays.
    const QString cause = d->join.finish([this](const QByteArray &piece) { return d->file.write(piece); });
    return cause.isEmpty() ? d->file.commit() : cause;
}
