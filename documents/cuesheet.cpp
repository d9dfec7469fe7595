/*
 * Reads a CUE sheet, works out how long its tracks are and puts them into the sleeve.
 * CueSheet::parse feeds the decoded lines to a SheetReader, which collects files and tracks and
 * refuses a bad line with its number. cueSlotTexts makes a text of each audio track it has room
 * for, and trackLength asks for an audio file's length only when the next track cannot give the
 * end. importCueSheet runs these steps in order and writes slots and headings last, so a refusal
 * on the way leaves them as they were. Positions stay in frames until trackLength turns them into
 * seconds.
 */
#include "documents/cuesheet.h"

#include "files/fileaccess.h"

#include "sheet/layout.h"
#include "sheet/protectionguard.h"
#include "sheet/sheet.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"
#include "documents/audiotags.h"
#include "documents/playlisttext.h"
#include "documents/textlines.h"
#include "documents/slotnames.h"
#include "documents/slotorder.h"
#include "documents/tracktext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The tr() context of this file's messages; their translations are looked up under "CueSheet".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(CueSheet)
};

constexpr int FramesPerSecond = 75;

const QRegularExpression &blankPattern()
{
    static const QRegularExpression blank(QStringLiteral("\\s"));
    return blank;
}

// Serves a single sheet: its fields carry the state from line to line and are not reset, so each
// parse makes a new reader.
class SheetReader
{
public:
    explicit SheetReader(const QString &fileName) : m_fileName(fileName) {}

    // Never returns, and the callers count on it: the code after a refusal takes the checked
    // condition as met.
    [[noreturn]] void refuse(int line, const QString &what) const
    {
        throw SleeveError(Text::tr("CUE-файл «%1», строка %2: %3").arg(m_fileName).arg(line).arg(what));
    }

    CueSheet read(TextLines lines);

private:
    void readTrack(int line, const QString &rest);
    void readIndex(int line, const QString &rest);

    QString m_fileName;
    CueSheet m_sheet;
    // TITLE and PERFORMER belong to the track until a FILE line follows it.
    bool m_inTrack = false;
    // -1 lets a first time of 00:00:00 pass the test for going backwards.
    int m_lastFrames = -1; // the latest INDEX time of the current FILE
    // The same time as the sheet spells it, kept for the message only.
    QString m_lastTime;
};

// A quoted value runs to its closing quote (to the end of the line when there
// is none); an unquoted one is the rest of the line.
QString value(const QString &rest)
{
    // `"Blue" x` gives Blue, `"Blue` without a closing quote gives Blue too, and `Blue x` stays
    // whole.
    if (!rest.startsWith(QLatin1Char('"')))
        return rest;
    const int close = rest.indexOf(QLatin1Char('"'), 1);
    return close < 0 ? rest.mid(1) : rest.mid(1, close - 1);
}

// FILE "name" TYPE, or FILE name TYPE with a name without blanks.
QString fileName(const QString &rest)
{
    if (rest.startsWith(QLatin1Char('"')))
        return value(rest);
    // The last blank parts the type from the name: `song.wav WAVE` gives song.wav. A line with one
    // word is all name.
    const int blank = rest.lastIndexOf(blankPattern());
    return blank < 0 ? rest : rest.left(blank).trimmed();
}

CueSheet SheetReader::read(TextLines lines)
{
    // Far more tracks or files than any disc has, and than the slots take:
    // the rest of such a file would only cost memory.
    constexpr int MostEntries = 10000;
    // Reaching the limit is no error: the entries read so far make up the sheet.
    while (!lines.atEnd() && m_sheet.tracks.size() < MostEntries && m_sheet.files.size() < MostEntries) {
        const QString line = lines.next();
        if (lines.tooLong())
            refuse(lines.number(), TextLines::tooLongReason() + QLatin1Char('.'));
        // A view into `line`, so it is good only within this pass of the loop.
        const QStringView trimmed = QStringView(line).trimmed();
        if (trimmed.isEmpty())
            continue;
        // The length of the first word, or of the whole line when it has no blank: "TRACK 01
        // AUDIO" gives 5, and the rest is "01 AUDIO".
        const qsizetype blank = std::find_if(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isSpace(); })
            - trimmed.begin();
        // No command is longer than PERFORMER: a longer word is not copied.
        if (blank > 9)
            continue;
        const QString command = trimmed.left(blank).toString().toUpper();
        const QString rest = trimmed.sliced(blank).trimmed().toString();
        const int number = lines.number();
        if (command == QLatin1String("FILE")) {
            m_sheet.files.append(fileName(rest));
            // Each FILE has its own clock, so its times may start from zero again.
            m_inTrack = false;
            m_lastFrames = -1;
        } else if (command == QLatin1String("TRACK")) {
            readTrack(number, rest);
        } else if (command == QLatin1String("INDEX")) {
            readIndex(number, rest);
        } else if (command == QLatin1String("TITLE") || command == QLatin1String("PERFORMER")) {
            const bool isTitle = command == QLatin1String("TITLE");
            const QString text = value(rest).trimmed();
            if (text.size() > Sheet::MaxTextLength)
                refuse(number, TextLines::tooLongReason() + QLatin1Char('.'));
            // Three cases: inside a track the text is the track's; before the first track it is
            // the disc's; between a later FILE line and its first TRACK it belongs to neither and
            // is dropped. m_inTrack is set only after a track was appended, so last() has one to
            // return.
            if (m_inTrack)
                (isTitle ? m_sheet.tracks.last().title : m_sheet.tracks.last().performer) = text;
            else if (m_sheet.tracks.isEmpty())
                (isTitle ? m_sheet.title : m_sheet.performer) = text;
        }
    }
    if (m_sheet.tracks.isEmpty())
        throw SleeveError(Text::tr("CUE-файл «%1»: в нём нет ни одного трека (TRACK).").arg(m_fileName));
    return m_sheet;
}

