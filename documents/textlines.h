#pragma once

#include <QByteArray>
#include <QString>

// The lines of a file, one at a time, each decoded from the file's bytes as
// it is read: reading a file costs little more than its bytes whatever its
// shape (64 MiB of line breaks would be 64 million strings as a list, and
// the whole text decoded at once twice its bytes again).
class TextLines
{
public:
    enum class Breaks {
        LineFeed, // documents: a line ends at a line feed, a carriage return is never part of a line
        CrLf,     // edit lists: a line ends at a line feed, a carriage return before it goes with it
        Any,      // playlists and CUE sheets: a line feed, CR LF, or a bare CR (old Mac files)
    };
    enum class Encoding {
        Utf8,
        Utf16LE,
        Utf16BE,
        Windows1251,
        Koi8R,
        Ibm866,
        Windows1252,
    };

    // `skip` bytes (a byte-order mark) lead the text. A Ctrl-Z ends the text.
    // As splitting does, a text always has one line more than it has breaks:
    // "a\n" is "a" and an empty line. A line longer than `lineLimit`
    // characters is not decoded: next() gives an empty text and tooLong()
    // says so, for the reader to refuse the file with the line's number.
    TextLines(QByteArray bytes, Encoding encoding, Breaks breaks, qsizetype lineLimit, qsizetype skip = 0);

    bool atEnd() const { return m_pos > m_end; }
    // Whether nothing but the empty line after a last line break is left.
    bool atLastBreak() const { return m_pos >= m_end; }
    // The next line; reading past the end gives empty lines.
    QString next();
    // Whether the line next() gave last was longer than the limit.
    bool tooLong() const { return m_tooLong; }
    // The number (from 1) of the line next() gave last.
    int number() const { return m_number; }
    // How many lines are left, counted without decoding them.
    qsizetype countRest() const;
    // The first character from here on that is no blank (a null character
    // when there is none), however long its line.
    QChar firstNonBlank() const;
    // Whether the text ends in a line break (its last line is empty).
    bool endsWithBreak() const;

    // The reason a reader gives for a line or a value longer than a cell takes.
    static QString tooLongReason();

private:
    qsizetype unitAt(qsizetype unit) const;
    qsizetype breakAfter(qsizetype from, qsizetype &skip) const;
    QString decode(qsizetype from, qsizetype units) const;

    QByteArray m_bytes;
    Encoding m_encoding;
    Breaks m_breaks;
    qsizetype m_lineLimit;
    qsizetype m_start;    // the byte where the text starts, after any byte-order mark
    int m_unitSize;       // bytes per code unit: 2 for UTF-16, else 1
    qsizetype m_end;      // the units of the text, up to any Ctrl-Z
    qsizetype m_pos = 0;  // the unit where the next line starts; past m_end once the last was read
    int m_number = 0;
    bool m_tooLong = false;
};
