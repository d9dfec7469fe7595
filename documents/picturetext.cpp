#include "documents/picturetext.h"

#include "sheet/sleeveerror.h"

#include <QCoreApplication>

#include <cmath>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(PictureText)
};

const QString EndLine = QStringLiteral("[/picture]");
const QString DataLine = QStringLiteral("data");
constexpr int Base64Width = 76;
// Far beyond any sheet: a rectangle out there is no sleeve's.
constexpr double FarTwips = 1e6;

QString number(double value)
{
    return QString::number(value, 'g', 17);
}

} // namespace

namespace PictureText {

Fields fields(const SheetPicture &picture)
{
    return {picture.place,
            pictureModeName(picture.mode),
            QStringLiteral("%1;%2;%3;%4")
                .arg(number(picture.rect.x()), number(picture.rect.y()), number(picture.rect.width()),
                     number(picture.rect.height())),
            QString::number(picture.bytes.size()),
            pictureDigest(picture.bytes),
            picture.bytes.toBase64()};
}

SheetPicture fromFields(const Fields &f, const QString &path, const std::function<SleeveError(const QString &)> &error)
{
    SheetPicture picture;
    picture.place = f.place;
    if (picture.place.isEmpty())
        throw error(Text::tr("место картинки не названо"));
    const std::optional<PictureMode> mode = pictureModeFromName(f.mode);
    if (!mode)
        throw error(Text::tr("вид картинки не «fit» и не «fill»"));
    picture.mode = *mode;

    const QStringList rect = f.rect.split(QLatin1Char(';'));
    double r[4] = {};
    bool ok = rect.size() == 4;
    for (int i = 0; ok && i < 4; ++i) {
        r[i] = rect[i].toDouble(&ok);
        ok = ok && std::isfinite(r[i]) && std::abs(r[i]) < FarTwips;
    }
    if (!ok || r[2] <= 0 || r[3] <= 0)
        throw error(Text::tr("прямоугольник картинки не из четырёх чисел с шириной и высотой больше нуля"));
    picture.rect = QRectF(r[0], r[1], r[2], r[3]);

    bool sizeOk = false;
    const qint64 size = f.size.toLongLong(&sizeOk);
    if (!sizeOk || size <= 0 || size > PictureLimits::MaxBytes)
        throw error(Text::tr("размер картинки не от 1 байта до 16 МиБ"));
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(f.base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw error(Text::tr("данные картинки не в base64"));
    if (decoded.decoded.size() != size || pictureDigest(decoded.decoded) != f.sha256)
        throw error(Text::tr("данные картинки повреждены: не сходятся размер или SHA-256"));
    picture.bytes = decoded.decoded;
    picture.image = decodePicture(picture.bytes, path);
    return picture;
}

QStringList lines(const SheetPicture &picture)
{
    const Fields f = fields(picture);
    QStringList out{startLine(),
                    QStringLiteral("place=") + f.place,
                    QStringLiteral("mode=") + f.mode,
                    QStringLiteral("rect=") + f.rect,
                    QStringLiteral("size=") + f.size,
                    QStringLiteral("sha256=") + f.sha256,
                    DataLine};
    for (qsizetype at = 0; at < f.base64.size(); at += Base64Width)
        out.append(QString::fromLatin1(f.base64.mid(at, Base64Width)));
    out.append(EndLine);
    return out;
}

SheetPicture parse(TextLines &lines, const QString &path)
{
    const auto error = [&](const QString &why) {
        return SleeveError(Text::tr("Картинка в «%1» не прочитана, ошибка в строке %2: %3.")
                               .arg(path)
                               .arg(lines.number())
                               .arg(why));
    };
    if (lines.next() != startLine())
        throw error(Text::tr("нет начала картинки"));
    const auto value = [&](const QString &key) {
        const QString line = lines.next();
        if (!line.startsWith(key + QLatin1Char('=')))
            throw error(Text::tr("ожидалось «%1=»").arg(key));
        return line.mid(key.size() + 1);
    };
    Fields f;
    f.place = value(QStringLiteral("place"));
    f.mode = value(QStringLiteral("mode"));
    f.rect = value(QStringLiteral("rect"));
    f.size = value(QStringLiteral("size"));
    f.sha256 = value(QStringLiteral("sha256"));
    if (lines.next() != DataLine)
        throw error(Text::tr("ожидалась строка «data»"));
    for (;;) {
        if (lines.atEnd())
            throw error(Text::tr("картинка оборвана, нет строки «[/picture]»"));
        const QStringView line = lines.nextView();
        if (line == EndLine)
            break;
        f.base64 += line.toLatin1();
        if (f.base64.size() > PictureLimits::MaxBytes / 3 * 4 + 4)
            throw error(Text::tr("размер картинки не от 1 байта до 16 МиБ"));
    }
    return fromFields(f, path, error);
}

} // namespace PictureText
