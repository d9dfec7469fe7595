#pragma once

#include "documents/textlines.h"

#include <QByteArray>
#include <QString>

// The text of a playlist or a CUE sheet as players and rippers write it.
namespace PlaylistText {

// The longest line read: a cell's longest text with room for what stands
// beside it on its line ("#EXTINF:" with a length and attributes, "TITLE"
// and quotes).
constexpr qsizetype LineLimit = 64 * 1024 + 1024;

// The lines of the text, decoded as they are read. A byte-order mark says
// UTF-8 or UTF-16 (little or big end first) and is dropped. Without one the
// text is UTF-8 when `utf8ByName` (".m3u8") or when its bytes are valid
// UTF-8 and hold something beyond ASCII; anything else is code page 1251, as
// such files were written on Windows, or with `detectRussian` whichever of
// 1251, KOI8-R and CP866 reads as Russian, or Windows-1252 for a Western
// text (RussianCodePage::detectEncoding).
TextLines lines(const QByteArray &bytes, bool utf8ByName, bool detectRussian = false);

} // namespace PlaylistText
