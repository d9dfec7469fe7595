#include "documents/guardedtagfile.h"

#include "documents/tagtext.h"

#include <QFile>
#include <QFileInfo>

#include <taglib/fileref.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tfile.h>
#include <taglib/tiostream.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include <zlib.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace GuardedTagFile {

namespace {

// TagLib reports broken files on standard error, where the batch tool writes
// only its own lines; the file simply has no tags for us.
class SilentTagLib : public TagLib::DebugListener
{
public:
    void printMessage(const TagLib::String &) override {}
};

void silenceTagLib()
{
    static SilentTagLib silent;
    // 8-bit fields go through our own decoding (the scanner's "Кодировка 8-битных тегов").
    static const bool installed = (TagLib::setDebugListener(&silent), TagText::installTagLibHandlers(), true);
    Q_UNUSED(installed);
}

bool cancelled(const Limits &limits)
{
    return limits.cancel && limits.cancel->load(std::memory_order_relaxed);
}

// The bytes of an open file at an offset, as many as there are.
class Source
{
public:
#ifdef Q_OS_UNIX
    explicit Source(int fd) : m_fd(fd)
    {
        struct stat st;
        m_size = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : -1;
    }
    qint64 readAt(qint64 offset, char *into, qint64 length) const
    {
        qint64 got = 0;
        while (got < length) {
            const ssize_t n = ::pread(m_fd, into + got, size_t(length - got), off_t(offset + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        return got;
    }
#else
    explicit Source(QFile &file) : m_file(&file) { m_size = file.size(); }
    qint64 readAt(qint64 offset, char *into, qint64 length) const
    {
        if (!m_file->seek(offset))
            return 0;
        return std::max<qint64>(m_file->read(into, length), 0);
    }
#endif
    // Negative when it is no regular file.
    qint64 size() const { return m_size; }

private:
#ifdef Q_OS_UNIX
    int m_fd = -1;
#else
    QFile *m_file = nullptr;
#endif
    qint64 m_size = -1;
};

// TagLib reads the frames embedded in an ID3v2 chapter frame ("CHAP",
// "CTOC") by recursion, and chapters may nest: some 20,000 nested ones, a
// tag of 560 KB, exhaust a stack of 8 MiB. A frame may also be compressed,
// and TagLib inflates it whole, whatever it grows to; compressed chapters
// nest as well, each level inflated anew (8,000 levels cost 2.9 GB). TagLib
// finds tags in many places (after junk bytes, in any chunk of a WAV or
// AIFF file, before a FLAC stream), so the check is made where none can be
// missed: on every block TagLib reads, before TagLib is given it. A file
// passes while
// - no block, with all TagLib could inflate out of it, names more than
//   MaxChapterFrames chapter frames on any way in (the block, a frame
//   inflated out of it, one inflated out of that, ...): the nesting is never
//   deeper;
// - what TagLib could inflate out of them fits the file's budget: the bytes
//   inflated and the compressed ones they come from count like read ones.
// "Could inflate": wherever the bytes may be the header of a compressed
// frame, the zlib stream after it is inflated in every form TagLib may give
// it to zlib: as it stands, and, for ID3v2.4, with the unsynchronisation
// undone once for each level the frame may be nested at (TagLib undoes it
// again at each). What is inflated is looked into in the same way. Real
// files have no compressed frame, or a few.
class FrameNesting
{
public:
    FrameNesting() { m_zlibReady = inflateInit(&m_zlib) == Z_OK; }
    ~FrameNesting()
    {
        if (m_zlibReady)
            inflateEnd(&m_zlib);
    }
    FrameNesting(const FrameNesting &) = delete;
    FrameNesting &operator=(const FrameNesting &) = delete;

    // False when the block must not reach TagLib. `budget` is what the file
    // may still cost; the inflating is charged to it.
    bool admit(const char *data, qint64 size, qint64 &budget)
    {
        std::vector<Inflated> inflated;
        const QByteArray block = QByteArray::fromRawData(data, size);
        const qsizetype chapters = chapterNames(block);
        if (chapters > MaxChapterFrames || !lookInto(block, chapters, budget, inflated))
            return false;
        // An ID3v2.3 tag marked unsynchronised is undone as a whole before
        // its frames are read, which may join the bytes of a frame header.
        if (block.contains(QByteArrayView("\xff\x00", 2))
            && !lookInto(undoUnsynchronisation(block), chapters, budget, inflated))
            return false;
        while (!inflated.empty()) {
            const Inflated next = std::move(inflated.back());
            inflated.pop_back();
            const qsizetype chapters = next.outerChapters + chapterNames(next.bytes);
            if (chapters > MaxChapterFrames || !lookInto(next.bytes, chapters, budget, inflated))
                return false;
        }
        return true;
    }

private:
    // Bytes inflated out of a frame, inside so many chapter frames at most.
    struct Inflated {
        QByteArray bytes;
        qsizetype outerChapters = 0;
    };

    // ID3v2.3 marks a compressed frame in the second flag byte with 0x80,
    // ID3v2.4 with 0x08.
    static constexpr unsigned char V23Compressed = 0x80;
    static constexpr unsigned char V24Compressed = 0x08;
    static constexpr int FrameHeader = 10;

    static bool idByte(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

    // A frame name as TagLib takes it (the last byte may be 0: an ID3v2.2
    // name in an ID3v2.3 tag) and a compression flag.
    static bool mayBeCompressedFrame(const unsigned char *h)
    {
        return idByte(h[0]) && idByte(h[1]) && idByte(h[2]) && (idByte(h[3]) || h[3] == 0)
               && (h[9] & (V23Compressed | V24Compressed));
    }

    static QByteArray undoUnsynchronisation(const QByteArray &bytes)
    {
        QByteArray undone;
        undone.reserve(bytes.size());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (!(i > 0 && bytes[i] == 0 && bytes[i - 1] == '\xff'))
                undone.append(bytes[i]);
        return undone;
    }

    // Names of chapter frames: no frame nests deeper than they are many.
    static qsizetype chapterNames(const QByteArray &bytes) { return bytes.count("CHAP") + bytes.count("CTOC"); }

    // Inflates, into `inflated`, all that may be compressed frames in
    // `bytes`, inside `chapters` chapter frames at most.
    bool lookInto(const QByteArray &bytes, qsizetype chapters, qint64 &budget, std::vector<Inflated> &inflated)
    {
        const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
        const qsizetype size = bytes.size();
        for (qsizetype h = 0; h + FrameHeader < size; ++h) {
            if (!mayBeCompressedFrame(data + h))
                continue;
            const bool v24 = data[h + 9] & V24Compressed;
            // Zeros dropped after each 0xFF: none, then one more for each
            // level, as long as the bytes hold a longer run of them.
            for (qsizetype zeros = 0; zeros <= (v24 ? chapters + 1 : 0); ++zeros) {
                int longestRun = 0;
                QByteArray out;
                if (!inflate(data + h + FrameHeader, size - h - FrameHeader, int(zeros), budget, out, longestRun))
                    return false;
                if (!out.isEmpty())
                    inflated.push_back({std::move(out), chapters});
                if (longestRun <= zeros)
                    break;
            }
        }
        return true;
    }

    // Inflates what follows a frame header as TagLib would: the frame's
    // four bytes of inflated size left out, then zlib's stream, up to its
    // end, an error or the end of the bytes, with `zeros` zeros dropped
    // after each 0xFF. Whatever came out before an error is kept: TagLib,
    // given fewer bytes, may have stopped before it. False when the budget
    // is spent.
    bool inflate(const unsigned char *data, qint64 size, int zeros, qint64 &budget, QByteArray &out, int &longestRun)
    {
        qint64 at = 0;
        qint64 charged = 0;
        bool afterFF = false;
        int run = 0;
        unsigned char chunk[1024];
        // The next bytes as TagLib gives them to zlib, into `chunk`; the
        // file's bytes they take are charged.
        auto fill = [&](int wanted) {
            int filled = 0;
            while (filled < wanted && at < size) {
                const unsigned char c = data[at++];
                if (afterFF && c == 0) {
                    longestRun = std::max(longestRun, ++run);
                    if (run <= zeros)
                        continue;
                } else {
                    afterFF = c == 0xff;
                    run = 0;
                }
                chunk[filled++] = c;
            }
            budget -= at - charged;
            charged = at;
            return filled;
        };
        fill(4); // the inflated size
        const int head = fill(2);
        // zlib's own header: a deflate stream without a preset dictionary.
        if (head < 2 || (chunk[0] & 0x0f) != 8 || (chunk[0] >> 4) > 7 || (chunk[1] & 0x20)
            || ((chunk[0] << 8) | chunk[1]) % 31 != 0)
            return budget >= 0;
        if (!m_zlibReady || inflateReset(&m_zlib) != Z_OK)
            return false;
        m_zlib.next_in = chunk;
        m_zlib.avail_in = uInt(head);
        for (;;) {
            if (m_zlib.avail_in == 0) {
                const int filled = fill(int(sizeof chunk));
                if (filled == 0)
                    return budget >= 0;
                m_zlib.next_in = chunk;
                m_zlib.avail_in = uInt(filled);
            }
            const qint64 room = std::min<qint64>(64 * 1024, budget + 1);
            if (room <= 0)
                return false;
            const qsizetype before = out.size();
            out.resize(before + room);
            m_zlib.next_out = reinterpret_cast<Bytef *>(out.data() + before);
            m_zlib.avail_out = uInt(room);
            const int result = ::inflate(&m_zlib, Z_NO_FLUSH);
            out.resize(before + room - m_zlib.avail_out);
            budget -= out.size() - before;
            if (budget < 0)
                return false;
            if (result != Z_OK)
                return true; // the end of the stream, or an error
        }
    }

    z_stream m_zlib{};
    bool m_zlibReady = false;
};

// What TagLib reads through. Once the budget is spent or the read is
// cancelled the file seems to end where TagLib stands: every read comes back
// empty and the position is the end, so that each of TagLib's loops ends.
class GuardedStream : public TagLib::IOStream
{
public:
    GuardedStream(const Source &source, const QByteArray &name, const Limits &limits)
        : m_source(source), m_name(name), m_limits(limits)
    {
    }

    bool givenUp() const { return m_givenUp; }

    TagLib::FileName name() const override { return m_name.constData(); }

    TagLib::ByteVector readBlock(unsigned long length) override
    {
        if (cancelled(m_limits))
            m_givenUp = true;
        if (m_givenUp || m_position >= m_source.size())
            return TagLib::ByteVector();
        // TagLib may ask for a length it computed below zero, which comes as
        // an unsigned one near 2^64: no more than the file holds is read.
        const qint64 wanted = qint64(std::min<quint64>(length, quint64(m_source.size() - m_position)));
        if (m_spent + wanted > m_limits.budget) {
            m_givenUp = true;
            return TagLib::ByteVector();
        }
        TagLib::ByteVector block(static_cast<unsigned int>(wanted), '\0');
        const qint64 got = m_source.readAt(m_position, block.data(), wanted);
        block.resize(static_cast<unsigned int>(got));
        m_position += got;
        m_spent += got;
        qint64 left = m_limits.budget - m_spent;
        if (!m_nesting.admit(block.data(), block.size(), left)) {
            m_givenUp = true;
            return TagLib::ByteVector();
        }
        m_spent = m_limits.budget - left;
        return block;
    }

    void writeBlock(const TagLib::ByteVector &) override {}
    void insert(const TagLib::ByteVector &, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }

    void seek(long offset, Position p) override
    {
        if (m_givenUp)
            return;
        const qint64 base = p == Beginning ? 0 : p == Current ? m_position : m_source.size();
        m_position = std::max<qint64>(0, base + offset);
    }

    long tell() const override { return long(m_givenUp ? m_source.size() : m_position); }
    long length() override { return long(m_source.size()); }
    void truncate(long) override {}

private:
    const Source &m_source;
    QByteArray m_name;
    Limits m_limits;
    qint64 m_position = 0;
    qint64 m_spent = 0;
    bool m_givenUp = false;
    FrameNesting m_nesting;
};

quint64 bigEndian(const unsigned char *p, int bytes)
{
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Walks the atoms as TagLib's MP4 parser would (the same containers, the
// same skips), without recursion. False when the tree is too deep or holds
// too many atoms for TagLib to be given it. A file that is no MP4 file ends
// the walk at its first header, which is no atom.
bool atomTreeIsSafe(const Source &source, const Limits &limits)
{
    static const char *const containers[] = {"moov", "udta", "mdia", "meta", "ilst", "stbl",
                                             "minf", "moof", "traf", "trak", "stsd"};
    const qint64 size = source.size();
    std::vector<qint64> ends; // where each open container ends
    qint64 position = 0;
    int atoms = 0;
    for (;;) {
        while (!ends.empty() && position >= ends.back())
            ends.pop_back();
        if (position >= size)
            return true;
        unsigned char header[16];
        if (source.readAt(position, reinterpret_cast<char *>(header), 8) != 8)
            return true;
        qint64 length = qint64(bigEndian(header, 4));
        qint64 headerSize = 8;
        if (length == 0) {
            length = size - position;
        } else if (length == 1) {
            if (source.readAt(position + 8, reinterpret_cast<char *>(header + 8), 8) != 8)
                return true;
            const quint64 longLength = bigEndian(header + 8, 8);
            if (longLength > quint64(std::numeric_limits<qint64>::max() / 2))
                return true;
            length = qint64(longLength);
            headerSize = 16;
        }
        if (length < 8)
            return true; // TagLib stops at an atom that cannot be one
        if (++atoms > MaxAtoms || (atoms % 1024 == 0 && cancelled(limits)))
            return false;
        const char *name = reinterpret_cast<const char *>(header + 4);
        const bool container = std::any_of(std::begin(containers), std::end(containers),
                                           [name](const char *c) { return std::memcmp(name, c, 4) == 0; });
        if (!container) {
            position += length;
            continue;
        }
        if (int(ends.size()) + 1 > MaxAtomDepth)
            return false;
        ends.push_back(position + length);
        position += headerSize;
        if (std::memcmp(name, "meta", 4) == 0) {
            // QuickTime's "meta" has no version and flags before its children.
            char next[8];
            const bool quickTime = source.readAt(position, next, 8) == 8 && std::memcmp(next + 4, "hdlr", 4) == 0;
            position += quickTime ? 0 : 4;
        } else if (std::memcmp(name, "stsd", 4) == 0) {
            position += 8;
        }
    }
}

Outcome readSource(const Source &source, const QByteArray &name, const Limits &limits,
                   const std::function<void(TagLib::File &)> &use)
{
    silenceTagLib();
    if (source.size() < 0)
        return Outcome::NotAudio;
    if (cancelled(limits))
        return Outcome::GivenUp;
    // Whatever the name: the walk costs a read or two for a file of another kind.
    if (!atomTreeIsSafe(source, limits))
        return Outcome::GivenUp;
    GuardedStream stream(source, name, limits);
    TagLib::FileRef file(&stream, true, TagLib::AudioProperties::Fast);
    if (stream.givenUp())
        return Outcome::GivenUp;
    if (file.isNull() || !file.file()->isValid())
        return Outcome::NotAudio;
    use(*file.file());
    return stream.givenUp() ? Outcome::GivenUp : Outcome::Read;
}

} // namespace

Outcome readOpen(int fd, const QByteArray &name, const Limits &limits, const std::function<void(TagLib::File &)> &use)
{
#ifdef Q_OS_UNIX
    return readSource(Source(fd), name, limits, use);
#else
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly))
        return Outcome::NotAudio;
    return readSource(Source(file), name, limits, use);
#endif
}

Outcome read(const QByteArray &path, const Limits &limits, const std::function<void(TagLib::File &)> &use)
{
#ifdef Q_OS_UNIX
    // Not blocking, even when the name is a FIFO: its kind is known before
    // anything is read, and only a regular file is.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Outcome::NotAudio;
    const Outcome outcome = readOpen(fd, path, limits, use);
    ::close(fd);
    return outcome;
#else
    QFile file(QFile::decodeName(path));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return Outcome::NotAudio;
    return readSource(Source(file), path, limits, use);
#endif
}

} // namespace GuardedTagFile
