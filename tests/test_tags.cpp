// Titles and lengths from the music itself: the one length form, playlists as
// players write them (encodings, fractions, attributes, bare CR), audio tags,
// the scanner and drops with "Названия из тегов", CUE sheets, the batch steps,
// and the real playlists and CUE sheets of the shared corpus.
#include "documents/audiotags.h"
#include "documents/cuesheet.h"
#include "documents/filedrop.h"
#include "documents/playlistimport.h"
#include "documents/tracktext.h"
#include "lists/directoryscanner.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"
#include "sheet/sleevejson.h"
#include "settings/inifile.h"
#include "app/listeditorwindow.h"
#include "app/mainwindow.h"
#include "app/scannerwindow.h"
#include "app/sheetview.h"
#include "audiofixtures.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

#include <QDir>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The encoding is looked up by name because QStringConverter has no enum value for it. Whether the
// name resolves depends on the codecs the Qt build and the platform offer. Callers use this to
// write Cyrillic text as one byte per letter, which is then usually not valid UTF-8.
QByteArray cp1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder(text);
}

// A default encoder writes no byte-order mark. With WriteBom the result starts with FF FE, so the
// bytes themselves tell a reader which order they are in.
QByteArray utf16le(const QString &text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

// The counterpart with the high byte first; the mark at the start is FE FF.
QByteArray utf16be(const QString &text)
{
    QStringEncoder encoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

// Runs one scan and returns its lines sorted. The lines are used right after start() returns, so
// the scan has to deliver them before that. The value start() returns is dropped; a fresh scanner
// has no earlier request to match.
QStringList walk(const QString &folder, const QString &mask, const QString &level, bool tags)
{
    QStringList lines;
    DirectoryScanner scanner;
    // The sink holds a reference to the local list. That works because the scanner is declared
    // after the list and so is destroyed before it.
    scanner.setLineSink([&lines](const QString &line) { lines.append(line); });
    scanner.start({mask, folder, level, tags});
    // The order in which a file system hands out names is not fixed, so callers compare sorted
    // lists on both sides.
    lines.sort();
    return lines;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

QString corpusFolder()
{
    // An environment variable set to an empty string counts as unset, and the folder compiled in
    // is used then.
    const QString fromEnvironment = qEnvironmentVariable("TARNISOL_CORPUS");
    return fromEnvironment.isEmpty() ? QStringLiteral(TARNISOL_SHARED_CORPUS) : fromEnvironment;
}

// Bytes that do not parse give an empty object, not an error. A caller then reads an undefined
// value, which differs from the true or false it expects, and its comparison fails.
QJsonObject dumpOf(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// A drop as the platform delivers it, on the middle of `target`.
void dropOn(QWidget *target, const QStringList &paths)
{
    // Both events below hold a bare pointer to this data, so it has to live until the second one
    // has been delivered.
    QMimeData files;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    files.setUrls(urls);
    // Events go to the native window, not to the widget, so Qt itself has to find the widget under
    // the point and ask it whether it takes the drop. The handle exists once the window has been
    // created, so the callers show their window first.
    QWindow *handle = target->window()->windowHandle();
    // The event position is relative to the window that receives it, so the middle of the widget
    // is mapped up to its top-level window.
    const QPoint at = target->mapTo(target->window(), target->rect().center());
    // The enter event has to go first. Qt picks the receiving widget while handling it, and a drop
    // with no such widget behind it goes nowhere.
    QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &dropped);
}

// Opens the settings file anew, so it reports what has reached the disk and not what a window
// holds in memory. The default of -1 tells a missing entry from a stored 0.
int iniTags()
{
    return IniFile(IniFile::defaultPath()).readInteger(QStringLiteral("Scanner"), QStringLiteral("Tags"), -1);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase() first. A slot
// whose name ends in _data is not a test; it fills the rows for the test named before the suffix.
// The tests share one temporary folder and one settings file, so a test that depends on the saved
// switch sets it or deletes the file at its start.
class TestTags : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void lengthForm_data();
    void lengthForm();

    void playlistEncodings_data();
    void playlistEncodings();
    void playlistEntries_data();
    void playlistEntries();
    void refused_data();
    void refused();

    void audioTags_data();
    void audioTags();
    void scanWithAndWithoutTags_data();
    void scanWithAndWithoutTags();
    void switchingTagsScansAgain();
    void dropsWithTags();

    void cueThreeTracksOfOneFile();
    void cueTracksOverTwoFiles();
    void cueMissingAudioFile();
    void cueHeadingsOnlyWhenEmpty();
    void cueMoreTracksThanSlots();
    void cueEncodings_data();
    void cueEncodings();

    void scannerSwitchInTheWindow();
    void dropsInTheWindowsFollowTheSwitch();
    void slowDropIsStopped();
    void slowCueIsStoppedOnce();
    void cueThroughTheMenu();

    void batchSteps();
    void batchRefusedCueChangesNothing();
    void batchUsage_data();
    void batchUsage();

    void corpus_data();
    void corpus();

private:
    // These two stand outside the slots section so that Qt Test does not take them for tests.
    // refused_data() calls them to add their rows to its table.
    void addRefusedPlaylists();
    void addRefusedCueSheets();

    // Deleted with its contents when the test object goes. Files written under the same name
    // replace one another, so tests that need a folder to themselves make a subfolder.
    QTemporaryDir m_dir;
    // The tagged tree the scanner and the drops read.
    QString m_tree;
};

// Builds the tree once for the whole run. If a check fails here, Qt Test skips the tests that
// follow, so they never work on half a tree.
void TestTags::initTestCase()
{
    // Comes before any window or IniFile is made, because later tests delete and rewrite the file
    // at IniFile::defaultPath().
    isolateSettings();
    QVERIFY(m_dir.isValid());
    m_tree = m_dir.filePath(QStringLiteral("tree"));
    // The arguments are the path, the length in seconds, the artist and the title. This file has
    // both tags and is listed as artist, title and 4:05.
    QVERIFY(makeAudio(m_tree + "/01.flac", 245, QStringLiteral("Кино"), QStringLiteral("Звезда")));
    QVERIFY(makeAudio(m_tree + "/02.ogg", 5, QString(), QStringLiteral("Утро")));
    // No artist and no title are given, so this file covers audio whose list entry stays its file
    // name.
    QVERIFY(makeAudio(m_tree + "/plain.wav", 5));
    writeFile(m_tree + "/notes.txt", "not music");
    QVERIFY(makeAudio(m_tree + "/sub/03.mp3", 5, QStringLiteral("Zoë"), QStringLiteral("Song, with a comma")));
    QVERIFY(makeAudio(m_tree + "/sub/04.opus", 60, QStringLiteral("Artist"), QString()));
    // The name and the first three bytes look like an MP3, but there is no audio to read. Such a
    // file has to be listed by its name.
    writeFile(m_tree + "/sub/fake.mp3", "ID3 but no music at all");
    // One folder deeper than a scan of level 2 goes: the folder "deeper" is listed there, its file
    // is not.
    QVERIFY(makeAudio(m_tree + "/sub/deeper/05.flac", 5, QStringLiteral("Too"), QStringLiteral("Deep")));
}

// --- one form for a length, in every reader ---

void TestTags::lengthForm_data()
{
    // The rows sit on both sides of the points where the form changes. Seconds are padded to two
    // digits, as in 0:05, and minutes are not. Minutes never turn into hours, so 3600 gives 60:00.
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("length");
    QTest::newRow("0") << 0 << "0:00";
    QTest::newRow("5") << 5 << "0:05";
    QTest::newRow("59") << 59 << "0:59";
    QTest::newRow("60") << 60 << "1:00";
    QTest::newRow("245") << 245 << "4:05";
    QTest::newRow("3599") << 3599 << "59:59";
    QTest::newRow("3600") << 3600 << "60:00";
    QTest::newRow("36000") << 36000 << "600:00";
    // An unknown length is the empty text, not 0:00, which stands for a known length of zero.
    QTest::newRow("-1, unknown") << -1 << "";
}

// Sends one number of seconds through the formatter, the playlist import, the CUE import and the
// tag scan, and expects the same text from each. A reader that formatted lengths in its own way
// would fail here.
void TestTags::lengthForm()
{
    QFETCH(int, seconds);
    QFETCH(QString, length);
    // The separator belongs to the length: 245 gives "T - 4:05", while an unknown length gives "T"
    // with no dash left at the end.
    const QString slot = length.isEmpty() ? QStringLiteral("T") : QStringLiteral("T - ") + length;
    QCOMPARE(TrackText::length(seconds), length);

    // The playlist import.
    const QString tag = QString::number(seconds);
    // The number goes into the file name, so the rows do not overwrite each other's files in the
    // shared folder.
    const QString m3u = writeFile(m_dir.filePath("length" + tag + ".m3u"), "#EXTM3U\r\n#EXTINF:" + tag.toLatin1() + ",T\r\n");
    Sleeve fromPlaylist;
    QVERIFY_THROWS_NO_EXCEPTION(QVERIFY(importPlaylist(fromPlaylist, m3u)));
    // Row 4, column 3 is the first slot of the track list; row 3 above it holds the headings.
    QCOMPARE(fromPlaylist.sheet().CellText(4, 3), slot);

    // The CUE import: the first track runs to the second's INDEX 01; an
    // unknown length is a second track without one.
    QByteArray cue = "FILE \"missing.wav\" WAVE\n  TRACK 01 AUDIO\n    TITLE T\n    INDEX 01 00:00:00\n"
                     "  TRACK 02 AUDIO\n    TITLE Next\n";
    // Neither number is padded: 245 seconds become 4:5:00 and 36000 become 600:0:00. The reader
    // therefore also has to take one-digit seconds and minutes of three digits. For -1 the line is
    // left out, so the first track has no end to measure to.
    if (seconds >= 0)
        cue += QStringLiteral("    INDEX 01 %1:%2:00\n").arg(seconds / 60).arg(seconds % 60).toLatin1();
    Sleeve fromCue;
    QVERIFY_THROWS_NO_EXCEPTION(QVERIFY(importCueSheet(fromCue, writeFile(m_dir.filePath("length" + tag + ".cue"), cue))));
    QCOMPARE(fromCue.sheet().CellText(4, 3), slot);

    // The scanner, from a file's tags. Every audio file TagLib reads has a
    // length (0 when it holds no music), so the unknown one cannot come from a file.
    if (seconds < 0)
        return;
    // A folder for each row, so the scan finds exactly one file and the whole result can be
    // compared.
    const QString folder = m_dir.filePath("scan" + tag);
    QVERIFY(makeAudio(folder + "/track.flac", seconds, QStringLiteral("A"), QStringLiteral("T")));
    QCOMPARE(walk(folder, QStringLiteral("*"), QStringLiteral("1"), true), QStringList{"A - " + slot});
}

// --- playlists as players write them ---

void TestTags::playlistEncodings_data()
{
    // The rows below encode this same text, so one expected slot serves for them all.
    const QString text = QStringLiteral("#EXTM3U\r\n#EXTINF:245,Кино - Звезда по имени Солнце\r\nkino.mp3\r\n");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("UTF-8 .m3u") << "utf8.m3u" << text.toUtf8();
    QTest::newRow("cp1251 .m3u") << "cp1251.m3u" << cp1251(text);
    // The mark has to be taken off before the first line is compared with #EXTM3U, or the header
    // would not match.
    QTest::newRow("UTF-8 .m3u with a byte-order mark") << "bom.m3u" << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("UTF-16 LE .m3u") << "le.m3u" << utf16le(text);
    QTest::newRow("UTF-16 BE .m3u") << "be.m3u" << utf16be(text);
    // The .m3u8 name suggests UTF-8, yet the content is UTF-16. The byte-order mark has to win
    // over the extension.
    QTest::newRow("UTF-16 .m3u8") << "le.m3u8" << utf16le(text);
    // cp1251 bytes that happen to be valid UTF-8 are rare; these are not.
    QTest::newRow("cp1251 with bytes that are invalid UTF-8") << "mixed.m3u" << cp1251(text) + "\xD0\r\n";
}

void TestTags::playlistEncodings()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    Sleeve sleeve;
    QVERIFY_THROWS_NO_EXCEPTION(QVERIFY(importPlaylist(sleeve, writeFile(m_dir.filePath(name), bytes))));
    // A wrong guess at the encoding would garble the letters and still leave a filled slot, so the
    // full text is compared. The 245 seconds show as 4:05.
    QCOMPARE(sleeve.sheet().CellText(4, 3), QStringLiteral("Кино - Звезда по имени Солнце - 4:05"));
}

void TestTags::playlistEntries_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    // Fractions are cut off, not rounded: 245.7 gives 4:05 and 1.45 gives 0:01. The sign is looked
    // at before the cut. Otherwise -0.5 would become 0 and show 0:00, where a negative length
    // means unknown and shows none.
    QTest::newRow("fraction of a second")
        << QByteArray("#EXTM3U\n#EXTINF:245.7,Title\n#EXTINF:1.45,Two\n#EXTINF:-0.5,Stream\n")
        << QStringList{"Title - 4:05", "Two - 0:01", "Stream"};
    // Attributes between the length and the comma are skipped, with or without quotes, empty ones
    // too. The title is taken exactly as it follows the comma, so the blank before "Track 1"
    // stays.
    QTest::newRow("attributes")
        << QByteArray("#EXTM3U\n#EXTINF:-1 tvg-id=\"x\" group-title=\"News\",Channel\n"
                      "#EXTINF:1 group-title=\"Album1\", Track 1\n#EXTINF:3 a=b c=\"\" ,After blanks\n")
        << QStringList{"Channel", " Track 1 - 0:01", "After blanks - 0:03"};
    // The title starts after the first comma that is outside quotes. The commas in a,b.png and "A,
    // B" do not count, and later ones belong to the title. Quotes in the title itself are kept.
    QTest::newRow("commas in quotes and in the title")
        << QByteArray("#EXTM3U\n#EXTINF:-1 tvg-logo=\"http://x/a,b.png\" tvg-name=\"A, B\",News, weather\n"
                      "#EXTINF:7,\"Quoted, title\"\n")
        << QStringList{"News, weather", "\"Quoted, title\" - 0:07"};
    // The last line has no line end at all and still has to be read as a line.
    QTest::newRow("bare CR line ends")
        << QByteArray("#EXTM3U\r#EXTINF:61,One\rone.mp3\r#EXTINF:62,Two\rtwo.mp3")
        << QStringList{"One - 1:01", "Two - 1:02"};
    // A CR LF pair has to count as one line end, and the three kinds may follow one another in one
    // file.
    QTest::newRow("CR LF, LF and CR mixed")
        << QByteArray("#EXTM3U\r\n#EXTINF:1,A\n#EXTINF:2,B\r#EXTINF:3,C\r\n")
        << QStringList{"A - 0:01", "B - 0:02", "C - 0:03"};
    // The byte 1A ends the text for the reader, so entry B after it must not appear.
    QTest::newRow("Ctrl-Z ends the text") << QByteArray("#EXTM3U\n#EXTINF:1,A\n\x1a#EXTINF:2,B\n")
                                          << QStringList{"A - 0:01"};
}

void TestTags::playlistEntries()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    Sleeve sleeve;
    QVERIFY_THROWS_NO_EXCEPTION(QVERIFY(importPlaylist(sleeve, writeFile(m_dir.filePath("entries.m3u"), bytes))));
    // The whole list is compared, so a file-name line wrongly taken for a track would show up as
    // an extra slot.
    QCOMPARE(filledSlots(sleeve), expected);
}

