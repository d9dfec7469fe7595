#pragma once

#include "sheet/sheet.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A finding: the fuzzer stops and keeps the input.
#define FUZZ_REQUIRE(condition)                                                                    \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "requirement failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);   \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// A text that may become a cell's: no longer than a cell holds.
inline bool fitsACell(const QString &text)
{
    return text.size() <= Sheet::MaxTextLength;
}

// A message quotes short pieces of the input only: the window can lay it out.
constexpr qsizetype LongestMessage = 1000;
