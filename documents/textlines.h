#pragma once

#include <QString>
#include <QStringView>

// The lines of a text, one at a time: only the line asked for is copied, so
// reading a file costs the memory of its text whatever its shape (64 MiB of
// line breaks would be 64 million strings as a list).
class TextLines
{
public:
    enum class Breaks {
        LineFeed, // documents and edit lists: a line ends at a line feed only
        Any,      // playlists and CUE sheets: a line feed, CR LF, or a bare CR (old Mac files)
    };
    // A Ctrl-Z ends the text. As splitting does, a text always has one line
    // more than it has breaks: "a\n" is "a" and an empty line.
    TextLines(QString text, Breaks breaks);

    bool atEnd() const { return m_pos > m_text.size(); }
    // The next line; reading past the end gives empty lines.
    QString next() { return nextView().toString(); }
    QStringView nextView();
    // The number (from 1) of the line next() gave last.
    int number() const { return m_number; }
    // How many lines are left, counted without copying them.
    qsizetype countRest() const;
    const QString &text() const { return m_text; }

private:
    qsizetype breakAfter(qsizetype from, qsizetype &skip) const;

    QString m_text;
    Breaks m_breaks;
    qsizetype m_pos = 0; // where the next line starts; past the end once the last was read
    int m_number = 0;
};
