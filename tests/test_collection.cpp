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

#include <sys/stat.h>

namespace {

QString pdfText(const QString &pdf, int page = 0)
{
    QStringList args{"-layout"};
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    const ProgramRun r = runProgram("pdftotext", args + QStringList{pdf, "-"});
    return QString::fromUtf8(r.out);
}

int pdfPages(const QString &pdf)
{
    const QString info = QString::fromUtf8(runProgram("pdfinfo", {pdf}).out);
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

void makeTagged(const QString &path, const QMap<QString, QString> &tags, int seconds = 1)
{
    QVERIFY2(makeAudio(path, seconds), qPrintable(path));
    if (!tags.isEmpty())
        QVERIFY2(setAudioTags(path, tags), qPrintable(path));
}

} // namespace

class TestCollection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void albumsFound();
    void folderForm();
    void onePdf();
    void onSheetOfLabels();
    void albumName_data();
    void albumName();
    void stopBeforeAnyAlbum();
    void usage_data();
    void usage();
    void otherLayouts_data();
    void otherLayouts();
    void windowMakesAndStops();
    void windowListsInAlbumOrderAndOpensResults();

private:
    QTemporaryDir m_dir;
    QString m_root;
};

void TestCollection::initTestCase()
{
    isolateSettings();
    m_root = m_dir.filePath("music");
    // Album artist before artist, album before the folder's name.
    makeTagged(m_root + "/Rock/Flac Album/01.flac",
               {{"ALBUMARTIST", "Сборная"}, {"ARTIST", "Певица"}, {"ALBUM", "Лучшее"}, {"TITLE", "Первая"}});
    makeTagged(m_root + "/Rock/Flac Album/02.flac", {{"ARTIST", "Певец"}, {"TITLE", "Вторая"}});
    writeFile(m_root + "/Rock/Flac Album/cover.jpg", "not music");
    // Two albums of one name.
    makeTagged(m_root + "/Mp3 Album/a.mp3", {{"ARTIST", "Band"}, {"ALBUM", "Same/Name"}, {"TITLE", "One"}});
    makeTagged(m_root + "/Mp3 Copy/b.mp3", {{"ARTIST", "Band"}, {"ALBUM", "Same/Name"}, {"TITLE", "Two"}});
    makeTagged(m_root + "/Wav/x.wav", {{"ARTIST", "Wave"}, {"ALBUM", "Tide"}, {"TITLE", "Swell"}});
    makeTagged(m_root + "/Wav/y.wav", {});
    QImage cover(40, 40, QImage::Format_RGB32);
    cover.fill(Qt::red);
    QVERIFY(cover.save(m_root + "/Wav/cover.png"));
    // The sheet fills the album; its audio file lends only its length.
    makeTagged(m_root + "/Cue/disc.flac", {}, 90);
    writeFile(m_root + "/Cue/disc.cue", "PERFORMER \"Группа\"\nTITLE \"Альбом\"\nFILE \"disc.flac\" WAVE\n"
                                        "  TRACK 01 AUDIO\n    TITLE \"Начало\"\n    INDEX 01 00:00:00\n"
                                        "  TRACK 02 AUDIO\n    TITLE \"Конец\"\n    INDEX 01 01:00:00\n");
    writeFile(m_root + "/List/list.m3u", "#EXTM3U\r\n#EXTINF:61,Song one\r\na.mp3\r\n#EXTINF:245,Song two\r\nb.mp3\r\n");
    // The box holds no music itself; its discs are albums of their own.
    makeTagged(m_root + "/Box/CD10/t.wav", {});
    makeTagged(m_root + "/Box/CD2/t.wav", {});
    writeFile(m_root + "/Notes/readme.txt", "no music here");
    writeFile(m_root + "/Broken/bad.cue", "FILE disc.flac WAVE\nTRACK 01 AUDIO\nINDEX 01 1:2\n");
    // 300 tracks need 74 rows.
    const QString one = m_root + "/Long/t001.wav";
    makeTagged(one, {}, 0);
    for (int i = 2; i <= 300; ++i)
        QVERIFY(QFile::copy(one, m_root + QString("/Long/t%1.wav").arg(i, 3, 10, QChar('0'))));
    makeTagged(m_root + "/Locked/z.wav", {});
    QVERIFY(::chmod(QFile::encodeName(m_root + "/Locked").constData(), 0) == 0);
    // The batch tool runs as nobody, who may read the tree but not Locked.
    QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0777) == 0);
}

