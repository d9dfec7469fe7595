// Music as collections really are: the scan in name order, Russian text in
// 8-bit tags, CUE sheets in the three Russian code pages, every playlist a
// player writes, and the real playlists and CUE sheets of the shared corpus.
#include "documents/audiotags.h"
#include "documents/cuesheet.h"
#include "documents/playerplaylist.h"
#include "documents/russiancodepage.h"
#include "documents/tagtext.h"
#include "lists/directoryscanner.h"
#include "lists/scannersettings.h"
#include "settings/inifile.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"
#include "sheet/sleevejson.h"
#include "app/listeditorwindow.h"
#include "app/mainwindow.h"
#include "app/scannerwindow.h"
#include "audiofixtures.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QJsonObject>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

namespace {

// Encodes a fixture's text in the named code page. A character the page lacks ends the whole run
// through qFatal, so a mistyped fixture cannot turn into replacement bytes that a test then takes
// for real input.
QByteArray encoded(const char *codePage, const QString &text)
{
    QStringEncoder encoder(codePage);
    // The conversion runs when the result is assigned to the QByteArray, so hasError() has an
    // answer only after this line.
    const QByteArray bytes = encoder(text);
    if (encoder.hasError())
        qFatal("%s cannot hold %s", codePage, qPrintable(text));
    return bytes;
}

QByteArray cp1251(const QString &text)
{
    return encoded("windows-1251", text);
}

// An environment variable that is unset and one that is empty count alike: both give the folder
// compiled in.
QString corpusFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("TARNISOL_CORPUS");
    return fromEnvironment.isEmpty() ? QStringLiteral(TARNISOL_SHARED_CORPUS) : fromEnvironment;
}

// Latin-1 gives each byte the code point of the same value, so TagLib writes the same byte back:
// 0xCA becomes U+00CA and is saved as 0xCA. That is how windows-1251 bytes get into a tag
// unchanged.
TagLib::String raw(const QByteArray &bytes)
{
    return TagLib::String(bytes.toStdString(), TagLib::String::Latin1);
}

// Tags written as old programs wrote them: the bytes as they are, in an
// ID3v1 tag or in ID3v2.3 frames marked ISO-8859-1.
bool writeEightBitTags(const QString &path, bool id3v1, const QByteArray &artist, const QByteArray &title)
{
    // Opens a file that must already be there as a valid MPEG file, so callers run makeAudio()
    // first.
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    if (!file.isValid())
        return false;
    if (id3v1) {
        // The argument true makes the tag when the file has none. The file owns it, so nothing is
        // deleted here.
        TagLib::ID3v1::Tag *tag = file.ID3v1Tag(true);
        tag->setArtist(raw(artist));
        tag->setTitle(raw(title));
        // StripOthers drops tags of the other kinds, so a reader can find the text in this tag
        // alone. ID3v1 holds 30 bytes a field, which the short fixtures fit.
        return file.save(TagLib::MPEG::File::ID3v1, TagLib::File::StripOthers);
    }
    TagLib::ID3v2::Tag *tag = file.ID3v2Tag(true);
    for (const auto &[id, text] : {std::pair{"TPE1", artist}, std::pair{"TIT2", title}}) {
        auto *frame = new TagLib::ID3v2::TextIdentificationFrame(TagLib::ByteVector(id), TagLib::String::Latin1);
        frame->setText(raw(text));
        // The tag takes ownership of the frame, hence the bare new above.
        tag->addFrame(frame);
    }
    // TagLib saves ID3v2.4 unless told otherwise; v3 keeps the file as older programs wrote it.
    return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3);
}

// The encoding is program-wide: each test leaves it as it found it.
struct EncodingScope {
    // Sets the encoding for one block. The destructor goes back to Auto rather than to a
    // remembered value, so the scope fits code that starts from Auto and should not be nested. It
    // also runs when a failed QCOMPARE returns early.
    explicit EncodingScope(TagText::Encoding encoding) { TagText::setEncoding(encoding); }
    ~EncodingScope() { TagText::setEncoding(TagText::Encoding::Auto); }
};

} // namespace

// Qt Test runs the private slots in the order declared, initTestCase() first, and calls a test
// once for each row that the slot of the same name with _data adds. The tests share one temporary
// folder, so the files they write there carry different names.
class TestMusic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void scanOrder_data();
    void scanOrder();

    void tagRule_data();
    void tagRule();
    void eightBitTagsInFiles_data();
    void eightBitTagsInFiles();
    void tagEncodingRemembered();
    void readerBudget_data();
    void readerBudget();
    void tagEncodingInTheScanner();

    void russianCodePages_data();
    void russianCodePages();
    void cueCodePages_data();
    void cueCodePages();

    void playerPlaylists_data();
    void playerPlaylists();
    void moreEntriesThanSlots();
    void plsEntriesOutOfOrderPastTheSlots();
    void playerPlaylistRefusals_data();
    void playerPlaylistRefusals();
    void playerPlaylistThroughTheMenu();
    void batchSteps();

    void corpus();

private:
    // Removed with its contents when the test object goes. Playlists are written straight into it,
    // so an entry such as music/01.flac resolves against it.
    QTemporaryDir m_dir;
    // Folder of the two tagged files that initTestCase() makes; the playlist tests reach it by the
    // relative path "music".
    QString m_music;
};

// A failure here makes Qt Test skip the remaining tests, which is right, as the playlist tests
// need these files.
void TestMusic::initTestCase()
{
    // Several tests remove or rewrite the file at IniFile::defaultPath(), so this stands before
    // anything else.
    isolateSettings();
    QVERIFY(m_dir.isValid());
    m_music = m_dir.filePath(QStringLiteral("music"));
    // The lengths are chosen to be recognised later: 245 seconds shows as 4:05 and 61 as 1:01. The
    // second file has no artist, so its line is expected to be the title and length alone.
    QVERIFY(makeAudio(m_music + "/01.flac", 245, QStringLiteral("Кино"), QStringLiteral("Звезда")));
    QVERIFY(makeAudio(m_music + "/sub/02.ogg", 61, QString(), QStringLiteral("Утро")));
}

