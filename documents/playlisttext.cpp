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

} // namespace PlaylistText
