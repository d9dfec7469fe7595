/*
 * Finds the cover picture for the music the list came from. MusicSource::cover picks the first
 * audio file among the stored paths, asks embeddedCover for a picture in its tags, then
 * folderCover for an image file beside it, and throws SleeveError when both come back without one.
 * The tag work is done by coverOf, which runs as a callback inside GuardedTagFile::read and turns
 * the picture of each supported format into plain bytes. An empty byte array means "no picture"
 * all along this path.
 */
#include "documents/coverart.h"

#include "documents/audiotags.h"
#include "documents/cuesheet.h"
#include "documents/guardedtagfile.h"
#include "files/fileaccess.h"
#include "files/nativename.h"
#include "sheet/sheetpicture.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

namespace {

// Gives the free functions here a tr() whose translations are filed under "CoverArt"; another
// context name would lose the existing ones.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(CoverArt)
};

// A folder's tree is searched this deep and this far for its first music file.
constexpr int SearchDepth = 8;
constexpr int SearchEntries = 20000;

QByteArray bytesOf(const TagLib::ByteVector &data)
{
    // The size is checked before the copy, so an oversized picture costs no memory and counts as
    // no picture. The copy is deep: the bytes outlive the TagLib file they come from.
    return data.size() > PictureLimits::MaxBytes ? QByteArray() : QByteArray(data.data(), int(data.size()));
}

// Of a list of pictures, the front cover, else the first.
template <typename List, typename TypeOf, typename DataOf>
QByteArray frontOrFirst(const List &pictures, TypeOf typeOf, DataOf dataOf)
{
    QByteArray first;
    for (const auto &picture : pictures) {
        if (typeOf(picture) == 3) // front cover, in ID3 and FLAC alike
            return bytesOf(dataOf(picture));
        // Keeps the first picture that has bytes, so an empty or oversized one does not block the
        // next. Types 4, 0, 3 give the third picture; types 4, 0 give the first.
        if (first.isEmpty())
            first = bytesOf(dataOf(picture));
    }
    return first;
}

QByteArray flacPictures(const TagLib::List<TagLib::FLAC::Picture *> &pictures)
{
    return frontOrFirst(
        pictures, [](const TagLib::FLAC::Picture *p) { return int(p->type()); },
        [](const TagLib::FLAC::Picture *p) { return p->data(); });
}

QByteArray coverOf(TagLib::File *file)
{
    if (auto *mpeg = dynamic_cast<TagLib::MPEG::File *>(file)) {
        if (!mpeg->hasID3v2Tag())
            return {};
        const TagLib::ID3v2::FrameList frames = mpeg->ID3v2Tag()->frameListMap()["APIC"];
        return frontOrFirst(
            frames,
            [](const TagLib::ID3v2::Frame *f) {
                // A frame filed under APIC need not be of the picture class. Type -1 then never
                // matches the front cover, and the empty data below is passed over.
                const auto *apic = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame *>(f);
                return apic ? int(apic->type()) : -1;
            },
            [](const TagLib::ID3v2::Frame *f) {
                const auto *apic = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame *>(f);
                return apic ? apic->picture() : TagLib::ByteVector();
            });
    }
    if (auto *flac = dynamic_cast<TagLib::FLAC::File *>(file))
        return flacPictures(flac->pictureList());
    if (auto *mp4 = dynamic_cast<TagLib::MP4::File *>(file)) {
        if (!mp4->tag() || !mp4->tag()->contains("covr"))
            return {};
        const TagLib::MP4::CoverArtList covers = mp4->tag()->item("covr").toCoverArtList();
        // An MP4 cover has no type that marks it as the front one, so the first in the list is
        // taken.
        return covers.isEmpty() ? QByteArray() : bytesOf(covers.front().data());
    }
    if (auto *vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File *>(file))
        return vorbis->tag() ? flacPictures(vorbis->tag()->pictureList()) : QByteArray();
    if (auto *opus = dynamic_cast<TagLib::Ogg::Opus::File *>(file))
        return opus->tag() ? flacPictures(opus->tag()->pictureList()) : QByteArray();
    // Formats without a branch above, such as WAV, end here, and the search goes on in the folder.
    return {};
}

