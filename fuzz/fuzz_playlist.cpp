// The playlist reader's second half on one sleeve: the tracks of any playlist
// fill the slots from the first on and leave the sheet protected.
#include "documents/playlistimport.h"
#include "documents/slotorder.h"
#include "fuzzsupport.h"
#include "sheet/sheet.h"
#include "sheet/sleeve.h"
#include "sheet/sleeveerror.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static Sleeve sleeve;
    const int n = sleeve.rowCount();
    QVector<PlaylistTrack> tracks;
    try {
        tracks = parsePlaylist(fuzzBytes(data + 1, size - 1),
                               (data[0] & 1) ? QStringLiteral("list.m3u8") : QStringLiteral("list.m3u"),
                               SlotOrder::count(n));
    } catch (const SleeveError &) {
        return 0;
    }
    applyPlaylist(sleeve, tracks);
    const Sheet &sheet = sleeve.sheet();
    FUZZ_REQUIRE(sheet.EnableProtection());
    FUZZ_REQUIRE(sheet.MaxRow() == 2 * n + 9);
    if (!tracks.isEmpty()) {
        const int last = int(tracks.size()) - 1;
        const SlotOrder::Slot slot = SlotOrder::at(n, last);
        FUZZ_REQUIRE(sheet.CellText(slot.row, slot.col) == trackSlotText(tracks[last]));
    }
    return 0;
}