// --- the scan lists each folder by name ---

void TestMusic::scanOrder_data()
{
    QTest::addColumn<QStringList>("names"); // a name ending in "/" is a folder
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("numbers by value, case alike, Latin before Cyrillic")
        << QStringList{"track 10.mp3", "Track 3.mp3", "track 2.mp3", "в.ogg", "Б.ogg", "track 1.mp3", "а.ogg"}
        << QStringList{"track 1.mp3", "track 2.mp3", "Track 3.mp3", "track 10.mp3", "а.ogg", "Б.ogg", "в.ogg"};
    // A folder's contents follow its own line at once, each with "--" before it, so B, 2.txt and
    // 10.txt all come before c.txt. Inside the folder numbers again go by value, 2 before 10.
    QTest::newRow("folders among files, each entered after its line")
        << QStringList{"c.txt", "B/", "B/2.txt", "B/10.txt", "a.txt", "Ёж/", "Ёж/x", "9.txt", "ель"}
        << QStringList{"9.txt", "a.txt", "B", "--2.txt", "--10.txt", "c.txt", "Ёж", "--x", "ель"};
}

// The order is the same in every interface language; the tests run in the C locale.
void TestMusic::scanOrder()
{
    // Builds the named files and folders in an empty folder, scans it and compares the lines in
    // the order they came.
    QFETCH(QStringList, names);
    QFETCH(QStringList, lines);
    QTemporaryDir folder;
    for (const QString &name : names) {
        if (name.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(folder.filePath(name)));
        else
            writeFile(folder.filePath(name), "x");
    }
    QStringList listed;
    DirectoryScanner scanner;
    // The sink writes into listed by reference; listed is declared before the scanner and so
    // outlives it.
    scanner.setLineSink([&listed](const QString &line) { listed.append(line); });
    // The lines are compared as soon as start() returns, with no event loop in between, so the
    // test relies on the scan having delivered them by then.
    QVERIFY(scanner.start({QStringLiteral("*"), folder.path(), QStringLiteral("2")}));
    QCOMPARE(listed, lines);
}

// --- 8-bit tags ---

void TestMusic::tagRule_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Encodes the expected text into the row's bytes, so the row asks whether the guess gets back
    // what was put in.
    auto russian = [](const char *name, const QString &text) { QTest::newRow(name) << cp1251(text) << text; };
    // toLatin1() cannot hold characters above U+00FF, so texts given to this helper must stay
    // within Latin-1.
    auto western = [](const char *name, const QString &text) { QTest::newRow(name) << text.toLatin1() << text; };
    russian("Кино", QStringLiteral("Кино"));
    russian("Ария - Штиль", QStringLiteral("Ария - Штиль"));
    russian("capitals", QStringLiteral("ДДТ - Осень"));
    russian("with Latin words", QStringLiteral("Lumen - Сид и Нэнси (Live)"));
    // In windows-1251 Ё is 0xA8, outside the run 0xC0 to 0xFF where the other Russian letters lie,
    // and the quotes and the dash are bytes above 0x7F that are no letters. The guess has to
    // accept both.
    russian("ё and «»", QStringLiteral("«Ёлка» — Новогодняя"));
    russian("digits", QStringLiteral("Би-2 - 02. Полковнику никто не пишет"));
    // ü is byte 0xFC, which windows-1251 reads as ь. The wrong guess would give "Mьller", a
    // Cyrillic letter inside a Latin word.
    western("Müller", QStringLiteral("Müller"));
    western("Café del Mar", QStringLiteral("Café del Mar"));
    western("Sigur Rós", QStringLiteral("Sigur Rós"));
    western("Beyoncé", QStringLiteral("Beyoncé"));
    western("Mötley Crüe", QStringLiteral("Mötley Crüe - Kickstart My Heart"));
    western("Émilie Simon", QStringLiteral("Émilie Simon"));
    // À is byte 0xC0, in windows-1251 the Cyrillic А. It stands as a word of its own, so no Latin
    // letter beside it in the word gives it away.
    western("a single accented word", QStringLiteral("À bout de souffle"));
    // Two accented letters in one word, which 1251 would make Cyrillic
    // letters inside Latin ones ("Bjцrk Guрmundsdуttir").
    western("Björk Guðmundsdóttir", QStringLiteral("Björk Guðmundsdóttir"));
    // Plain ASCII reads the same in both pages, so whichever is guessed the text must come out
    // unchanged.
    western("ASCII", QStringLiteral("Pink Floyd"));
    // Not every byte is a letter in 1251 (0x98 is none): Latin-1 it stays.
    QTest::newRow("a byte 1251 lacks") << QByteArray("\xCA\xE8\xED\xEE\x98") << QStringLiteral("Êèíî\u0098");
}

// Runs the same bytes through the guess and through both fixed encodings. For the fixed ones Qt's
// own decoders supply the expected text, so a byte that windows-1251 lacks must come out just as
// Qt gives it.
void TestMusic::tagRule()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TagText::decode(bytes, TagText::Encoding::Auto), text);
    // The setting decides when the guess would be wrong.
    QCOMPARE(TagText::decode(bytes, TagText::Encoding::Latin1), QString::fromLatin1(bytes));
    // A decoder keeps state between calls, so each row gets a fresh one.
    QStringDecoder windows1251("windows-1251");
    QCOMPARE(TagText::decode(bytes, TagText::Encoding::Cp1251), QString(windows1251(bytes)));
}

