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

QStringList lines(const SheetPicture &picture)
{
    QStringList out{startLine(),
                    QStringLiteral("place=") + picture.place,
                    QStringLiteral("mode=") + pictureModeName(picture.mode),
                    QStringLiteral("rect=%1;%2;%3;%4")
                        .arg(number(picture.rect.x()), number(picture.rect.y()), number(picture.rect.width()),
                             number(picture.rect.height())),
                    QStringLiteral("size=%1").arg(picture.bytes.size()),
                    QStringLiteral("sha256=") + pictureDigest(picture.bytes),
                    DataLine};
    const QByteArray data = picture.bytes.toBase64();
    for (qsizetype at = 0; at < data.size(); at += Base64Width)
        out.append(QString::fromLatin1(data.mid(at, Base64Width)));
    out.append(EndLine);
    return out;
}

SheetPicture parse(const QStringList &lines, int &pos, const QString &path, int firstLineNumber)
{
    int lineNumber = pos + firstLineNumber;
    const auto error = [&](const QString &why) {
        return SleeveError(Text::tr("Картинка в «%1» не прочитана, ошибка в строке %2: %3.")
                               .arg(path)
                               .arg(lineNumber)
                               .arg(why));
    };
    if (lines.value(pos) != startLine())
        throw error(Text::tr("нет начала картинки"));
    const auto value = [&](const QString &key) {
        lineNumber = ++pos + firstLineNumber;
        const QString line = lines.value(pos);
        if (!line.startsWith(key + QLatin1Char('=')))
            throw error(Text::tr("ожидалось «%1=»").arg(key));
        return line.mid(key.size() + 1);
    };

    SheetPicture picture;
    picture.place = value(QStringLiteral("place"));
    if (picture.place.isEmpty())
        throw error(Text::tr("место картинки не названо"));
    const std::optional<PictureMode> mode = pictureModeFromName(value(QStringLiteral("mode")));
    if (!mode)
        throw error(Text::tr("вид картинки не «fit» и не «fill»"));
    picture.mode = *mode;

    const QStringList rect = value(QStringLiteral("rect")).split(QLatin1Char(';'));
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
    const qint64 size = value(QStringLiteral("size")).toLongLong(&sizeOk);
    if (!sizeOk || size <= 0 || size > PictureLimits::MaxBytes)
        throw error(Text::tr("размер картинки не от 1 байта до 16 МиБ"));
    const QString digest = value(QStringLiteral("sha256"));

    lineNumber = ++pos + firstLineNumber;
    if (lines.value(pos) != DataLine)
        throw error(Text::tr("ожидалась строка «data»"));
    QByteArray data;
    for (++pos; pos < lines.size() && lines[pos] != EndLine; ++pos)
        data += lines[pos].toLatin1();
    lineNumber = pos + firstLineNumber;
    if (pos >= lines.size())
        throw error(Text::tr("картинка оборвана, нет строки «[/picture]»"));
    ++pos;

    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw error(Text::tr("данные картинки не в base64"));
    if (decoded.decoded.size() != size || pictureDigest(decoded.decoded) != digest)
        throw error(Text::tr("данные картинки повреждены: не сходятся размер или SHA-256"));
    picture.bytes = decoded.decoded;
    picture.image = decodePicture(picture.bytes, path);
    return picture;
}

} // namespace PictureText
