/*
 * Turns a sheet picture into an ordered list of text keys and back again. The key list has one
 * source: the names are taken from what the writer produces, so the two cannot drift apart.
 * Reading goes key by key and throws at the first fault. The bytes are decoded into an image only
 * once their length and digest agree with the keys, and the caller gets a whole picture or none.
 */
#include "documents/picturetext.h"

#include "files/sleeveerror.h"

#include <QCoreApplication>

#include <cmath>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(PictureText)
};

// Far beyond any sheet: a rectangle out there is no sleeve's.
constexpr double FarTwips = 1e6;

// Seventeen significant digits bring any finite double back unchanged: 0.1 is written as
// 0.10000000000000001.
QString number(double value)
{
    return QString::number(value, 'g', 17);
}

} // namespace

namespace PictureText {

QVector<QPair<QString, QString>> keys(const SheetPicture &picture)
{
    // The size and digest are of the raw bytes, not of their base64 text.
    return {{QStringLiteral("picture-place"), picture.place},
            {QStringLiteral("picture-mode"), pictureModeName(picture.mode)},
            {QStringLiteral("picture-rect"), QStringLiteral("%1;%2;%3;%4")
                                                 .arg(number(picture.rect.x()), number(picture.rect.y()),
                                                      number(picture.rect.width()), number(picture.rect.height()))},
            {QStringLiteral("picture-size"), QString::number(picture.bytes.size())},
            {QStringLiteral("picture-sha256"), pictureDigest(picture.bytes)},
            {QStringLiteral("picture"), QString::fromLatin1(picture.bytes.toBase64())}};
}

const QStringList &keyNames()
{
    // Built on the first call from an empty picture, whose values are dropped.
    static const QStringList names = [] {
        QStringList out;
        for (const auto &key : keys(SheetPicture()))
            out.append(key.first);
        return out;
    }();
    return names;
}

SheetPicture parse(const QHash<QString, QString> &values, const std::function<int(const QString &)> &lineOf,
                   const QString &path)
{
    int lineNumber = lineOf(QStringLiteral("picture"));
    const auto error = [&](const QString &why) {
        return SleeveError(Text::tr("Картинка в «%1» не прочитана, ошибка в строке %2: %3.")
                               .arg(path)
                               .arg(lineNumber)
                               .arg(why));
    };
    // Moves the shared lineNumber before looking the key up, so an error thrown later names the
    // line of the key asked for last.
    const auto value = [&](const QString &key) {
        lineNumber = lineOf(key);
        if (!values.contains(key))
            throw error(Text::tr("нет ключа «%1»").arg(key));
        return values.value(key);
    };

    SheetPicture picture;
    picture.place = value(QStringLiteral("picture-place"));
    if (picture.place.isEmpty())
        throw error(Text::tr("место картинки не названо"));
    const std::optional<PictureMode> mode = pictureModeFromName(value(QStringLiteral("picture-mode")));
    if (!mode)
        throw error(Text::tr("вид картинки не «fit» и не «fill»"));
    picture.mode = *mode;

    const QStringList rect = value(QStringLiteral("picture-rect")).split(QLatin1Char(';'));
    double r[4] = {};
    bool ok = rect.size() == 4;
    for (int i = 0; ok && i < 4; ++i) {
        r[i] = rect[i].toDouble(&ok);
        ok = ok && std::isfinite(r[i]) && std::abs(r[i]) < FarTwips;
    }
    // The corner may be negative; width and height may not be even zero.
    if (!ok || r[2] <= 0 || r[3] <= 0)
        throw error(Text::tr("прямоугольник картинки не из четырёх чисел с шириной и высотой больше нуля"));
    picture.rect = QRectF(r[0], r[1], r[2], r[3]);

    bool sizeOk = false;
    const qint64 size = value(QStringLiteral("picture-size")).toLongLong(&sizeOk);
    if (!sizeOk || size <= 0 || size > PictureLimits::MaxBytes)
        throw error(Text::tr("размер картинки не от 1 байта до 16 МиБ"));
    const QString digest = value(QStringLiteral("picture-sha256"));

    // Without the abort option Qt would skip invalid characters and decode the rest.
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(value(QStringLiteral("picture")).toLatin1(),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw error(Text::tr("данные картинки не в base64"));
    // The digest is compared as text, so letter case counts.
    if (decoded.decoded.size() != size || pictureDigest(decoded.decoded) != digest)
        throw error(Text::tr("данные картинки повреждены: не сходятся размер или SHA-256"));
    picture.bytes = decoded.decoded;
    picture.image = decodePicture(picture.bytes, path);
    return picture;
}

} // namespace PictureText
