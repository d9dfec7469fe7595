// The playlist reader's second half on one reused sleeve: the tracks of any
// playlist fill the slots from the first on and leave the sheet protected.
// Each input is read once as ".m3u", whose encoding is found from its bytes,
// and once as ".m3u8", which is UTF-8.
#include "documents/playlistimport.h"
#include "documents/slotnames.h"
#include "documents/slotorder.h"
#include "documents/tracktext.h"
#include "fuzzsupport.h"
#include "sheet/sheet.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Sleeve sleeve;
    const int n = sleeve.rowCount();
    for (const char *path : {"list.m3u", "list.m3u8"}) {
        QVector<PlaylistTrack> tracks;
        try {
            tracks = parsePlaylist(fuzzBytes(data, size), QLatin1String(path), SlotOrder::count(n, sleeve.layout()));
        } catch (const SleeveError &) {
            continue;
        }
        applyPlaylist(sleeve, tracks);
        const Sheet &sheet = sleeve.sheet();
        FUZZ_REQUIRE(sheet.EnableProtection());
        FUZZ_REQUIRE(sheet.MaxRow() == 2 * n + 9);
        if (!tracks.isEmpty()) {
            const PlaylistTrack &last = tracks.last();
            const SlotOrder::Slot slot = SlotOrder::at(n, int(tracks.size()) - 1, sleeve.layout());
            FUZZ_REQUIRE(sheet.CellText(slot.row, slot.col)
                         == Sheet::boundedText(SlotNames::oneLine(TrackText::slot(last.title, last.length))));
        }
    }
    return 0;
}
