#include "documents/playlistimport.h"

#include "sheet/conversion.h"
#include "sheet/protectionguard.h"
#include "sheet/sleeve.h"
#include "documents/slotorder.h"
#include "files/fileaccess.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <QVector>

#include <algorithm>

namespace {

const QString Header = QStringLiteral("#EXTM3U");
const QString EntryMark = QStringLiteral("#EXTINF:");

QStringList playlistLines(QByteArray data, const QString &path)
{
    // Ctrl-Z ends the text; carriage returns are never part of a line.
    const int end = data.indexOf('\x1a');
    if (end >= 0)
        data.truncate(end);
    data.replace("\r", "");

    const bool utf8 = path.endsWith(QStringLiteral(".m3u8"), Qt::CaseInsensitive);
    QStringDecoder decoder = utf8 ? QStringDecoder(QStringDecoder::Utf8)
                                  : QStringDecoder("windows-1251", QStringConverter::Flag::ConvertInitialBom);
    return QString(decoder(data)).split(QLatin1Char('\n'));
}

QVector<PlaylistTrack> readTracks(const QStringList &lines, int maxTracks, const QString &fileName)
{
    QVector<PlaylistTrack> tracks;
    for (int i = 1; i < lines.size() && tracks.size() < maxTracks; ++i) {
        const QString &line = lines[i];
        if (!line.startsWith(EntryMark))
            continue;
        const QString lineNumber = QString::number(i + 1);
        const int comma = line.indexOf(QLatin1Char(','), EntryMark.size());
        if (comma < 0)
            throw SleeveError(QStringLiteral("Плейлист «%1», строка %2: после длительности трека нет запятой.")
                                  .arg(fileName, lineNumber));
        const QString length = line.mid(EntryMark.size(), comma - EntryMark.size());
        PlaylistTrack track;
        if (!tryStrToInt(length, track.length))
            throw SleeveError(
                QStringLiteral("Плейлист «%1», строка %2: длительность трека «%3» не является целым числом.")
                    .arg(fileName, lineNumber, length));
        track.title = line.mid(comma + 1);
        tracks.append(track);
    }
    return tracks;
}

} // namespace

QString trackSlotText(const PlaylistTrack &track)
{
    // Truncated toward zero, so a stream's -1 reads 0:-1.
    const int minutes = track.length / 60;
    const int seconds = track.length - 60 * minutes;
    return track.title + QStringLiteral(" - ") + QString::number(minutes) + QLatin1Char(':')
        + QString::number(seconds);
}

QVector<PlaylistTrack> parsePlaylist(const QByteArray &bytes, const QString &path, int maxTracks)
{
    const QStringList lines = playlistLines(bytes, path);
    if (lines.first() != Header)
        throw PlaylistHeaderError();
    return readTracks(lines, maxTracks, QFileInfo(path).fileName());
}

void applyPlaylist(Sleeve &sleeve, const QVector<PlaylistTrack> &tracks)
{
    Sheet &sheet = sleeve.sheet();
    ProtectionGuard guard(sheet);
    const int n = sleeve.rowCount();
    SlotOrder::checkOnSheet(sheet, n);
    const int count = std::min<int>(tracks.size(), SlotOrder::count(n));
    for (int i = 0; i < count; ++i) {
        const SlotOrder::Slot slot = SlotOrder::at(n, i);
        sheet.SetCellText(slot.row, slot.col, trackSlotText(tracks[i]));
    }
}

bool importPlaylist(Sleeve &sleeve, const QString &path)
{
    const FileAccess::ReadResult file = FileAccess::readRegularFile(path, FileAccess::DocumentLimit);
    if (file.status == FileAccess::ReadResult::CannotOpen)
        return false;
    if (!file.ok())
        throw SleeveError(
            QStringLiteral("Плейлист «%1» не открыт: %2.").arg(QDir::toNativeSeparators(path), file.problem));
    // A refused playlist still leaves the sheet protected, as a read one does.
    ProtectionGuard guard(sleeve.sheet());
    const int n = sleeve.rowCount();
    SlotOrder::checkOnSheet(sleeve.sheet(), n);
    const QVector<PlaylistTrack> tracks = parsePlaylist(file.data, path, SlotOrder::count(n));
    applyPlaylist(sleeve, tracks);
    return true;
}
