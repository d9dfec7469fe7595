// The document reader, from bytes on disk to the sleeve: any file opens or is
// refused with a message, and a refused file leaves the sleeve as it was.
#include "documents/documentfile.h"
#include "fuzzsupport.h"
#include "sheet/sleeve.h"
#include "sheet/sleeveerror.h"
#include "sheet/sleevejson.h"

#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = writeFuzzInput(data, size, ".tnl");
    static const QJsonObject start = sleeveToJson(Sleeve());
    Sleeve sleeve;
    try {
        OpenDocument(sleeve, path);
    } catch (const SleeveError &e) {
        FUZZ_REQUIRE(!e.message().isEmpty());
        FUZZ_REQUIRE(sleeveToJson(sleeve) == start);
        return 0;
    }
    const int n = sleeve.rowCount();
    FUZZ_REQUIRE(n >= 2 && n <= 104);
    FUZZ_REQUIRE(sleeve.sheet().MaxRow() == 2 * n + 9);
    FUZZ_REQUIRE(sleeve.sheet().EnableProtection());
    return 0;
}
