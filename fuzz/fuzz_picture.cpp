// A picture's bytes, from a file, a music file's cover or a document: any
// bytes give an image within the limits, or a message naming where they came
// from, never a crash and never a decoding past 50 megapixels.
#include "fuzzsupport.h"
#include "sheet/sheetpicture.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The image plugins (JPEG, WebP, ...) are found through the application.
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static const QString source = QStringLiteral("/fuzz/picture.jpg");
    QImage image;
    try {
        image = decodePicture(fuzzBytes(data, size), source);
    } catch (const SleeveError &e) {
        FUZZ_REQUIRE(e.message().contains(source));
        return 0;
    }
    FUZZ_REQUIRE(!image.isNull());
    FUZZ_REQUIRE(qint64(image.width()) * image.height() <= PictureLimits::MaxPixels);
    return 0;
}
