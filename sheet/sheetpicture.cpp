#include "sheet/sheetpicture.h"

#include "files/sleeveerror.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImageReader>

#include <algorithm>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SheetPicture)
};

constexpr double TwipsPerInch = 1440.0;

// A JPEG cut short still decodes, its missing rows grey: it must end after
// its last scan, and a PNG must reach its end chunk.
bool isWhole(const QByteArray &bytes, const QByteArray &format)
{
    if (format == "jpeg" || format == "jpg")
        return bytes.lastIndexOf("\xFF\xD9") > bytes.lastIndexOf("\xFF\xDA");
    if (format == "png")
        return bytes.contains("IEND");
    return true;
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

QImage decodePicture(const QByteArray &bytes, const QString &name)
{
    const auto refused = [&](const QString &why) { return refusedPicture(name, why); };
    if (bytes.isEmpty())
        throw refused(Text::tr("файл пуст"));
    if (bytes.size() > PictureLimits::MaxBytes)
        throw refused(Text::tr("она больше 16 МиБ"));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        throw refused(Text::tr("это не картинка, или картинка такого вида не читается"));
    const QByteArray format = reader.format();
    // Asked of the header before anything is decoded: a small file may
    // unpack into gigabytes.
    const QSize size = reader.size();
    const auto tooLarge = [&](const QSize &s) {
        return refused(Text::tr("в ней %1 × %2 точек, больше 50 мегапикселей").arg(s.width()).arg(s.height()));
    };
    if (size.isValid() && qint64(size.width()) * size.height() > PictureLimits::MaxPixels)
        throw tooLarge(size);
    if (!isWhole(bytes, format))
        throw refused(Text::tr("файл обрезан"));
    QImage image = reader.read();
    if (image.isNull())
        throw refused(Text::tr("она не читается (%1)").arg(reader.errorString()));
    if (qint64(image.width()) * image.height() > PictureLimits::MaxPixels)
        throw tooLarge(image.size());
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
