// The tag reader: TagLib reads any bytes under the name of every kind of
// audio file the program reads, through the guarded stream, without a crash,
// a hang or more memory than the budget allows. The first byte chooses the
// kind (its index in Names, + 128 for the full budget, as scripts/fuzz.sh
// writes its seeds); the rest is the file, held in memory.
#include "fuzzsupport.h"
#include "documents/guardedtagfile.h"

#include <taglib/audioproperties.h>
#include <taglib/tag.h>
#include <taglib/tfile.h>
#include <taglib/tpropertymap.h>

#include <sys/mman.h>
#include <unistd.h>

namespace {

const char *const Names[] = {"fuzz.mp3", "fuzz.ogg", "fuzz.oga", "fuzz.flac", "fuzz.opus", "fuzz.spx",
                             "fuzz.m4a", "fuzz.mp4", "fuzz.wav", "fuzz.aiff", "fuzz.ape", "fuzz.wv",
                             "fuzz.mpc", "fuzz.wma", "fuzz.tta", "fuzz.mod", "fuzz.s3m", "fuzz.it",
                             "fuzz.xm", "fuzz"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const char *name = Names[(data[0] & 0x7f) % (sizeof(Names) / sizeof(Names[0]))];
    const int fd = memfd_create("fuzz-tags", MFD_CLOEXEC);
    FUZZ_REQUIRE(fd >= 0);
    for (size_t written = 1; written < size;) {
        const ssize_t n = ::write(fd, data + written, size - written);
        FUZZ_REQUIRE(n > 0);
        written += size_t(n);
    }
    // A small budget, so that the fuzzer also reaches the files given up.
    GuardedTagFile::Limits limits;
    limits.budget = data[0] & 0x80 ? GuardedTagFile::DefaultBudget : qint64(size) / 2;
    const GuardedTagFile::Outcome outcome =
        GuardedTagFile::readOpen(fd, name, limits, [](TagLib::File &file) {
            if (const TagLib::Tag *tag = file.tag()) {
                FUZZ_REQUIRE(tag->artist().size() < (1u << 30));
                (void)tag->title().toCString(true);
            }
            (void)file.properties().size();
            if (const TagLib::AudioProperties *properties = file.audioProperties())
                (void)properties->lengthInMilliseconds();
        });
    FUZZ_REQUIRE(outcome == GuardedTagFile::Outcome::Read || outcome == GuardedTagFile::Outcome::NotAudio
                 || outcome == GuardedTagFile::Outcome::GivenUp);
    ::close(fd);
    return 0;
}
