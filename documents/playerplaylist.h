#pragma once

#include "documents/guardedtagfile.h"
#include "documents/playlistimport.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QVector>

#include <functional>
#include <limits>

class Sleeve;

// One entry of a playlist as a player wrote it.
struct PlayerPlaylistEntry {
    QString location; // a path (relative to the playlist's folder, or with "\") or a URL, as written
    QString title;    // the playlist's own title; empty when it gives none
    int length = -1;  // whole seconds; negative when the playlist gives none
};

// Any playlist a player writes, told apart by its content, not its name:
//  - XSPF: XML whose root is <playlist> (VLC, Strawberry, Clementine);
//  - PLS: "[playlist]" with File1=, Title1=, Length1= (Winamp-era players);
//  - m3u and m3u8: "#EXTINF:" lines read leniently (a header with or
//    without attributes or none at all, blanks around lines, entries without
//    "#EXTINF:", other "#" lines passed over), or a plain list of paths.
// The text is UTF-8 or UTF-16 by its byte-order mark or its bytes, else
// whichever of 1251, KOI8-R and CP866 reads as Russian (Windows-1252 when
// none does and it reads as a Western text); XSPF as its XML declares.
struct PlayerPlaylist {
    enum class Kind { M3u, Pls, Xspf, CueSheet };
    Kind kind = Kind::M3u;
    QVector<PlayerPlaylistEntry> entries; // the first `maxEntries` of them
    int entryCount = 0;                   // all of them

    // Throws SleeveError naming `fileName` and the line for what is no
    // playlist: broken XML, a line with control characters (a binary file),
    // a playlist without a single entry. A CUE sheet gives Kind::CueSheet and
    // no entries: it is read as one.
    static PlayerPlaylist parse(const QByteArray &bytes, const QString &fileName,
                                int maxEntries = std::numeric_limits<int>::max());
};

// The slot text of an entry, "Title - 4:05": as its title the playlist's,
// else (when the file exists and `tagTitles`) its tags' "Artist - Title",
// else the file's name without folder and extension (of a URL its last path
// part, percent-decoded); as its length the playlist's, else the file's own
// when it exists and `tagTitles`. `folder` is the playlist's, from which
// relative paths count.
PlaylistTrack playerPlaylistTrack(const PlayerPlaylistEntry &entry, const QDir &folder, bool tagTitles,
                                  const GuardedTagFile::Limits &limits = {});
// playerPlaylistTrack of the first `most` entries kept, `folder` being the playlist's.
QVector<PlaylistTrack> playerPlaylistTracks(const PlayerPlaylist &playlist, const QDir &folder, int most,
                                            bool tagTitles, const GuardedTagFile::Limits &limits = {});

// "Плейлист плеера (*.m3u *.m3u8 *.pls *.xspf)": the entries fill the slots
// from the first on, as "Playlist (*.m3u)" fills them; a CUE sheet is
// imported as "CUE (*.cue)" imports it. Everything is checked first: a
// refused playlist throws SleeveError and changes nothing. Returns false,
// changing nothing, when the file cannot be opened.
// `makeRoom`, when given, is told the number of entries once the playlist is
// accepted, before any slot changes: it may lay the sleeve out for more rows.
// The tags of the entries that get a slot, and a CUE sheet's audio files, are
// read through `reading`.
[[nodiscard]] bool importPlayerPlaylist(Sleeve &sleeve, const QString &path, bool tagTitles,
                          const std::function<void(int names)> &makeRoom = {}, const MusicReading &reading = {});
