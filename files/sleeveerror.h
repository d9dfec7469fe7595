#pragma once

#include <QString>
#include <QStringView>
#include <exception>

// An error a command reports to the user: one clear sentence. The window shows
// it in a message box, the batch tool on standard error. A NUL in it (from a
// name or a value it quotes) is shown as "␀": the message box and standard
// error would end the sentence there.
class SleeveError : public std::exception
{
public:
    explicit SleeveError(QString message);
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

    // The sentence for the exception being handled, called inside a catch
    // block: a SleeveError's own, another exception's text, or a sentence
    // saying that something unforeseen went wrong.
    static QString currentMessage();

private:
    QString m_message;
    QByteArray m_utf8;
};

// A value from the user's input as a message quotes it: its first
// QuotedValueLength characters, and "…" when it goes on. A message about a
// line of 60 MB must still be a sentence that the window can lay out.
constexpr qsizetype QuotedValueLength = 200;
QString quotedValue(QStringView value);
