// Text to integer: never crashes, and every number it writes reads back.
#include "sheet/conversion.h"
#include "fuzzsupport.h"

#include "files/sleeveerror.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    int value = 0;
    if (tryStrToInt(text, value)) {
        int again = 0;
        FUZZ_REQUIRE(tryStrToInt(QString::number(value), again) && again == value);
        FUZZ_REQUIRE(StrToInt(text) == value);
    } else {
        try {
            StrToInt(text);
            FUZZ_REQUIRE(false);
        } catch (const SleeveError &e) {
            // The message quotes the text as every message quotes a value:
            // cut short, a NUL shown as a sign.
            QString quoted = quotedValue(text);
            quoted.replace(QChar(0), QChar(0x2400));
            FUZZ_REQUIRE(e.message().contains(quoted));
        }
    }
    return 0;
}