void TestCollection::cleanupTestCase()
{
    ::chmod(QFile::encodeName(m_root + "/Locked").constData(), 0755);
}

void TestCollection::albumsFound()
{
    QStringList warnings;
    const QVector<Album> albums = Album::find(m_root, [&](const QString &w) { warnings << w; });
    QStringList folders;
    for (const Album &a : albums)
        folders << QDir(m_root).relativeFilePath(a.folder);
    // Root reads Locked; CD2 comes before CD10.
    QCOMPARE(folders, (QStringList{"Box/CD2", "Box/CD10", "Broken", "Cue", "List", "Locked", "Long", "Mp3 Album",
                                   "Mp3 Copy", "Rock/Flac Album", "Wav"}));
    QVERIFY(warnings.isEmpty());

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
    QVERIFY_THROWS_EXCEPTION(SleeveError, AlbumContent::read(albums[2], 420));

    Sleeve sleeve;
    const AlbumContent longAlbum = AlbumContent::read(albums[6], 420);
    QCOMPARE(fillAlbumSleeve(sleeve, longAlbum), 300);
    QCOMPARE(sleeve.rowsText(), QString("74"));
    QCOMPARE(sleeve.previousRowCount(), 74);
}

void TestCollection::folderForm()
{
    const QString out = m_dir.filePath("sleeves");
    const ProgramRun r = runBatchAsNobody({"collection", m_root, out});
    const QString err = QString::fromLocal8Bit(r.err);
    QCOMPARE(r.exitCode, 1);
    const QStringList lines = err.split('\n', Qt::SkipEmptyParts);
    const QString step = "tarnisol-batch: step 1 (collection): ";
    for (const QString &line : lines)
        QVERIFY2(line.startsWith(step), qPrintable(line));
    QVERIFY2(err.contains(step + "warning: папка «" + m_root + "/Locked» не прочитана: "), qPrintable(err));
    const QStringList made{"1/10 «CD2»: названий 1, " + out + "/CD2.pdf",
                           "2/10 «CD10»: названий 1, " + out + "/CD10.pdf",
                           "4/10 «Группа - Альбом»: названий 2, " + out + "/Группа - Альбом.pdf",
                           "5/10 «List»: названий 2, " + out + "/List.pdf",
                           "6/10 «Long»: названий 300, " + out + "/Long.pdf",
                           "7/10 «Band - Same_Name»: названий 1, " + out + "/Band - Same_Name.pdf",
                           "8/10 «Band - Same_Name (2)»: названий 1, " + out + "/Band - Same_Name (2).pdf",
                           "9/10 «Сборная - Лучшее»: названий 2, " + out + "/Сборная - Лучшее.pdf",
                           "10/10 «Wave - Tide»: названий 2, " + out + "/Wave - Tide.pdf"};
    for (const QString &line : made)
        QVERIFY2(lines.contains(step + line), qPrintable(line + "\n" + err));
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
    writeFile(pdf, "old");
    const ProgramRun r = runBatch({"collection", m_root, pdf});
    QCOMPARE(r.exitCode, 1); // Broken still fails
    // Root reads Locked too: ten pages, the broken album left out, in album order.
    QCOMPARE(pdfPages(pdf), 10);
    QVERIFY(pdfText(pdf, 1).contains("CD2"));
    QVERIFY(pdfText(pdf, 2).contains("CD10"));
    QVERIFY(pdfText(pdf, 3).contains("Группа - Начало - 1:00"));
    QVERIFY(pdfText(pdf, 8).contains("Same/Name"));
    QVERIFY(pdfText(pdf, 10).contains("Wave - Swell - 0:01"));
    QVERIFY(QString::fromLocal8Bit(r.err).contains("9/11 «Band - Same_Name (2)»: названий 1, " + pdf));
}

