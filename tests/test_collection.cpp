// Sleeves for a whole collection: which folders are albums, their headings and
// names, the ALBUM names and their clashes, the progress lines, a failing
// album among good ones, the one PDF with a page per album, and stopping.
#include "collection/album.h"
#include "collection/collectionrun.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"
#include "app/collectionwindow.h"
#include "audiofixtures.h"
#include "testsupport.h"

#include <QAction>
#include <QDesktopServices>
#include <QScopeGuard>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <sys/stat.h>

namespace {

// Page 0 asks for the whole document. Any other number, counted from one, goes to pdftotext as
// both first and last page. With "-" as the output file the text comes back on standard output,
// and -layout keeps it where it stands on the page, so a test can compare positions as well as
// words.
QString pdfText(const QString &pdf, int page = 0)
{
    QStringList args{"-layout"};
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    const ProgramRun r = runProgram("pdftotext", args + QStringList{pdf, "-"});
    return QString::fromUtf8(r.out);
}

// Gives -1 when pdfinfo prints no "Pages:" line, as for a file that is no PDF, so the answer
// cannot be mistaken for a real page count.
int pdfPages(const QString &pdf)
{
    const QString info = QString::fromUtf8(runProgram("pdfinfo", {pdf}).out);
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Without tags the file is left as makeAudio wrote it, which is how the tests get tracks that have
// to go by their file name. A QVERIFY2 that fails here marks the test as failed but leaves this
// helper only; the caller goes on.
void makeTagged(const QString &path, const QMap<QString, QString> &tags, int seconds = 1)
{
    QVERIFY2(makeAudio(path, seconds), qPrintable(path));
    if (!tags.isEmpty())
        QVERIFY2(setAudioTags(path, tags), qPrintable(path));
}

// `count` albums of one tagged WAV each ("001" to ...), copies of `wav`:
// every seventh with a cover beside it, every eleventh with forty tracks.
void makeAlbums(const QString &root, int count, const QString &wav)
{
    QImage cover(30, 20, QImage::Format_RGB32);
    cover.fill(Qt::blue);
    for (int a = 1; a <= count; ++a) {
        // Padding to three digits makes the order of the names the order of the numbers: album 7
        // is "007" and stands before "010". This holds up to 999.
        const QString folder = root + QString("/%1").arg(a, 3, 10, QChar('0'));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(wav, folder + "/t.wav"));
        // Tagged after the copy, so `wav` itself stays untagged and can be copied again. The
        // number in ALBUM makes every name different, so these albums have no clashes although
        // artists repeat: albums 1 and 14 are both by "Артист 1".
        QVERIFY(setAudioTags(folder + "/t.wav", {{"ARTIST", QString("Артист %1").arg(a % 13)},
                                                 {"ALBUM", QString("Альбом %1").arg(a)},
                                                 {"TITLE", QString("Песня %1").arg(a)}}));
        if (a % 7 == 0)
            QVERIFY(cover.save(folder + "/cover.png"));
        // The test for eleven sits in the loop condition, so other albums skip the loop. For album
        // 11 it adds t02.wav to t40.wav, 39 untagged copies beside the tagged t.wav. Album 77 is
        // the first to have both the forty tracks and a cover.
        for (int t = 2; a % 11 == 0 && t <= 40; ++t)
            QVERIFY(QFile::copy(wav, folder + QString("/t%1.wav").arg(t, 2, 10, QChar('0'))));
    }
}

// The files the progress lines name, by album number.
QMap<int, QString> madeFiles(const QByteArray &err)
{
    // Keyed by album number, so values() gives the files in album order whatever order the lines
    // were printed in.
    QMap<int, QString> files;
    // The pattern must end at ".pdf", so a line with a remark after the path, such as a cover left
    // out, does not match and its album is missing from the map. "7/300 «Артист 7 - Альбом 7»:
    // названий 1, /x/y.pdf" gives 7 and "/x/y.pdf".
    const QRegularExpression line("step 1 \\(collection\\): (\\d+)/\\d+ «[^»]*»: названий \\d+, (.*\\.pdf)$");
    for (const QString &text : QString::fromLocal8Bit(err).split('\n')) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch())
            files[m.captured(1).toInt()] = m.captured(2);
    }
    return files;
}

// The batch tool under a file size limit of a few KiB, as `ulimit -f` sets it.
ProgramRun runBatchWithFileLimit(const QStringList &args)
{
    // The first word after the script becomes $0, here the tool, and the rest become "$@", whose
    // quotes keep a path with a space, such as "albums 300", in one piece. The limit set in the
    // shell stays in force over exec.
    return runProgram("sh", QStringList{"-c", "ulimit -f 4 && exec \"$0\" \"$@\"", TARNISOL_BATCH} + args);
}

} // namespace

// Qt Test calls the private slots in the order declared and runs a slot once for each row of its
// _data slot. initTestCase builds the albums once and the tests share them, writing their sleeves
// to targets of their own. m_root holds eleven albums: Broken cannot be read, and Locked is out of
// reach for the user nobody. So a run started by root makes 10 sleeves of 11, and a run as nobody
// 9 of 10. A new album there changes these numbers in several tests.
class TestCollection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void albumsFound();
    void folderForm();
    void onePdf();
    void onePdfPagesAsFolder_data();
    void onePdfPagesAsFolder();
    void stopKeepsTheOldPdf();
    void namesInAlbumOrder();
    void caseOnlyNamesInOrder();
    void tooDeepFoldersReported();
    void badTarget_data();
    void badTarget();
    void fullDiskStops_data();
    void fullDiskStops();
    void leftTemporariesRemoved();
    void onSheetOfLabels();
    void albumName_data();
    void albumName();
    void stopBeforeAnyAlbum();
    void failureOutsideAnAlbumStopsTheRun_data();
    void failureOutsideAnAlbumStopsTheRun();
    void usage_data();
    void usage();
    void otherLayouts_data();
    void otherLayouts();
    void windowMakesAndStops();
    void windowListsInAlbumOrderAndOpensResults();