// Both kinds of file share one table. The name column also selects the reader, since refused()
// goes by the extension.
void TestTags::refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    addRefusedPlaylists();
    addRefusedCueSheets();
}

void TestTags::addRefusedPlaylists()
{
    const QString name = QStringLiteral("refused.m3u");
    const QString header = QStringLiteral("Заголовок файла не соответствует playlisty Winampa");
    // The letters are valid UTF-8, but a readable encoding does not stand in for the missing
    // header.
    QTest::newRow("no header, though UTF-8") << name << QByteArray("#EXTINF:1,Ёж\n") << header;
    // The header line has to be #EXTM3U and nothing else; attributes after it make the file
    // refused.
    QTest::newRow("header with attributes") << name << QByteArray("#EXTM3U x-tvg-url=\"http://x\"\n#EXTINF:1,A\n") << header;
    QTest::newRow("UTF-16 without the header") << name << utf16le(QStringLiteral("a.mp3\r\n")) << header;
    QTest::newRow("words after the length") << name << QByteArray("#EXTM3U\n#EXTINF:4 min,Title\n")
        << "Плейлист «refused.m3u», строка 2: длительность трека «4 min» не является целым числом.";
    QTest::newRow("fraction that is no number") << name << QByteArray("#EXTM3U\n#EXTINF:1.x,Title\n")
        << "Плейлист «refused.m3u», строка 2: длительность трека «1.x» не является целым числом.";
    QTest::newRow("comma only inside an open quote") << name << QByteArray("#EXTM3U\r#EXTINF:1,A\r#EXTINF:-1 tvg-name=\"A,B\r")
        << "Плейлист «refused.m3u», строка 3: после длительности трека нет запятой.";
}

