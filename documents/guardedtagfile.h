#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <functional>

namespace TagLib {
class File;
}

// Every audio file the program reads (titles, lengths, covers) goes through
// here, so that no file can take the program down or hold it:
// - TagLib reads through a stream of our own that counts the bytes read
//   against a budget and looks at a cancel flag before every read; a file
//   that costs more (a zero-filled MP3 where TagLib looks for a frame through
//   gigabytes) is given up, and so is a read the user stops;
// - an MP4 file's atom tree is walked before TagLib sees it, which parses it
//   by recursion: too deep a tree (70,000 nested "moov") would exhaust the
//   stack whatever its size, too many atoms the memory;
// - every block TagLib reads is looked into before TagLib is given it, for
//   ID3v2 chapter frames, which TagLib reads by recursion, and compressed
//   frames, which it inflates whole: too many chapters, or more inflated
//   than the budget allows, and the file is given up, wherever in it the
//   tag is found;
// - only regular files are opened, and never so that the open could block.
namespace GuardedTagFile {

// The bytes TagLib may read of one file, and inflate of its compressed
// ID3v2 frames (with the bytes inflated). A real file costs its tags (covers
// included: TagLib reads the whole tag block at once) and a few frames. A
// zero-filled MP3 of 2 GiB, where TagLib looks for a frame from both ends,
// is given up after some three seconds.
constexpr qint64 DefaultBudget = 32 * 1024 * 1024;
// Nesting of MP4 container atoms: real files stay below 10.
constexpr int MaxAtomDepth = 32;
// MP4 atoms TagLib would make objects of: real files have a few hundred,
// long fragmented ones some thousands.
constexpr int MaxAtoms = 200000;
// Chapter frames ("CHAP", "CTOC") of an ID3v2 tag, counted into its
// compressed frames, which TagLib reads by recursion when they nest:
// podcasts and audio books have some hundreds.
constexpr int MaxChapterFrames = 2000;

struct Limits {
    qint64 budget = DefaultBudget;
    // Set from another thread to stop the read at TagLib's next read.
    const std::atomic_bool *cancel = nullptr;
};

enum class Outcome {
    Read,     // `use` was run on the file
    NotAudio, // no regular file, cannot be opened, or no format TagLib reads
    GivenUp,  // over the budget, too deep, too many atoms or chapters, or cancelled
};

// Opens the file at `path` (its bytes as the file system has them, so a name
// that is not UTF-8 is found) and runs `use` on TagLib's reading of it, with
// the audio properties read in the fast way. The kind of file comes from the
// name's extension, as TagLib chooses it.
Outcome read(const QByteArray &path, const Limits &limits, const std::function<void(TagLib::File &)> &use);

// The same for a file already open (the fuzzer's file in memory): `name`
// gives the kind. `fd` stays open.
Outcome readOpen(int fd, const QByteArray &name, const Limits &limits,
                 const std::function<void(TagLib::File &)> &use);

} // namespace GuardedTagFile

// How music files are read: `read` is run with the limits of the guarded
// tag reader, here and at once, or (the window) in a thread of its own with
// a flag that stops it. A command reads through it once for all its files,
// so that one "Остановить" stops them all.
using MusicReading = std::function<void(const std::function<void(const GuardedTagFile::Limits &limits)> &read)>;