// Three albums on a sheet of two labels: two pages, the albums in their order
// on the labels, the sheet's own paper; into a folder a file a sheet.
void TestCollection::onSheetOfLabels()
{
    QTemporaryDir dir;
    const QString root = dir.filePath("three");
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
    QVERIFY2(first.indexOf("Song A") >= 0 && first.indexOf("Song A") < first.indexOf("Song B"), qPrintable(first));
    QVERIFY(!first.contains("Song C"));
    QVERIFY(pdfText(pdf, 2).contains("Song C"));
    QVERIFY(!pdfText(pdf, 2).contains("Song A"));
    QVERIFY(QString::fromUtf8(runProgram("pdfinfo", {pdf}).out).contains("(A4)"));

    const QString out = dir.filePath("sheets");
    r = runBatch({"collection", root, out, "--stock", "Avery", "L6043", "--layout", "label"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QDir(out).entryList(QDir::Files), (QStringList{"Artist A - Album A.pdf", "Artist C - Album C.pdf"}));
    QVERIFY(pdfText(out + "/Artist A - Album A.pdf").contains("Song B"));
    QVERIFY2(QString::fromUtf8(r.err).contains("2/3 «Artist B - Album B»: названий 1, " + out + "/Artist A - Album A.pdf"),
             r.err.constData());
    // A sheet of labels is the disc label's.
    r = runBatch({"collection", root, pdf, "--stock", "Avery", "L6043"});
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
    QTest::newRow("a dot first") << "" << ".." << "_..";
    QTest::newRow("nothing") << "" << "" << "_";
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

void TestCollection::usage_data()
{
    QTest::addColumn<QStringList>("args");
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
    QVERIFY(stop->isEnabled());
    QVERIFY(finished.wait(60000));
    QCOMPARE(made->count(), 12);
    QCOMPARE(made->item(11)->text(), QString("Готово: альбомов 11, конвертов сделано 10, не сделано 1."));
    QVERIFY(QFileInfo::exists(out + "/Band - Same_Name (2).pdf"));
    QCOMPARE(QDir(out).entryList(QDir::Files).size(), 10);
    QCOMPARE(progress->value(), progress->maximum());
    QVERIFY(start->isEnabled());

    // Stopped at once: of many albums none goes into the one PDF.
    const QString many = m_dir.filePath("many");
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
    QVERIFY(progress->value() < 400);
    QVERIFY(!QFileInfo::exists(pdf));

    QTest::mouseClick(findControl<QPushButton>(window, "close"), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QVERIFY(program.main.isEnabled());
}

// Catches what the window hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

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
    const auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    int sleeveLine = 0;
    while (!made->item(sleeveLine)->text().endsWith(QLatin1String(".pdf")))
        ++sleeveLine;
    const QString file = made->item(sleeveLine)->text().section(QStringLiteral(", "), -1);
    made->setFocus();
    made->setCurrentRow(sleeveLine);
    QTest::keyClick(made, Qt::Key_Return);
    QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(file)});
    QVERIFY(!window->running());
    QCOMPARE(made->count(), 12);
    made->scrollToItem(made->item(sleeveLine));
    const QPoint onLine = made->visualItemRect(made->item(sleeveLine)).center();
    QTest::mouseClick(made->viewport(), Qt::LeftButton, {}, onLine);
    QTest::mouseDClick(made->viewport(), Qt::LeftButton, {}, onLine);
    QCOMPARE(desktop.opened.size(), 2);
    // A line without a file opens nothing; a file gone since says so.
    made->setCurrentRow(11);
    QTest::keyClick(made, Qt::Key_Return);
    QCOMPARE(desktop.opened.size(), 2);
    QVERIFY(QFile::remove(file));
    ModalAnswers answers;
    answers.box(QMessageBox::Ok);
    made->setCurrentRow(sleeveLine);
    QTest::keyClick(made, Qt::Key_Return);
    QVERIFY(answers.allGiven());
    QVERIFY2(answers.shown.value(0).contains(QStringLiteral("его больше нет")), qPrintable(answers.shown.value(0)));
    QCOMPARE(desktop.opened.size(), 2);
    window->close();
}

QTEST_MAIN(TestCollection)
#include "test_collection.moc"
