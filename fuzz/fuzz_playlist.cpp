// The playlist reader: any file imports or is refused with a message, and a
// refused file changes no slot. Each input is read once as ".m3u", whose
// encoding is found from its bytes, and once as ".m3u8", which is UTF-8.
#include "fuzzsupport.h"
#include "documents/playlistimport.h"
#include "sheet/sleeve.h"
#include "sheet/sleeveerror.h"
#include "sheet/sleevejson.h"

#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QJsonObject start = sleeveToJson(Sleeve());
    for (const char *suffix : {".m3u", ".m3u8"}) {
        const QString path = writeFuzzInput(data, size, suffix);
        Sleeve sleeve;
        try {
            importPlaylist(sleeve, path);
        } catch (const SleeveError &e) {
            FUZZ_REQUIRE(!e.message().isEmpty());
            FUZZ_REQUIRE(sleeveToJson(sleeve) == start);
            continue;
        }
        FUZZ_REQUIRE(sleeve.sheet().EnableProtection());
        FUZZ_REQUIRE(sleeve.sheet().MaxRow() == 59);
    }
    return 0;
}
