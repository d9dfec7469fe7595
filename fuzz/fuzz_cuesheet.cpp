// The CUE sheet reader: any bytes are read and checked whole or refused with
// a message; the tracks of a sheet that is taken have sensible lengths.
#include "fuzzsupport.h"
#include "documents/cuesheet.h"
#include "files/sleeveerror.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    CueSheet sheet;
    try {
        sheet = CueSheet::parse(bytes, QStringLiteral("fuzz.cue"));
    } catch (const SleeveError &e) {
        FUZZ_REQUIRE(!e.message().isEmpty() && e.message().size() < LongestMessage);
        return 0;
    }
    FUZZ_REQUIRE(!sheet.tracks.isEmpty());
    FUZZ_REQUIRE(fitsACell(sheet.title) && fitsACell(sheet.performer));
    // Audio files of every length, the unknown one included, stand beside the sheet.
    auto audioLengthMs = [&](int file) -> qint64 {
        FUZZ_REQUIRE(file >= 0 && file < sheet.files.size());
        return file % 3 == 2 ? -1 : qint64(file) * 61000;
    };
    for (int i = 0; i < sheet.tracks.size(); ++i) {
        const CueTrack &track = sheet.tracks[i];
        FUZZ_REQUIRE(track.number >= 1 && track.number <= 99);
        FUZZ_REQUIRE(fitsACell(track.title) && fitsACell(track.performer));
        FUZZ_REQUIRE(track.file < sheet.files.size());
        FUZZ_REQUIRE(sheet.trackLength(i, audioLengthMs) >= -1);
    }
    return 0;
}