// Each row carries one pair of byte strings and the three readings expected of it, one for each
// setting.
void TestMusic::eightBitTagsInFiles_data()
{
    QTest::addColumn<bool>("id3v1");
    QTest::addColumn<QByteArray>("artist");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QString>("autoText");
    QTest::addColumn<QString>("cp1251Text");
    QTest::addColumn<QString>("latin1Text");
    for (bool v1 : {true, false}) {
        const QByteArray kind = v1 ? "ID3v1" : "ID3v2.3";
        // The same bytes differ only by the setting: Ария is C0 F0 E8 FF in windows-1251, and
        // these read as "Àðèÿ" in Latin-1.
        QTest::newRow(kind + " Russian") << v1 << cp1251("Ария") << cp1251("Штиль") << "Ария - Штиль - 0:02"
                                         << "Ария - Штиль - 0:02" << "Àðèÿ - Øòèëü - 0:02";
        // Here the guess must side with Latin-1. Under windows-1251 0xF3 is у and 0xE9 is й, which
        // gives the mixed words "Rуs" and "Cafй".
        QTest::newRow(kind + " Western") << v1 << QByteArray("Sigur R\xF3s") << QByteArray("Caf\xE9 del Mar")
                                         << "Sigur Rós - Café del Mar - 0:02" << "Sigur Rуs - Cafй del Mar - 0:02"
                                         << "Sigur Rós - Café del Mar - 0:02";
    }
}

// MP3 files as Russian collections hold them, read through TagLib as the
// scanner and drops read them.
void TestMusic::eightBitTagsInFiles()
{
    QFETCH(bool, id3v1);
    QFETCH(QByteArray, artist);
    QFETCH(QByteArray, title);
    QFETCH(QString, autoText);
    QFETCH(QString, cp1251Text);
    QFETCH(QString, latin1Text);
    // The row's name becomes the file's name, so each row has its own file and row names must be
    // valid in a path.
    const QString path = m_dir.filePath(QStringLiteral("tagged/%1.mp3").arg(QTest::currentDataTag()));
    // Two seconds of audio, the 0:02 at the end of each expected text.
    QVERIFY(makeAudio(path, 2));
    QVERIFY(writeEightBitTags(path, id3v1, artist, title));
    // The file is written once and read three times: the setting acts on reading, and the bytes on
    // disk stay as they are.
    for (const auto &[encoding, text] : {std::pair{TagText::Encoding::Auto, autoText},
                                         std::pair{TagText::Encoding::Cp1251, cp1251Text},
                                         std::pair{TagText::Encoding::Latin1, latin1Text}}) {
        // Set before read(), since decoding happens under the setting then in force. The new
        // AudioTags below keeps text from the pass before out of the comparison.
        EncodingScope scope(encoding);
        AudioTags tags;
        QVERIFY(tags.read(path));
        QCOMPARE(tags.slotText(path), text);
    }
}

namespace {

// What the process has read from files so far (Linux's count), -1 unknown.
qint64 bytesReadByThisProcess()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    // The count is cumulative for the whole process, so callers take the difference of two
    // readings.
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    return -1;
}

} // namespace

void TestMusic::readerBudget_data()
{
    QTest::addColumn<QByteArray>("frame"); // beside the title
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("read");
    // This frame is as large on disk as in memory, so the bytes read are what meet the budget.
    const QByteArray picture = id3v23Frame("PRIV", "owner" + QByteArray(1 << 20, 'x'));
    // Two MiB of zeros deflate to a small fraction of that. The file is then far below 1 MiB, and
    // the row with 1 MiB allowed can be refused only if inflated bytes are counted too.
    const QByteArray inflating = id3v23Frame("PRIV", "owner" + QByteArray(2 << 20, '\0'), true);
    QTest::newRow("1 MiB of tag, 4 MiB allowed") << picture << qint64(4 << 20) << false << true;
    QTest::newRow("1 MiB of tag, 512 KiB allowed") << picture << qint64(512 << 10) << false << false;
    QTest::newRow("inflating to 2 MiB, 4 MiB allowed") << inflating << qint64(4 << 20) << false << true;
    QTest::newRow("inflating to 2 MiB, 1 MiB allowed") << inflating << qint64(1 << 20) << false << false;
    // No extra frame and the default budget, so the raised stop flag is the one cause left for
    // giving up.
    QTest::newRow("stopped") << QByteArray() << GuardedTagFile::DefaultBudget << true << false;
}

void TestMusic::readerBudget()
{
    // The tag reader reads and inflates no more of a file than its budget:
    // past it the file is given up, its title unread; so is a stopped read.
    QFETCH(QByteArray, frame);
    QFETCH(qint64, budget);
    QFETCH(bool, cancelled);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString path = dir.filePath("big.mp3");
    // The title comes before the big frame, so a reader could have met it already. The expected
    // empty title shows that a file given up leaves no half-read tags behind.
    writeFile(path, id3v23Tag(id3v23Text("TIT2", "Song") + frame) + mpegFrame());
    const std::atomic_bool stop{cancelled};
    GuardedTagFile::Limits limits;
    limits.budget = budget;
    // The limits hold a pointer to the flag, so the flag must live until read() has returned. It
    // is set beforehand; no row raises it during the read.
    limits.cancel = &stop;
    AudioTags tags;
    // The two counts stand right around read(), so writing the fixture is not charged to it.
    const qint64 before = bytesReadByThisProcess();
    const GuardedTagFile::Outcome outcome = tags.read(QFile::encodeName(path), limits);
    const qint64 spent = bytesReadByThisProcess() - before;
    QCOMPARE(outcome, read ? GuardedTagFile::Outcome::Read : GuardedTagFile::Outcome::GivenUp);
    QCOMPARE(tags.title, read ? QStringLiteral("Song") : QString());
    // Checked for accepted files as well as for those given up: neither may read more than the
    // budget.
    if (before >= 0)
        QVERIFY2(spent <= budget, qPrintable(QStringLiteral("%1 bytes read").arg(spent)));
}