private:
    QTemporaryDir m_dir;
    // The albums live in "music" below m_dir and the targets beside it, so sleeves made by one
    // test do not turn up in another's search of m_root.
    QString m_root;
    QString m_many; // of 300 albums
};

// The order matters: the untagged track of Long has to exist before makeAlbums copies it, and
// Locked loses its permissions only after its track is written.
void TestCollection::initTestCase()
{
    isolateSettings();
    m_root = m_dir.filePath("music");
    // Album artist before artist, album before the folder's name.
    makeTagged(m_root + "/Rock/Flac Album/01.flac",
               {{"ALBUMARTIST", "Сборная"}, {"ARTIST", "Певица"}, {"ALBUM", "Лучшее"}, {"TITLE", "Первая"}});
    // This track names no album artist and no album. The headings must still be those of the first
    // track, while the line on the sleeve shows this track's own artist.
    makeTagged(m_root + "/Rock/Flac Album/02.flac", {{"ARTIST", "Певец"}, {"TITLE", "Вторая"}});
    // Named like a cover but holding plain text, so it is taken for the album's picture and then
    // cannot be loaded. The sleeve must be made without it, with a remark on the album's line.
    writeFile(m_root + "/Rock/Flac Album/cover.jpg", "not music");
    // Two albums of one name.
    makeTagged(m_root + "/Mp3 Album/a.mp3", {{"ARTIST", "Band"}, {"ALBUM", "Same/Name"}, {"TITLE", "One"}});
    // The same artist and album as above, so both sleeves want one file name. The slash also has
    // to go from that name: the files become "Band - Same_Name.pdf" and "Band - Same_Name
    // (2).pdf".
    makeTagged(m_root + "/Mp3 Copy/b.mp3", {{"ARTIST", "Band"}, {"ALBUM", "Same/Name"}, {"TITLE", "Two"}});
    makeTagged(m_root + "/Wav/x.wav", {{"ARTIST", "Wave"}, {"ALBUM", "Tide"}, {"TITLE", "Swell"}});
    // A track with no tags is listed by its bare file name, "y.wav", without a length.
    makeTagged(m_root + "/Wav/y.wav", {});
    QImage cover(40, 40, QImage::Format_RGB32);
    cover.fill(Qt::red);
    QVERIFY(cover.save(m_root + "/Wav/cover.png"));
    // The sheet fills the album; its audio file lends only its length.
    makeTagged(m_root + "/Cue/disc.flac", {}, 90);
    // INDEX counts minutes, seconds and frames, so the second track starts at 60 s. The first
    // lasts 1:00; the last has no next start to measure to and takes what is left of the 90 s
    // file, 0:30.
    writeFile(m_root + "/Cue/disc.cue", "PERFORMER \"Группа\"\nTITLE \"Альбом\"\nFILE \"disc.flac\" WAVE\n"
                                        "  TRACK 01 AUDIO\n    TITLE \"Начало\"\n    INDEX 01 00:00:00\n"
                                        "  TRACK 02 AUDIO\n    TITLE \"Конец\"\n    INDEX 01 01:00:00\n");
    // Neither a.mp3 nor b.mp3 is written. Titles and lengths come from the EXTINF lines alone: 61
    // s reads 1:01 and 245 s reads 4:05. The list has no heading, so the sleeve takes the folder's
    // name.
    writeFile(m_root + "/List/list.m3u", "#EXTM3U\r\n#EXTINF:61,Song one\r\na.mp3\r\n#EXTINF:245,Song two\r\nb.mp3\r\n");
    // The box holds no music itself; its discs are albums of their own.
    makeTagged(m_root + "/Box/CD10/t.wav", {});
    // Made after CD10, and later in plain letter order too, so finding it first shows that the
    // numbers in names are compared as numbers.
    makeTagged(m_root + "/Box/CD2/t.wav", {});
    writeFile(m_root + "/Notes/readme.txt", "no music here");
    writeFile(m_root + "/Broken/bad.cue", "FILE disc.flac WAVE\nTRACK 01 AUDIO\nINDEX 01 1:2\n");
    // 300 tracks need 74 rows.
    const QString one = m_root + "/Long/t001.wav";
    // Asked for with a length of 0 seconds to keep the file small, as it is copied hundreds of
    // times here, in makeAlbums and in the window test.
    makeTagged(one, {}, 0);
    for (int i = 2; i <= 300; ++i)
        QVERIFY(QFile::copy(one, m_root + QString("/Long/t%1.wav").arg(i, 3, 10, QChar('0'))));
    makeTagged(m_root + "/Locked/z.wav", {});
    // onePdfPagesAsFolder puts the same folder names together from its row's number, so the
    // pattern and the three counts have to match there.
    for (const int count : {1, 2, 300})
        makeAlbums(m_dir.filePath(QString("albums %1").arg(count)), count, one);
    m_many = m_dir.filePath("albums 300");
    // With no permissions left the folder can be listed by root but not by nobody. Run as another
    // user, this program would get a warning and one album fewer than its tests expect.
    QVERIFY(::chmod(QFile::encodeName(m_root + "/Locked").constData(), 0) == 0);
    // The batch tool runs as nobody, who may read the tree but not Locked.
    QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0777) == 0);
}

// Called after failed tests as well. Without the permissions given back, a user other than root
// could not empty Locked, and the temporary folder would stay behind.
void TestCollection::cleanupTestCase()
{
    ::chmod(QFile::encodeName(m_root + "/Locked").constData(), 0755);
}

