#include "sheet/sheetpicture.h"

#include "files/sleeveerror.h"
#include "sheet/jpegcheck.h"
#include "sheet/picturebudget.h"
#include "sheet/svgguard.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SheetPicture)
};

constexpr double TwipsPerInch = 1440.0;
constexpr qint64 MiB = 1024 * 1024;

// Qt's image readers refuse an image above their allocation limit (128 MiB
// unless told, some 33 megapixels): told 50 megapixels at the widest pixels
// they decode into (16-bit RGBA, 8 bytes), the stated limit is the true one.
constexpr int WidestPixelBytes = 8;
constexpr qint64 AllocationLimit = PictureLimits::MaxPixels * WidestPixelBytes;

void limitQtAllocation()
{
    static const bool limited = [] {
        QImageReader::setAllocationLimit(int((AllocationLimit + MiB - 1) / MiB));
        return true;
    }();
    Q_UNUSED(limited);
}

// What Qt's SVG reader builds of a document, a byte of it at most (its text
// as UTF-16 and the shapes made of it, measured on large path data).
constexpr qint64 SvgDocumentBytesPerByte = 16;

// The pixels a drawing may paint in all, its elements' times the image's:
// some ten seconds of filling at the 2.6 gigapixels a second measured here.
// Up to 2500 elements are drawn SvgSide pixels along the longer side, 10,000
// still 1500 (300 dpi over 127 mm), the most the check lets through some 500.
constexpr qint64 SvgDrawingWork = qint64(2500) * PictureLimits::SvgSide * PictureLimits::SvgSide;

int bytesPerPixel(QImage::Format format)
{
    if (format == QImage::Format_Invalid)
        return WidestPixelBytes;
    return std::max(1, QImage::toPixelFormat(format).bitsPerPixel() / 8);
}

SleeveError tooLarge(const QString &name, const QSize &size)
{
    return refusedPicture(name, Text::tr("она слишком большая: %1 × %2 точек, больше 50 мегапикселей")
                                    .arg(size.width())
                                    .arg(size.height()));
}

PictureBudget::Reservation reserve(qint64 bytes, const std::atomic_bool *cancel, const QString &name)
{
    std::optional<PictureBudget::Reservation> reservation = PictureBudget::shared().reserve(bytes, cancel);
    if (!reservation)
        throw refusedPicture(name, Text::tr("чтение картинки остановлено"));
    return std::move(*reservation);
}

// A JPEG must carry every block of its scans, a PNG reach its end chunk.
QString cutShort(const QByteArray &bytes, const QByteArray &format)
{
    if (format == "jpeg" || format == "jpg") {
        switch (checkJpegScans(bytes, AllocationLimit)) {
        case JpegScans::Whole:
            return {};
        case JpegScans::CutShort:
            return Text::tr("файл обрезан");
        case JpegScans::Broken:
            return Text::tr("файл повреждён");
        }
    }
    if (format == "png" && !bytes.contains("IEND"))
        return Text::tr("файл обрезан");
    return {};
}

// A drawing has no pixels of its own: it is drawn as finely as the sleeve
// prints its largest picture place, whatever size it names.
QImage decodeSvg(const QByteArray &bytes, const QString &name, const std::atomic_bool *cancel)
{
    QByteArray svg = bytes;
    if (SvgGuard::isCompressed(bytes)) {
        SvgGuard::Inflated inflated = SvgGuard::inflate(bytes, PictureLimits::MaxBytes);
        if (!inflated.problem.isEmpty())
            throw refusedPicture(name, inflated.problem);
        svg = std::move(inflated.svg);
    }
    const SvgGuard::Checked checked = SvgGuard::check(svg, PictureLimits::MaxPixels);
    if (!checked.problem.isEmpty())
        throw refusedPicture(name, checked.problem);
    const qint64 side = PictureLimits::SvgSide;
    const PictureBudget::Reservation held =
        reserve(svg.size() * SvgDocumentBytesPerByte + checked.embeddedPixels * WidestPixelBytes + side * side * 4,
                cancel, name);
    QBuffer buffer;
    buffer.setData(svg);
    buffer.open(QIODevice::ReadOnly);
    // Only the checked text reaches Qt, and as plain SVG: it inflates nothing.
    QImageReader reader(&buffer, "svg");
    const QSize natural = reader.size();
    if (!natural.isValid() || natural.isEmpty())
        throw refusedPicture(name, Text::tr("у SVG не указан размер"));
    QSizeF drawn = QSizeF(natural).scaled(QSizeF(side, side), Qt::KeepAspectRatio);
    // Each element may cover every pixel: a drawing of many is drawn smaller.
    const double pixels = double(SvgDrawingWork) / double(std::max<qint64>(1, checked.drawn));
    if (drawn.width() * drawn.height() > pixels)
        drawn *= std::sqrt(pixels / (drawn.width() * drawn.height()));
    reader.setScaledSize(QSize(std::max(1, qRound(drawn.width())), std::max(1, qRound(drawn.height()))));
    QImage image = reader.read();
    if (image.isNull())
        throw refusedPicture(name, Text::tr("она не читается (%1)").arg(reader.errorString()));
    return image;
}

} // namespace

