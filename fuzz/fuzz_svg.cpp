// An SVG picture's bytes, plain or as .svgz: any of them gives a drawing no
// larger than its limits or a message naming where they came from; never a
// crash, and nothing opened outside the picture. The seeds point at a FIFO
// made here: a reference that slipped through would hold the target until
// libFuzzer's timeout reports it.
#include "picturecheck.h"

#include <QGuiApplication>

#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Text in a drawing needs fonts, and those a GUI application.
    static int argc = 1;
    static char name[] = "fuzz_svg";
    static char *argv[] = {name, nullptr};
    static const bool ready = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        mkdir("/tmp/tarnisol-fuzz-svg", 0700);
        mkfifo("/tmp/tarnisol-fuzz-svg/fifo", 0600);
        return true;
    }();
    static QGuiApplication app(argc, argv);
    Q_UNUSED(ready);
    requireDecodedWithinLimits(fuzzBytes(data, size), QStringLiteral("/fuzz/picture.svg"));
    return 0;
}