QString label(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The first FILE of a CUE sheet that is there beside it.
QString cueAudioFile(const QString &cuePath)
{
    const FileAccess::ReadResult file = FileAccess::readRegularFile(cuePath, FileAccess::DocumentLimit);
    if (!file.ok())
        return {};
    // A malformed sheet throws from parse and is swallowed here: for this search it is the same as
    // a sheet without audio, and the next path gets its turn.
    try {
        const CueSheet cue = CueSheet::parse(file.data, QFileInfo(cuePath).fileName());
        const QDir folder = QFileInfo(cuePath).absoluteDir();
        // `name` is a copy because replace() changes it in place. "CD1\01.flac" is looked up as
        // "CD1/01.flac" below the sheet's folder.
        for (QString name : cue.files) {
            const QString path = folder.filePath(name.replace(QLatin1Char('\\'), QLatin1Char('/')));
            if (QFileInfo(path).isFile())
                return path;
        }
    } catch (const SleeveError &) {
    }
    return {};
}

// Files before subfolders, each in name order, level by level.
QString firstAudioIn(const QString &root)
{
    QStringList level{root};
    int seen = 0;
    // The root is depth 0, so folders down to eight levels below it are listed. A file near the
    // root wins over a deeper one whatever their names.
    for (int depth = 0; depth <= SearchDepth && !level.isEmpty(); ++depth) {
        QStringList next;
        for (const QString &folder : level) {
            // Without links a folder that points back to its parent cannot lead the search in
            // circles.
            const QFileInfoList entries =
                QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                           QDir::Name | QDir::DirsLast);
            for (const QFileInfo &entry : entries) {
                // Counts files and folders alike over the whole search, not per folder; entry
                // 20001 ends it with no result.
                if (++seen > SearchEntries)
                    return {};
                if (entry.isDir())
                    next.append(entry.filePath());
                else if (isAudioFileName(entry.fileName()))
                    return entry.filePath();
            }
        }
        level = next;
    }
    return {};
}

} // namespace

std::optional<CoverArt> embeddedCover(const QString &audioPath, const GuardedTagFile::Limits &limits)
{
    // Through the same guard as the titles: a hostile file is given up.
    QByteArray bytes;
    // The callback fills `bytes` while the guard has the file open; the TagLib file is not used
    // after that.
    const GuardedTagFile::Outcome outcome = GuardedTagFile::read(
        NativeName::encode(audioPath), limits, [&bytes](TagLib::File &file) { bytes = coverOf(&file); });
    if (outcome != GuardedTagFile::Outcome::Read || bytes.isEmpty())
        return std::nullopt;
    return CoverArt{bytes, audioPath};
}

std::optional<CoverArt> folderCover(const QString &folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    // The names are the outer loop, so "cover.png" wins over "folder.jpg" wherever they stand in
    // the listing.
    for (const char *name : {"cover", "folder", "front"}) {
        for (const QFileInfo &file : files) {
            const QString suffix = file.suffix().toLower();
            // completeBaseName() keeps all up to the last dot: "Cover.JPG" matches,
            // "cover.old.jpg" does not.
            if (file.completeBaseName().compare(QLatin1String(name), Qt::CaseInsensitive) != 0
                || (suffix != "jpg" && suffix != "jpeg" && suffix != "png"))
                continue;
            const FileAccess::ReadResult read = FileAccess::readRegularFile(file.filePath(), PictureLimits::MaxBytes);
            if (read.ok())
                return CoverArt{read.data, file.filePath()};
            // A file that cannot be opened is passed over for the next candidate; another failure
            // is thrown, so the user learns why the cover was refused.
            if (read.status != FileAccess::ReadResult::CannotOpen)
                throw refusedPicture(label(file.filePath()), read.problem);
        }
    }
    return std::nullopt;
}

QString MusicSource::firstAudioFile() const
{
    for (const QString &path : m_paths) {
        const QFileInfo info(path);
        QString found;
        // The folder test comes first: a folder called "disc.cue" is searched, not read as a
        // sheet. A path that yields nothing leaves the turn to the next one.
        if (info.isDir())
            found = firstAudioIn(path);
        else if (info.suffix().compare(QLatin1String("cue"), Qt::CaseInsensitive) == 0)
            found = cueAudioFile(path);
        else if (info.isFile() && isAudioFileName(path))
            found = path;
        if (!found.isEmpty())
            return found;
    }
    return {};
}

CoverArt MusicSource::cover(const GuardedTagFile::Limits &limits) const
{
    const QString audio = firstAudioFile();
    if (audio.isEmpty())
        throw SleeveError(Text::tr("Музыки ещё нет: обложка берётся из первого музыкального файла "
                                   "последнего сканирования, перетаскивания или CUE-файла."));
    if (std::optional<CoverArt> cover = embeddedCover(audio, limits))
        return *cover;
    // A refused picture throws from folderCover and goes straight to the caller, in place of the
    // message below.
    if (std::optional<CoverArt> cover = folderCover(QFileInfo(audio).absolutePath()))
        return *cover;
    throw SleeveError(Text::tr("В «%1» нет обложки, и в его папке нет cover.jpg, folder.jpg или front.jpg.")
                          .arg(label(audio)));
}