// --- audio tags ---

void TestTags::audioTags_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("listed");
    QTest::newRow("FLAC") << "01.flac" << "Кино - Звезда - 4:05";
    QTest::newRow("Ogg Vorbis, title only") << "02.ogg" << "Утро - 0:05";
    QTest::newRow("MP3, comma in the title") << "sub/03.mp3" << "Zoë - Song, with a comma - 0:05";
    // With an artist but no title, the file name without its extension takes the title's place.
    QTest::newRow("Opus, artist only: the name stands for the title") << "sub/04.opus" << "Artist - 04 - 1:00";
    // The file holds 5 seconds of audio, but without tags the entry is the bare file name with its
    // extension and no length.
    QTest::newRow("WAV without tags") << "plain.wav" << "plain.wav";
    QTest::newRow("no audio") << "notes.txt" << "notes.txt";
    QTest::newRow("an .mp3 that is none") << "sub/fake.mp3" << "fake.mp3";
    // A folder and a missing file are no errors here; the last part of the path comes back, as it
    // does for a file that cannot be read as audio.
    QTest::newRow("a folder") << "sub" << "sub";
    QTest::newRow("missing") << "gone.flac" << "gone.flac";
}

// Checks the naming function by itself. The scanner and drop tests below expect the same texts for
// the same files.
void TestTags::audioTags()
{
    QFETCH(QString, file);
    QFETCH(QString, listed);
    const QString path = m_tree + QLatin1Char('/') + file;
    QCOMPARE(listedName(path, true), listed);
    // With tags off the answer is the file name in each row, even where the file has tags.
    QCOMPARE(listedName(path, false), QFileInfo(path).fileName());
}

// --- the scanner and drops ---

void TestTags::scanWithAndWithoutTags_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("tags");
    QTest::addColumn<QStringList>("lines");
    // An entry inside "sub" gets two dashes in front. At level 2 the scan goes into "sub" and
    // lists the folder "deeper" by name, but 05.flac inside it is out of reach.
    QTest::newRow("every file, tags off")
        << "*" << false
        << QStringList{"01.flac", "02.ogg", "plain.wav", "notes.txt", "sub", "--03.mp3", "--04.opus", "--fake.mp3",
                       "--deeper"};
    QTest::newRow("every file, tags on")
        << "*" << true
        << QStringList{"Кино - Звезда - 4:05", "Утро - 0:05", "plain.wav", "notes.txt", "sub",
                       "--Zoë - Song, with a comma - 0:05", "--Artist - 04 - 1:00", "--fake.mp3", "--deeper"};
    // The mask filters files and leaves folders listed. It works on the name, not on the content:
    // fake.mp3 passes, and the real MP3 passes although its listed text does not contain "mp3".
    QTest::newRow("mask mp3, tags on")
        << "mp3" << true << QStringList{"sub", "--Zoë - Song, with a comma - 0:05", "--fake.mp3", "--deeper"};
    // A minus in front turns the mask round: both .mp3 files drop out, and the folders stay.
    QTest::newRow("mask -mp3, tags on")
        << "-mp3" << true
        << QStringList{"Кино - Звезда - 4:05", "Утро - 0:05", "plain.wav", "notes.txt", "sub", "--Artist - 04 - 1:00",
                       "--deeper"};
}

void TestTags::scanWithAndWithoutTags()
{
    QFETCH(QString, mask);
    QFETCH(bool, tags);
    QFETCH(QStringList, lines);
    QCOMPARE(walk(m_tree, mask, QStringLiteral("2"), tags), sorted(lines));
}

void TestTags::switchingTagsScansAgain()
{
    // The same mask, path and level, but other lines to list: the scan runs again.
    DirectoryScanner scanner;
    QStringList lines;
    scanner.setLineSink([&lines](const QString &line) { lines.append(line); });
    // The mask "lac" is just a part of the extension and still matches 01.flac. At level 0 the
    // folder "sub" is not listed, so one line comes out of each scan.
    QVERIFY(scanner.start({QStringLiteral("lac"), m_tree, QStringLiteral("0"), false}));
    // A repeat of the same request returns false and sends no lines. The comparison at the end
    // proves it, because a second scan would have added another 01.flac.
    QVERIFY(!scanner.start({QStringLiteral("lac"), m_tree, QStringLiteral("0"), false}));
    QVERIFY(scanner.start({QStringLiteral("lac"), m_tree, QStringLiteral("0"), true}));
    QCOMPARE(lines, (QStringList{"01.flac", "Кино - Звезда - 4:05"}));
}