void TestCollection::albumsFound()
{
    QStringList warnings;
    QVector<Album> albums;
    QStringList folders;
    // find gives the folders in album order without reading their tracks; inFolder then gathers
    // the files of one. Both lists are filled in step, so a place in `folders` is the same place
    // in `albums`.
    for (const QString &folder : Album::find(m_root, [&](const QString &w) { warnings << w; })) {
        folders << QDir(m_root).relativeFilePath(folder);
        albums << Album::inFolder(folder);
    }
    // Root reads Locked; CD2 comes before CD10.
    QCOMPARE(folders, (QStringList{"Box/CD2", "Box/CD10", "Broken", "Cue", "List", "Locked", "Long", "Mp3 Album",
                                   "Mp3 Copy", "Rock/Flac Album", "Wav"}));
    QVERIFY(warnings.isEmpty());

    // The numbers used from here on are places in the list just compared: 2 is Broken, 3 Cue, 4
    // List, 6 Long, 9 Flac Album and 10 Wav. A folder added to the tree moves them.
    const AlbumContent flac = AlbumContent::read(albums[9], 420);
    QCOMPARE(flac.header1, QString("Сборная"));
    QCOMPARE(flac.header2, QString("Лучшее"));
    QCOMPARE(flac.names, (QStringList{"Певица - Первая - 0:01", "Певец - Вторая - 0:01"}));
    const AlbumContent cue = AlbumContent::read(albums[3], 420);
    QCOMPARE(cue.header1, QString("Группа"));
    QCOMPARE(cue.header2, QString("Альбом"));
    QCOMPARE(cue.names, (QStringList{"Группа - Начало - 1:00", "Группа - Конец - 0:30"}));
    const AlbumContent list = AlbumContent::read(albums[4], 420);
    QCOMPARE(list.header1, QString());
    QCOMPARE(list.header2, QString("List"));
    QCOMPARE(list.names, (QStringList{"Song one - 1:01", "Song two - 4:05"}));
    const AlbumContent wav = AlbumContent::read(albums[10], 420);
    QCOMPARE(wav.header1, QString("Wave"));
    QCOMPARE(wav.names, (QStringList{"Wave - Swell - 0:01", "y.wav"}));
    // The broken sheet did not keep the folder out of the search, so the error belongs to this one
    // album and a run can go on to the next.
    QVERIFY_THROWS_EXCEPTION(SleeveError, AlbumContent::read(albums[2], 420));

    Sleeve sleeve;
    const AlbumContent longAlbum = AlbumContent::read(albums[6], 420);
    // The result is the number of names put on the sleeve: all 300 fit. The sleeve itself then
    // reports the rows it was given for them.
    QCOMPARE(fillAlbumSleeve(sleeve, longAlbum), 300);
    QCOMPARE(sleeve.rowsText(), QString("74"));
    QCOMPARE(sleeve.previousRowCount(), 74);
}

void TestCollection::folderForm()
{
    const QString out = m_dir.filePath("sleeves");
    const ProgramRun r = runBatchAsNobody({"collection", m_root, out});
    const QString err = QString::fromLocal8Bit(r.err);
    // One failed album is enough for exit code 1, although the other nine sleeves are written.
    QCOMPARE(r.exitCode, 1);
    const QStringList lines = err.split('\n', Qt::SkipEmptyParts);
    const QString step = "tarnisol-batch: step 1 (collection): ";
    for (const QString &line : lines)
        QVERIFY2(line.startsWith(step), qPrintable(line));
    QVERIFY2(err.contains(step + "warning: папка «" + m_root + "/Locked» не прочитана: "), qPrintable(err));
    // Nobody cannot read Locked, so the count is ten and Long is number 6; root counts eleven and
    // has it as number 7. These lines are compared whole, so a remark after the path would fail
    // them.
    const QStringList made{"1/10 «CD2»: названий 1, " + out + "/CD2.pdf",
                           "2/10 «CD10»: названий 1, " + out + "/CD10.pdf",
                           "4/10 «Группа - Альбом»: названий 2, " + out + "/Группа - Альбом.pdf",
                           "5/10 «List»: названий 2, " + out + "/List.pdf",
                           "6/10 «Long»: названий 300, " + out + "/Long.pdf",
                           "7/10 «Band - Same_Name»: названий 1, " + out + "/Band - Same_Name.pdf",
                           "8/10 «Band - Same_Name (2)»: названий 1, " + out + "/Band - Same_Name (2).pdf",
                           "10/10 «Wave - Tide»: названий 2, " + out + "/Wave - Tide.pdf"};
    for (const QString &line : made)
        QVERIFY2(lines.contains(step + line), qPrintable(line + "\n" + err));
    // Its cover.jpg is no picture: the album's line says so.
    QVERIFY2(err.contains(step + "9/10 «Сборная - Лучшее»: названий 2, " + out + "/Сборная - Лучшее.pdf (обложка не "
                                 "поставлена: Картинка «" + m_root + "/Rock/Flac Album/cover.jpg» не взята: "),
             qPrintable(err));
    // An album that could not be read has no headings to be named by, so its line gives the
    // folder's path. It keeps its number, 3, and the next album is still 4.
    QVERIFY2(err.contains(step + "3/10 «" + m_root + "/Broken»: не сделан: CUE-файл «bad.cue», строка 3"), qPrintable(err));
    QVERIFY(lines.contains(step + "альбомов: 10, конвертов сделано: 9, не сделано: 1"));
    QVERIFY(lines.last().startsWith("tarnisol-batch: step 1 (collection): Не сделаны конверты альбомов: 1 из 10"));
    QCOMPARE(QDir(out).entryList(QDir::Files).size(), 9);

    const QString flac = pdfText(out + "/Сборная - Лучшее.pdf");
    for (const char *text : {"Сборная", "Лучшее", "Певица - Первая - 0:01", "Певец - Вторая - 0:01"})
        QVERIFY2(flac.contains(QString::fromUtf8(text)), text);
    const QString longSleeve = pdfText(out + "/Long.pdf");
    QVERIFY(longSleeve.contains("t300.wav"));
    QVERIFY(longSleeve.contains("Long"));
    // The album with a cover image beside its music shows it; the others show none.
    const auto images = [](const QString &pdf) {
        // The list opens with two lines of heading, which are taken off: a PDF without pictures
        // gives 0.
        return QString::fromUtf8(runProgram("pdfimages", {"-list", pdf}).out).split('\n', Qt::SkipEmptyParts).size() - 2;
    };
    QCOMPARE(images(out + "/Wave - Tide.pdf"), 1);
    QCOMPARE(images(out + "/List.pdf"), 0);
    // No temporary file is left beside the sleeves.
    QCOMPARE(QDir(out).entryList(QDir::Hidden | QDir::Files).size(), 9);
}

