/*
 * Makes the sentences a failed command shows, from an error's own message or from whatever
 * exception is being handled.
 */
#include "files/sleeveerror.h"

#include <QCoreApplication>

#include <new>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SleeveError)
};

constexpr char16_t Nul = u'\0';
constexpr char16_t NulSign = u'\u2400'; // SYMBOL FOR NULL

} // namespace

SleeveError::SleeveError(QString message) : m_message(std::move(message))
{
    // Done before the UTF-8 copy is made: what() returns that copy as a C string, which a NUL
    // would cut short.
    m_message.replace(QChar(Nul), QChar(NulSign));
    m_utf8 = m_message.toUtf8();
}

QString SleeveError::currentMessage()
{
    try {
        // Throws the current exception again to sort it by type; with none being handled, this
        // ends the program.
        throw;
    } catch (const SleeveError &e) {
        return e.message();
    } catch (const std::bad_alloc &) {
        return Text::tr("Не хватило памяти.");
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return Text::tr("Непредвиденная ошибка.");
    }
}

QString quotedValue(QStringView value)
{
    if (value.size() <= QuotedValueLength)
        return value.toString();
    // A pair of surrogates is one character: the cut does not split it.
    qsizetype length = QuotedValueLength;
    // Of 250 units 200 are kept, or 199 when the 200th opens a pair.
    if (value.at(length - 1).isHighSurrogate())
        --length;
    return value.first(length).toString() + QChar(u'…');
}