void TestTags::dropsWithTags()
{
    Sleeve sleeve;
    sleeve.sheet().SetCellText(4, 3, QStringLiteral("first"));
    // A tagged file, an untagged one, a folder and another tagged file, in an order that is not
    // alphabetical, so the result shows that the order of the drop is kept.
    const QStringList paths{m_tree + "/sub/03.mp3", m_tree + "/notes.txt", m_tree + "/sub", m_tree + "/01.flac"};
    // The call returns how many entries went in. They go after the text already in the list and do
    // not replace it.
    QVERIFY_THROWS_NO_EXCEPTION(QCOMPARE(dropFiles(sleeve, paths, true), 4));
    QCOMPARE(filledSlots(sleeve), (QStringList{"first", "Zoë - Song, with a comma - 0:05", "notes.txt", "sub",
                                                "Кино - Звезда - 4:05"}));
    QVERIFY(sleeve.sheet().EnableProtection());
    QVERIFY_THROWS_NO_EXCEPTION(QCOMPARE(dropFiles(sleeve, {m_tree + "/01.flac"}, false), 1));
    // One slot was filled before and four came from the first drop, which makes rows 4 to 8. The
    // next drop lands in row 9.
    QCOMPARE(sleeve.sheet().CellText(9, 3), QStringLiteral("01.flac"));
}

// --- CUE sheets ---

void TestTags::cueThreeTracksOfOneFile()
{
    const QString folder = m_dir.filePath(QStringLiteral("cue-one"));
    QVERIFY(makeAudio(folder + "/album.flac", 300));
    // Track 2 has an INDEX 00 two seconds before its INDEX 01. Track 1 has to run to INDEX 01,
    // which gives 1:00; stopping at INDEX 00 would give 0:58. Track 2 also names its own
    // performer, which replaces the disc's for that track alone.
    const QString sheet = writeFile(folder + "/album.cue",
                                    "REM GENRE Rock\r\nPERFORMER \"Disc Artist\"\r\nTITLE \"Disc Title\"\r\n"
                                    "FILE \"album.flac\" WAVE\r\n"
                                    "  TRACK 01 AUDIO\r\n    TITLE \"One\"\r\n    INDEX 01 00:00:00\r\n"
                                    "  TRACK 02 AUDIO\r\n    TITLE \"Two\"\r\n    PERFORMER \"Guest\"\r\n"
                                    "    INDEX 00 00:58:00\r\n    INDEX 01 01:00:37\r\n"
                                    "  TRACK 03 AUDIO\r\n    TITLE \"Three\"\r\n    INDEX 01 03:05:00\r\n");
    Sleeve sleeve;
    QVERIFY_THROWS_NO_EXCEPTION(QVERIFY(importCueSheet(sleeve, sheet)));
    // 60 s 37 frames; 185 s less that is 124.5 s; the last runs to the file's end at 300 s.
    QCOMPARE(filledSlots(sleeve),
             (QStringList{"Disc Artist - One - 1:00", "Guest - Two - 2:04", "Disc Artist - Three - 1:55"}));
    // The disc's performer and title go into row 3, above the two columns of the list, and not
    // into slots.
    QCOMPARE(sleeve.sheet().CellText(3, 3), QStringLiteral("Disc Artist"));
    QCOMPARE(sleeve.sheet().CellText(3, 5), QStringLiteral("Disc Title"));
    QVERIFY(sleeve.sheet().EnableProtection());
    QCOMPARE(sleeve.documentModified(), quint8(0));
}

void TestTags::cueTracksOverTwoFiles()
{
    // The pregap of track 2 lies at the end of the first file, its INDEX 01 at
    // the start of the second, as rippers write it; the second file's path
    // names a subfolder with a backslash.
    const QString folder = m_dir.filePath(QStringLiteral("cue-two"));
    QVERIFY(makeAudio(folder + "/a.flac", 120));
    QVERIFY(makeAudio(folder + "/CD2/b.flac", 90));
    const QString sheet = writeFile(folder + "/two.cue",
                                    "FILE \"a.flac\" WAVE\n"
                                    "  TRACK 01 AUDIO\n    TITLE \"A1\"\n    INDEX 01 00:00:00\n"
                                    "  TRACK 02 AUDIO\n    TITLE \"A2\"\n    INDEX 01 00:50:00\n"
                                    "  TRACK 03 AUDIO\n    TITLE \"B1\"\n    INDEX 00 01:55:00\n"
                                    "FILE \"CD2\\b.flac\" WAVE\n    INDEX 01 00:00:00\n"
                                    "  TRACK 04 AUDIO\n    TITLE \"B2\"\n    INDEX 01 01:00:00\n");
    Sleeve sleeve;
    QVERIFY_THROWS_NO_EXCEPTION(QVERIFY(importCueSheet(sleeve, sheet)));
    // A2 runs from 0:50 to the end of its 120-second file, which is 70 seconds. Stopping at the
    // pregap of B1 at 1:55 would give 1:05. B1 counts from 0:00 of the second file to 1:00, and B2
    // has the 30 seconds left of 90. Times start over at a new FILE, so going from 1:55 to 0:00 is
    // no step backwards.
    QCOMPARE(filledSlots(sleeve), (QStringList{"A1 - 0:50", "A2 - 1:10", "B1 - 1:00", "B2 - 0:30"}));
    // No disc performer or title: the headings stay empty.
    QCOMPARE(sleeve.sheet().CellText(3, 3), QString());
    QCOMPARE(sleeve.sheet().CellText(3, 5), QString());
}

void TestTags::cueMissingAudioFile()
{
    // Data tracks take no slot; a track without a title shows its number.
    const QString sheet = writeFile(m_dir.filePath(QStringLiteral("missing.cue")),
                                    "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                                    "FILE \"gone.flac\" WAVE\n"
                                    "  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n"
                                    "  TRACK 03 AUDIO\n    TITLE \"Last\"\n    INDEX 01 02:00:00\n");
    Sleeve sleeve;
    QVERIFY_THROWS_NO_EXCEPTION(QVERIFY(importCueSheet(sleeve, sheet)));
    // The length of track 2 comes from the two INDEX times and needs no audio file. The last track
    // would need the end of gone.flac, which does not exist, so it goes in without a length and
    // the import still succeeds.
    QCOMPARE(filledSlots(sleeve), (QStringList{"Трек 02 - 2:00", "Last"}));
}

void TestTags::cueHeadingsOnlyWhenEmpty()
{
    // The file name has no quotes and the lines have no indents; the reader has to take both.
    const QString sheet = writeFile(m_dir.filePath(QStringLiteral("headings.cue")),
                                    "PERFORMER \"Disc Artist\"\nTITLE \"Disc Title\"\nFILE x.wav WAVE\n"
                                    "TRACK 01 AUDIO\nINDEX 01 00:00:00\n");
    Sleeve sleeve;
    // One heading is filled beforehand and the other is empty, so one import shows both cases: the
    // text stays, and the gap is filled.
    sleeve.sheet().SetCellText(3, 3, QStringLiteral("Mine"));
    QVERIFY_THROWS_NO_EXCEPTION(QVERIFY(importCueSheet(sleeve, sheet)));
    QCOMPARE(sleeve.sheet().CellText(3, 3), QStringLiteral("Mine"));
    QCOMPARE(sleeve.sheet().CellText(3, 5), QStringLiteral("Disc Title"));
    // A single blank counts as text and is left alone. The other heading is emptied, so the second
    // import of the same sheet fills just that one.
    sleeve.sheet().SetCellText(3, 5, QStringLiteral(" "));
    sleeve.sheet().SetCellText(3, 3, QString());
    QVERIFY_THROWS_NO_EXCEPTION(QVERIFY(importCueSheet(sleeve, sheet)));
    QCOMPARE(sleeve.sheet().CellText(3, 3), QStringLiteral("Disc Artist"));
    QCOMPARE(sleeve.sheet().CellText(3, 5), QStringLiteral(" "));
}

