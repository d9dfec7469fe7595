#include "documents/guardedtagfile.h"

#include "documents/tagtext.h"

#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QVector>

#include <taglib/fileref.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tfile.h>
#include <taglib/tiostream.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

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

// The size of the ID3v2 tag at `offset`, header and footer included; 0 when
// there is none.
qint64 id3TagSize(const Source &source, qint64 offset)
{
    unsigned char header[10];
    if (source.readAt(offset, reinterpret_cast<char *>(header), 10) != 10 || std::memcmp(header, "ID3", 3) != 0
        || header[3] < 2 || header[3] > 4)
        return 0;
    qint64 size = 0;
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (header[i] & 0x7f);
    return 10 + size + ((header[5] & 0x10) ? 10 : 0);
}

// Where TagLib parses ID3v2 tags: at the start of the file (MP3, FLAC,
// TrueAudio), or as an "ID3 " chunk of a WAV or AIFF file.
QVector<QPair<qint64, qint64>> id3Tags(const Source &source)
{
    QVector<QPair<qint64, qint64>> tags;
    if (const qint64 size = id3TagSize(source, 0))
        tags.append({0, size});
    char form[12];
    if (source.readAt(0, form, 12) != 12)
        return tags;
    const bool riff = std::memcmp(form, "RIFF", 4) == 0;
    if (!riff && std::memcmp(form, "FORM", 4) != 0)
        return tags;
    qint64 offset = 12;
    for (int chunks = 0; chunks < 10000 && offset + 8 <= source.size(); ++chunks) {
        unsigned char chunk[8];
        if (source.readAt(offset, reinterpret_cast<char *>(chunk), 8) != 8)
            break;
        const qint64 size = riff ? qint64(chunk[4] | chunk[5] << 8 | chunk[6] << 16 | quint32(chunk[7]) << 24)
                                 : qint64(bigEndian(chunk + 4, 4));
        if (std::memcmp(chunk, "ID3 ", 4) == 0 || std::memcmp(chunk, "id3 ", 4) == 0)
            tags.append({offset + 8, size});
        offset += 8 + size + (size & 1);
    }
    return tags;
}

// TagLib reads the frames embedded in a chapter frame ("CHAP", "CTOC") by
// recursion, and chapters may nest: some 30,000 nested ones, 800 KB of tag,
// exhaust a stack of 8 MiB. The nesting is at most the number of chapter
// frames a tag holds, which real files keep in the hundreds.
bool id3ChaptersAreSafe(const Source &source, const Limits &limits)
{
    for (const auto &[offset, size] : id3Tags(source)) {
        const qint64 end = std::min({offset + size, source.size(), offset + limits.budget});
        int chapters = 0;
        QByteArray block;
        // Blocks overlap by three bytes, so that no frame name is cut in two.
        for (qint64 at = offset; at < end; at += block.size() - 3) {
            block.resize(int(std::min<qint64>(1 << 20, end - at)));
            block.resize(int(source.readAt(at, block.data(), block.size())));
            if (block.size() <= 3)
                break;
            chapters += int(block.count("CHAP") + block.count("CTOC"));
            if (chapters > MaxChapterFrames || cancelled(limits))
                return false;
        }
    }
    return true;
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
    if (!atomTreeIsSafe(source, limits) || !id3ChaptersAreSafe(source, limits))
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
