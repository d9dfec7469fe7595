#include "documents/audiotags.h"

#include "documents/tagtext.h"
#include "documents/tracktext.h"

#include <QFile>
#include <QFileInfo>

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tdebuglistener.h>

namespace {

// TagLib reports broken files on standard error, where the batch tool writes
// only its own lines; the file simply has no tags for us.
class SilentTagLib : public TagLib::DebugListener
{
public:
    void printMessage(const TagLib::String &) override {}
};

TagLib::FileRef openAudio(const QString &path)
{
    static SilentTagLib silent;
    static const bool installed = (TagLib::setDebugListener(&silent), true);
    Q_UNUSED(installed);
    TagText::installTagLibHandlers();
    // Only regular files: TagLib would open a FIFO and wait for it.
    if (!QFileInfo(path).isFile())
        return TagLib::FileRef();
#ifdef Q_OS_WIN
    const TagLib::FileName name(reinterpret_cast<const wchar_t *>(path.utf16()));
#else
    const QByteArray encoded = QFile::encodeName(path);
    const TagLib::FileName name(encoded.constData());
#endif
    return TagLib::FileRef(name, true, TagLib::AudioProperties::Fast);
}

QString fromTagLib(const TagLib::String &text)
{
    return QString::fromStdWString(text.toWString()).trimmed();
}

} // namespace

bool AudioTags::read(const QString &path)
{
    *this = AudioTags();
    const TagLib::FileRef file = openAudio(path);
    if (file.isNull())
        return false;
    if (const TagLib::Tag *tag = file.tag()) {
        artist = fromTagLib(tag->artist());
        title = fromTagLib(tag->title());
    }
    if (const TagLib::AudioProperties *properties = file.audioProperties())
        length = properties->lengthInSeconds();
    return true;
}

QString AudioTags::slotText(const QString &path) const
{
    if (artist.isEmpty() && title.isEmpty())
        return QString();
    const QString shownTitle = title.isEmpty() ? QFileInfo(path).completeBaseName() : title;
    return TrackText::slot(artist, shownTitle, length);
}

qint64 audioLengthMs(const QString &path)
{
    const TagLib::FileRef file = openAudio(path);
    if (file.isNull() || !file.audioProperties())
        return -1;
    return file.audioProperties()->lengthInMilliseconds();
}

QString taggedName(const QString &path, const QString &name)
{
    AudioTags tags;
    if (!tags.read(path))
        return name;
    const QString text = tags.slotText(path);
    return text.isEmpty() ? name : text;
}
