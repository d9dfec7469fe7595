// The playlist reader: any file imports or is refused with a message, and a
// refused file changes no slot. The first byte picks ".m3u" or ".m3u8".
#include "fuzzsupport.h"
#include "documents/playlistimport.h"
#include "sheet/sleeve.h"
#include "sheet/sleeveerror.h"
#include "sheet/sleevejson.h"

#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool utf8 = data[0] & 1;
    const QString path = writeFuzzInput(data + 1, size - 1, utf8 ? ".m3u8" : ".m3u");
    static const QJsonObject start = sleeveToJson(Sleeve());
    Sleeve sleeve;
    try {
        importPlaylist(sleeve, path);
    } catch (const SleeveError &e) {
        FUZZ_REQUIRE(!e.message().isEmpty());
        FUZZ_REQUIRE(sleeveToJson(sleeve) == start);
        return 0;
    }
    FUZZ_REQUIRE(sleeve.sheet().EnableProtection());
    FUZZ_REQUIRE(sleeve.sheet().MaxRow() == 59);
    return 0;
}