void TestCollection::onePdf()
{
    const QString pdf = m_dir.filePath("all.pdf");
    // An old file stands at the target, so the run has to replace it. A failed album does not
    // prevent that, though the exit code is 1.
    writeFile(pdf, "old");
    const ProgramRun r = runBatch({"collection", m_root, pdf});
    QCOMPARE(r.exitCode, 1); // Broken still fails
    // Root reads Locked too: ten pages, the broken album left out, in album order.
    QCOMPARE(pdfPages(pdf), 10);
    QVERIFY(pdfText(pdf, 1).contains("CD2"));
    QVERIFY(pdfText(pdf, 2).contains("CD10"));
    // Pages and album numbers part after the broken album: Broken is number 3 and has no page, so
    // number 4, Cue, is on page 3 and number 11, Wav, on page 10.
    QVERIFY(pdfText(pdf, 3).contains("Группа - Начало - 1:00"));
    // The heading on the page keeps the slash of the tag; the replaced sign belongs to file names.
    QVERIFY(pdfText(pdf, 8).contains("Same/Name"));
    QVERIFY(pdfText(pdf, 10).contains("Wave - Swell - 0:01"));
    // Clashing names are told apart in the one PDF too, although no file bears them: the line says
    // "(2)" and then names the shared PDF.
    QVERIFY(QString::fromLocal8Bit(r.err).contains("9/11 «Band - Same_Name (2)»: названий 1, " + pdf));
}

void TestCollection::onePdfPagesAsFolder_data()
{
    // The two small counts have neither covers nor long albums, which begin at 7 and 11. The row
    // of 300 brings in both.
    QTest::addColumn<int>("albums");
    QTest::newRow("1 album") << 1;
    QTest::newRow("2 albums") << 2;
    QTest::newRow("300 albums") << 300;
}

// The one PDF holds the very pages the folder form writes, in album order:
// the same texts in the same places, the same page sizes and pictures.
void TestCollection::onePdfPagesAsFolder()
{
    QFETCH(int, albums);
    const QString folder = m_dir.filePath(QString("albums %1").arg(albums));
    const QString out = m_dir.filePath(QString("pages %1").arg(albums));
    const ProgramRun each = runBatch({"collection", folder, out});
    QCOMPARE(each.exitCode, 0);
    const QMap<int, QString> files = madeFiles(each.err);
    const QString pdf = out + ".pdf";
    const ProgramRun one = runBatch({"collection", folder, pdf});
    QCOMPARE(one.exitCode, 0);
    // Size and last key together show that no number from 1 to the last is missing. A sleeve whose
    // cover was left out would be missing here, as madeFiles passes over its line.
    QCOMPARE(files.size(), albums);
    QCOMPARE(files.lastKey(), albums);
    QCOMPARE(pdfPages(pdf), files.size());

    const QString united = out + "-united.pdf";
    // pdfunite joins its inputs in the order given and takes the last argument as the output. The
    // map's values come in album order, which makes the united file the pattern for the one PDF.
    const ProgramRun unite = runProgram("pdfunite", QStringList(files.values()) << united);
    QVERIFY2(unite.exitCode == 0, unite.err.constData());
    const auto text = [](const QString &file) {
        const ProgramRun r = runProgram("pdftotext", {"-layout", file, "-"});
        // A cross-reference table that does not fit would be rebuilt with a complaint.
        if (!r.err.isEmpty())
            qWarning("%s", r.err.constData());
        // A complaint turns the text into an empty string, so the comparison below fails even if
        // the words could still be recovered.
        return r.err.isEmpty() ? QString::fromUtf8(r.out) : QString();
    };
    const QString expected = text(united);
    // Guards the comparison that follows: two empty texts would be equal.
    QVERIFY(expected.contains("Песня"));
    QCOMPARE(text(pdf), expected);
    // With a page range pdfinfo prints one "Page N size" line for each page; the filter drops the
    // rest, such as the file size, which may differ between the two files.
    const auto sizes = [&](const QString &file) {
        return QString::fromUtf8(runProgram("pdfinfo", {"-f", "1", "-l", QString::number(files.size()), file}).out)
            .split('\n')
            .filter(QRegularExpression("^Page +\\d+ size"));
    };
    QCOMPARE(sizes(pdf), sizes(united));
    const auto images = [](const QString &file) {
        QStringList pages;
        for (const QString &line : QString::fromUtf8(runProgram("pdfimages", {"-list", file}).out).split('\n').mid(2))
            if (!line.isEmpty())
                pages << line.simplified().section(' ', 0, 0) + " " + line.simplified().section(' ', 3, 4);
        return pages;
    };
    QCOMPARE(images(pdf), images(united));
}

void TestCollection::stopKeepsTheOldPdf()
{
    const QString pdf = m_dir.filePath("kept.pdf");
    writeFile(pdf, "old");
    CollectionRun run;
    int done = 0;
    // Stops the run from within its own callback. Albums already under way may still be reported,
    // so the checks below ask for at least one and fewer than 300, not exactly one.
    run.onAlbum = [&](const CollectionRun::AlbumResult &) {
        ++done;
        run.stop();
    };
    const CollectionRun::Summary summary = run.run({m_many, pdf});
    QVERIFY(summary.stopped);
    QVERIFY(done >= 1 && done < 300);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old"));
    // The unfinished PDF is written under a hidden name beside the target. After a stop that file
    // must be gone too, not only the old one kept.
    QCOMPARE(QDir(m_dir.path()).entryList({".kept.pdf*"}, QDir::Hidden | QDir::Files), QStringList());
}