QRectF SheetPicture::drawnRect() const
{
    if (mode == PictureMode::Fill || image.isNull() || rect.isEmpty())
        return rect;
    QSizeF size = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
    QRectF drawn(QPointF(), size);
    drawn.moveCenter(rect.center());
    return drawn;
}

QRectF SheetPicture::sourceRect() const
{
    const QRectF whole(QPointF(), QSizeF(image.size()));
    if (mode == PictureMode::Fit || image.isNull() || rect.isEmpty())
        return whole;
    QRectF shown(QPointF(), rect.size().scaled(whole.size(), Qt::KeepAspectRatio));
    shown.moveCenter(whole.center());
    return shown;
}

double SheetPicture::printedDpi() const
{
    const QRectF drawn = drawnRect();
    const QRectF source = sourceRect();
    if (drawn.isEmpty() || source.isEmpty())
        return 0;
    return std::min(source.width() / (drawn.width() / TwipsPerInch),
                    source.height() / (drawn.height() / TwipsPerInch));
}

SleeveError refusedPicture(const QString &name, const QString &why)
{
    return SleeveError(Text::tr("Картинка «%1» не взята: %2.").arg(name, why));
}

QImage decodePicture(const QByteArray &bytes, const QString &name, const std::atomic_bool *cancel)
{
    const auto refused = [&](const QString &why) { return refusedPicture(name, why); };
    if (bytes.isEmpty())
        throw refused(Text::tr("файл пуст"));
    if (bytes.size() > PictureLimits::MaxBytes)
        throw refused(Text::tr("она больше 16 МиБ"));
    limitQtAllocation();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // The kind is told by a look at the first bytes; nothing is parsed yet.
    if (!reader.canRead())
        throw refused(Text::tr("это не картинка, или картинка такого вида не читается"));
    const QByteArray format = reader.format();
    if (format == "svg" || format == "svgz")
        return decodeSvg(bytes, name, cancel);
    // Asked of the header before anything is decoded: a small file may
    // unpack into gigabytes.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > PictureLimits::MaxPixels)
        throw tooLarge(name, size);
    // Its pixels, a turned copy of them, and a JPEG's blocks while they are read.
    qint64 cost = AllocationLimit;
    if (size.isValid()) {
        const qint64 pixels = qint64(size.width()) * size.height();
        const bool turned = reader.transformation() != QImageIOHandler::TransformationNone;
        cost = pixels * bytesPerPixel(reader.imageFormat()) * (turned ? 2 : 1)
            + (format == "jpeg" ? pixels * 6 : 0);
    }
    const PictureBudget::Reservation held = reserve(cost, cancel, name);
    const QString cut = cutShort(bytes, format);
    if (!cut.isEmpty())
        throw refused(cut);
    QImage image = reader.read();
    if (image.isNull())
        throw refused(Text::tr("она не читается (%1)").arg(reader.errorString()));
    if (qint64(image.width()) * image.height() > PictureLimits::MaxPixels)
        throw tooLarge(name, image.size());
    return image;
}

QString pictureDigest(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString pictureModeName(PictureMode mode)
{
    return mode == PictureMode::Fill ? QStringLiteral("fill") : QStringLiteral("fit");
}

std::optional<PictureMode> pictureModeFromName(const QString &name)
{
    if (name == QLatin1String("fit"))
        return PictureMode::Fit;
    if (name == QLatin1String("fill"))
        return PictureMode::Fill;
    return std::nullopt;
}
