#include "documents/playerplaylist.h"

#include "documents/audiotags.h"
#include "documents/cuesheet.h"
#include "documents/playlisttext.h"
#include "documents/slotorder.h"
#include "documents/textlines.h"
#include "documents/tracktext.h"
#include "sheet/layout.h"
#include "files/fileaccess.h"
#include "files/sleeveerror.h"
#include "sheet/sheet.h"
#include "sheet/sleeve.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(PlayerPlaylist)
};

[[noreturn]] void refuse(const QString &fileName, qint64 line, const QString &what)
{
    throw SleeveError(Text::tr("Плейлист «%1», строка %2: %3").arg(fileName).arg(line).arg(what));
}

// A length as players write it: whole seconds, perhaps with a fraction; a
// negative or unreadable one is none.
int lengthFrom(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*(-?[0-9]{1,9})(\\.[0-9]*)?"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return -1;
    const int seconds = match.captured(1).toInt();
    return seconds < 0 || match.captured(1).startsWith(QLatin1Char('-')) ? -1 : seconds;
}

// The first entries, as many as will be used, and the count of them all:
// a playlist of a million lines costs no more than its text.
class Entries
{
public:
    explicit Entries(int limit) : m_limit(limit) {}
    bool full() const { return m_count >= m_limit; }
    void add(const PlayerPlaylistEntry &entry)
    {
        if (!full())
            m_kept.append(entry);
        if (m_count < std::numeric_limits<int>::max())
            ++m_count;
    }
    // Entries told of without being added (the count beyond those kept).
    void countMore(qsizetype more)
    {
        m_count = int(std::min<qsizetype>(qsizetype(m_count) + more, std::numeric_limits<int>::max()));
    }
    int limit() const { return m_limit; }
    int count() const { return m_count; }
    QVector<PlayerPlaylistEntry> take() { return std::move(m_kept); }

private:
    int m_limit;
    int m_count = 0;
    QVector<PlayerPlaylistEntry> m_kept;
};

// "#EXTINF:245 tvg-id="x" group-title="a,b",Title": the length, attributes
// up to the first comma outside quotes, the title after it.
PlayerPlaylistEntry readInfo(QStringView line)
{
    const int start = int(QStringLiteral("#EXTINF:").size());
    const int comma = entryTitleComma(line);
    PlayerPlaylistEntry entry;
    entry.length = lengthFrom(line.mid(start, comma < 0 ? -1 : comma - start).toString());
    if (comma >= 0)
        entry.title = line.mid(comma + 1).trimmed().toString();
    return entry;
}

// An entry's title or location becomes a cell's text.
void checkLength(const QString &fileName, qint64 line, const PlayerPlaylistEntry &entry)
{
    if (entry.title.size() > Sheet::MaxTextLength || entry.location.size() > Sheet::MaxTextLength)
        refuse(fileName, line, TextLines::tooLongReason() + QLatin1Char('.'));
}

// Past the entries kept, the lines are only told apart, not read.
void readM3u(TextLines lines, const QString &fileName, Entries &entries)
{
    PlayerPlaylistEntry info;
    bool pending = false;
    while (!lines.atEnd()) {
        const QString text = lines.next();
        const QStringView line = QStringView(text).trimmed();
        if (line.startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive)) {
            // An "#EXTINF:" without its path still names a track.
            if (pending && !info.title.isEmpty())
                entries.add(info);
            if (entries.full()) {
                const int comma = entryTitleComma(line);
                info.title = comma < 0 ? QString() : line.mid(comma + 1).trimmed().left(1).toString();
            } else {
                info = readInfo(line);
                checkLength(fileName, lines.number(), info);
            }
            pending = true;
        } else if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) {
            PlayerPlaylistEntry entry = pending ? info : PlayerPlaylistEntry();
            if (!entries.full()) {
                entry.location = line.toString();
                checkLength(fileName, lines.number(), entry);
            }
            entries.add(entry);
            pending = false;
        }
    }
    if (pending && !info.title.isEmpty())
        entries.add(info);
}