// Albums are named in album order however their readings end: here the first
// is read last of three, and the names still go 1, 2, 3; a name that an album
// bears of its own is not given to another's clash.
void TestCollection::namesInAlbumOrder()
{
    QTemporaryDir dir;
    const QString root = dir.filePath("music");
    const QStringList titles{"Name", "Name", "Name", "Name (2)"};
    for (int i = 0; i < titles.size(); ++i)
        makeTagged(root + QString("/%1/t.wav").arg(i + 1), {{"ARTIST", "Same"}, {"ALBUM", titles[i]}});
    CollectionRun run;
    std::mutex mutex;
    std::condition_variable changed;
    int others = 0;
    bool firstWaited = false;
    // Called on the workers' threads, so `others` and the wait share one mutex. Album 1 is held
    // until two others have been read, which makes it the last of the three.
    run.onAlbumRead = [&](int number) {
        std::unique_lock<std::mutex> lock(mutex);
        if (number == 1) {
            // The limit of 30 seconds turns a wait that cannot be met into a failed check after
            // the run instead of a test that hangs.
            firstWaited = changed.wait_for(lock, std::chrono::seconds(30), [&] { return others == 2; });
        } else {
            ++others;
            changed.notify_all();
        }
    };
    QMap<int, QString> names;
    run.onAlbum = [&](const CollectionRun::AlbumResult &r) { names[r.number] = r.album; };
    CollectionRun::Options options{root, dir.filePath("out")};
    // One worker is held by album 1, which leaves two to read the albums it waits for. With a
    // single worker the wait would run out.
    options.threads = 3;
    QVERIFY(run.run(options).ok());
    QVERIFY(firstWaited);
    // Names are given out strictly by number. Album 2 clashes with 1 and takes "Same - Name (2)",
    // album 3 finds that taken and gets (3). Album 4 has "Name (2)" as its own title but comes
    // after 2, so it is the one to get a second suffix.
    const QMap<int, QString> expected{
        {1, "Same - Name"}, {2, "Same - Name (2)"}, {3, "Same - Name (3)"}, {4, "Same - Name (2) (2)"}};
    QCOMPARE(names, expected);
    QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::Files).size(), 4);
}

// Names that differ only in letter case keep one order, capitals first,
// whatever order the folder lists them in.
void TestCollection::caseOnlyNamesInOrder()
{
    QTemporaryDir dir;
    // Created out of order, so that the result cannot come from the order of creation. "a" and "A"
    // have to be two folders, which needs a file system that tells case apart.
    const QStringList made{"b", "aB", "B", "a", "Ab", "A"};
    for (const QString &name : made)
        makeTagged(dir.filePath(name + "/t.wav"), {});
    for (const QString &name : {"x.wav", "X.wav", "x2.wav"})
        QVERIFY(QFile::copy(dir.filePath("a/t.wav"), dir.filePath("A/") + name));
    QStringList found;
    for (const QString &folder : Album::find(dir.path(), {}))
        found << QFileInfo(folder).fileName();
    // Letters are compared without case first, so "a" stands before "Ab"; case decides between
    // names that are otherwise equal. Sorting by character code would put "B" before "a".
    QCOMPARE(found, (QStringList{"A", "a", "Ab", "aB", "B", "b"}));
    QStringList audio;
    for (const QString &path : Album::inFolder(dir.filePath("A")).audio)
        audio << QFileInfo(path).fileName();
    // The same order holds for the tracks in a folder: "X.wav" and "x.wav" stay together, and
    // "x2.wav" follows both.
    QCOMPARE(audio, (QStringList{"t.wav", "X.wav", "x.wav", "x2.wav"}));
}

void TestCollection::tooDeepFoldersReported()
{
    QTemporaryDir dir;
    QString deep = dir.path();
    // Seventy nested folders go past the limit of 64 by six, so the track at the bottom is out of
    // reach.
    for (int level = 1; level <= 70; ++level)
        deep += "/d";
    makeTagged(deep + "/t.wav", {});
    makeTagged(dir.filePath("top/t.wav"), {});
    QStringList warnings;
    const QStringList albums = Album::find(dir.path(), [&](const QString &w) { warnings << w; });
    QCOMPARE(albums, QStringList{dir.filePath("top")});
    // One warning for the whole branch, naming the folder at level 64 where the search turned
    // back, and not one for each level below it. The album in "top" is still found.
    QCOMPARE(warnings.size(), 1);
    QString level64 = dir.path();
    for (int level = 1; level <= 64; ++level)
        level64 += "/d";
    QCOMPARE(warnings.first(), "в папке «" + level64 + "» вложенность глубже 64 уровней: её папки пропущены");
}

void TestCollection::badTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    // In the messages %1 stands for the full path of the target, which badTarget fills in.
    QTest::newRow("a file") << "plain" << "«%1» — файл, а не папка";
    QTest::newRow("below a file") << "plain/sub" << "папка «%1» не создана: часть пути не является папкой";
    // A target that ends in ".pdf" is taken as the one PDF, even when a folder of that name is
    // there.
    QTest::newRow("a folder as the one PDF") << "folder.pdf" << "файл «%1» не записан: это не обычный файл, а папка";
}

// A target that cannot be is named as what it is, and nothing is written.
void TestCollection::badTarget()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    QTemporaryDir dir;
    writeFile(dir.filePath("plain"), "a file");
    QVERIFY(QDir().mkpath(dir.filePath("folder.pdf")));
    const ProgramRun r = runBatch({"collection", m_root + "/Wav", dir.filePath(target)});
    QCOMPARE(r.exitCode, 1);
    const QString err = QString::fromLocal8Bit(r.err);
    QVERIFY2(err.contains("Конверты для коллекции не сделаны: " + message.arg(dir.filePath(target)) + "."), qPrintable(err));
    // The folder and the plain file put there at the start are still the whole content: no
    // temporary, no half-made folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"folder.pdf", "plain"}));
}

void TestCollection::fullDiskStops_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("folder") << "sleeves";
    QTest::newRow("one PDF") << "all.pdf";
}