// Follows the setting through three places: the settings object, the program-wide encoding and the
// ini file.
void TestMusic::tagEncodingRemembered()
{
    // With no file left by an earlier test, the first check sees the default.
    QFile::remove(IniFile::defaultPath());
    {
        ScannerSettings settings(IniFile::defaultPath());
        QCOMPARE(settings.tagEncoding(), TagText::Encoding::Auto);
        settings.setTagEncoding(TagText::Encoding::Latin1);
        QCOMPARE(TagText::encoding(), TagText::Encoding::Latin1);
    }
    // The file holds the encoding as a number, 2 for Latin-1 and 0 for Auto. The fallback -1 is
    // neither, so a key that was not written cannot pass for one.
    QCOMPARE(IniFile(IniFile::defaultPath()).readInteger("Scanner", "TagEncoding", -1), 2);
    // Clears the value in memory. Otherwise the checks on the next settings object could pass
    // without anything being read from the file.
    TagText::setEncoding(TagText::Encoding::Auto);
    // The next run reads tags as the last one left the setting.
    ScannerSettings next(IniFile::defaultPath());
    QCOMPARE(next.tagEncoding(), TagText::Encoding::Latin1);
    QCOMPARE(TagText::encoding(), TagText::Encoding::Latin1);
    // Also puts the program-wide encoding back to Auto for the tests that follow.
    next.setTagEncoding(TagText::Encoding::Auto);
    QCOMPARE(IniFile(IniFile::defaultPath()).readInteger("Scanner", "TagEncoding", -1), 0);
}

// The choice in the scanner's window gives the scan other lines, and a scan
// with the same folder runs again when only the encoding changed.
void TestMusic::tagEncodingInTheScanner()
{
    // Starts from the default encoding, whatever the tests before have saved.
    QFile::remove(IniFile::defaultPath());
    const QString album = m_dir.filePath(QStringLiteral("album1251"));
    QVERIFY(makeAudio(album + "/01.mp3", 3));
    // Auto finds the Russian names in these bytes and Latin-1 finds accented letters, so the two
    // scans must give different lines.
    QVERIFY(writeEightBitTags(album + "/01.mp3", false, cp1251("Кино"), cp1251("Кукушка")));
    IniFile ini(IniFile::defaultPath());
    // Saved before the windows are made, so that the scanner works with tags switched on. Without
    // them the lines would not depend on the encoding at all.
    ini.setInteger("Scanner", "Tags", 1);
    QVERIFY(ini.save());

    Sleeve sleeve;
    MainWindow main(sleeve);
    main.show();
    main.createSecondaryWindows();
    // The scanner is reached through the interface: a button of the main window first, then the
    // scan button of the list editor.
    QTest::mouseClick(main.findChild<QToolButton *>(QStringLiteral("ToolButton4")), Qt::LeftButton);
    QTest::mouseClick(main.listEditor()->findChild<QPushButton *>(QStringLiteral("scan")), Qt::LeftButton);
    ScannerWindow *scanner = main.scanner();
    auto *encoding = findControl<QComboBox>(scanner, "tagEncoding");
    QCOMPARE(encoding->currentText(), QStringLiteral("Определять"));
    QCOMPARE(encoding->count(), 3);
    QCOMPARE(findControl<QLabel>(scanner, "TagEncodingLabel")->text(), QStringLiteral("Кодировка 8-битных тегов"));
    auto *path = findControl<QLineEdit>(scanner, "path2");
    // Selecting the old path first makes the typed one replace it instead of joining it.
    path->selectAll();
    QTest::keyClicks(path, album);
    auto *go = findControl<QPushButton>(scanner, "go");
    auto *list = findControl<QListWidget>(scanner, "filelist");
    QTest::mouseClick(go, Qt::LeftButton);
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Кино - Кукушка - 0:03"));

    // Chosen as a user chooses it: the list opened, an item clicked.
    encoding->setFocus();
    // End goes to the last of the three entries, which is Latin-1, and its position 2 is also the
    // number saved.
    QTest::keyClick(encoding, Qt::Key_End);
    QCOMPARE(encoding->currentText(), QStringLiteral("Latin-1"));
    QCOMPARE(IniFile(IniFile::defaultPath()).readInteger("Scanner", "TagEncoding", -1), 2);
    QTest::mouseClick(go, Qt::LeftButton);
    // The second scan adds to the list and does not clear it: the first line stays at 0 and the
    // new one is at 1.
    QCOMPARE(list->count(), 2);
    // Кино is CA E8 ED EE in windows-1251, and Latin-1 reads these bytes as "Êèíî".
    QCOMPARE(list->item(1)->text(), QStringLiteral("Êèíî - Êóêóøêà - 0:03"));
    // Home returns to the first entry, which also leaves the program-wide encoding at Auto for
    // later tests.
    QTest::keyClick(encoding, Qt::Key_Home);
    QCOMPARE(TagText::encoding(), TagText::Encoding::Auto);
}

// --- the three Russian code pages ---

void TestMusic::russianCodePages_data()
{
    QTest::addColumn<QString>("text");
    // The short texts are the hard ones, as a few letters give a guess little to go on. Сон in
    // windows-1251 is D1 EE ED, which KOI8-R reads as "яНМ": letters too, but with the case the
    // wrong way round.
    for (const char *text : {"Кино", "Сон", "Ёлка", "ДДТ", "Я и ты", "Звезда по имени Солнце", "Агата Кристи - Чёрная луна",
                             "Би-2", "Юность в сапогах", "Наутилус Помпилиус - Скованные одной цепью"})
        QTest::newRow(text) << QString::fromUtf8(text);
}

