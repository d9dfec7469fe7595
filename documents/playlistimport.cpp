#include "documents/playlistimport.h"

#include "sheet/conversion.h"
#include "sheet/protectionguard.h"
#include "sheet/sheet.h"
#include "sheet/sleeve.h"
#include "documents/playlisttext.h"
#include "documents/textlines.h"
#include "documents/slotnames.h"
#include "documents/slotorder.h"
#include "documents/tracktext.h"
#include "files/fileaccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QVector>

#include <algorithm>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(PlaylistImport)
};

const QString Header = QStringLiteral("#EXTM3U");
const QString EntryMark = QStringLiteral("#EXTINF:");

TextLines playlistLines(const QByteArray &data, const QString &path)
{
    const bool utf8 = path.endsWith(QStringLiteral(".m3u8"), Qt::CaseInsensitive);
    return PlaylistText::lines(data, utf8);
}

[[noreturn]] void refuseTooLong(const QString &fileName, int lineNumber)
{
    throw SleeveError(Text::tr("Плейлист «%1», строка %2: %3.")
                          .arg(fileName)
                          .arg(lineNumber)
                          .arg(TextLines::tooLongReason()));
}

// Players write attributes between the length and the comma
// ("#EXTINF:-1 tvg-id="x" group-title="News",Channel"): each is a name, "=" and
// a value, quoted or not. Anything else there is no length we can read.
bool isAttributeList(const QString &text)
{
    static const QRegularExpression attributes(
        QStringLiteral("^(\\s+[^\\s=\"]+=(\"[^\"]*\"|[^\\s\"]*))*\\s*$"));
    return attributes.match(text).hasMatch();
}

// A length in seconds as players write it: a whole number, or one with a
// fraction ("245.7"), of which the whole seconds count.
bool readLength(const QString &text, int &seconds)
{
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return tryStrToInt(text, seconds);
    const QString fraction = text.mid(dot + 1);
    if (!std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    const QString whole = text.left(dot);
    if (!tryStrToInt(whole, seconds))
        return false;
    // "-0.5" is as unknown as "-1".
    if (whole.trimmed().startsWith(QLatin1Char('-')))
        seconds = -1;
    return true;
}

// One "#EXTINF:" line: the length in whole seconds (a fraction is cut off;
// negative for streams), attributes up to the first comma outside quotes
// passed over, the title after that comma.
PlaylistTrack parseEntry(const QString &line, int lineNumber, const QString &fileName)
{
    const int comma = entryTitleComma(line);
    if (comma < 0)
        throw SleeveError(Text::tr("Плейлист «%1», строка %2: после длительности трека нет запятой.")
                              .arg(fileName)
                              .arg(lineNumber));
    const QString head = line.mid(EntryMark.size(), comma - EntryMark.size());
    // Blanks before the length are allowed, as everywhere a number is read.
    int start = 0;
    while (start < head.size() && head.at(start).isSpace())
        ++start;
    int end = start;
    while (end < head.size() && !head.at(end).isSpace())
        ++end;
    PlaylistTrack track;
    if (!readLength(head.left(end), track.length) || !isAttributeList(head.mid(end)))
        throw SleeveError(
            Text::tr("Плейлист «%1», строка %2: длительность трека «%3» не является целым числом.")
                .arg(fileName)
                .arg(lineNumber)
                .arg(quotedValue(head)));
    track.title = line.mid(comma + 1);
    if (track.title.size() > Sheet::MaxTextLength)
        refuseTooLong(fileName, lineNumber);
    return track;
}

QVector<PlaylistTrack> readTracks(TextLines &lines, int maxTracks, const QString &fileName)
{
    QVector<PlaylistTrack> tracks;
    while (!lines.atEnd() && tracks.size() < maxTracks) {
        const QString line = lines.next();
        if (lines.tooLong())
            refuseTooLong(fileName, lines.number());
        if (line.startsWith(EntryMark))
            tracks.append(parseEntry(line, lines.number(), fileName));
    }
    return tracks;
}

} // namespace

int entryTitleComma(QStringView line)
{
    bool quoted = false;
    for (int i = int(EntryMark.size()); i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('"'))
            quoted = !quoted;
        else if (line.at(i) == QLatin1Char(',') && !quoted)
            return i;
    }
    return -1;
}

// The playlist's lines after its header; a refused header throws.
static TextLines acceptedLines(const QByteArray &bytes, const QString &path)
{
    TextLines lines = playlistLines(bytes, path);
    if (lines.next() != Header)
        throw PlaylistHeaderError();
    return lines;
}

static int entryCount(TextLines lines)
{
    int count = 0;
    while (!lines.atEnd())
        count += lines.next().startsWith(EntryMark);
    return count;
}

QVector<PlaylistTrack> parsePlaylist(const QByteArray &bytes, const QString &path, int maxTracks)
{
    TextLines lines = acceptedLines(bytes, path);
    return readTracks(lines, maxTracks, QFileInfo(path).fileName());
}

void applyPlaylist(Sleeve &sleeve, const QVector<PlaylistTrack> &tracks)
{
    QStringList texts;
    texts.reserve(tracks.size());
    for (const PlaylistTrack &track : tracks)
        texts.append(TrackText::slot(track.title, track.length));
    SlotNames::put(sleeve, 0, texts);
}

std::optional<QByteArray> readPlaylistFile(const QString &path)
{
    FileAccess::ReadResult file = FileAccess::readRegularFile(path, FileAccess::DocumentLimit);
    if (file.status == FileAccess::ReadResult::CannotOpen)
        return std::nullopt;
    if (!file.ok())
        throw SleeveError(
            Text::tr("Плейлист «%1» не открыт: %2.").arg(QDir::toNativeSeparators(path), file.problem));
    return std::move(file.data);
}

bool importPlaylist(Sleeve &sleeve, const QString &path, const std::function<void(int names)> &makeRoom)
{
    const std::optional<QByteArray> data = readPlaylistFile(path);
    if (!data)
        return false;
    // A refused playlist still leaves the sheet protected, as a read one does.
    SheetChangeBatch batch(sleeve.sheet());
    ProtectionGuard guard(sleeve.sheet());
    SlotOrder::checkOnSheet(sleeve.sheet(), sleeve.rowCount(), sleeve.layout());
    TextLines lines = acceptedLines(*data, path);
    if (makeRoom)
        makeRoom(entryCount(lines));
    const int n = sleeve.rowCount();
    SlotOrder::checkOnSheet(sleeve.sheet(), n, sleeve.layout());
    applyPlaylist(sleeve, readTracks(lines, SlotOrder::count(n, sleeve.layout()), QFileInfo(path).fileName()));
    return true;
}