// The first sleeve that meets the file size limit ends the run with the
// system's reason; the rest are not tried, the old PDF stays.
void TestCollection::fullDiskStops()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    const QString path = dir.filePath(target);
    if (target.endsWith(".pdf"))
        writeFile(path, "old");
    // The limit is lower than the size of a single sleeve, so the very first one written fails.
    // Going beyond it sends a signal that by default ends a process; the test asks for a message
    // and exit code 1 instead.
    const ProgramRun r = runBatchWithFileLimit({"collection", m_many, path});
    QCOMPARE(r.exitCode, 1);
    const QStringList lines = QString::fromLocal8Bit(r.err).split('\n', Qt::SkipEmptyParts);
    const QString cause = "файл больше предельного размера, разрешённого программе";
    QVERIFY2(lines.last().startsWith("tarnisol-batch: step 1 (collection): Конверты для коллекции не сделаны: файл «"),
             qPrintable(lines.last()));
    QVERIFY2(lines.last().endsWith(cause + "."), qPrintable(lines.last()));
    // The reason may stand on an album's own line and again on the closing one, but not more
    // often. With 300 albums to go, fewer than 20 lines in all show that the run gave up early.
    QVERIFY2(lines.filter(cause).size() <= 2, qPrintable(lines.join('\n')));
    QVERIFY(lines.size() < 20);
    if (target.endsWith(".pdf")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"all.pdf"});
    } else {
        QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}

// What a killed run left is removed by the next one; the temporary of a
// running export (here this test's own), and files of other names, stay.
void TestCollection::leftTemporariesRemoved()
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out");
    // No process has a number this large.
    const QStringList left{".all.pdf.2147483647-0123abcd.tmp", ".Wave - Tide.pdf.2147483647-89abcdef.tmp"};
    // Each of these misses one condition: the process is alive, the file is not for a PDF, the
    // number and digits are missing, the leading dot is missing, the digits after the number are
    // missing.
    const QStringList kept{QString(".running.pdf.%1-00000000.tmp").arg(QCoreApplication::applicationPid()),
                           ".notes.txt.2147483647-0123abcd.tmp", ".all.pdf.tmp", "all.pdf.2147483647-0123abcd.tmp",
                           ".all.pdf.2147483647.tmp"};
    for (const QString &name : left + kept)
        writeFile(out + "/" + name, "left");
    // A second copy beside the folder, for the run into one PDF below. The first run writes into
    // "out" and does not decide its fate.
    writeFile(dir.filePath(left.first()), "left");

    QCOMPARE(runBatch({"collection", m_root + "/Wav", out}).exitCode, 0);
    QStringList expected = kept;
    expected << "Wave - Tide.pdf";
    // Both lists are sorted the same way, as QDir's own order need not agree with that of
    // QStringList.
    expected.sort();
    QStringList there = QDir(out).entryList(QDir::Files | QDir::Hidden);
    there.sort();
    QCOMPARE(there, expected);

    QCOMPARE(runBatch({"collection", m_root + "/Wav", dir.filePath("all.pdf")}).exitCode, 0);
    QVERIFY(!QFileInfo::exists(dir.filePath(left.first())));
    QVERIFY(QFileInfo::exists(dir.filePath("all.pdf")));
}

// Three albums on a sheet of two labels: two pages, the albums in their order
// on the labels, the sheet's own paper; into a folder a file a sheet.
void TestCollection::onSheetOfLabels()
{
    QTemporaryDir dir;
    const QString root = dir.filePath("three");
    // The disc.flac that the sheets name is not written, so heading and song come from the sheet
    // alone. Titles carry the letter of their album, which tells the labels apart in the page
    // text.
    for (const char *album : {"A", "B", "C"})
        writeFile(QStringLiteral("%1/%2/disc.cue").arg(root, album),
                  QStringLiteral("PERFORMER \"Artist %1\"\nTITLE \"Album %1\"\nFILE \"disc.flac\" WAVE\n"
                                 "  TRACK 01 AUDIO\n    TITLE \"Song %1\"\n    INDEX 01 00:00:00\n")
                      .arg(QLatin1String(album))
                      .toUtf8());
    const QString pdf = dir.filePath("sheets.pdf");
    ProgramRun r = runBatch({"collection", root, pdf, "--layout", "label", "--stock", "Avery", "L6043"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(pdfPages(pdf), 2);
    const QString first = pdfText(pdf, 1);
    // The text is taken in page layout, so an earlier place means a label further up or to the
    // left.
    QVERIFY2(first.indexOf("Song A") >= 0 && first.indexOf("Song A") < first.indexOf("Song B"), qPrintable(first));
    QVERIFY(!first.contains("Song C"));
    QVERIFY(pdfText(pdf, 2).contains("Song C"));
    QVERIFY(!pdfText(pdf, 2).contains("Song A"));
    QVERIFY(QString::fromUtf8(runProgram("pdfinfo", {pdf}).out).contains("(A4)"));

    const QString out = dir.filePath("sheets");
    r = runBatch({"collection", root, out, "--stock", "Avery", "L6043", "--layout", "label"});
    QCOMPARE(r.exitCode, 0);
    // A sheet's file is named after the first album on it: A and B share the first, C has the
    // second to itself. The line for B therefore names A's file.
    QCOMPARE(QDir(out).entryList(QDir::Files), (QStringList{"Artist A - Album A.pdf", "Artist C - Album C.pdf"}));
    QVERIFY(pdfText(out + "/Artist A - Album A.pdf").contains("Song B"));
    QVERIFY2(QString::fromUtf8(r.err).contains("2/3 «Artist B - Album B»: названий 1, " + out + "/Artist A - Album A.pdf"),
             r.err.constData());
    // A sheet of labels is the disc label's.
    r = runBatch({"collection", root, pdf, "--stock", "Avery", "L6043"});
    // The request is understood but cannot be carried out, so the exit code is 1 and not the 2 of
    // a wrong command line.
    QCOMPARE(r.exitCode, 1);
}

void TestCollection::albumName_data()
{
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("both") << "AC/DC" << "Back in Black" << "AC_DC - Back in Black";
    QTest::newRow("no artist") << "" << "Disc" << "Disc";
    QTest::newRow("control characters") << "A\tB" << "C\nD" << "A_B - C_D";
    // The underscore is put in front, with both dots kept. A name that starts with a dot would be
    // a hidden file.
    QTest::newRow("a dot first") << "" << ".." << "_..";
    QTest::newRow("nothing") << "" << "" << "_";
    // Cut to 100 characters. This letter takes two bytes in UTF-8, so the name is 200 bytes long
    // and leaves room for " (2)" and ".pdf" below the usual limit of 255 bytes for a file name.
    QTest::newRow("long") << QString(300, QChar(0x0416)) << "x" << QString(100, QChar(0x0416));
}

void TestCollection::albumName()
{
    QFETCH(QString, artist);
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(CollectionRun::albumName(artist, title), name);
}

void TestCollection::stopBeforeAnyAlbum()
{
    const QString pdf = m_dir.filePath("stopped.pdf");
    CollectionRun run;
    int found = 0, done = 0;
    // Called with the number of albums once the search is over and before the first is worked on.
    // A stop here means that the run still knows its total but reports no album.
    run.onFound = [&](int total) {
        found = total;
        run.stop();
    };
    run.onAlbum = [&](const CollectionRun::AlbumResult &) { ++done; };
    const CollectionRun::Summary summary = run.run({m_root, pdf});
    QCOMPARE(found, 11);
    QCOMPARE(done, 0);
    QVERIFY(summary.stopped);
    QVERIFY(!QFileInfo::exists(pdf));
    QCOMPARE(QDir(m_dir.path()).entryList({".stopped*"}, QDir::Hidden | QDir::Files).size(), 0);
}

void TestCollection::failureOutsideAnAlbumStopsTheRun_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("error");
    QTest::newRow("std::exception") << true << "the window went away";
    // A thrown value that is no std::exception has no message of its own, so the run gives a
    // general one.
    QTest::newRow("anything else") << false << "Непредвиденная ошибка.";
}

void TestCollection::failureOutsideAnAlbumStopsTheRun()
{
    // What a worker's callback throws (as memory running out would) stops
    // the run with its message instead of ending the program.
    QFETCH(bool, standard);
    QFETCH(QString, error);
    const QString out = m_dir.filePath(QStringLiteral("failing %1").arg(QTest::currentDataTag()));
    CollectionRun run;
    // Atomic because both workers may be in the callback at once.
    std::atomic<int> reported{0};
    run.onAlbum = [&](const CollectionRun::AlbumResult &) {
        ++reported;
        if (standard)
            throw std::runtime_error("the window went away");
        throw 42;
    };
    const CollectionRun::Summary summary = run.run({m_root, out, QStringLiteral("envelope"), 2});
    QCOMPARE(summary.error, error);
    QVERIFY(!summary.ok());
    // Two workers can each have entered the callback before the first failure stops the run, so
    // two reports are allowed and a third is not.
    QVERIFY(reported >= 1 && reported <= 2);

    // The one PDF's pages are reported here, on the caller's thread: the
    // exception reaches the caller once the workers have ended.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, [&] {
        CollectionRun single;
        single.onAlbum = [](const CollectionRun::AlbumResult &) { throw std::runtime_error("no"); };
        single.run({m_root, out + QStringLiteral(".pdf")});
    }());
}