void TestMusic::russianCodePages()
{
    QFETCH(QString, text);
    // Each text is tried in the three pages, so a detector that leans towards one of them fails on
    // the others.
    for (const auto &[name, page] : {std::pair{"windows-1251", RussianCodePage::CodePage::Cp1251},
                                     std::pair{"KOI8-R", RussianCodePage::CodePage::Koi8R},
                                     std::pair{"IBM866", RussianCodePage::CodePage::Cp866}}) {
        const QByteArray bytes = encoded(name, text);
        QCOMPARE(RussianCodePage::decodeDetected(bytes), text);
        // Compared as int so that a failure prints both numbers.
        QCOMPARE(int(RussianCodePage::detect(bytes)), int(page));
    }
}

void TestMusic::cueCodePages_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("performer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("track");
    for (const char *page : {"windows-1251", "KOI8-R", "IBM866"}) {
        QTest::newRow(QByteArray(page) + " long") << QByteArray(page) << QStringLiteral("Владимир Высоцкий")
                                                  << QStringLiteral("Ёлка") << QStringLiteral("Дом хрустальный");
        // Кино, Сон and Ты are nine Russian letters in the whole sheet; the rest is ASCII, the
        // same in all three pages, and tells the detector nothing.
        QTest::newRow(QByteArray(page) + " short") << QByteArray(page) << QStringLiteral("Кино")
                                                   << QStringLiteral("Сон") << QStringLiteral("Ты");
    }
}

void TestMusic::cueCodePages()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QString, performer);
    QFETCH(QString, title);
    QFETCH(QString, track);
    // The track has no performer of its own, so the disc's is expected before its title. No length
    // can follow from a lone INDEX at zero, so the line ends with the title.
    const QString text = QStringLiteral("PERFORMER \"%1\"\r\nTITLE \"%2\"\r\nFILE \"x.flac\" WAVE\r\n"
                                        "  TRACK 01 AUDIO\r\n    TITLE \"%3\"\r\n    INDEX 01 00:00:00\r\n")
                             .arg(performer, title, track);
    Sleeve sleeve;
    // The import is not told the code page and has to find it from the bytes.
    QVERIFY(importCueSheet(sleeve, writeFile(m_dir.filePath(QStringLiteral("code.cue")), encoded(codePage, text))));
    QCOMPARE(filledSlots(sleeve), QStringList{performer + " - " + track});
    // The disc's performer and title go into the heading cells of row 3, apart from the track
    // slots.
    QCOMPARE(sleeve.sheet().CellText(3, 3), performer);
    QCOMPARE(sleeve.sheet().CellText(3, 5), title);
}

// --- "Плейлист плеера" ---

void TestMusic::playerPlaylists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("tags");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("plain m3u") << "plain.m3u"
                               << QByteArray("music/01.flac\r\n/nowhere/Artist - Song.mp3\r\nmusic\\sub\\02.ogg\r\n"
                                             "http://radio.example/live/Night%20Mix.aac?x=1\r\nhttp://radio.example\r\n")
                               << false
                               << QStringList{"01", "Artist - Song", "02", "Night Mix", "radio.example"};
    // Relative entries are looked up from the playlist's own folder. A file that is not there is
    // no error: its name serves as the text.
    QTest::newRow("plain m3u, titles from tags")
        << "plain-tags.m3u8" << QByteArray("music/01.flac\nmusic/sub/02.ogg\nmissing.mp3\n") << true
        << QStringList{"Кино - Звезда - 4:05", "Утро - 1:01", "missing"};
    // The comma inside tvg-id="a,b" does not start the title, while a comma inside a title stays.
    // Length -1 shows nothing and 245.6 is cut to 4:05. An #EXTINF without a path is still an
    // entry, other # lines are passed over, and small letters are accepted.
    QTest::newRow("extended m3u with attributes and blanks")
        << "iptv.m3u"
        << QByteArray("#EXTM3U x-tvg-url=\"http://epg.example/a.xml\"\n\n  #EXTINF:-1 tvg-id=\"a,b\" group-title=\"News\",Channel One\n"
                      "http://tv.example/one.m3u8|user-agent=Player\n\n   #EXTINF:245.6,Artist - Song, with a comma\n"
                      "song.mp3\n#EXTVLCOPT:no-video\nwithout-info.mp3\n#EXTINF:7,No path\n#extinf:59,Small letters\nx.mp3\n")
        << false << QStringList{"Channel One", "Artist - Song, with a comma - 4:05", "without-info", "No path - 0:07",
                                "Small letters - 0:59"};
    // 100 seconds give 1:40 although the file lasts 245. The second entry has an empty title and
    // length -1, so there the tags fill in both.
    QTest::newRow("extended m3u, the playlist's title and length win over the tags")
        << "ext-tags.m3u" << QByteArray("#EXTM3U\n#EXTINF:100,Own title\nmusic/01.flac\n#EXTINF:-1,\nmusic/01.flac\n")
        << true << QStringList{"Own title - 1:40", "Кино - Звезда - 4:05"};
    QTest::newRow("m3u in cp1251") << "cp1251.m3u" << cp1251("#EXTM3U\n#EXTINF:61,Кино - Кукушка\nk.mp3\n") << false
                                   << QStringList{"Кино - Кукушка - 1:01"};
    // The literals are split after \xED because the a that follows is a hex digit and would become
    // part of the escape.
    QTest::newRow("m3u in Latin-1") << "latin1.m3u" << QByteArray("#EXTINF:1,Paco de Luc\xED" "a - Grana\xED" "na\n") << false
                                    << QStringList{"Paco de Lucía - Granaína - 0:01"};
    QTest::newRow("m3u in KOI8-R") << "koi8.m3u" << encoded("KOI8-R", "Ария - Штиль.mp3\n") << false
                                   << QStringList{"Ария - Штиль"};
    // Entries go by their number, not by their place in the file, and keys match in any case. A
    // length of -1 or "abc" shows none. Entry 2 has no title, so the name is taken from its
    // Windows path.
    QTest::newRow("PLS") << "list.pls"
                         << QByteArray("[playlist]\r\nNumberOfEntries=3\r\nFile3=http://radio.example/stream\r\nTitle3=Radio\r\n"
                                       "Length3=-1\r\nFile1=music/01.flac\r\nTitle1=First\r\nLength1=245\r\n"
                                       "file2=C:\\Music\\Second.mp3\r\nlength2=abc\r\nVersion=2\r\n")
                         << false << QStringList{"First - 4:05", "Second", "Radio"};
    QTest::newRow("PLS, titles from tags") << "tags.pls" << QByteArray("[Playlist]\nFile1=music/01.flac\n") << true
                                           << QStringList{"Кино - Звезда - 4:05"};
    // Durations are in milliseconds and cut, not rounded: 245900 gives 4:05 and 59999 gives 0:59,
    // while a negative one shows nothing. The line break in the title becomes one space. The
    // playlist's own title and the one inside the extension must not reach a slot.
    QTest::newRow("XSPF")
        << "list.xspf"
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">\n"
                      "<title>Mine</title><trackList>\n<track><location>file:///nowhere/a.mp3</location>"
                      "<creator>Кино</creator><title>Группа\n крови</title><duration>245900</duration>"
                      "<extension application=\"x\"><title>not this</title></extension></track>\n"
                      "<track><location>Some%20Folder/Track%20Two.ogg</location><duration>-5</duration></track>\n"
                      "<track><title>Only a title</title><duration>59999</duration></track>\n"
                      "</trackList></playlist>\n")
        << false << QStringList{"Кино - Группа крови - 4:05", "Track Two", "Only a title - 0:59"};
    QTest::newRow("XSPF, titles from tags")
        << "tags.xspf"
        << QByteArray("<playlist xmlns=\"http://xspf.org/ns/0/\"><trackList><track><location>music/sub/02.ogg</location>"
                      "</track></trackList></playlist>")
        << true << QStringList{"Утро - 1:01"};
    // The content decides the format: a CUE sheet is recognised under the name .m3u.
    QTest::newRow("a CUE sheet is read as one")
        << "disc.m3u" << QByteArray("PERFORMER \"Disc\"\nFILE \"x.wav\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"Song\"\n    INDEX 01 00:00:00\n")
        << false << QStringList{"Disc - Song"};
}

