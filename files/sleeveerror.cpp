#include "files/sleeveerror.h"

namespace {

constexpr char16_t Nul = u'\0';
constexpr char16_t NulSign = u'\u2400'; // SYMBOL FOR NULL

} // namespace

SleeveError::SleeveError(QString message) : m_message(std::move(message))
{
    m_message.replace(QChar(Nul), QChar(NulSign));
    m_utf8 = m_message.toUtf8();
}

QString quotedValue(QStringView value)
{
    if (value.size() <= QuotedValueLength)
        return value.toString();
    // A pair of surrogates is one character: the cut does not split it.
    qsizetype length = QuotedValueLength;
    if (value.at(length - 1).isHighSurrogate())
        --length;
    return value.first(length).toString() + QChar(u'…');
}
