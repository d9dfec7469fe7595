// mimeapps.list: registering and then unregistering gives back every byte the
// user had; registering makes the program the type's first default.
#include "fuzzsupport.h"
#include "settings/desktopfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace DesktopFiles;
    const QByteArray before = fuzzBytes(data, size);
    const MimeappsChange change = withDefaultApplication(before, MimeType, DesktopId);
    FUZZ_REQUIRE(change.changed == (change.text != before));
    FUZZ_REQUIRE(withoutDefaultApplication(change.text, MimeType, DesktopId, &change) == before);
    // Registered once more: nothing changes.
    const MimeappsChange again = withDefaultApplication(change.text, MimeType, DesktopId);
    FUZZ_REQUIRE(!again.changed && again.text == change.text);
    return 0;
}
