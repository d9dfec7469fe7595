#pragma once

#include <QByteArray>
#include <QString>

// What the 8-bit fields of audio tags say. ID3v1, the ID3v2 frames marked
// ISO-8859-1 and RIFF INFO carry bytes without a code page of their own; most
// Russian collections wrote Windows-1251 into them, which TagLib alone would
// show as Latin-1 ("Кино" as "Êèíî").
namespace TagText {

// "Кодировка 8-битных тегов": "Определять", "Windows-1251", "Latin-1".
enum class Encoding { Auto = 0, Cp1251 = 1, Latin1 = 2 }; // as the settings file keeps them

// The encoding every later tag reading in this program uses, on any thread.
// Auto until set; the scanner's settings set it as they are read.
void setEncoding(Encoding encoding);
Encoding encoding();

// "auto", "cp1251", "latin1", as the settings file and the batch tool write
// them; fromName() gives false for any other word.
QString name(Encoding encoding);
[[nodiscard]] bool fromName(const QString &name, Encoding &encoding);

// The text of one 8-bit field. Auto decodes it as 1251 when it reads as
// Russian in 1251 (readsAsRussian), else as Latin-1.
QString decode(const QByteArray &bytes, Encoding encoding);

// The rule for Auto. Bytes below 0x80 read alike either way. Otherwise the
// bytes are Russian in 1251 when
//  - every byte from 0x80 up is, in 1251, a Cyrillic letter or one of its
//    typographic signs (« » – — … № quotes, bullet, no-break space);
//  - no word (a run of letters) mixes those letters with Latin ones, and
//    each keeps one case: all small, all capitals, or a capital first;
//  - at least one word has two such letters or more.
// A Western name in Latin-1 always has its accented letters inside a word of
// Latin letters ("Müller", "Café", "Rós", "Beyoncé"), which 1251 would turn
// into a word of mixed scripts ("Mьller"), so the rule keeps it Latin-1;
// Russian words in 1251 read in Latin-1 as words made of accented letters
// only ("Êèíî"), which Western names are not.
bool readsAsRussian(const QByteArray &bytes);

// Lets TagLib hand its 8-bit fields to decode(): ID3v1, ID3v2 Latin-1 frames
// and RIFF INFO. Call before the first file is opened; once is enough.
void installTagLibHandlers();

} // namespace TagText