void TestTags::cueMoreTracksThanSlots()
{
    // Two discs of 60 tracks, numbered from 1 again in the second FILE: 120
    // tracks for 104 slots at N = 25.
    QByteArray cue;
    for (int disc = 1; disc <= 2; ++disc) {
        cue += "FILE \"disc" + QByteArray::number(disc) + ".wav\" WAVE\n";
        // Track t starts at minute t - 1, so a track that has another after it in its file is 1:00
        // long. The first arg() replaces %1 in both places, the number and the title.
        for (int t = 1; t <= 60; ++t)
            cue += QStringLiteral("TRACK %1 AUDIO\nTITLE \"D%2 T%1\"\nINDEX 01 %3:00:00\n")
                       .arg(t)
                       .arg(disc)
                       .arg(t - 1)
                       .toLatin1();
    }
    Sleeve sleeve;
    // This slot lies in the second column, within reach of the 104 names, so the import starts on
    // a sheet that is not empty.
    sleeve.sheet().SetCellText(30, 5, QStringLiteral("overwritten"));
    QVERIFY_THROWS_NO_EXCEPTION(QVERIFY(importCueSheet(sleeve, writeFile(m_dir.filePath(QStringLiteral("long.cue")), cue))));
    const QStringList filled = filledSlots(sleeve);
    // Rows 4 to 55 in two columns make 2 x 52 = 104 slots. The 16 tracks beyond that are left out,
    // and the import does not fail over them.
    QCOMPARE(filled.size(), 104);
    QCOMPARE(filled.first(), QStringLiteral("D1 T1 - 1:00"));
    QCOMPARE(filled.at(59), QStringLiteral("D1 T60")); // the last of its file, which is not there
    QCOMPARE(filled.at(60), QStringLiteral("D2 T1 - 1:00"));
    // Index 103 less the 60 tracks of the first disc gives track 44 of the second. It has a length
    // because track 45 follows it in the sheet, although that one gets no slot.
    QCOMPARE(filled.last(), QStringLiteral("D2 T44 - 1:00"));
}

void TestTags::cueEncodings_data()
{
    // Performer, titles and headings all carry Cyrillic letters, so a wrong encoding shows in the
    // slot and in the heading alike.
    const QString text = QStringLiteral("PERFORMER \"Владимир Высоцкий\"\r\nTITLE \"Ёлка\"\r\nFILE \"x.flac\" WAVE\r\n"
                                        "TRACK 01 AUDIO\r\nTITLE \"Дом хрустальный\"\r\nINDEX 01 00:00:00\r\n");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("UTF-8") << text.toUtf8();
    QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("cp1251") << cp1251(text);
    QTest::newRow("UTF-16") << utf16le(text);
}

void TestTags::cueEncodings()
{
    QFETCH(QByteArray, bytes);
    Sleeve sleeve;
    QVERIFY_THROWS_NO_EXCEPTION(QVERIFY(importCueSheet(sleeve, writeFile(m_dir.filePath(QStringLiteral("enc.cue")), bytes))));
    // The file x.flac does not exist, so the only track has no end and is listed without a length.
    QCOMPARE(filledSlots(sleeve), QStringList{QStringLiteral("Владимир Высоцкий - Дом хрустальный")});
    QCOMPARE(sleeve.sheet().CellText(3, 5), QStringLiteral("Ёлка"));
}

void TestTags::addRefusedCueSheets()
{
    const QString name = QStringLiteral("refused.cue");
    const QByteArray head = "PERFORMER \"P\"\nTITLE \"T\"\nFILE \"z.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    // The two templates are filled separately and then joined: at.arg(7) gives the place,
    // index.arg() puts in the INDEX text as the file has it.
    const QString at = QStringLiteral("CUE-файл «refused.cue», строка %1: ");
    const QString index = QStringLiteral("запись INDEX «%1» не в виде «номер мм:сс:кк» (минуты, секунды до 59, кадры до 74).");
    QTest::newRow("TRACK without a number") << name << head + "  TRACK\n" << at.arg(6) + "у трека нет номера.";
    QTest::newRow("TRACK with letters") << name << head + "  TRACK thhpt! AUDIO\n" << at.arg(6) + "номер трека «thhpt!» не является числом от 1 до 99.";
    // 0 and 100 are the nearest numbers outside the range of 1 to 99. The message quotes the
    // number as written, "00" and not "0".
    QTest::newRow("TRACK 0") << name << head + "TRACK 00 AUDIO\n" << at.arg(6) + "номер трека «00» не является числом от 1 до 99.";
    QTest::newRow("TRACK 100") << name << head + "TRACK 100 AUDIO\n"
                               << at.arg(6) + "номер трека «100» не является числом от 1 до 99.";
    QTest::newRow("INDEX with a dot") << name << head + "TRACK 02 AUDIO\n    INDEX 01 00:00.00\n"
                                      << at.arg(7) + index.arg("01 00:00.00");
    QTest::newRow("INDEX without frames") << name << head + "TRACK 02 AUDIO\nINDEX 01 05:45\n" << at.arg(7) + index.arg("01 05:45");
    // Seconds run to 59 and frames to 74, since a second has 75 frames. This row and the next are
    // each one above a limit.
    QTest::newRow("INDEX with 60 seconds") << name << head + "TRACK 02 AUDIO\nINDEX 01 01:60:00\n"
                                           << at.arg(7) + index.arg("01 01:60:00");
    QTest::newRow("INDEX with 75 frames") << name << head + "TRACK 02 AUDIO\nINDEX 01 01:00:75\n"
                                          << at.arg(7) + index.arg("01 01:00:75");
    QTest::newRow("INDEX with more after it") << name << head + "TRACK 02 AUDIO\nINDEX 01 12:07:69 12\n"
                                              << at.arg(7) + index.arg("01 12:07:69 12");
    QTest::newRow("INDEX without a time") << name << head + "TRACK 02 AUDIO\nINDEX 01\n" << at.arg(7) + index.arg("01");
    QTest::newRow("INDEX before the first TRACK") << name << QByteArray("FILE z.wav WAVE\nINDEX 01 00:00:00\nTRACK 01 AUDIO\n")
        << at.arg(2) + "INDEX стоит до первого трека (TRACK).";
    // Frame 74 of second 1 is one frame before 00:02:00, the smallest possible step back. It is
    // refused even within one track and between indexes that no length is measured from.
    QTest::newRow("times backwards within a track") << name << QByteArray("FILE z.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nINDEX 02 00:02:00\nINDEX 03 00:01:74\n")
        << at.arg(5) + "время 00:01:74 раньше предыдущего 00:02:00 того же файла.";
    // The order holds across tracks of the same file as well, again broken by a single frame. The
    // message gives the time as written, 2:59:74, without adding a zero.
    QTest::newRow("times backwards between tracks") << name << head + "TRACK 02 AUDIO\nINDEX 01 03:00:00\nTRACK 03 AUDIO\nINDEX 01 2:59:74\n"
        << at.arg(9) + "время 2:59:74 раньше предыдущего 03:00:00 того же файла.";
    // Nothing on a particular line is wrong here, so the message names the file and no line
    // number.
    QTest::newRow("no tracks") << name << QByteArray("FILE \"z.wav\" WAVE\nREM nothing\n")
                               << "CUE-файл «refused.cue»: в нём нет ни одного трека (TRACK).";
    // The length of 16 is passed because the data contains zero bytes; without it the array would
    // end at the first of them.
    QTest::newRow("not a CUE sheet at all") << name << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                            << "CUE-файл «refused.cue»: в нём нет ни одного трека (TRACK).";
}

