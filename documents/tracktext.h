#pragma once

#include <QString>

// How a track shows in a slot, whichever reader found it: a playlist entry, a
// CUE sheet or an audio file's tags.
namespace TrackText {

// Minutes, ":", seconds in two digits: 245 gives "4:05", 3600 "60:00". An
// unknown (negative) length gives an empty text.
QString length(int seconds);

// "Title - 4:05"; just the title when the length is unknown, so a stream
// never shows a time that is not one.
QString slot(const QString &title, int seconds);

// "Artist - Title - 4:05", or "Title - 4:05" when there is no artist.
QString slot(const QString &artist, const QString &title, int seconds);

} // namespace TrackText
