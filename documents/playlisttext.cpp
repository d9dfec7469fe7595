/*
 * Picks the encoding for a playlist's bytes and returns a line reader set up for it. The tests run
 * from certain to guessed: a byte-order mark, then the caller's word or a check for valid UTF-8,
 * and last an 8-bit code page.
 */
#include "documents/playlisttext.h"

#include "documents/russiancodepage.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace PlaylistText {

namespace {

bool startsWith(const QByteArray &bytes, const char *mark, int size)
{
    return bytes.size() >= size && memcmp(bytes.constData(), mark, size_t(size)) == 0;
}

// Checked a piece at a time: the whole text decoded at once would cost twice
// its bytes again.
bool isUtf8BeyondAscii(const QByteArray &bytes)
{
    // Plain ASCII answers false and goes on to the code page branch, where it reads the same.
    const bool beyondAscii = std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
    if (!beyondAscii)
        return false;
    constexpr qsizetype Piece = 64 * 1024;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString buffer(decoder.requiredSpace(Piece), Qt::Uninitialized);
    // One decoder runs through the pieces and keeps its state, so a character split between two
    // pieces is no error; the decoded text itself is overwritten each time.
    for (qsizetype at = 0; at < bytes.size() && !decoder.hasError(); at += Piece)
        decoder.appendToBuffer(buffer.data(), QByteArrayView(bytes).sliced(at, std::min(Piece, bytes.size() - at)));
    return !decoder.hasError();
}

} // namespace

TextLines lines(const QByteArray &bytes, bool utf8ByName, bool detectRussian)
{
    using Encoding = TextLines::Encoding;
    const auto make = [&bytes](Encoding encoding, qsizetype skip) {
        return TextLines(bytes, encoding, TextLines::Breaks::Any, LineLimit, skip);
    };
    if (startsWith(bytes, "\xEF\xBB\xBF", 3))
        return make(Encoding::Utf8, 3);
    if (startsWith(bytes, "\xFF\xFE", 2))
        return make(Encoding::Utf16LE, 2);
    if (startsWith(bytes, "\xFE\xFF", 2))
        return make(Encoding::Utf16BE, 2);
    if (utf8ByName || isUtf8BeyondAscii(bytes))
        return make(Encoding::Utf8, 0);
    return make(detectRussian ? RussianCodePage::detectEncoding(bytes) : Encoding::Windows1251, 0);
}

} // namespace PlaylistText