// A refused playlist or CUE sheet (the reader by its name) says why and
// leaves the sleeve as it was.
void TestTags::refused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    Sleeve sleeve;
    sleeve.sheet().SetCellText(4, 3, QStringLiteral("stays"));
    // The whole sleeve is taken as JSON, so a change anywhere in it, headings included, shows in
    // the comparison at the end.
    const QJsonObject before = sleeveToJson(sleeve);
    const QString path = writeFile(m_dir.filePath(name), bytes);
    try {
        // Both throw.
        if (name.endsWith(QLatin1String(".cue")))
            (void)importCueSheet(sleeve, path);
        else
            (void)importPlaylist(sleeve, path);
        // Reached when the reader returns instead of throwing, whether it returned true or false.
        QFAIL("the file was taken");
    } catch (const SleeveError &e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(sleeveToJson(sleeve), before);
}

// --- the windows ---

void TestTags::scannerSwitchInTheWindow()
{
    // Without a settings file the switch starts in its default state, which has to be off.
    QFile::remove(IniFile::defaultPath());
    Sleeve sleeve;
    // Held by pointer so that this window can be destroyed in the middle of the test, before the
    // next one is built on the same sleeve.
    auto main = std::make_unique<MainWindow>(sleeve);
    main->show();
    main->createSecondaryWindows();
    // The way a user gets there: the tool button opens the list editor, and its scan button opens
    // the scanner.
    QTest::mouseClick(main->findChild<QToolButton *>(QStringLiteral("ToolButton4")), Qt::LeftButton);
    QTest::mouseClick(main->listEditor()->findChild<QPushButton *>(QStringLiteral("scan")), Qt::LeftButton);
    ScannerWindow *scanner = main->scanner();
    QVERIFY(scanner->isVisible());
    auto *tags = scanner->findChild<QCheckBox *>(QStringLiteral("tags"));
    QVERIFY(tags);
    QCOMPARE(tags->text(), QStringLiteral("Названия из тегов"));
    QVERIFY(!tags->isChecked());

    auto *path = scanner->findChild<QLineEdit *>(QStringLiteral("path2"));
    auto *mask = scanner->findChild<QLineEdit *>(QStringLiteral("mask"));
    // The field may hold text already. With everything selected, the typed text replaces it
    // instead of being added to it.
    path->selectAll();
    QTest::keyClicks(path, m_tree + QStringLiteral("/sub"));
    mask->selectAll();
    QTest::keyClicks(mask, QStringLiteral("mp3"));
    // A check box reacts on its box and label, not on the empty space to the right of them. A
    // click in the middle of a wide one could miss, so it goes near the left edge.
    QTest::mouseClick(tags, Qt::LeftButton, {}, QPoint(5, tags->height() / 2));
    QVERIFY(tags->isChecked());
    // The switch is saved at the click, before any scan and before the window closes.
    QCOMPARE(iniTags(), 1);
    QTest::mouseClick(scanner->findChild<QPushButton *>(QStringLiteral("go")), Qt::LeftButton);
    auto *list = scanner->findChild<QListWidget *>(QStringLiteral("filelist"));
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    // Here "sub" is the scanned folder itself, so its entries are at the top and have no dashes in
    // front.
    QCOMPARE(sorted(lines), sorted({"deeper", "fake.mp3", "Zoë - Song, with a comma - 0:05"}));

    // Remembered for the next run.
    main.reset();
    QCOMPARE(iniTags(), 1);
    // A new window on the same settings file has to come up with the switch on. The click after
    // that turns it off and has to reach the file too.
    MainWindow next(sleeve);
    next.show();
    next.createSecondaryWindows();
    auto *again = next.scanner()->findChild<QCheckBox *>(QStringLiteral("tags"));
    QVERIFY(again->isChecked());
    again->click();
    QCOMPARE(iniTags(), 0);
}

void TestTags::dropsInTheWindowsFollowTheSwitch()
{
    // Saved before the window is built, so the switch is on although the scanner has not been
    // opened yet.
    IniFile ini(IniFile::defaultPath());
    ini.setInteger(QStringLiteral("Scanner"), QStringLiteral("Tags"), 1);
    QVERIFY(ini.save());
    Sleeve sleeve;
    MainWindow main(sleeve);
    main.show();
    // The drop needs a native window with its final layout, because the position is worked out
    // from the widget's place in it.
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    main.createSecondaryWindows();
    dropOn(main.sheetView(), {m_tree + "/01.flac", m_tree + "/notes.txt"});
    QCOMPARE(filledSlots(sleeve), (QStringList{"Кино - Звезда - 4:05", "notes.txt"}));

    QTest::mouseClick(main.findChild<QToolButton *>(QStringLiteral("ToolButton4")), Qt::LeftButton);
    ListEditorWindow *editor = main.listEditor();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    dropOn(editor, {m_tree + "/02.ogg", m_tree + "/sub"});
    // The editor shows what the sheet got from the first drop, and its own drop is added after
    // those two entries. The folder is listed by name, and its contents are not read.
    QCOMPARE(editor->model().entries().mid(0, 4),
             (QStringList{"Кино - Звезда - 4:05", "notes.txt", "Утро - 0:05", "sub"}));

    // Switched off in the scanner, the next drop lists names again.
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("scan")), Qt::LeftButton);
    // The box is clicked but no scan is started: the changed switch alone has to affect the next
    // drop.
    main.scanner()->findChild<QCheckBox *>(QStringLiteral("tags"))->click();
    main.scanner()->close();
    dropOn(editor, {m_tree + "/02.ogg"});
    // Four entries were there, so the new one has index 4. The same file gave "Утро - 0:05"
    // before.
    QCOMPARE(editor->model().entryAt(4), QStringLiteral("02.ogg"));
}

