#pragma once

#include <QByteArray>
#include <QString>

// The text of a playlist or a CUE sheet as players and rippers write it.
namespace PlaylistText {

// A byte-order mark says UTF-8 or UTF-16 (little or big end first) and is
// dropped. Without one the text is UTF-8 when `utf8ByName` (".m3u8") or when
// its bytes are valid UTF-8 and hold something beyond ASCII; anything else is
// code page 1251, as such files were written on Windows, or with
// `detectRussian` whichever of 1251, KOI8-R and CP866 reads as Russian, or
// Windows-1252 for a Western text (RussianCodePage::decodeDetected).
QString decode(const QByteArray &bytes, bool utf8ByName, bool detectRussian = false);

} // namespace PlaylistText
