/*
 * Converts text fields to int by a strict scan: leading spaces, one sign, a hex prefix, then
 * digits up to the very end. tryStrToInt reports failure as false, and StrToInt turns that into a
 * SleeveError.
 */
#include "sheet/conversion.h"

#include "files/sleeveerror.h"

#include <limits>

// On failure value keeps what the caller put there.
bool tryStrToInt(const QString &text, int &value)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // The sign precedes the prefix: "-$10", "-x10" and "-0x10" all give -16.
    int base = 10;
    if (i < n && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i < n && (text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0')
               && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Empty text, blanks, or a lone sign or prefix fail here.
    if (i >= n)
        return false;
    // Widened before negating, since 2147483648 does not fit an int; "-2147483648" still converts.
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min())
                                  : qint64(std::numeric_limits<int>::max());
    qint64 magnitude = 0;
    for (; i < n; ++i) {
        const char16_t ch = text[i].unicode();
        int digit;
        if (ch >= u'0' && ch <= u'9')
            digit = ch - u'0';
        else if (base == 16 && ch >= u'a' && ch <= u'f')
            digit = ch - u'a' + 10;
        else if (base == 16 && ch >= u'A' && ch <= u'F')
            digit = ch - u'A' + 10;
        else
            return false;
        magnitude = magnitude * base + digit;
        // Checked per digit, so magnitude cannot overflow qint64 however long the text.
        if (magnitude > limit)
            return false;
    }
    value = int(negative ? -magnitude : magnitude);
    return true;
}

QString conversionErrorText(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(quotedValue(text));
}

int StrToInt(const QString &text)
{
    int value = 0;
    if (!tryStrToInt(text, value))
        throw SleeveError(conversionErrorText(text));
    return value;
}