void TestTags::slowDropIsStopped()
{
    // A zero-filled MP3 of 2 GiB (sparse) holds TagLib for seconds: the tags
    // are read in a thread of their own, a progress window comes up, and its
    // "Остановить" stops the reading: every name goes in, by its file name.
    IniFile ini(IniFile::defaultPath());
    ini.setInteger(QStringLiteral("Scanner"), QStringLiteral("Tags"), 1);
    QVERIFY(ini.save());
    const QString slow = m_dir.filePath(QStringLiteral("slow-drop/zero.mp3"));
    QDir().mkpath(QFileInfo(slow).path());
    QFile file(slow);
    // resize() sets the size without writing any data. The shift is done in 64 bits because 2 <<
    // 30 does not fit a 32-bit int.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(2) << 30));
    file.close();
    Sleeve sleeve;
    MainWindow main(sleeve);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    main.createSecondaryWindows();
    QElapsedTimer sinceStop;
    {
        ModalAnswers answers;
        // The answer has to be registered before the drop, which does not return while the
        // progress window is up. A failed check inside the lambda leaves just the lambda, so the
        // state is checked again after the drop.
        answers.then([&](QWidget *progress) {
            QCOMPARE(progress->objectName(), QStringLiteral("musicProgress"));
            auto *stop = progress->findChild<QPushButton *>();
            QVERIFY(stop);
            QCOMPARE(stop->text(), QStringLiteral("Остановить"));
            sinceStop.start();
            QTest::mouseClick(stop, Qt::LeftButton);
        });
        dropOn(main.sheetView(), {slow, m_tree + "/01.flac"});
        // Fails if the progress window never came up, in which case the stop would not have been
        // tested at all.
        QVERIFY(answers.allGiven());
    }
    qInfo("the drop ended %lld ms after the stop", sinceStop.elapsed());
    // The stop covers the whole drop: 01.flac has tags that read quickly, yet it too goes in by
    // its file name. No file is lost.
    QCOMPARE(filledSlots(sleeve), (QStringList{"zero.mp3", "01.flac"}));
    // The file is opened again and the switch put back to 0, so the tests that follow start with
    // it off.
    IniFile after(IniFile::defaultPath());
    after.setInteger(QStringLiteral("Scanner"), QStringLiteral("Tags"), 0);
    QVERIFY(after.save());
}

void TestTags::slowCueIsStoppedOnce()
{
    // A sheet of two FILEs, each a zero-filled MP3 of 2 GiB (sparse): one
    // "Остановить" stops the reading of both, and the tracks go in without
    // their lengths.
    const QString folder = m_dir.filePath(QStringLiteral("slow-cue"));
    QVERIFY(QDir().mkpath(folder));
    // The two files are never played or filled; their size alone keeps the reader busy. Leaving
    // the loop body closes each one.
    for (const char *name : {"a.mp3", "b.mp3"}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(2) << 30));
    }
    const QString cue = writeFile(folder + "/disc.cue", "PERFORMER \"Группа\"\nFILE a.mp3 MP3\nTRACK 01 AUDIO\n"
                                                        "TITLE \"Первая\"\nINDEX 01 00:00:00\nFILE b.mp3 MP3\n"
                                                        "TRACK 02 AUDIO\nTITLE \"Вторая\"\nINDEX 01 00:00:00\n");
    Sleeve sleeve;
    MainWindow main(sleeve);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    int progressWindows = 0;
    // Counts the progress windows it answers, which is what the test is about.
    const auto stop = [&](QWidget *progress) {
        ++progressWindows;
        QCOMPARE(progress->objectName(), QStringLiteral("musicProgress"));
        QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
    };
    {
        ModalAnswers answers;
        // The stop is given twice although one window is expected. A second window would be
        // answered and counted instead of waiting for a click that never comes. For the same
        // reason allGiven() is not checked here.
        answers.file(cue).then(stop).then(stop);
        main.findChild<QAction *>(QStringLiteral("ImportCue"))->trigger();
    }
    QCOMPARE(progressWindows, 1);
    // Both tracks are the last of their file and would need the file's length. After the stop they
    // keep performer and title and go without one.
    QCOMPARE(filledSlots(sleeve), (QStringList{"Группа - Первая", "Группа - Вторая"}));
}

