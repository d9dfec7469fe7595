#pragma once

#include <QString>

// Text to integer as everywhere in the program: leading blanks, an optional
// sign, decimal digits or hexadecimal ones after "$", "x", "X", "0x" or "0X",
// nothing after them, and a value that fits 32 signed bits.
[[nodiscard]] bool tryStrToInt(const QString &text, int &value);
// Throws SleeveError "'TEXT' is not a valid integer value" on failure.
int StrToInt(const QString &text);
QString conversionErrorText(const QString &text);
