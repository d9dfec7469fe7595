/*
 * Reads tags and lengths through GuardedTagFile, which opens the file within the given limits and
 * hands it to a callback, and turns them into the text of a list slot. What the callback collects
 * counts only when the outcome is Read; otherwise callers get empty tags, -1 or the plain name.
 */
#include "documents/audiotags.h"

#include "documents/tracktext.h"
#include "files/nativename.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>
#include <taglib/tag.h>
#include <taglib/tfile.h>

namespace {

// Trimmed, so a tag of nothing but spaces counts as empty in slotText.
QString fromTagLib(const TagLib::String &text)
{
    return QString::fromStdWString(text.toWString()).trimmed();
}

} // namespace

GuardedTagFile::Outcome AudioTags::read(const QByteArray &path, const GuardedTagFile::Limits &limits)
{
    *this = AudioTags();
    // The callback fills a local object, copied over only after a full read. A read that stops
    // halfway therefore leaves this object empty, with neither half the tags nor those of the file
    // before.
    AudioTags found;
    const GuardedTagFile::Outcome outcome = GuardedTagFile::read(path, limits, [&found](TagLib::File &file) {
        if (const TagLib::Tag *tag = file.tag()) {
            found.artist = fromTagLib(tag->artist());
            found.title = fromTagLib(tag->title());
            found.album = fromTagLib(tag->album());
        }
        // The album artist has no place of its own in TagLib's plain tag.
        const TagLib::PropertyMap properties = file.properties();
        const auto albumArtists = properties.find("ALBUMARTIST");
        // The list is checked too, as front() needs at least one value; of several album artists
        // the first is taken.
        if (albumArtists != properties.end() && !albumArtists->second.isEmpty())
            found.albumArtist = fromTagLib(albumArtists->second.front());
        if (const TagLib::AudioProperties *audio = file.audioProperties())
            found.length = audio->lengthInSeconds();
    });
    if (outcome == GuardedTagFile::Outcome::Read)
        *this = found;
    return outcome;
}

bool AudioTags::read(const QString &path)
{
    return read(NativeName::encode(path)) == GuardedTagFile::Outcome::Read;
}

QString AudioTags::slotText(const QString &path) const
{
    if (artist.isEmpty() && title.isEmpty())
        return QString();
    // An artist alone is enough for a slot: the title then comes from the file name without its
    // last extension, "01 Song.mp3" giving "01 Song".
    const QString shownTitle = title.isEmpty() ? NativeName::shown(QFileInfo(path).completeBaseName()) : title;
    return TrackText::slot(artist, shownTitle, length);
}

bool isAudioFileName(const QString &name)
{
    // Built once, on the first call, from the extensions TagLib knows, in lower case to match the
    // lookup below.
    static const QSet<QString> extensions = [] {
        QSet<QString> set;
        for (const TagLib::String &extension : TagLib::FileRef::defaultFileExtensions())
            set.insert(fromTagLib(extension).toLower());
        return set;
    }();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot must have something before it: "Song.MP3" passes, while ".mp3" (dot at 0) and "mp3"
    // (no dot, -1) do not.
    return dot > 0 && extensions.contains(name.mid(dot + 1).toLower());
}

qint64 audioLengthMs(const QString &path, const GuardedTagFile::Limits &limits)
{
    // Stays -1 when the file is read but has no audio properties, so callers see that case and a
    // failed read alike.
    qint64 length = -1;
    const GuardedTagFile::Outcome outcome =
        GuardedTagFile::read(NativeName::encode(path), limits, [&length](TagLib::File &file) {
            if (const TagLib::AudioProperties *properties = file.audioProperties())
                length = properties->lengthInMilliseconds();
        });
    return outcome == GuardedTagFile::Outcome::Read ? length : -1;
}

QString taggedName(const QByteArray &path, const QString &name, const GuardedTagFile::Limits &limits)
{
    AudioTags tags;
    if (tags.read(path, limits) != GuardedTagFile::Outcome::Read)
        return name;
    // `path` only opens the file; `name` supplies the title when the tags have none.
    const QString text = tags.slotText(name);
    return text.isEmpty() ? name : text;
}