void SheetReader::readTrack(int line, const QString &rest)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = rest.split(blanks, Qt::SkipEmptyParts);
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
    if (words.isEmpty())
        refuse(line, Text::tr("у трека нет номера."));
    // The pattern lets through one or two digits, so toInt() cannot fail and only 0 and 00 are
    // left to refuse.
    if (!digits.match(words[0]).hasMatch() || words[0].toInt() < 1)
        refuse(line, Text::tr("номер трека «%1» не является числом от 1 до 99.").arg(quotedValue(words[0])));
    CueTrack track;
    track.number = words[0].toInt();
    track.type = words.value(1).toUpper();
    // The FILE line in force now, -1 when there was none yet. readIndex sets it anew at INDEX 01,
    // since a FILE line may stand between TRACK and that index.
    track.file = int(m_sheet.files.size()) - 1;
    m_sheet.tracks.append(track);
    m_inTrack = true;
}

void SheetReader::readIndex(int line, const QString &rest)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2})\\s+([0-9]{1,4}):([0-9]{1,2}):([0-9]{1,2})$"));
    const QRegularExpressionMatch match = form.match(rest);
    if (!match.hasMatch() || match.captured(3).toInt() >= 60 || match.captured(4).toInt() >= FramesPerSecond)
        refuse(line, Text::tr("запись INDEX «%1» не в виде «номер мм:сс:кк» (минуты, секунды до 59, "
                                    "кадры до 74).")
                         .arg(quotedValue(rest)));
    if (m_sheet.tracks.isEmpty())
        refuse(line, Text::tr("INDEX стоит до первого трека (TRACK)."));
    const QString time = rest.mid(match.capturedStart(2));
    // 03:25:40 gives (3 * 60 + 25) * 75 + 40 = 15415. Four digits of minutes make at most
    // 44999999, well within an int.
    const int frames = (match.captured(2).toInt() * 60 + match.captured(3).toInt()) * FramesPerSecond
        + match.captured(4).toInt();
    // Every INDEX is compared, 00 and those above 01 as well, and across tracks of the same FILE.
    // Equal times pass.
    if (frames < m_lastFrames)
        refuse(line, Text::tr("время %1 раньше предыдущего %2 того же файла.").arg(time, m_lastTime));
    m_lastFrames = frames;
    m_lastTime = time;
    CueTrack &track = m_sheet.tracks.last();
    // Only the first INDEX 01 sets the start; other numbers just move the clock on.
    if (match.captured(1).toInt() == 1 && track.start < 0) {
        track.start = frames;
        track.file = int(m_sheet.files.size()) - 1;
    }
}

} // namespace

bool CueTrack::isAudio() const
{
    // A track without a type counts as audio. readTrack has put the type in upper case, which
    // these comparisons need.
    return !type.startsWith(QLatin1String("MODE")) && !type.startsWith(QLatin1String("CDI"));
}

CueSheet CueSheet::parse(const QByteArray &bytes, const QString &fileName)
{
    return SheetReader(fileName).read(PlaylistText::lines(bytes, false, true));
}