void TestTags::cueThroughTheMenu()
{
    const QString folder = m_dir.filePath(QStringLiteral("cue-menu"));
    QVERIFY(makeAudio(folder + "/disc.flac", 100));
    const QString good = writeFile(folder + "/disc.cue", "PERFORMER \"Группа\"\nTITLE \"Альбом\"\nFILE disc.flac WAVE\n"
                                                         "TRACK 01 AUDIO\nTITLE \"Песня\"\nINDEX 01 00:00:00\n");
    // The time 1:2 has two parts where three are needed. The file otherwise matches the good one
    // in form, so the INDEX line is the sole reason to refuse it.
    const QString bad = writeFile(folder + "/bad.cue", "FILE disc.flac WAVE\nTRACK 01 AUDIO\nINDEX 01 1:2\n");
    Sleeve sleeve;
    sleeve.sheet().SetCellText(4, 3, QStringLiteral("stays"));
    MainWindow main(sleeve);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    auto *item = main.findChild<QAction *>(QStringLiteral("ImportCue"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("CUE (*.cue)"));
    // Beside the playlist item, under "  Экспорт".
    auto *exportMenu = main.findChild<QMenu *>(QStringLiteral("N7"));
    QVERIFY(exportMenu);
    QCOMPARE(exportMenu->title(), QStringLiteral("  Экспорт"));
    const QList<QAction *> items = exportMenu->actions();
    // indexOf() gives -1 for an item that is not in the menu. The check after it matters, since -1
    // + 1 would point at the first item.
    const int playlist = int(items.indexOf(main.findChild<QAction *>(QStringLiteral("Playlistm3u1"))));
    QVERIFY(playlist >= 0);
    QCOMPARE(items.value(playlist + 1), item);

    // A refused sheet: its message, and the sleeve as it was.
    {
        ModalAnswers answers;
        // Two windows come up in turn, the file dialog and then the message box. The text of the
        // second is therefore at index 1.
        answers.file(bad).box(QMessageBox::Ok);
        item->trigger();
        QVERIFY(answers.allGiven());
        QCOMPARE(answers.shown.value(1),
                 QStringLiteral("CUE-файл «bad.cue», строка 3: запись INDEX «01 1:2» не в виде «номер мм:сс:кк» "
                                "(минуты, секунды до 59, кадры до 74)."));
    }
    QCOMPARE(filledSlots(sleeve), QStringList{QStringLiteral("stays")});
    QVERIFY(sleeve.sheet().EnableProtection());

    QStringList filters;
    {
        ModalAnswers answers;
        // The filters are copied before the file is chosen, while the dialog is still open.
        answers.then([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            filters = dialog->nameFilters();
            chooseInFileDialog(dialog, good);
        });
        item->trigger();
        QVERIFY(answers.allGiven());
    }
    QCOMPARE(filters, QStringList{QStringLiteral("CUE (*.cue)")});
    // One track running over the 100 seconds of the file gives 1:40. The earlier "stays" is gone,
    // because a CUE sheet replaces the list and does not add to it.
    QCOMPARE(filledSlots(sleeve), QStringList{QStringLiteral("Группа - Песня - 1:40")});
    QCOMPARE(sleeve.sheet().CellText(3, 3), QStringLiteral("Группа"));
    QCOMPARE(sleeve.sheet().CellText(3, 5), QStringLiteral("Альбом"));
}

// --- tarnisol-batch ---

void TestTags::batchSteps()
{
    const QString sheet = writeFile(m_dir.filePath(QStringLiteral("batch.cue")),
                                    "PERFORMER \"Disc\"\nFILE x.wav WAVE\nTRACK 01 AUDIO\nTITLE \"Song\"\nINDEX 01 00:00:00\n"
                                    "TRACK 02 AUDIO\nINDEX 01 04:05:00\n");
    // Eight steps in one run, which makes the CUE sheet step 7. The first dump goes to a file and
    // the last to standard output, so r.out holds one JSON object. That first dump comes before
    // "tags on" and shows the default.
    const ProgramRun r = runBatch({"dump", m_dir.filePath("off.json"), "tags", "on", "drop", "2", m_tree + "/01.flac",
                                    m_tree + "/notes.txt", "scan", m_tree, "ogg", "0", "append", "tags", "off", "drop",
                                    "1", m_tree + "/02.ogg", "cue", sheet, "dump"});
    // The CUE sheet replaces the list the drops and the scan made.
    QCOMPARE(QString::fromUtf8(r.err), QStringLiteral("tarnisol-batch: step 7 (cue): warning: Убраны прежние названия: 2.\n"));
    QCOMPARE(r.exitCode, 0);
    QFile off(m_dir.filePath("off.json"));
    QVERIFY(off.open(QIODevice::ReadOnly));
    QCOMPARE(dumpOf(off.readAll()).value("tags"), QJsonValue(false));
    const QJsonObject state = dumpOf(r.out);
    QCOMPARE(state.value("tags"), QJsonValue(false));
    // The cells are found by their row and column, so the test does not depend on their order in
    // the dump. A row that is absent from the dump reads as empty text.
    QMap<int, QString> column3;
    for (const QJsonValue &v : state.value("cells").toArray()) {
        const QJsonObject cell = v.toObject();
        if (cell.value("col").toInt() == 3 && cell.value("row").toInt() <= 8)
            column3.insert(cell.value("row").toInt(), cell.value("text").toString());
    }
    // The CUE sheet fills from the first slot; what the drops and the scan
    // put after its tracks is gone.
    QCOMPARE(column3.value(3), QStringLiteral("Disc"));
    QCOMPARE(column3.value(4), QStringLiteral("Disc - Song - 4:05"));
    // No title gives the track's number, and the missing x.wav leaves the last track without a
    // length.
    QCOMPARE(column3.value(5), QStringLiteral("Disc - Трек 02"));
    QCOMPARE(column3.value(6), QString());
    QCOMPARE(column3.value(7), QString());

    const ProgramRun on = runBatch({"tags", "on", "dump"});
    QCOMPARE(dumpOf(on.out).value("tags"), QJsonValue(true));
}

void TestTags::batchRefusedCueChangesNothing()
{
    const QString list = writeFile(m_dir.filePath(QStringLiteral("list.txt")), "Head 1\nHead 2\nentry one\nentry two\n");
    const QString bad = writeFile(m_dir.filePath(QStringLiteral("bad.cue")),
                                  "TITLE \"New\"\nFILE z.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02\n"
                                  "INDEX 01 00:00.10\n");
    // With --keep-going the dump after the failed step still runs, which makes the comparison
    // possible. The exit code is 1 all the same.
    const ProgramRun r = runBatch({"--keep-going", "edit", list, "dump", "cue", bad, "dump"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(QString::fromUtf8(r.err),
             QStringLiteral("tarnisol-batch: step 3 (cue): CUE-файл «bad.cue», строка 6: запись INDEX «01 00:00.10» "
                            "не в виде «номер мм:сс:кк» (минуты, секунды до 59, кадры до 74).\n"));
    // Two dumps, the second equal to the first.
    const QByteArray out = r.out;
    // The search text covers the end of one object and the start of the next, and its brace is 3
    // bytes in, so this is where the second dump begins. If nothing is found, -1 + 3 gives 2, and
    // the check below catches it.
    const int second = out.indexOf("\n}\n{") + 3;
    QVERIFY(second > 3);
    QCOMPARE(out.mid(second), out.left(second));

    const QString missing = m_dir.filePath(QStringLiteral("none.cue"));
    const ProgramRun m = runBatch({"cue", missing});
    QCOMPARE(m.exitCode, 1);
    // A file that cannot be opened has its own message, which gives the full path; the messages
    // about content give the file name alone.
    QCOMPARE(QString::fromUtf8(m.err), "tarnisol-batch: step 1 (cue): Не удалось открыть CUE-файл «" + missing + "».\n");
}

void TestTags::batchUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("tags without a word") << QStringList{"tags"};
    QTest::newRow("tags maybe") << QStringList{"tags", "maybe"};
    QTest::newRow("cue without a file") << QStringList{"cue"};
}

// A wrong call ends with 2, a step that fails with 1, so a script can tell them apart. Nothing is
// written to standard output.
void TestTags::batchUsage()
{
    QFETCH(QStringList, args);
    const ProgramRun r = runBatch(args);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QByteArray());
}

// --- the playlists and CUE sheets that other programs' tests hold ---

void TestTags::corpus_data()
{
    QTest::addColumn<QString>("kind");
    // The word names the subfolder of the corpus and also decides which reader takes its files.
    QTest::newRow("m3u") << "m3u";
    QTest::newRow("cue") << "cue";
}

void TestTags::corpus()
{
    QFETCH(QString, kind);
    const QDir folder(corpusFolder() + QLatin1Char('/') + kind);
    // A missing corpus skips the test, while a folder that exists but is empty fails it.
    if (!folder.exists())
        QSKIP("the shared corpus is not here");
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    int accepted = 0;
    QStringList refusals;
    for (const QString &name : files) {
        const QString path = folder.filePath(name);
        Sleeve sleeve;
        sleeve.sheet().SetCellText(3, 3, QStringLiteral("Heading"));
        // The heading and the whole second column are filled first. An accepted file then has old
        // names to deal with, and a refused one has something it could damage.
        for (int row = 4; row <= 55; ++row)
            sleeve.sheet().SetCellText(row, 5, QStringLiteral("old"));
        const QJsonObject before = sleeveToJson(sleeve);
        try {
            // A file may be accepted or refused, but a reader must not return false: that would be
            // neither a result nor a reason.
            const bool opened = kind == QLatin1String("cue") ? importCueSheet(sleeve, path) : importPlaylist(sleeve, path);
            QVERIFY2(opened, qPrintable(name));
        } catch (const SleeveError &e) {
            QVERIFY2(!e.message().isEmpty(), qPrintable(name));
            // Compared for each refused file, as refused() does for its made-up ones. These files
            // come from elsewhere and can fail at points that table does not cover.
            QVERIFY2(sleeveToJson(sleeve) == before, qPrintable(name));
            refusals << name + QStringLiteral(": ") + e.message();
            continue;
        }
        ++accepted;
        // Sensible slots: only the texts of headings and slots changed, no
        // text holds a line break or a decoding failure of its own making.
        QVERIFY2(sleeve.sheet().EnableProtection(), qPrintable(name));
        // An import must not add rows for a long list; names that do not fit are left out.
        QCOMPARE(sleeve.sheet().MaxRow(), before.value("maxRow").toInt());
        const QJsonArray was = before.value("cells").toArray();
        const QJsonArray now = sleeveToJson(sleeve).value("cells").toArray();
        QCOMPARE(now.size(), was.size());
        // Cells are matched by their index in the two dumps, which works because their number was
        // compared first. With the text taken out, what is left of each pair has to be equal, so
        // an import may change texts but no other property of a cell.
        for (int i = 0; i < now.size(); ++i) {
            QJsonObject a = was[i].toObject(), b = now[i].toObject();
            const QString text = b.value("text").toString();
            QVERIFY2(!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')), qPrintable(name));
            a.remove("text");
            b.remove("text");
            QVERIFY2(a == b, qPrintable(name));
        }
    }
    // For the log only. How many files are accepted is not checked, so a reader that suddenly
    // refused more of them would show here and not as a failure.
    qInfo("%s: %d of %d accepted; refused:\n  %s", qPrintable(kind), accepted, int(files.size()),
          qPrintable(refusals.join(QStringLiteral("\n  "))));
}

// Supplies main() with an application object, which the window tests need. The moc include below
// it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestTags)
#include "test_tags.moc"