// Entries are told by their number, in any order. Only those that can be
// among the first kept are held (and, of the numbers that have no file or
// title yet, as many again: a lone Length line), and of the others only the
// numbers, so that a PLS of millions of lines costs little more than its
// bytes.
void readPls(TextLines lines, const QString &fileName, Entries &entries)
{
    static const QRegularExpression key(QStringLiteral("^(file|title|length)([0-9]{1,9})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto isNamed = [](const PlayerPlaylistEntry &e) { return !e.location.isEmpty() || !e.title.isEmpty(); };
    const int limit = entries.limit();
    QMap<int, PlayerPlaylistEntry> numbered;
    int heldNamed = 0;      // entries of `numbered` with a file or a title
    std::vector<int> named; // every number with a file or a title, some more than once
    // The last held entry that has (or has not) a name; the end when there is none.
    const auto lastHeld = [&](bool withName) {
        for (auto it = numbered.end(); it != numbered.begin();)
            if (isNamed(*--it) == withName)
                return it;
        return numbered.end();
    };
    bool inPlaylist = false;
    while (!lines.atEnd()) {
        const QString line = lines.next().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inPlaylist = line.compare(QLatin1String("[playlist]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (!inPlaylist || equals < 0)
            continue;
        const QRegularExpressionMatch match = key.match(QStringView(line).left(equals).trimmed());
        if (!match.hasMatch())
            continue;
        const int number = match.captured(2).toInt();
        const QString value = line.mid(equals + 1).trimmed();
        // An empty value says nothing, and takes no name an entry has.
        if (value.isEmpty())
            continue;
        const QChar kind = match.captured(1).at(0).toLower();
        if (kind != QLatin1Char('l') && (named.empty() || named.back() != number))
            named.push_back(number);
        auto entry = numbered.find(number);
        if (entry == numbered.end()) {
            if (heldNamed >= limit && (heldNamed == 0 || number > lastHeld(true).key()))
                continue;
            entry = numbered.insert(number, PlayerPlaylistEntry());
        }
        const bool wasNamed = isNamed(*entry);
        if (kind == QLatin1Char('f'))
            entry->location = value;
        else if (kind == QLatin1Char('t'))
            entry->title = value;
        else
            entry->length = lengthFrom(value);
        checkLength(fileName, lines.number(), *entry);
        heldNamed += int(isNamed(*entry) && !wasNamed);
        if (heldNamed > limit) {
            // The named entry of the largest number goes, and whatever follows it.
            numbered.erase(lastHeld(true), numbered.end());
            --heldNamed;
        } else if (numbered.size() - heldNamed > limit) {
            numbered.erase(lastHeld(false));
        }
    }
    int kept = 0;
    for (const PlayerPlaylistEntry &entry : std::as_const(numbered)) {
        if (isNamed(entry)) {
            entries.add(entry);
            ++kept;
        }
    }
    std::sort(named.begin(), named.end());
    const auto distinct = std::unique(named.begin(), named.end()) - named.begin();
    entries.countMore(std::max<qsizetype>(0, distinct - kept));
}

// An XSPF location is a URI: a local file's becomes its path, a relative one
// its percent-decoded text; other URLs stay as they are.
QString xspfLocation(const QString &uri)
{
    const QUrl url(uri);
    if (url.isLocalFile())
        return url.toLocalFile();
    if (!url.scheme().isEmpty() && uri.contains(QLatin1String("://")))
        return uri;
    return QUrl::fromPercentEncoding(uri.toUtf8());
}

PlayerPlaylistEntry readXspfTrack(QXmlStreamReader &xml, const QString &fileName)
{
    PlayerPlaylistEntry entry;
    QString creator, title;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == QLatin1String("location") && entry.location.isEmpty())
            // A URI holds no blanks of its own (they are written %20).
            entry.location = xspfLocation(xml.readElementText().simplified());
        else if (name == QLatin1String("title"))
            title = xml.readElementText().simplified();
        else if (name == QLatin1String("creator"))
            creator = xml.readElementText().simplified();
        else if (name == QLatin1String("duration"))
            entry.length = [](const QString &ms) {
                bool ok = false;
                const qint64 value = ms.toLongLong(&ok);
                return ok && value >= 0 && value / 1000 <= std::numeric_limits<int>::max() ? int(value / 1000) : -1;
            }(xml.readElementText().trimmed());
        else
            xml.skipCurrentElement();
    }
    if (!title.isEmpty())
        entry.title = creator.isEmpty() ? title : creator + QStringLiteral(" - ") + title;
    checkLength(fileName, xml.lineNumber(), entry);
    return entry;
}

// The code units of XML as its bytes hold them: UTF-16 by its byte-order
// mark or by its first "<", else bytes, among which the markup is ASCII
// whatever the encoding (UTF-8, an 8-bit code page).
class XmlUnits
{
public:
    explicit XmlUnits(const QByteArray &bytes) : m_bytes(bytes)
    {
        if (bytes.startsWith("\xFF\xFE") || bytes.startsWith(QByteArrayView("<\0", 2)))
            m_order = Order::LittleEnd;
        else if (bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArrayView("\0<", 2)))
            m_order = Order::BigEnd;
        m_size = m_order == Order::Bytes ? bytes.size() : bytes.size() / 2;
    }
    qsizetype size() const { return m_size; }
    char16_t at(qsizetype i) const
    {
        const auto byte = [this](qsizetype at) { return char16_t(uchar(m_bytes.at(at))); };
        switch (m_order) {
        case Order::LittleEnd:
            return char16_t(byte(2 * i) | byte(2 * i + 1) << 8);
        case Order::BigEnd:
            return char16_t(byte(2 * i) << 8 | byte(2 * i + 1));
        case Order::Bytes:
            break;
        }
        return byte(i);
    }
    bool startsAt(qsizetype i, QLatin1String text) const
    {
        if (i + text.size() > m_size)
            return false;
        for (qsizetype k = 0; k < text.size(); ++k)
            if (at(i + k) != char16_t(uchar(text[k].toLatin1())))
                return false;
        return true;
    }

private:
    enum class Order { Bytes, LittleEnd, BigEnd };
    const QByteArray &m_bytes;
    Order m_order = Order::Bytes;
    qsizetype m_size = 0;
};

// Qt's XML reader compares every attribute of an element with each one
// before it, so an element of 500,000 attributes would hold the program for
// minutes; and it holds an element's text several times over while it reads
// it. A playlist's elements carry a handful of attributes and texts of a
// line: more than this many attributes, or a text longer than a line of a
// playlist, are refused before the reader sees them, in one walk over the
// markup.
constexpr int MostAttributes = 32;

void checkXmlMarkup(const QByteArray &bytes, const QString &fileName)
{
    const XmlUnits units(bytes);
    const qsizetype size = units.size();
    qint64 line = 1;
    // The units of text since the last tag; a comment does not end the text.
    qsizetype text = 0;
    const auto addText = [&](qsizetype more) {
        text += more;
        if (text > PlaylistText::LineLimit)
            refuse(fileName, line, TextLines::tooLongReason() + QLatin1Char('.'));
    };
    // The unit after `end` from `from` on, the lines counted on the way.
    const auto skipPast = [&](qsizetype from, QLatin1String end) {
        for (qsizetype i = from; i < size; ++i) {
            if (units.startsAt(i, end))
                return i + end.size();
            line += units.at(i) == u'\n';
        }
        return size;
    };
    for (qsizetype i = 0; i < size;) {
        const char16_t c = units.at(i);
        if (c != u'<') {
            line += c == u'\n';
            addText(1);
            ++i;
            continue;
        }
        if (units.startsAt(i, QLatin1String("<!--"))) {
            i = skipPast(i + 4, QLatin1String("-->"));
            continue;
        }
        if (units.startsAt(i, QLatin1String("<![CDATA["))) {
            const qsizetype from = i + 9;
            i = skipPast(from, QLatin1String("]]>"));
            addText(i - from);
            continue;
        }
        if (units.startsAt(i, QLatin1String("<?"))) {
            i = skipPast(i + 2, QLatin1String("?>"));
            continue;
        }
        // A tag, or a declaration with its brackets: up to its ">" outside
        // quotes; each "=" outside quotes in a tag is one attribute.
        const bool declaration = units.startsAt(i, QLatin1String("<!"));
        int attributes = 0, brackets = 0;
        char16_t quote = 0;
        const qint64 tagLine = line;
        for (++i; i < size; ++i) {
            const char16_t u = units.at(i);
            line += u == u'\n';
            if (quote) {
                quote = u == quote ? 0 : quote;
            } else if (u == u'"' || u == u'\'') {
                quote = u;
            } else if (u == u'=') {
                ++attributes;
            } else if (declaration && (u == u'[' || u == u']')) {
                brackets += u == u'[' ? 1 : -1;
            } else if (u == u'>' && brackets <= 0) {
                ++i;
                break;
            }
        }
        if (!declaration && attributes > MostAttributes)
            refuse(fileName, tagLine, Text::tr("у элемента XML больше %1 атрибутов.").arg(MostAttributes));
        text = 0;
    }
}

// XML names its own encoding, so it is read from its bytes. Names are read
// without their namespaces: Qt's reader looks a prefix up through every
// declaration in scope, which thousands of nested ones make slow.
void readXspf(const QByteArray &bytes, const QString &fileName, Entries &entries)
{
    checkXmlMarkup(bytes, fileName);
    // Through a device the reader decodes a block at a time; given the bytes
    // whole it would hold all of them decoded.
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&device);
    xml.setNamespaceProcessing(false);
    if (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("playlist"))
            refuse(fileName, xml.lineNumber(),
                   Text::tr("это XML, но не плейлист XSPF (корневой элемент «%1»).").arg(quotedValue(xml.name())));
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("trackList")) {
                xml.skipCurrentElement();
                continue;
            }
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("track"))
                    entries.add(readXspfTrack(xml, fileName));
                else
                    xml.skipCurrentElement();
            }
        }
    }
    if (xml.hasError())
        refuse(fileName, xml.lineNumber(), Text::tr("XML-файл повреждён (%1).").arg(quotedValue(xml.errorString())));
}

