/*
 * Converts file names between bytes and QString, holding each byte outside valid UTF-8 as one lone
 * low surrogate. decode() copies the valid stretches and puts a surrogate between them for each
 * byte that fits none; encode() and shown() find these again through isKeptByte(), so all three
 * depend on the same range.
 */
#include "files/nativename.h"

namespace NativeName {

namespace {

constexpr char16_t FirstKept = 0xDC80; // the byte 0x80
constexpr char16_t LastKept = 0xDCFF;  // the byte 0xFF

// The length of the valid UTF-8 sequence at `p` (of `left` bytes), 0 when
// there is none: no overlong forms, no surrogates, nothing past U+10FFFF.
int sequenceLength(const unsigned char *p, qsizetype left)
{
    const unsigned char c = p[0];
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the bounds of the second byte
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        low = c == 0xE0 ? 0xA0 : 0x80;
        high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is tested first, so no byte past the end is read. The bounds refuse ED B2 80,
    // which would spell U+DC80 itself: it becomes three kept bytes, not one that reads as 0x80.
    if (left < length || p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    return length;
}

bool isKeptByte(const QString &name, qsizetype i)
{
    const char16_t c = name.at(i).unicode();
    // A low surrogate after a high one is half of a real character: U+1F480 is D83D DC80, and its
    // second half must not turn into the byte 0x80.
    return c >= FirstKept && c <= LastKept && !(i > 0 && name.at(i - 1).isHighSurrogate());
}

} // namespace

QString decode(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    QString name;
    qsizetype run = 0; // where the current stretch of valid UTF-8 began
    for (qsizetype i = 0; i < size;) {
        const int length = sequenceLength(p + i, size - i);
        if (length > 0) {
            i += length;
            continue;
        }
        name += QString::fromUtf8(bytes.constData() + run, i - run);
        // The byte 0xE9 becomes 0xDC80 + 0x69 = 0xDCE9.
        name += QChar(char16_t(FirstKept + (p[i] - 0x80)));
        // Only one byte is given up and reading resumes at the next. From here run is at least 1,
        // so 0 after the loop means nothing was replaced.
        run = ++i;
    }
    if (run == 0)
        return QString::fromUtf8(bytes);
    return name + QString::fromUtf8(bytes.constData() + run, size - run);
}

QByteArray encode(const QString &name)
{
    QByteArray bytes;
    qsizetype run = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isKeptByte(name, i))
            continue;
        bytes += QStringView(name).mid(run, i - run).toUtf8();
        bytes += char(0x80 + (name.at(i).unicode() - FirstKept));
        run = i + 1;
    }
    if (run == 0)
        return name.toUtf8();
    return bytes + QStringView(name).mid(run).toUtf8();
}

QString shown(const QString &name)
{
    QString text = name;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isKeptByte(name, i))
            text[i] = QChar::ReplacementCharacter;
    return text;
}

} // namespace NativeName
