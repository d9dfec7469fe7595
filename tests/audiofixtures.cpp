/*
 * Makes audio files and raw ID3v2 bytes for tests. makeAudio writes silence as a WAV and, for the
 * other suffixes, passes it from a temporary directory to an encoder with the tags on its command
 * line; setAudioTags changes a finished file through TagLib. The byte builders work from the
 * inside out: content goes into a frame, and frames, joined by the caller, go into a tag.
 */
#include "audiofixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QDebug>

#include <algorithm>

#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

namespace {

// 16-bit mono silence, at least one sample (the encoders refuse an empty
// file), so a length of 0 is a few milliseconds.
bool writeWav(const QString &path, int seconds, int rate)
{
    // A sample takes two bytes: 0 seconds give one sample and 2 bytes, 10 seconds at 8000 Hz give
    // 160000 bytes, and ten hours at 10 Hz only 720000.
    const quint32 dataSize = std::max(quint32(seconds) * quint32(rate), quint32(1)) * 2;
    QByteArray header;
    // The bytes are copied in the machine's own order, which matches RIFF's little-endian fields
    // on a little-endian host.
    auto put32 = [&header](quint32 v) { header.append(reinterpret_cast<const char *>(&v), 4); };
    auto put16 = [&header](quint16 v) { header.append(reinterpret_cast<const char *>(&v), 2); };
    header.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make the 36.
    put32(36 + dataSize);
    header.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(quint32(rate));
    // Bytes per second: the rate times the two bytes of one mono sample, the same 2 that follows
    // as the block size.
    put32(quint32(rate) * 2);
    put16(2);
    put16(16);
    header.append("data");
    put32(dataSize);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(header);
    file.write(QByteArray(int(dataSize), '\0'));
    return file.error() == QFileDevice::NoError;
}

bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    // waitForFinished() is false both for a program that did not start and for one still running
    // after 120 seconds. It has to come first, because the exit status and code mean something
    // only once the process has ended.
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        qWarning("%s %s failed: %s %s", qPrintable(program), qPrintable(arguments.join(' ')),
                 qPrintable(tool.errorString()), tool.readAllStandardError().constData());
        return false;
    }
    return true;
}

} // namespace

bool makeAudio(const QString &path, int seconds, const QString &artist, const QString &title)
{
    // The suffix is compared in lower case, so ".MP3" works too. A path without a dot yields the
    // whole path, which matches no encoder and ends in the warning below.
    const QString suffix = path.section(QLatin1Char('.'), -1).toLower();
    QDir().mkpath(QFileInfo(path).path());
    if (suffix == QLatin1String("wav"))
        return writeWav(path, seconds, 8000);
    // The directory and the source WAV in it vanish when this function returns, which works
    // because runTool waits for the encoder to end.
    QTemporaryDir work;
    const QString wav = work.filePath(QStringLiteral("source.wav"));
    const bool flac = suffix == QLatin1String("flac");
    // Long files use a low rate, which only flac takes, so that ten hours
    // stay small and quick to make.
    if (!writeWav(wav, seconds, flac ? (seconds > 3600 ? 10 : 100) : 8000))
        return false;
    // How each encoder is told the tags and the files.
    struct Encoder {
        const char *suffix;
        const char *program;
        QStringList options;
        QString artist, title; // "OPTION PREFIX": OPTION, then PREFIX and the value as one argument
        bool outputOption;     // "-o OUT IN", else "IN OUT"
    };
    const Encoder encoders[] = {
        {"flac", "flac", {"-s", "--lax", "-f"}, "-T ARTIST=", "-T TITLE=", true},
        {"ogg", "oggenc", {"-Q"}, "-a ", "-t ", true},
        {"mp3", "lame", {"--quiet", "--id3v2-only"}, "--ta ", "--tt ", false},
        {"opus", "opusenc", {"--quiet"}, "--artist ", "--title ", false},
    };
    for (const Encoder &encoder : encoders) {
        if (suffix != QLatin1String(encoder.suffix))
            continue;
        QStringList arguments = encoder.options;
        auto tag = [&arguments](const QString &option, const QString &value) {
            if (value.isEmpty())
                return;
            // Split at the first blank: "-T ARTIST=" with the value "A B" gives the two arguments
            // "-T" and "ARTIST=A B", and "--ta " gives "--ta" and "A B". No shell is involved, so
            // blanks in a value need no quotes.
            const int blank = option.indexOf(QLatin1Char(' '));
            arguments << option.left(blank) << option.mid(blank + 1) + value;
        };
        tag(encoder.artist, artist);
        tag(encoder.title, title);
        if (encoder.outputOption)
            arguments << QStringLiteral("-o") << path << wav;
        else
            arguments << wav << path;
        return runTool(QLatin1String(encoder.program), arguments);
    }
    qWarning("no encoder for %s", qPrintable(path));
    return false;
}

bool setAudioTags(const QString &path, const QMap<QString, QString> &tags)
{
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef file(name.constData());
    if (file.isNull())
        return false;
    // Starting from the tags already in the file keeps those not named in the map; replace() drops
    // the old values of a key that is.
    TagLib::PropertyMap properties = file.file()->properties();
    for (auto it = tags.begin(); it != tags.end(); ++it)
        properties.replace(TagLib::String(it.key().toStdString(), TagLib::String::UTF8),
                           TagLib::StringList(TagLib::String(it.value().toStdString(), TagLib::String::UTF8)));
    file.file()->setProperties(properties);
    return file.save();
}

QByteArray bigEndian32(quint32 n)
{
    const quint32 be = qToBigEndian(n);
    return QByteArray(reinterpret_cast<const char *>(&be), 4);
}

QByteArray syncsafe(quint32 n)
{
    // Seven bits go into each byte, highest first: 200 becomes 00 00 01 48 in hex, since 200 = 1 *
    // 128 + 72. Bits above the 28th are dropped, so n must stay below 2^28.
    const char bytes[] = {char((n >> 21) & 0x7f), char((n >> 14) & 0x7f), char((n >> 7) & 0x7f), char(n & 0x7f)};
    return QByteArray(bytes, 4);
}

QByteArray id3v23Frame(const QByteArray &id, const QByteArray &content, bool compressed)
{
    const QByteArray body = compressed ? qCompress(content, 1) : content;
    // The frame's size counts the body as stored, so for a compressed one it includes the four
    // size bytes from qCompress. The zero bytes are given with a length because a plain C string
    // would end before them.
    return id + bigEndian32(quint32(body.size())) + QByteArray("\0", 1) + (compressed ? "\x80" : QByteArray("\0", 1))
           + body;
}

QByteArray id3v23Text(const QByteArray &id, const QByteArray &text, bool compressed)
{
    return id3v23Frame(id, "\x03" + text, compressed);
}

QByteArray id3v23Tag(const QByteArray &frames)
{
    // The size covers the frames alone, without the ten bytes of this header.
    return "ID3\x03" + QByteArray(2, '\0') + syncsafe(quint32(frames.size())) + frames;
}

QByteArray mpegFrame()
{
    return "\xff\xfb\x90" + QByteArray(418, '\0');
}
