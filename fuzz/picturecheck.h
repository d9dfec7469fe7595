#pragma once

#include "fuzzsupport.h"
#include "files/sleeveerror.h"
#include "sheet/sheetpicture.h"

// What the picture targets hold the decoder to: any bytes give an image
// within the limits, or a message naming where they came from.
inline void requireDecodedWithinLimits(const QByteArray &bytes, const QString &source)
{
    QImage image;
    try {
        image = decodePicture(bytes, source);
    } catch (const SleeveError &e) {
        FUZZ_REQUIRE(e.message().contains(source));
        return;
    }
    FUZZ_REQUIRE(!image.isNull());
    FUZZ_REQUIRE(qint64(image.width()) * image.height() <= PictureLimits::MaxPixels);
}