void TestMusic::playerPlaylists()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, tags);
    QFETCH(QStringList, texts);
    Sleeve sleeve;
    // A text in the first slot of the second column, beyond what the short playlists reach, shows
    // that the import leaves other slots alone.
    sleeve.sheet().SetCellText(4, 5, QStringLiteral("keeps"));
    QVERIFY(importPlayerPlaylist(sleeve, writeFile(m_dir.filePath(name), content), tags));
    QStringList expected = texts;
    // The first column has 52 slots. The unused ones are expected as empty strings, so that
    // "keeps" comes at index 52.
    while (expected.size() < 52)
        expected.append(QString());
    expected.append(QStringLiteral("keeps"));
    QCOMPARE(filledSlots(sleeve), expected);
    QVERIFY(sleeve.sheet().EnableProtection());
}

// Entries past the last slot are counted, not kept, and fill nothing.
void TestMusic::moreEntriesThanSlots()
{
    QByteArray m3u = "#EXTM3U\n";
    // Every third entry, such as 3, 6 and 9, is an #EXTINF without a path. They count as well, so
    // the total is 300 and not 200.
    for (int i = 1; i <= 300; ++i)
        m3u += "#EXTINF:" + QByteArray::number(i) + ",Track " + QByteArray::number(i) + "\n"
            + (i % 3 ? "t" + QByteArray::number(i) + ".mp3\n" : QByteArray());
    // The last argument caps the entries kept at 104, two columns of 52; entryCount goes on past
    // it.
    const PlayerPlaylist list = PlayerPlaylist::parse(m3u, QStringLiteral("long.m3u"), 104);
    QCOMPARE(list.entries.size(), 104);
    QCOMPARE(list.entryCount, 300);
    QCOMPARE(list.entries.last().title, QStringLiteral("Track 104"));
    Sleeve sleeve;
    QVERIFY(importPlayerPlaylist(sleeve, writeFile(m_dir.filePath(QStringLiteral("long.m3u")), m3u), false));
    const QStringList filled = filledSlots(sleeve);
    QCOMPARE(filled.size(), 104);
    QCOMPARE(filled.first(), QStringLiteral("Track 1 - 0:01"));
    // Entry 104 lasts 104 seconds, hence 1:44.
    QCOMPARE(filled.last(), QStringLiteral("Track 104 - 1:44"));
}

// A PLS names its entries by number in any order: the first by number are
// kept, all of them counted, whatever their order in the file.
void TestMusic::plsEntriesOutOfOrderPastTheSlots()
{
    // A length without a file or title is no entry, so 999 must not appear in the count.
    QByteArray pls = "[playlist]\nLength999=5\n";
    // Written from 300 down, the worst order for a capped list: the first 104 entries met are 300
    // to 197, and each must later give way to a lower number.
    for (int i = 300; i >= 1; --i)
        pls += "File" + QByteArray::number(i) + "=t" + QByteArray::number(i) + ".mp3\nTitle" + QByteArray::number(i)
            + "=Track " + QByteArray::number(i) + "\n";
    // An empty title for a number not seen before makes no entry either, so the count stays at
    // 300.
    pls += "Title301=\nNumberOfEntries=300\n";
    const PlayerPlaylist list = PlayerPlaylist::parse(pls, QStringLiteral("long.pls"), 104);
    QCOMPARE(list.entries.size(), 104);
    QCOMPARE(list.entryCount, 300);
    QCOMPARE(list.entries.first().title, QStringLiteral("Track 1"));
    QCOMPARE(list.entries.last().title, QStringLiteral("Track 104"));
    QCOMPARE(list.entries.last().location, QStringLiteral("t104.mp3"));

    // A lone Length line takes no entry's place.
    // Nor does an empty value take a name: the entry it would empty keeps its place.
    const PlayerPlaylist one = PlayerPlaylist::parse("[playlist]\nLength0=245\nFile3=c.mp3\nTitle1=A\nTitle2=B\nTitle1=\n",
                                                     QStringLiteral("one.pls"), 1);
    QCOMPARE(one.entries.size(), 1);
    QCOMPARE(one.entries.first().title, QStringLiteral("A"));
    QCOMPARE(one.entryCount, 3);
}

