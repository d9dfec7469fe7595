#include "documents/textlines.h"

#include "sheet/sheet.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringDecoder>

#include <array>
#include <cstring>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(TextLines)
};

constexpr char16_t EndOfData = 0x1A; // Ctrl-Z

// An 8-bit code page as a table of its 256 characters: a decoder for each
// line would cost more than the rest of reading.
class CodePageTable
{
public:
    explicit CodePageTable(const char *name)
    {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        QStringDecoder decoder(name);
        const QString chars = decoder.decode(all);
        for (int i = 0; i < 256; ++i)
            m_chars[size_t(i)] = chars.size() == 256 ? chars.at(i) : QChar(QChar::ReplacementCharacter);
    }
    QChar at(uchar byte) const { return m_chars[byte]; }

private:
    std::array<QChar, 256> m_chars;
};

const CodePageTable &table(TextLines::Encoding encoding)
{
    static const CodePageTable windows1251("windows-1251");
    static const CodePageTable koi8r("KOI8-R");
    static const CodePageTable ibm866("IBM866");
    static const CodePageTable windows1252("windows-1252");
    switch (encoding) {
    case TextLines::Encoding::Koi8R:
        return koi8r;
    case TextLines::Encoding::Ibm866:
        return ibm866;
    case TextLines::Encoding::Windows1252:
        return windows1252;
    default:
        return windows1251;
    }
}

bool isUtf16(TextLines::Encoding encoding)
{
    return encoding == TextLines::Encoding::Utf16LE || encoding == TextLines::Encoding::Utf16BE;
}

} // namespace

TextLines::TextLines(QByteArray bytes, Encoding encoding, Breaks breaks, qsizetype lineLimit, qsizetype skip)
    : m_bytes(std::move(bytes)), m_encoding(encoding), m_breaks(breaks), m_lineLimit(lineLimit),
      m_start(std::min(skip, m_bytes.size())), m_unitSize(isUtf16(encoding) ? 2 : 1)
{
    const qsizetype units = (m_bytes.size() - m_start + m_unitSize - 1) / m_unitSize;
    m_end = units;
    if (m_unitSize == 1) {
        const void *found = std::memchr(m_bytes.constData() + m_start, EndOfData, size_t(units));
        if (found)
            m_end = static_cast<const char *>(found) - (m_bytes.constData() + m_start);
    } else {
        for (qsizetype i = 0; i < units; ++i) {
            if (unitAt(i) == EndOfData) {
                m_end = i;
                break;
            }
        }
    }
}

// The code unit at `unit`: a byte, or a UTF-16 unit in the file's byte order
// (a last odd byte reads as an unknown character).
qsizetype TextLines::unitAt(qsizetype unit) const
{
    const uchar *data = reinterpret_cast<const uchar *>(m_bytes.constData() + m_start);
    if (m_unitSize == 1)
        return data[unit];
    const qsizetype at = unit * 2;
    if (m_start + at + 1 >= m_bytes.size())
        return QChar::ReplacementCharacter;
    return m_encoding == Encoding::Utf16LE ? data[at] | (data[at + 1] << 8) : (data[at] << 8) | data[at + 1];
}

// Where the line that starts at `from` ends, with the length of its break in
// `skip`; the end of the text (and no break) for the last line.
qsizetype TextLines::breakAfter(qsizetype from, qsizetype &skip) const
{
    if (m_unitSize == 1) {
        const char *data = m_bytes.constData() + m_start;
        if (m_breaks != Breaks::Any) {
            const void *found = std::memchr(data + from, '\n', size_t(m_end - from));
            skip = 1;
            return found ? static_cast<const char *>(found) - data : m_end;
        }
        for (qsizetype i = from; i < m_end; ++i) {
            if (data[i] == '\n' || data[i] == '\r') {
                skip = data[i] == '\r' && i + 1 < m_end && data[i + 1] == '\n' ? 2 : 1;
                return i;
            }
        }
        skip = 1;
        return m_end;
    }
    for (qsizetype i = from; i < m_end; ++i) {
        const qsizetype c = unitAt(i);
        if (c == u'\n') {
            skip = 1;
            return i;
        }
        if (c == u'\r' && m_breaks == Breaks::Any) {
            skip = i + 1 < m_end && unitAt(i + 1) == u'\n' ? 2 : 1;
            return i;
        }
    }
    skip = 1; // past the end: atEnd() from now on
    return m_end;
}

QString TextLines::decode(qsizetype from, qsizetype units) const
{
    const char *data = m_bytes.constData() + m_start;
    QString line;
    switch (m_encoding) {
    case Encoding::Utf8:
        line = QString::fromUtf8(data + from, units);
        break;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        line.resize(units);
        for (qsizetype i = 0; i < units; ++i)
            line[i] = QChar(char16_t(unitAt(from + i)));
        break;
    default: {
        const CodePageTable &chars = table(m_encoding);
        line.resize(units);
        QChar *out = line.data();
        for (qsizetype i = 0; i < units; ++i)
            out[i] = chars.at(uchar(data[from + i]));
        break;
    }
    }
    if (m_breaks == Breaks::LineFeed)
        line.remove(QLatin1Char('\r'));
    else if (m_breaks == Breaks::CrLf && line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

QString TextLines::next()
{
    m_tooLong = false;
    if (atEnd())
        return {};
    ++m_number;
    qsizetype skip = 0;
    const qsizetype end = breakAfter(m_pos, skip);
    const qsizetype units = end - m_pos;
    const qsizetype from = m_pos;
    m_pos = end + skip;
    // A character takes at most three bytes of UTF-8 (a pair of UTF-16
    // units four): a line of more bytes than that is too long unread.
    if (units > 3 * m_lineLimit) {
        m_tooLong = true;
        return {};
    }
    if (units == 0)
        return {};
    QString line = decode(from, units);
    if (line.size() > m_lineLimit) {
        m_tooLong = true;
        return {};
    }
    return line;
}

qsizetype TextLines::countRest() const
{
    qsizetype count = 0;
    for (qsizetype pos = m_pos; pos <= m_end; ++count) {
        qsizetype skip = 0;
        pos = breakAfter(pos, skip) + skip;
    }
    return count;
}

QChar TextLines::firstNonBlank() const
{
    for (qsizetype i = m_pos; i < m_end; ++i) {
        const qsizetype c = unitAt(i);
        if (c >= 0x80) {
            // A character beyond ASCII: decoded alone, a few units at most.
            const QString text = decode(i, std::min<qsizetype>(4, m_end - i));
            return text.isEmpty() ? QChar() : text.at(0);
        }
        if (!QChar(char16_t(c)).isSpace())
            return QChar(char16_t(c));
    }
    return {};
}

bool TextLines::endsWithBreak() const
{
    return m_end > 0 && unitAt(m_end - 1) == u'\n';
}

QString TextLines::tooLongReason()
{
    return Text::tr("текст длиннее %1 знаков, столько ячейка не вмещает")
        .arg(QLocale().toString(qlonglong(Sheet::MaxTextLength)));
}
