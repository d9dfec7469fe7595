#include "collection/album.h"

#include "commands/listgrowth.h"
#include "commands/picturecommands.h"
#include "documents/coverart.h"

#include "documents/audiotags.h"
#include "documents/cuesheet.h"
#include "documents/filedrop.h"
#include "documents/playerplaylist.h"
#include "documents/slotnames.h"
#include "documents/slotorder.h"
#include "documents/tagtext.h"
#include "documents/tracktext.h"
#include "files/fileaccess.h"
#include "files/fileerror.h"
#include "sheet/layout.h"
#include "sheet/protectionguard.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"
#include "files/nativename.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <cerrno>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Collection)
};

// Deeper than any shelf of music is sorted; a tree deeper still is cut here.
constexpr int MaxDepth = 64;

bool isCueName(const QString &name)
{
    return name.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive);
}

// The playlists a player writes; which kind it is, its content says.
bool isPlaylistName(const QString &name)
{
    for (const char *suffix : {".m3u", ".m3u8", ".pls", ".xspf"})
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

// Each name's sort key is made once: far fewer calls into the collator than
// comparing the names pair by pair.
void sortByName(QStringList &names, const QCollator &collator)
{
    if (names.size() < 2)
        return;
    std::vector<std::pair<QCollatorSortKey, QString>> keyed;
    keyed.reserve(names.size());
    for (const QString &name : qAsConst(names))
        keyed.emplace_back(collator.sortKey(name), name);
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        const int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    for (int i = 0; i < names.size(); ++i)
        names[i] = keyed[i].second;
}

struct Listing {
    QStringList folders; // names, in name order
    QStringList files;
};

// One folder's entries by the bytes of their names. Links to folders are no
// folders here; links to files are files.
bool listFolder(const QString &path, const QCollator &collator, Listing &listing, int &error)
{
    const QByteArray encoded = NativeName::encode(path);
    DIR *dir = ::opendir(encoded.constData());
    if (!dir) {
        error = errno;
        return false;
    }
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        // The entry's kind as the listing gives it; asked of the file only
        // where the file system does not say, or for a link.
        bool folder = entry->d_type == DT_DIR;
        bool file = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            const QByteArray full = encoded + '/' + entry->d_name;
            struct stat st;
            if (::lstat(full.constData(), &st) != 0)
                continue;
            folder = S_ISDIR(st.st_mode);
            file = S_ISREG(st.st_mode)
                || (S_ISLNK(st.st_mode) && ::stat(full.constData(), &st) == 0 && S_ISREG(st.st_mode));
        }
        if (folder)
            listing.folders.append(NativeName::decode(entry->d_name));
        else if (file)
            listing.files.append(NativeName::decode(entry->d_name));
    }
    ::closedir(dir);
    sortByName(listing.folders, collator);
    sortByName(listing.files, collator);
    return true;
}

// The album a folder's listing makes: nothing to make when it holds neither
// a sheet, nor a playlist, nor audio files.
Album albumOf(const QString &folder, const Listing &listing)
{
    Album album;
    album.folder = folder;
    QString cue, playlist;
    for (const QString &name : qAsConst(listing.files)) {
        if (cue.isEmpty() && isCueName(name))
            cue = name;
        else if (playlist.isEmpty() && isPlaylistName(name))
            playlist = name;
        else if (isAudioFileName(name))
            album.audio.append(folder + QLatin1Char('/') + name);
    }
    if (!cue.isEmpty()) {
        album.source = Album::Source::CueSheet;
        album.file = folder + QLatin1Char('/') + cue;
    } else if (!playlist.isEmpty()) {
        album.source = Album::Source::Playlist;
        album.file = folder + QLatin1Char('/') + playlist;
    }
    return album;
}

bool holdsMusic(const Album &album)
{
    return !album.file.isEmpty() || !album.audio.isEmpty();
}

QString unreadFolder(const QString &folder, int error)
{
    return Text::tr("папка «%1» не прочитана: %2")
        .arg(QDir::toNativeSeparators(NativeName::shown(folder)), FileError::reason(error));
}

