#include "sheet/sheetexport.h"

#include "sheet/fileerror.h"
#include "sheet/sheet.h"
#include "sheet/sheetgeometry.h"
#include "sheet/sheetpainter.h"
#include "sheet/sleeveerror.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SheetExport)
};

constexpr int PdfResolution = 1200;

QString openError(const QString &path, const QSaveFile &file)
{
    return Text::tr("Не удалось записать файл «%1»: %2.").arg(path, FileError::reason(file));
}

void commit(QSaveFile &file, const QString &path)
{
    if (!file.commit())
        throw SleeveError(openError(path, file));
}

} // namespace

void exportSheetPdf(const Sheet &sheet, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw SleeveError(openError(path, file));
    {
        QPdfWriter writer(&file);
        writer.setResolution(PdfResolution);
        writer.setCreator(QStringLiteral("Tarnisol"));
        writer.setTitle(Text::tr("Конверт"));
        applyPrintSettings(writer);
        if (!printSheetTo(writer, sheet)) {
            file.cancelWriting();
            throw SleeveError(Text::tr("Не удалось нарисовать конверт в «%1».").arg(path));
        }
    }
    commit(file, path);
}

void exportSheetPng(const Sheet &sheet, const QString &path, int dpi)
{
    if (dpi < 10 || dpi > 2400)
        throw SleeveError(Text::tr("Разрешение %1 dpi вне пределов 10–2400.").arg(dpi));
    const SheetGeometry geometry(sheet);
    SheetPaintOptions o;
    o.range = sheet.PrintArea();
    o.scale = dpi / Twips::PerInch;
    const QSizeF size = geometry.rangeRect(o.range).size() * o.scale;
    QImage image(std::max(1, int(std::ceil(size.width()))), std::max(1, int(std::ceil(size.height()))),
                 QImage::Format_RGB32);
    if (image.isNull())
        throw SleeveError(Text::tr("Не хватает памяти для рисунка %1 dpi.").arg(dpi));
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintSheet(painter, sheet, geometry, o);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw SleeveError(openError(path, file));
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        throw SleeveError(Text::tr("Не удалось записать рисунок «%1».").arg(path));
    }
    commit(file, path);
}

void exportSheet(const Sheet &sheet, const QString &path, int pngDpi)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        exportSheetPdf(sheet, path);
    else if (suffix == QLatin1String("png"))
        exportSheetPng(sheet, path, pngDpi);
    else
        throw SleeveError(Text::tr("Файл «%1» должен оканчиваться на .pdf или .png.").arg(path));
}