void TestMusic::playerPlaylistRefusals_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // The start of the messages that can point to a line; %1 is that line, counted from 1. Where
    // the file as a whole has no entries, the message gives no line.
    const QString at = QStringLiteral("Плейлист «bad.m3u», строка %1: ");
    QTest::newRow("binary") << QByteArray("#EXTM3U\nsong.mp3\n\x89PNG\x01\x02")
                            << at.arg(3) + "в строке есть управляющие символы: это не текст плейлиста.";
    // The text in brackets comes from Qt's XML reader, so this row depends on Qt's wording.
    QTest::newRow("broken XML") << QByteArray("<?xml version=\"1.0\"?>\n<playlist>\n<trackList>\n<track></trak>\n")
                                << at.arg(4) + "XML-файл повреждён (Opening and ending tag mismatch.).";
    QTest::newRow("XML of another kind") << QByteArray("<?xml version=\"1.0\"?>\n\n<html><body/></html>")
                                         << at.arg(3) + "это XML, но не плейлист XSPF (корневой элемент «html»).";
    QTest::newRow("empty") << QByteArray() << "Плейлист «bad.m3u»: в нём нет ни одной записи.";
    QTest::newRow("only a header") << QByteArray("#EXTM3U\r\n# nothing\r\n") << "Плейлист «bad.m3u»: в нём нет ни одной записи.";
    // Although the name ends in .m3u, the [playlist] header makes this a PLS, and NumberOfEntries
    // is not taken for an entry.
    QTest::newRow("PLS without files") << QByteArray("[playlist]\nNumberOfEntries=0\n")
                                       << "Плейлист «bad.m3u»: в нём нет ни одной записи.";
}

// A refusal must throw a SleeveError with the exact message and leave the sleeve as it was.
void TestMusic::playerPlaylistRefusals()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    Sleeve sleeve;
    // Gives the sleeve something to lose, so that an import which cleared slots before refusing
    // would show in the comparison.
    sleeve.sheet().SetCellText(4, 3, QStringLiteral("stays"));
    const QJsonObject before = sleeveToJson(sleeve);
    try {
        (void)importPlayerPlaylist(sleeve, writeFile(m_dir.filePath(QStringLiteral("bad.m3u")), content), true);
        // Reached when nothing was thrown; QFAIL returns from the test there.
        QFAIL("the playlist was taken");
    } catch (const SleeveError &e) {
        QCOMPARE(e.message(), message);
    }
    // Compares the whole sleeve, not just the slots, with its state before the call.
    QCOMPARE(sleeveToJson(sleeve), before);
}

// Takes the import along the user's way, from the menu item through the file dialog to the slots,
// once with a good playlist and once with a broken one.
void TestMusic::playerPlaylistThroughTheMenu()
{
    const QString list = writeFile(m_dir.filePath(QStringLiteral("menu.pls")),
                                   "[playlist]\nFile1=music/01.flac\nFile2=x.mp3\nTitle2=Named\nLength2=65\n");
    IniFile ini(IniFile::defaultPath());
    // The import is given no tags argument here. The first expected line comes from the file's
    // tags, so this saved setting has to be in place before the window is made.
    ini.setInteger("Scanner", "Tags", 1);
    QVERIFY(ini.save());
    Sleeve sleeve;
    MainWindow main(sleeve);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    auto *item = findControl<QAction>(&main, "PlayerPlaylist");
    QCOMPARE(item->text(), QStringLiteral("Плейлист плеера (*.m3u *.m3u8 *.pls *.xspf)"));
    QVERIFY(findControl<QMenu>(&main, "N7")->actions().contains(item));
    QStringList filters;
    {
        // The answers are set up before trigger(), which does not return while its dialog is open.
        ModalAnswers answers;
        answers.then([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            // A failure here leaves the lambda, not the test; the checks after trigger() run all
            // the same.
            QVERIFY(dialog);
            filters = dialog->nameFilters();
            chooseInFileDialog(dialog, list);
        });
        item->trigger();
        // Catches an expected dialog that never appeared, which would otherwise go unnoticed.
        QVERIFY(answers.allGiven());
    }
    QCOMPARE(filters, QStringList{QStringLiteral("Плейлист плеера (*.m3u *.m3u8 *.pls *.xspf)")});
    QCOMPARE(filledSlots(sleeve), (QStringList{"Кино - Звезда - 4:05", "Named - 1:05"}));
    // The import has to be something the user can take back.
    QVERIFY(findControl<QAction>(&main, "Undo")->isEnabled());

    // A refused one says why in a message box and changes nothing.
    const QString bad = writeFile(m_dir.filePath(QStringLiteral("menu-bad.xspf")), "<playlist><trackList>");
    {
        ModalAnswers answers;
        // Two dialogs are expected in this order: the file dialog, then the message box with the
        // reason.
        answers.file(bad).box(QMessageBox::Ok);
        item->trigger();
        QVERIFY(answers.allGiven());
        // shown counts from 0, so 1 is the message box. value() gives an empty string when there
        // is none, and the check fails instead of crashing. Only the start is compared, as the XML
        // reader's own words follow.
        QVERIFY2(answers.shown.value(1).startsWith(QStringLiteral("Плейлист «menu-bad.xspf», строка 1: XML-файл повреждён")),
                 qPrintable(answers.shown.value(1)));
    }
    QCOMPARE(filledSlots(sleeve), (QStringList{"Кино - Звезда - 4:05", "Named - 1:05"}));
}