// A fixed order whatever the user's locale (the C locale knows no numbers in
// names): CD2 before CD10, letter case aside. One for each thread that lists.
const QCollator &nameOrder()
{
    thread_local const QCollator collator = [] {
        QCollator c{QLocale(QLocale::English, QLocale::UnitedStates)};
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

void findIn(const QString &folder, int depth, QStringList &albums, const std::function<void(const QString &)> &warn)
{
    Listing listing;
    int error = 0;
    if (!listFolder(folder, nameOrder(), listing, error)) {
        if (warn)
            warn(unreadFolder(folder, error));
        return;
    }
    if (holdsMusic(albumOf(folder, listing)))
        albums.append(folder);
    if (listing.folders.isEmpty())
        return;
    if (depth >= MaxDepth) {
        if (warn)
            warn(Text::tr("в папке «%1» вложенность глубже %2 уровней: её папки пропущены")
                     .arg(QDir::toNativeSeparators(NativeName::shown(folder)))
                     .arg(MaxDepth));
        return;
    }
    for (const QString &name : qAsConst(listing.folders))
        findIn(folder + QLatin1Char('/') + name, depth + 1, albums, warn);
}

// The folder's name as a heading. A name that is not UTF-8 was written by
// an older system in a code page, as 8-bit tags were: it is read by their rule.
QString folderHeading(const QString &folder)
{
    const QString name = QFileInfo(folder).fileName();
    return NativeName::shown(name) == name ? name : TagText::decode(NativeName::encode(name), TagText::encoding());
}

QString firstOf(const QVector<AudioTags> &tags, QString AudioTags::*field)
{
    for (const AudioTags &t : tags)
        if (!(t.*field).isEmpty())
            return t.*field;
    return {};
}

} // namespace

QStringList Album::find(const QString &root, const std::function<void(const QString &)> &warn)
{
    QStringList albums;
    QString folder = QFileInfo(root).absoluteFilePath();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    findIn(folder, 0, albums, warn);
    return albums;
}

Album Album::inFolder(const QString &folder)
{
    Listing listing;
    int error = 0;
    if (!listFolder(folder, nameOrder(), listing, error))
        throw SleeveError(unreadFolder(folder, error));
    Album album = albumOf(folder, listing);
    if (!holdsMusic(album))
        throw SleeveError(
            Text::tr("в папке «%1» больше нет музыки").arg(QDir::toNativeSeparators(NativeName::shown(folder))));
    return album;
}

AlbumContent AlbumContent::read(const Album &album, int maxNames, const std::atomic_bool *cancel)
{
    GuardedTagFile::Limits limits;
    limits.cancel = cancel;
    AlbumContent content;
    // Each audio file's tags are read once: for its slot and for the headings.
    QVector<AudioTags> tags;
    tags.reserve(album.audio.size());
    for (const QString &path : album.audio) {
        AudioTags t;
        t.read(NativeName::encode(path), limits);
        tags.append(t);
    }
    QString performer, title;
    if (album.source == Album::Source::AudioFiles) {
        for (int i = 0; i < album.audio.size(); ++i) {
            const QString text = tags[i].slotText(album.audio[i]);
            content.names.append(text.isEmpty() ? droppedName(album.audio[i]) : text);
        }
    } else {
        const FileAccess::ReadResult file = FileAccess::readRegularFile(album.file, FileAccess::DocumentLimit);
        if (!file.ok())
            throw SleeveError(Text::tr("файл «%1» не прочитан: %2")
                                  .arg(QDir::toNativeSeparators(album.file),
                                       file.status == FileAccess::ReadResult::CannotOpen
                                           ? Text::tr("нет прав на чтение")
                                           : file.problem));
        if (album.source == Album::Source::CueSheet) {
            const CueSheet cue = CueSheet::parse(file.data, QFileInfo(album.file).fileName());
            performer = cue.performer;
            title = cue.title;
            content.names = cueSlotTexts(cue, QFileInfo(album.file).absolutePath(), maxNames);
        } else {
            const PlayerPlaylist playlist = PlayerPlaylist::parse(file.data, QFileInfo(album.file).fileName());
            const QDir folder = QFileInfo(album.file).absoluteDir();
            for (const PlayerPlaylistEntry &entry : playlist.entries) {
                if (content.names.size() >= maxNames)
                    break;
                const PlaylistTrack track = playerPlaylistTrack(entry, folder, true);
                content.names.append(TrackText::slot(track.title, track.length));
            }
        }
    }
    content.header1 = firstOf(tags, &AudioTags::albumArtist);
    if (content.header1.isEmpty())
        content.header1 = firstOf(tags, &AudioTags::artist);
    if (content.header1.isEmpty())
        content.header1 = performer;
    content.header2 = firstOf(tags, &AudioTags::album);
    if (content.header2.isEmpty())
        content.header2 = title;
    if (content.header2.isEmpty())
        content.header2 = folderHeading(album.folder);
    return content;
}

int fillAlbumSleeve(Sleeve &sleeve, const AlbumContent &content)
{
    const Layout &layout = sleeve.layout();
    // As an import with "grow on": the rows grow to hold the names.
    makeRoomForNames(sleeve, int(content.names.size()), NamePlacement::FromFirstSlot,
                     [](const ListGrowth &) { return true; });
    Sheet &sheet = sleeve.sheet();
    SheetChangeBatch batch(sheet);
    ProtectionGuard guard(sheet);
    SlotOrder::checkOnSheet(sheet, sleeve.rowCount(), layout);
    sheet.SetCellText(layout.header1.row, layout.header1.col, SlotNames::oneLine(content.header1));
    sheet.SetCellText(layout.header2.row, layout.header2.col, SlotNames::oneLine(content.header2));
    // The album's names alone, as an import leaves them: none of a template's.
    const int placed = SlotNames::put(sleeve, 0, content.names);
    SlotNames::clearFrom(sleeve, placed);
    return placed;
}

QString placeAlbumCover(Sleeve &sleeve, const Album &album, const std::atomic_bool *cancel)
{
    MusicSource music;
    music.set({album.source == Album::Source::CueSheet ? album.file : album.folder});
    GuardedTagFile::Limits limits;
    limits.cancel = cancel;
    try {
        const QString audio = music.firstAudioFile();
        std::optional<CoverArt> cover;
        if (!audio.isEmpty())
            cover = embeddedCover(audio, limits);
        if (!audio.isEmpty() && !cover)
            cover = folderCover(QFileInfo(audio).absolutePath());
        if (!cover)
            return {};
        SheetPicture picture;
        picture.bytes = cover->bytes;
        picture.image = decodePicture(cover->bytes, QDir::toNativeSeparators(cover->source), cancel);
        PictureCommands::placePicture(sleeve, std::move(picture), PictureMode::Fit);
        PictureCommands::keepPrintedPixels(sleeve);
    } catch (const SleeveError &e) {
        return e.message();
    }
    return {};
}
