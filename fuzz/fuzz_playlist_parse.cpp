// The playlist readers' first halves: any bytes give at most as many tracks
// as there are slots, or a message, never a crash. Each input is read as
// ".m3u" and as ".m3u8" by "Playlist (*.m3u)", whose length picks how many
// slots there are, and by "Плейлист плеера", which tells m3u, PLS, XSPF and
// CUE sheets apart by their content, keeping as many entries as there are
// slots; each is made a slot text as the import makes it (without tags, so
// no file is opened) and put in the slots of a sleeve, where every text is
// one line, whatever the playlist held ("%0A" in a URL, a title of two lines).
#include "documents/playerplaylist.h"
#include "documents/playlistimport.h"
#include "documents/slotorder.h"
#include "files/sleeveerror.h"
#include "fuzzsupport.h"
#include "sheet/sheet.h"
#include "sheet/sleeve.h"

#include <algorithm>

namespace {

bool isOneLine(const QString &text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

// The tracks in the slots of one reused sleeve, each slot one line.
void requireOneLineSlots(const QVector<PlaylistTrack> &tracks)
{
    for (const PlaylistTrack &track : tracks)
        FUZZ_REQUIRE(fitsACell(track.title));
    static Sleeve sleeve;
    applyPlaylist(sleeve, tracks);
    const int n = sleeve.rowCount();
    for (int i = 0; i < std::min<int>(tracks.size(), SlotOrder::count(n, sleeve.layout())); ++i) {
        const SlotOrder::Slot slot = SlotOrder::at(n, i, sleeve.layout());
        FUZZ_REQUIRE(isOneLine(sleeve.sheet().CellText(slot.row, slot.col)));
    }
}

void readAsPlayerPlaylist(const QByteArray &bytes, int maxEntries)
{
    PlayerPlaylist playlist;
    try {
        playlist = PlayerPlaylist::parse(bytes, QStringLiteral("list.m3u"), maxEntries);
    } catch (const SleeveError &e) {
        FUZZ_REQUIRE(e.message().contains(QLatin1String("list.m3u")));
        FUZZ_REQUIRE(e.message().size() < LongestMessage);
        return;
    }
    FUZZ_REQUIRE(playlist.kind == PlayerPlaylist::Kind::CueSheet || !playlist.entries.isEmpty());
    FUZZ_REQUIRE(playlist.entries.size() <= maxEntries && playlist.entries.size() <= playlist.entryCount);
    const QDir folder(QStringLiteral("/fuzz"));
    QVector<PlaylistTrack> tracks;
    for (const PlayerPlaylistEntry &entry : playlist.entries) {
        FUZZ_REQUIRE(fitsACell(entry.title) && fitsACell(entry.location));
        const PlaylistTrack track = playerPlaylistTrack(entry, folder, false);
        FUZZ_REQUIRE(track.length >= -1);
        FUZZ_REQUIRE(track.length >= 0 || entry.length < 0);
        tracks.append(track);
    }
    requireOneLineSlots(tracks);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const int maxTracks = 1 + int(size % 210);
    for (const char *path : {"/fuzz/list.m3u", "/fuzz/list.m3u8"}) {
        QVector<PlaylistTrack> tracks;
        try {
            tracks = parsePlaylist(bytes, QLatin1String(path), maxTracks);
        } catch (const SleeveError &e) {
            FUZZ_REQUIRE(!e.message().isEmpty() && e.message().size() < LongestMessage);
            continue;
        }
        FUZZ_REQUIRE(tracks.size() <= maxTracks);
        requireOneLineSlots(tracks);
    }
    readAsPlayerPlaylist(bytes, maxTracks);
    return 0;
}
