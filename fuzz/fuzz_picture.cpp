// A picture's bytes, from a file, a music file's cover or a document: any
// bytes give an image within the limits, or a message naming where they came
// from, never a crash and never a decoding past 50 megapixels.
#include "picturecheck.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The image plugins (JPEG, WebP, ...) are found through the application.
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    requireDecodedWithinLimits(fuzzBytes(data, size), QStringLiteral("/fuzz/picture.jpg"));
    return 0;
}