// `index` counts all tracks, data tracks included, and must be a valid one.
int CueSheet::trackLength(int index, const std::function<qint64(int file)> &audioLengthMs) const
{
    const CueTrack &track = tracks.at(index);
    if (track.start < 0)
        return -1;
    // The next track ends this one even if it holds data. From 0 to 15415 frames is 205 seconds;
    // the odd frames are dropped. Times within a FILE never go back, so the difference is not
    // negative.
    if (index + 1 < tracks.size() && tracks[index + 1].file == track.file) {
        const int next = tracks[index + 1].start;
        return next < 0 ? -1 : (next - track.start) / FramesPerSecond;
    }
    if (track.file < 0)
        return -1;
    const qint64 end = audioLengthMs(track.file);
    // Widened before multiplying, as the largest start times 1000 overflows an int. Start 15415 is
    // 205533 ms; in a file of 300000 ms that leaves 94 seconds.
    const qint64 startMs = qint64(track.start) * 1000 / FramesPerSecond;
    // An unknown length is negative and so falls below any start; a start past the end of the file
    // gives -1 as well.
    return end < startMs ? -1 : int((end - startMs) / 1000);
}

QStringList cueSlotTexts(const CueSheet &cue, const QString &folderPath, int maxTexts,
                         const GuardedTagFile::Limits &limits)
{
    // Each audio file is opened once, and only for the tracks that get a slot.
    QHash<int, qint64> lengths;
    const QDir folder(folderPath);
    // Called with a valid index only: trackLength turns back before the call when a track has no
    // FILE.
    auto audioLength = [&](int fileIndex) {
        if (!lengths.contains(fileIndex)) {
            // Sheets made on Windows name subfolders with a backslash.
            const QString name = QString(cue.files.at(fileIndex)).replace(QLatin1Char('\\'), QLatin1Char('/'));
            const QString audio = folder.filePath(name);
            // An empty name would resolve to the folder itself, hence -1 without a read. Failures
            // are stored too, so a missing file is not tried again.
            lengths.insert(fileIndex, name.isEmpty() ? -1 : audioLengthMs(audio, limits));
        }
        return lengths.value(fileIndex);
    };
    QStringList texts;
    // Data tracks do not use up the limit, which counts finished texts.
    for (int i = 0; i < cue.tracks.size() && texts.size() < maxTexts; ++i) {
        const CueTrack &track = cue.tracks[i];
        if (!track.isAudio())
            continue;
        const QString performer = track.performer.isEmpty() ? cue.performer : track.performer;
        // Track 7 without a title becomes "Трек 07".
        const QString title = track.title.isEmpty()
            ? Text::tr("Трек %1").arg(track.number, 2, 10, QLatin1Char('0'))
            : track.title;
        texts.append(TrackText::slot(performer, title, cue.trackLength(i, audioLength)));
    }
    return texts;
}

bool importCueSheet(Sleeve &sleeve, const QString &path, const std::function<void(int names)> &makeRoom,
                    const MusicReading &reading)
{
    const FileAccess::ReadResult file = FileAccess::readRegularFile(path, FileAccess::DocumentLimit);
    if (file.status == FileAccess::ReadResult::CannotOpen)
        return false;
    const QFileInfo info(path);
    if (!file.ok())
        throw SleeveError(Text::tr("Не удалось прочитать CUE-файл «%1»: %2.")
                              .arg(QDir::toNativeSeparators(path), file.problem));
    const CueSheet cue = CueSheet::parse(file.data, info.fileName());
    // Checked before makeRoom, so a sleeve that fails here has not been laid out anew for nothing.
    SlotOrder::checkOnSheet(sleeve.sheet(), sleeve.rowCount(), sleeve.layout());
    if (makeRoom)
        makeRoom(int(std::count_if(cue.tracks.begin(), cue.tracks.end(), [](const CueTrack &t) { return t.isAudio(); })));

    Sheet &sheet = sleeve.sheet();
    ProtectionGuard guard(sheet);
    // makeRoom may have changed the layout, so the row count is taken again and checked again
    // before it sets the number of texts.
    const int n = sleeve.rowCount();
    SlotOrder::checkOnSheet(sheet, n, sleeve.layout());
    QStringList texts;
    const auto readTexts = [&](const GuardedTagFile::Limits &limits) {
        texts = cueSlotTexts(cue, info.absolutePath(), SlotOrder::count(n, sleeve.layout()), limits);
    };
    // `texts` is used right below, so `reading` has to have run the function by the time it
    // returns. It also chooses the limits; without it the default ones apply.
    if (reading)
        reading(readTexts);
    else
        readTexts({});
    SlotNames::put(sleeve, 0, texts);
    const CellPlace header1 = sleeve.layout().header1;
    const CellPlace header2 = sleeve.layout().header2;
    // Text already in a heading stays; the second heading is decided on its own.
    if (sheet.CellText(header1.row, header1.col).isEmpty() && !cue.performer.isEmpty())
        sheet.SetCellText(header1.row, header1.col, SlotNames::oneLine(cue.performer));
    if (sheet.CellText(header2.row, header2.col).isEmpty() && !cue.title.isEmpty())
        sheet.SetCellText(header2.row, header2.col, SlotNames::oneLine(cue.title));
    return true;
}