void TestCollection::usage_data()
{
    QTest::addColumn<QStringList>("args");
    // Exit code 2 stands for a command line that is wrong in itself, apart from the 1 of a run
    // that failed.
    QTest::newRow("no target") << QStringList{"collection", "dir"};
    QTest::newRow("unknown layout") << QStringList{"collection", "dir", "out", "--layout", "round"};
    QTest::newRow("layout without name") << QStringList{"collection", "dir", "out", "--layout"};
}

void TestCollection::usage()
{
    QFETCH(QStringList, args);
    QCOMPARE(runBatch(args).exitCode, 2);
}

void TestCollection::otherLayouts_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("jewel") << "jewel";
    QTest::newRow("dvd") << "dvd";
    QTest::newRow("label") << "label";
}

void TestCollection::otherLayouts()
{
    QFETCH(QString, layout);
    // A folder for each layout: the sleeve's file name is the same in all of them, and a sleeve
    // left by an earlier row could otherwise pass for this one.
    const QString out = m_dir.filePath("layout-" + layout);
    const ProgramRun r = runBatch({"collection", m_root + "/Cue", out, "--layout", layout});
    QCOMPARE(r.exitCode, 0);
    const QString text = pdfText(out + "/Группа - Альбом.pdf");
    QVERIFY2(text.contains("Альбом") && text.contains("Начало"), qPrintable(text));
}

