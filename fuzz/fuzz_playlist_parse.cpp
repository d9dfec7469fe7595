// The playlist reader's first half: any bytes give at most as many tracks as
// there are slots, or a message, never a crash. The first byte picks ".m3u"
// or ".m3u8".
#include "documents/playlistimport.h"
#include "fuzzsupport.h"
#include "sheet/sleeveerror.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const QString m3u = QStringLiteral("/fuzz/list.m3u"), m3u8 = QStringLiteral("/fuzz/list.m3u8");
    const int maxTracks = 1 + data[0] / 2;
    QVector<PlaylistTrack> tracks;
    try {
        tracks = parsePlaylist(fuzzBytes(data + 1, size - 1), (data[0] & 1) ? m3u8 : m3u, maxTracks);
    } catch (const SleeveError &e) {
        FUZZ_REQUIRE(!e.message().isEmpty());
        return 0;
    }
    FUZZ_REQUIRE(tracks.size() <= maxTracks);
    for (const PlaylistTrack &track : tracks)
        FUZZ_REQUIRE(!track.title.contains(QLatin1Char('\n')) && !track.title.contains(QLatin1Char('\r')));
    return 0;
}
