#pragma once

#include "documents/textlines.h"

#include <QByteArray>
#include <QString>

// Russian text written in one of the 8-bit code pages it was written in over
// the years: Windows-1251, KOI8-R (older Unix files) and CP866 (DOS). The
// three share ASCII and put the Cyrillic letters at different bytes, so the
// same bytes read as Russian in one of them and as a jumble in the others.
namespace RussianCodePage {

enum class CodePage { Cp1251, Koi8R, Cp866 };

QString decode(const QByteArray &bytes, CodePage page);

// The code page in which `bytes` read most like Russian text, by how often
// each letter occurs in Russian, whether the letters of a word keep one case
// (all small, all capitals, or a capital first) and whether any byte turns
// into a box-drawing sign or a control character, judged on the first
// megabyte. Bytes that read alike in all three (ASCII) give 1251.
CodePage detect(const QByteArray &bytes);

// The encoding of detect(bytes); but when even that reading puts most of its
// Cyrillic letters inside words of Latin letters, the bytes were the accented
// letters of a Western text ("Lucía", not "Lucнa") and Windows-1252 reads them.
TextLines::Encoding detectEncoding(const QByteArray &bytes);
// The bytes decoded whole in that encoding.
QString decodeDetected(const QByteArray &bytes);

} // namespace RussianCodePage
