#pragma once

#include <QString>
#include <exception>

// An error a command reports to the user: one clear sentence. The window shows
// it in a message box, the batch tool on standard error.
class SleeveError : public std::exception
{
public:
    explicit SleeveError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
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