// Steps run in the order given and later ones see the state left by earlier ones: the first dump
// is taken under latin1, the last under cp1251.
void TestMusic::batchSteps()
{
    const QString list = writeFile(m_dir.filePath(QStringLiteral("batch.xspf")),
                                   "<playlist><trackList><track><location>music/01.flac</location></track>"
                                   "</trackList></playlist>");
    // The first dump names a file; the last has no argument and goes to standard output, where it
    // is parsed below.
    const ProgramRun r = runBatch({"tag-encoding", "latin1", "dump", m_dir.filePath("latin1.json"), "tags", "on",
                                   "playlist", list, "tag-encoding", "cp1251", "dump"});
    // Compared before the exit code, so a failed run shows its message first.
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    const QJsonObject state = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(state.value("tagEncoding").toString(), QStringLiteral("cp1251"));
    QCOMPARE(QJsonDocument::fromJson(readFile(m_dir.filePath("latin1.json"))).object().value("tagEncoding").toString(),
             QStringLiteral("latin1"));
    // Imports the same list directly to state what the batch run should have put in its slot. The
    // encoding makes no difference here, as FLAC comments are UTF-8 and not 8-bit tags.
    Sleeve sleeve;
    QVERIFY(importPlayerPlaylist(sleeve, list, true));
    QCOMPARE(filledSlots(sleeve), QStringList{"Кино - Звезда - 4:05"});
    bool found = false;
    // Cell 4, 3 is the first slot. The dump is searched by row and column, so the order of its
    // cells does not matter.
    for (const QJsonValue &cell : state.value("cells").toArray())
        found = found || (cell.toObject().value("row").toInt() == 4 && cell.toObject().value("col").toInt() == 3
                          && cell.toObject().value("text").toString() == QStringLiteral("Кино - Звезда - 4:05"));
    QVERIFY(found);

    // A step that fails gives exit code 1 and names its number and command; an argument the
    // program does not know, as below, gives 2.
    const ProgramRun refused = runBatch({"playlist", m_dir.filePath("nothing-here.m3u")});
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(QString::fromUtf8(refused.err), QStringLiteral("tarnisol-batch: step 1 (playlist): Не удалось открыть плейлист «%1».\n")
                                                 .arg(m_dir.filePath("nothing-here.m3u")));
    const ProgramRun usage = runBatch({"tag-encoding", "koi8"});
    QCOMPARE(usage.exitCode, 2);
}

// --- every real playlist and CUE sheet through "Плейлист плеера" ---

void TestMusic::corpus()
{
    const QDir root(corpusFolder());
    // Without the corpus the test is reported as skipped, not as failed.
    if (!root.exists())
        QSKIP("the shared corpus is not here");
    // A QMap keeps its keys sorted, so the summary comes out in the same order on each run.
    QMap<QString, int> kinds;
    QStringList refusals;
    for (const QString &sub : {QStringLiteral("m3u"), QStringLiteral("cue")}) {
        const QDir folder(root.filePath(sub));
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
            const QString path = folder.filePath(name);
            Sleeve sleeve;
            sleeve.sheet().SetCellText(3, 3, QStringLiteral("Heading"));
            const QJsonObject before = sleeveToJson(sleeve);
            try {
                // Parsed here only to learn the kind for the summary; the import below reads the
                // file again. Both stand inside the try, as either may refuse.
                const PlayerPlaylist list = PlayerPlaylist::parse(readFile(path), name);
                QVERIFY2(importPlayerPlaylist(sleeve, path, true), qPrintable(name));
                // Indexed by the number of the kind, so the names must stay in the order of the
                // enumerators.
                const char *kind[] = {"m3u", "pls", "xspf", "cue"};
                ++kinds[sub + QStringLiteral(" read as ") + QLatin1String(kind[int(list.kind)])];
            } catch (const SleeveError &e) {
                QVERIFY2(e.message().contains(name), qPrintable(e.message()));
                QCOMPARE(sleeveToJson(sleeve), before);
                refusals << sub + "/" + name + ": " + e.message();
                continue;
            }
            const QStringList texts = filledSlots(sleeve);
            QVERIFY2(!texts.isEmpty(), qPrintable(name));
            for (const QString &text : texts) {
                // A slot is one line of text, so a line break from a tag or title must not get
                // through.
                QVERIFY2(!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')), qPrintable(name));
                // U+FFFD is what decoders put for bytes they cannot read; one in a slot means the
                // wrong encoding was chosen.
                QVERIFY2(!text.contains(QChar(0xFFFD)), qPrintable(name + ": " + text));
            }
            // Prints the first three slots of each file for reading by eye, since a wrong but
            // valid decoding passes the checks above.
            if (qEnvironmentVariableIsSet("TARNISOL_CORPUS_SHOW"))
                qInfo("%s/%s: %s", qPrintable(sub), qPrintable(name), qPrintable(texts.mid(0, 3).join(" | ")));
        }
    }
    QStringList counts;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        counts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    qInfo("read: %s; refused %d:\n  %s", qPrintable(counts.join(", ")), int(refusals.size()),
          qPrintable(refusals.join("\n  ")));
}

// The tests open real windows, so the main() made here has to create a QApplication, as it does
// when Qt Widgets is in use. The moc include below is needed because the Q_OBJECT class lives in a
// .cpp file.
QTEST_MAIN(TestMusic)
#include "test_music.moc"