// A CUE sheet says what it is in its first lines: a thousand of them hold
// the commands of a full disc.
bool isCueSheet(TextLines lines)
{
    static const QRegularExpression command(
        QStringLiteral("^(REM|FILE|TRACK|INDEX|TITLE|PERFORMER|SONGWRITER|FLAGS|PREGAP|POSTGAP|ISRC|CATALOG|"
                       "CDTEXTFILE)(\\s|$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fileOrTrack(QStringLiteral("^(FILE|TRACK)\\s"),
                                                QRegularExpression::CaseInsensitiveOption);
    int commands = 0, others = 0;
    bool fileOrTrackSeen = false;
    constexpr int Enough = 1000;
    while (!lines.atEnd() && commands + others < Enough) {
        const QString line = lines.next().trimmed();
        if (line.isEmpty())
            continue;
        if (command.match(line).hasMatch()) {
            ++commands;
            fileOrTrackSeen = fileOrTrackSeen || fileOrTrack.match(line).hasMatch();
        } else {
            ++others;
        }
    }
    return fileOrTrackSeen && commands > others;
}

// A URL has a scheme of two letters or more before "://"; "C:\Music" is a path.
bool isUrl(const QString &location)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
    return scheme.match(location).hasMatch();
}

QString withoutExtension(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

PlayerPlaylist PlayerPlaylist::parse(const QByteArray &bytes, const QString &fileName, int maxEntries)
{
    PlayerPlaylist playlist;
    Entries entries(maxEntries);
    const TextLines text = PlaylistText::lines(bytes, false, true);
    if (text.firstNonBlank() == QLatin1Char('<')) {
        playlist.kind = Kind::Xspf;
        readXspf(bytes, fileName, entries);
    } else {
        if (isCueSheet(text)) {
            playlist.kind = Kind::CueSheet;
            return playlist;
        }
        QString first;
        for (TextLines lines = text; !lines.atEnd();) {
            const QString line = lines.next();
            if (lines.tooLong())
                refuse(fileName, lines.number(), TextLines::tooLongReason() + QLatin1Char('.'));
            const auto control = std::find_if(line.begin(), line.end(),
                                              [](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
            if (control != line.end())
                refuse(fileName, lines.number(), Text::tr("в строке есть управляющие символы: это не текст плейлиста."));
            if (first.isEmpty())
                first = line.trimmed();
        }
        if (first.compare(QLatin1String("[playlist]"), Qt::CaseInsensitive) == 0) {
            playlist.kind = Kind::Pls;
            readPls(text, fileName, entries);
        } else {
            readM3u(text, fileName, entries);
        }
    }
    playlist.entryCount = entries.count();
    playlist.entries = entries.take();
    if (playlist.entryCount == 0)
        throw SleeveError(Text::tr("Плейлист «%1»: в нём нет ни одной записи.").arg(fileName));
    return playlist;
}

PlaylistTrack playerPlaylistTrack(const PlayerPlaylistEntry &entry, const QDir &folder, bool tagTitles,
                                  const GuardedTagFile::Limits &limits)
{
    QString localPath, name;
    if (isUrl(entry.location)) {
        const QUrl url(entry.location);
        if (url.isLocalFile()) {
            localPath = url.toLocalFile();
        } else {
            // Kodi adds "|user-agent=..." to a stream's address.
            const QUrl address(entry.location.section(QLatin1Char('|'), 0, 0));
            const QString path = address.path(QUrl::FullyDecoded);
            name = withoutExtension(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
            if (name.isEmpty())
                name = address.host();
        }
    } else {
        // Playlists made on Windows name folders with a backslash.
        localPath = QString(entry.location).replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    AudioTags tags;
    bool tagged = false;
    if (!localPath.isEmpty()) {
        name = withoutExtension(localPath.mid(localPath.lastIndexOf(QLatin1Char('/')) + 1));
        const QString file = folder.filePath(localPath);
        if (tagTitles && (entry.title.isEmpty() || entry.length < 0) && QFileInfo(file).isFile())
            tagged = tags.read(QFile::encodeName(file), limits) == GuardedTagFile::Outcome::Read;
    }
    PlaylistTrack track;
    track.title = entry.title;
    if (track.title.isEmpty() && tagged && !(tags.artist.isEmpty() && tags.title.isEmpty()))
        track.title = TrackText::slot(tags.artist, tags.title.isEmpty() ? name : tags.title, -1);
    if (track.title.isEmpty())
        track.title = name.isEmpty() ? entry.location : name;
    track.length = entry.length >= 0 ? entry.length : (tagged ? tags.length : -1);
    return track;
}

QVector<PlaylistTrack> playerPlaylistTracks(const PlayerPlaylist &playlist, const QDir &folder, int most,
                                            bool tagTitles, const GuardedTagFile::Limits &limits)
{
    QVector<PlaylistTrack> tracks;
    const int count = std::min<int>(most, playlist.entries.size());
    tracks.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i)
        tracks.append(playerPlaylistTrack(playlist.entries[i], folder, tagTitles, limits));
    return tracks;
}

bool importPlayerPlaylist(Sleeve &sleeve, const QString &path, bool tagTitles,
                          const std::function<void(int names)> &makeRoom, const MusicReading &reading)
{
    const std::optional<QByteArray> data = readPlaylistFile(path);
    if (!data)
        return false;
    const auto read = [&reading](const std::function<void(const GuardedTagFile::Limits &)> &work) {
        if (reading)
            reading(work);
        else
            work({});
    };
    SlotOrder::checkOnSheet(sleeve.sheet(), sleeve.rowCount(), sleeve.layout());
    // Only as many entries are kept as the longest list of the layout takes.
    const QFileInfo info(path);
    const PlayerPlaylist playlist = PlayerPlaylist::parse(
        *data, info.fileName(), SlotOrder::count(sleeve.layout().rows.max, sleeve.layout()));
    if (playlist.kind == PlayerPlaylist::Kind::CueSheet) {
        return importCueSheet(sleeve, path, makeRoom, reading);
    }
    if (makeRoom)
        makeRoom(playlist.entryCount);
    const int n = sleeve.rowCount();
    SlotOrder::checkOnSheet(sleeve.sheet(), n, sleeve.layout());
    // Tags are read only for the entries that get a slot.
    const int most = SlotOrder::count(n, sleeve.layout());
    QVector<PlaylistTrack> tracks;
    if (tagTitles)
        read([&](const GuardedTagFile::Limits &limits) {
            tracks = playerPlaylistTracks(playlist, info.absoluteDir(), most, true, limits);
        });
    else
        tracks = playerPlaylistTracks(playlist, info.absoluteDir(), most, false);
    applyPlaylist(sleeve, tracks);
    return true;
}
