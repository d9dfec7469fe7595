#pragma once

#include "files/sleeveerror.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

class Sleeve;

// One "#EXTINF:" entry of an extended m3u playlist.
struct PlaylistTrack {
    int length = 0; // whole seconds; negative when unknown (streams)
    QString title;
};

// The first line is not exactly "#EXTM3U". The window shows this one in a
// warning box of its own, captioned "Ошибка".
class PlaylistHeaderError : public SleeveError
{
public:
    PlaylistHeaderError()
        : SleeveError(QCoreApplication::translate("PlaylistImport", "Заголовок файла не соответствует playlisty Winampa"))
    {
    }
};

// "Playlist (*.m3u)": the tracks fill the slots from the first on, over what
// they held; slots after the last track keep their texts, tracks after the
// last slot are not read. Each slot shows "Title - 4:05" (just the title when
// the length is unknown). The text is decoded as PlaylistText::decode says;
// the header is tested on the decoded text, after any byte-order mark.
// Everything is checked before the first slot changes: a refused header throws
// PlaylistHeaderError, an entry without a number for its length or without a
// comma after it a SleeveError naming its line, and so does anything but a
// regular file or a file larger than any playlist. Returns false, changing
// nothing, when the file cannot be opened. `makeRoom`, when given, is told
// the number of entries once the header is accepted, before the tracks are
// read for the slots: it may lay the sleeve out for more rows.
[[nodiscard]] bool importPlaylist(Sleeve &sleeve, const QString &path, const std::function<void(int names)> &makeRoom = {});
// The bytes of a playlist the user chose; none when it cannot be opened, which
// the imports pass over without a word. Throws when it is no regular file or
// too big.
std::optional<QByteArray> readPlaylistFile(const QString &path);

// The two halves of importPlaylist. The bytes of the playlist at `path` (its
// extension tells the encoding) become at most `maxTracks` checked tracks, or
// the errors above; applying them fills the slots from the first on.
QVector<PlaylistTrack> parsePlaylist(const QByteArray &bytes, const QString &path, int maxTracks);
void applyPlaylist(Sleeve &sleeve, const QVector<PlaylistTrack> &tracks);

// Where the title of an "#EXTINF:" line starts: the first comma after the
// eight characters of the mark that stands outside the quotes of attributes
// ("#EXTINF:-1 group-title="a,b",Title"); -1 when there is none.
int entryTitleComma(QStringView line);
