// The playlist reader's first half: any bytes give at most as many tracks as
// there are slots, or a message, never a crash. Each input is read as ".m3u"
// and as ".m3u8"; its length picks how many slots there are.
#include "documents/playlistimport.h"
#include "fuzzsupport.h"
#include "sheet/sleeveerror.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int maxTracks = 1 + int(size % 210);
    for (const char *path : {"/fuzz/list.m3u", "/fuzz/list.m3u8"}) {
        QVector<PlaylistTrack> tracks;
        try {
            tracks = parsePlaylist(fuzzBytes(data, size), QLatin1String(path), maxTracks);
        } catch (const SleeveError &e) {
            FUZZ_REQUIRE(!e.message().isEmpty());
            continue;
        }
        FUZZ_REQUIRE(tracks.size() <= maxTracks);
        for (const PlaylistTrack &track : tracks)
            FUZZ_REQUIRE(!track.title.contains(QLatin1Char('\n')) && !track.title.contains(QLatin1Char('\r')));
    }
    return 0;
}