void TestCollection::windowMakesAndStops()
{
    ProgramWindows program;
    // "Сервис" → "Конверты для коллекции..."
    auto *service = findControl<QMenu>(&program.main, "N2");
    auto *item = findControl<QAction>(&program.main, "Collection");
    QVERIFY(service->actions().contains(item));
    QCOMPARE(item->text(), QString("Конверты для коллекции..."));
    item->trigger();
    CollectionWindow *window = program.main.collectionWindow();
    QVERIFY(window->isVisible());
    // The main window is disabled while this one is open and is enabled again when it closes,
    // which the end of the test checks.
    QVERIFY(!program.main.isEnabled());

    auto *folder = findControl<QLineEdit>(window, "folder");
    auto *target = findControl<QLineEdit>(window, "target");
    auto *start = findControl<QPushButton>(window, "start");
    auto *stop = findControl<QPushButton>(window, "stop");
    auto *made = findControl<QListWidget>(window, "made");
    auto *progress = findControl<QProgressBar>(window, "progress");
    QSignalSpy finished(window, &CollectionWindow::finished);

    // To the end: the same albums as the batch tool makes.
    const QString out = m_dir.filePath("window");
    QTest::keyClicks(folder, m_root);
    QTest::keyClicks(target, out);
    QVERIFY(!stop->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    // The click returns while the run is still going on, so "stop" can be used at once. Its end
    // arrives as the finished signal, which needs the event loop that wait() runs.
    QVERIFY(stop->isEnabled());
    QVERIFY(finished.wait(60000));
    // Eleven albums and the summary, which is therefore item 11. The window runs in this process,
    // which can read Locked, so one sleeve more is made than in folderForm.
    QCOMPARE(made->count(), 12);
    QCOMPARE(made->item(11)->text(), QString("Готово: альбомов 11, конвертов сделано 10, не сделано 1."));
    // The album's cover.jpg is no picture: its line says so.
    const QString coverLeftOut = "«Сборная - Лучшее»: названий 2, " + out + "/Сборная - Лучшее.pdf (обложка не поставлена: "
                                 "Картинка «" + m_root + "/Rock/Flac Album/cover.jpg» не взята: ";
    QVERIFY(!made->findItems(coverLeftOut, Qt::MatchContains).isEmpty());
    QVERIFY(QFileInfo::exists(out + "/Band - Same_Name (2).pdf"));
    QCOMPARE(QDir(out).entryList(QDir::Files).size(), 10);
    QCOMPARE(progress->value(), progress->maximum());
    QVERIFY(start->isEnabled());

    // Stopped at once: of many albums none goes into the one PDF.
    const QString many = m_dir.filePath("many");
    // Enough albums to keep the run busy until the second click comes; with a few it could be over
    // before it is stopped.
    for (int i = 0; i < 400; ++i) {
        QDir().mkpath(many + QString("/%1").arg(i));
        QVERIFY(QFile::copy(m_root + "/Long/t001.wav", many + QString("/%1/t.wav").arg(i)));
    }
    const QString pdf = m_dir.filePath("window.pdf");
    folder->clear();
    target->clear();
    QTest::keyClicks(folder, many);
    QTest::keyClicks(target, pdf);
    QTest::mouseClick(start, Qt::LeftButton);
    QTest::mouseClick(stop, Qt::LeftButton);
    QVERIFY(finished.wait(60000));
    QVERIFY2(made->item(made->count() - 1)->text().startsWith("Остановлено: конвертов сделано "),
             qPrintable(made->item(made->count() - 1)->text()));
    // Even the progress bar must not reach the end, and the PDF must not appear under its name.
    QVERIFY(progress->value() < 400);
    QVERIFY(!QFileInfo::exists(pdf));

    QTest::mouseClick(findControl<QPushButton>(window, "close"), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QVERIFY(program.main.isEnabled());
}

void TestCollection::windowListsInAlbumOrderAndOpensResults()
{
    ProgramWindows program;
    program.main.resize(900, 700);
    program.main.move(40, 30);
    program.main.showCollection();
    CollectionWindow *window = program.main.collectionWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Centred on the main window.
    QVERIFY2((window->frameGeometry().center() - program.main.frameGeometry().center()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(window->frameGeometry().center().x()).arg(window->frameGeometry().center().y())));

    auto *made = findControl<QListWidget>(window, "made");
    QSignalSpy finished(window, &CollectionWindow::finished);
    const QString out = m_dir.filePath("ordered");
    QTest::keyClicks(findControl<QLineEdit>(window, "folder"), m_root);
    QTest::keyClicks(findControl<QLineEdit>(window, "target"), out);
    QTest::mouseClick(findControl<QPushButton>(window, "start"), Qt::LeftButton);
    QVERIFY(finished.wait(60000));
    // However the workers finished, the lines read 1/11, 2/11, ... 11/11, then the summary.
    QCOMPARE(made->count(), 12);
    for (int i = 0; i < 11; ++i)
        QVERIFY2(made->item(i)->text().startsWith(QStringLiteral("%1/11 ").arg(i + 1)), qPrintable(made->item(i)->text()));

    // Enter or a double click on a sleeve made opens its PDF with the desktop's viewer.
    UrlCatcher desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    // Removes the handler on every way out, including a check that fails half way. Declared after
    // `desktop`, it runs before that object is destroyed, so no link can go to a handler that is
    // gone.
    const auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    int sleeveLine = 0;
    // Looks for a line that ends with its path. A failed album, a sleeve with a remark about its
    // cover and the summary do not end that way.
    while (!made->item(sleeveLine)->text().endsWith(QLatin1String(".pdf")))
        ++sleeveLine;
    // The path is what follows the last comma and space: "1/11 «CD2»: названий 1, /x/CD2.pdf"
    // gives "/x/CD2.pdf".
    const QString file = made->item(sleeveLine)->text().section(QStringLiteral(", "), -1);
    made->setFocus();
    made->setCurrentRow(sleeveLine);
    QTest::keyClick(made, Qt::Key_Return);
    QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(file)});
    // Return in the list must open the sleeve and nothing else: it must not press the start
    // button, which would begin a run and change the lines.
    QVERIFY(!window->running());
    QCOMPARE(made->count(), 12);
    // Scrolled into view first, because the click goes to a point of the viewport and a line
    // outside it cannot be hit.
    made->scrollToItem(made->item(sleeveLine));
    const QPoint onLine = made->visualItemRect(made->item(sleeveLine)).center();
    QTest::mouseClick(made->viewport(), Qt::LeftButton, {}, onLine);
    QTest::mouseDClick(made->viewport(), Qt::LeftButton, {}, onLine);
    // One more than before: the double click opened the PDF, and the single click ahead of it did
    // not.
    QCOMPARE(desktop.opened.size(), 2);
    // A line without a file opens nothing; a file gone since says so.
    made->setCurrentRow(11);
    QTest::keyClick(made, Qt::Key_Return);
    QCOMPARE(desktop.opened.size(), 2);
    QVERIFY(QFile::remove(file));
    ModalAnswers answers;
    // Set up before the key is pressed, since the message box is modal and holds up keyClick until
    // it is answered.
    answers.box(QMessageBox::Ok);
    made->setCurrentRow(sleeveLine);
    QTest::keyClick(made, Qt::Key_Return);
    QVERIFY(answers.allGiven());
    QVERIFY2(answers.shown.value(0).contains(QStringLiteral("его больше нет")), qPrintable(answers.shown.value(0)));
    QCOMPARE(desktop.opened.size(), 2);
    window->close();
}

// Makes a full QApplication, which the window tests need. The moc file is included below because
// the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestCollection)
#include "test_collection.moc"
