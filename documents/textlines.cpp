#include "documents/textlines.h"

TextLines::TextLines(QString text, Breaks breaks) : m_text(std::move(text)), m_breaks(breaks)
{
    const qsizetype end = m_text.indexOf(QChar(0x1A));
    if (end >= 0)
        m_text.truncate(end);
}

// Where the line that starts at `from` ends, with the length of its break in
// `skip`; the text's size (and no break) for the last line.
qsizetype TextLines::breakAfter(qsizetype from, qsizetype &skip) const
{
    const QChar *data = m_text.constData();
    const qsizetype size = m_text.size();
    for (qsizetype i = from; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c == u'\n') {
            skip = 1;
            return i;
        }
        if (c == u'\r' && m_breaks == Breaks::Any) {
            skip = i + 1 < size && data[i + 1] == u'\n' ? 2 : 1;
            return i;
        }
    }
    skip = 1; // past the end: atEnd() from now on
    return size;
}

QStringView TextLines::nextView()
{
    if (atEnd())
        return {};
    ++m_number;
    qsizetype skip = 0;
    const qsizetype end = breakAfter(m_pos, skip);
    const QStringView line = QStringView(m_text).sliced(m_pos, end - m_pos);
    m_pos = end + skip;
    return line;
}

qsizetype TextLines::countRest() const
{
    qsizetype count = 0;
    for (qsizetype pos = m_pos; pos <= m_text.size(); ++count) {
        qsizetype skip = 0;
        pos = breakAfter(pos, skip) + skip;
    }
    return count;
}
