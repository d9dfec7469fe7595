#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class Sleeve;

// One album of a collection: a folder that holds a CUE sheet, else a playlist,
// else audio files directly. Its subfolders (CD1, CD2) are albums of their own.
struct Album {
    enum class Source { CueSheet, Playlist, AudioFiles };
    QString folder;    // absolute path, without a closing "/"
    Source source = Source::AudioFiles;
    QString file;      // the CUE sheet or the playlist
    QStringList audio; // the audio files lying directly in the folder, in name order

    // The folders of the albums under `root` (root itself included), in name
    // order (CD2 before CD10): only their paths, so that a collection of any
    // size costs little to hold. A folder that cannot be read is passed to
    // `warn` with the reason and left out, and so is a link to a folder: a
    // link loop cannot run away. Folders deeper than a shelf of music is ever
    // sorted are left out with a warning. Hidden folders and files are not looked at.
    static QStringList find(const QString &root, const std::function<void(const QString &)> &warn);
    // The album in a folder `find` gave, as the folder is now. Throws
    // SleeveError when it cannot be read or holds no music any more.
    static Album inFolder(const QString &folder);
};

// What an album puts on its sleeve: the two headings and the names of its list.
struct AlbumContent {
    QString header1; // album artist, else artist, else the CUE sheet's PERFORMER
    QString header2; // album, else the CUE sheet's TITLE, else the folder's name
    QStringList names;

    // Reads the album: its CUE sheet or playlist, the tags of its audio
    // files; at most `maxNames` names. Throws SleeveError when the sheet or
    // the playlist is refused. A stop (`cancel`) gives up the tag reading at once.
    static AlbumContent read(const Album &album, int maxNames, const std::atomic_bool *cancel = nullptr);
};

// The album on a sleeve fresh from `reset()`: the row count grows to hold its
// names (up to the most its layout holds; the rest are left out), then the
// headings and the list are filled. Returns how many names were placed.
int fillAlbumSleeve(Sleeve &sleeve, const AlbumContent &content);

// The album's cover in the layout's picture place, fitted: the one embedded in
// its first music file, else cover, folder or front (.jpg, .png) in its
// folder. An album without a cover simply gets none. Returns why a cover that
// is there was not placed (a picture refused), empty otherwise.
[[nodiscard]] QString placeAlbumCover(Sleeve &sleeve, const Album &album, const std::atomic_bool *cancel = nullptr);

