#include "documents/playlisttext.h"

#include "documents/russiancodepage.h"

#include <QStringDecoder>

namespace PlaylistText {

namespace {

bool startsWith(const QByteArray &bytes, const char *mark, int size)
{
    return bytes.size() >= size && memcmp(bytes.constData(), mark, size_t(size)) == 0;
}

QString decodeWith(QStringDecoder::Encoding encoding, const QByteArray &bytes, int skip)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(bytes).sliced(skip));
}

bool isUtf8BeyondAscii(const QByteArray &bytes)
{
    const bool beyondAscii = std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
    if (!beyondAscii)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

} // namespace

QString decode(const QByteArray &bytes, bool utf8ByName, bool detectRussian)
{
    if (startsWith(bytes, "\xEF\xBB\xBF", 3))
        return decodeWith(QStringDecoder::Utf8, bytes, 3);
    if (startsWith(bytes, "\xFF\xFE", 2))
        return decodeWith(QStringDecoder::Utf16LE, bytes, 2);
    if (startsWith(bytes, "\xFE\xFF", 2))
        return decodeWith(QStringDecoder::Utf16BE, bytes, 2);
    if (utf8ByName || isUtf8BeyondAscii(bytes))
        return decodeWith(QStringDecoder::Utf8, bytes, 0);
    if (detectRussian)
        return RussianCodePage::decodeDetected(bytes);
    QStringDecoder cp1251("windows-1251", QStringConverter::Flag::ConvertInitialBom);
    return cp1251(bytes);
}

QStringList lines(QString text)
{
    const int end = text.indexOf(QChar(0x1A));
    if (end >= 0)
        text.truncate(end);
    QStringList result;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        result.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    result.append(text.mid(start));
    return result;
}

} // namespace PlaylistText
