#include "documents/playlistimport.h"

#include "sheet/conversion.h"
#include "sheet/protectionguard.h"
#include "sheet/sleeve.h"
#include "documents/slotorder.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <QVector>

namespace {

const QString Header = QStringLiteral("#EXTM3U");
const QString EntryMark = QStringLiteral("#EXTINF:");

bool readLines(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw SleeveError(QStringLiteral("Не удалось прочитать плейлист «%1»: %2.")
                              .arg(QFileInfo(path).fileName(), file.errorString()));
    // Ctrl-Z ends the text; carriage returns are never part of a line.
    const int end = data.indexOf('\x1a');
    if (end >= 0)
        data.truncate(end);
    data.replace("\r", "");

    const bool utf8 = path.endsWith(QStringLiteral(".m3u8"), Qt::CaseInsensitive);
    QStringDecoder decoder = utf8 ? QStringDecoder(QStringDecoder::Utf8)
                                  : QStringDecoder("windows-1251", QStringConverter::Flag::ConvertInitialBom);
    lines = QString(decoder(data)).split(QLatin1Char('\n'));
    return true;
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

bool importPlaylist(Sleeve &sleeve, const QString &path)
{
    QStringList lines;
    if (!readLines(path, lines))
        return false;
    Sheet &sheet = sleeve.sheet();
    SheetChangeBatch batch(sheet);
    ProtectionGuard guard(sheet);
    if (lines.first() != Header)
        throw PlaylistHeaderError();
    const int n = sleeve.rowCount();
    SlotOrder::checkOnSheet(sheet, n);
    const QVector<PlaylistTrack> tracks = readTracks(lines, SlotOrder::count(n), QFileInfo(path).fileName());
    for (int i = 0; i < tracks.size(); ++i) {
        const SlotOrder::Slot slot = SlotOrder::at(n, i);
        sheet.SetCellText(slot.row, slot.col, trackSlotText(tracks[i]));
    }
    return true;
}
