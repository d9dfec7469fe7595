// The directory scanner "Сканирование...": the walk with its levels and
// prefixes, the mask rules, the remembered last scan, the transfer into the
// list editor in every mode, the bounded repaint with stopping, and the
// batch step scan.
#include "lists/directoryscanner.h"
#include "lists/listeditormodel.h"
#include "lists/scanmask.h"
#include "lists/scantransfer.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"
#include "testsupport.h"
#include "app/listeditorwindow.h"
#include "app/scannerwindow.h"
#include "app/mainwindow.h"
#include "app/updownarrows.h"

#include <QSignalSpy>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates an empty file; in most tests here the walk cares about names only, not about content.
void touch(const QString &path)
{
    writeFile(path, QByteArray());
}

// A small tree: two files at the top, a folder with a file and a folder
// with one more file below it.
void makeTree(const QString &root)
{
    // mkpath creates both folders in one call; the files need them in place.
    QDir(root).mkpath(QStringLiteral("sub/deeper"));
    touch(root + "/f1.txt");
    touch(root + "/f2.txt");
    touch(root + "/sub/s1.txt");
    touch(root + "/sub/deeper/d1.txt");
}

// Runs one walk without any window and returns the lines as the scanner hands them out, in the
// order of the directory.
QStringList walk(const QString &folder, const QString &mask, int limit)
{
    QStringList lines;
    DirectoryScanner scanner;
    // The sink writes into the local list by reference. The list is declared before the scanner
    // and so outlives it.
    scanner.setLineSink([&lines](const QString &line) { lines.append(line); });
    scanner.setMask(mask);
    scanner.setLevelLimit(limit);
    // The 1 is the depth the walk starts at; the limit set above is measured against it.
    scanner.FindFile(DirectoryScanner::folderPath(folder), 1);
    return lines;
}

// Sorts a copy. A directory has no dependable order of entries, so tests compare sorted lists
// unless the order is what they check.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class ScannerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWindows> m_program;
    // Every test gets its own folder and its own set of windows, made in init() and dropped in
    // cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;

    ScannerWindow *scanner() const { return m_program->main.scanner(); }
    ListEditorWindow *editor() const { return m_program->main.listEditor(); }
    // Finds a control of the scanner window by its object name, so renaming a control in the
    // window breaks the tests that use it.
    template <typename T> T *control(const char *name) const
    {
        return findControl<T>(scanner(), name);
    }
    QListWidget *filelist() const { return control<QListWidget>("filelist"); }
    QLineEdit *kol() const { return control<QLineEdit>("kol"); }
    void click(const char *name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    // Types the text as a user would, so that the field's own reactions to input run as well;
    // setText of QLineEdit would skip textEdited, for one.
    void setText(const char *name, const QString &text)
    {
        QLineEdit *edit = control<QLineEdit>(name);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // Each character is sent as a key event that carries the text itself, because keyClick
        // with a character handles Latin-1 only, and some tests type Cyrillic.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    void setChecked(const char *name, bool checked)
    {
        QCheckBox *box = control<QCheckBox>(name);
        // A click toggles, so it is made only when the state differs. It goes to the left edge,
        // where the box itself is drawn, because the middle of a wide control may lie beside its
        // caption.
        if (box->isChecked() != checked)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QCOMPARE(box->isChecked(), checked);
    }
    // The level caption by the arrows, as a user sets it.
    void setLevel(int level)
    {
        // Clicks one step at a time until the level is reached. The level must be between 0 and
        // 99: the arrows stop there, and the loop for 100 would not end.
        auto *arrows = control<UpDownArrows>("UpDown1");
        while (arrows->position() < level)
            QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
        while (arrows->position() > level)
            QTest::mouseClick(arrows->downButton(), Qt::LeftButton);
    }
    // Opens the scanner the way a user does, through the list editor. A failed QVERIFY leaves only
    // this helper; the test that called it runs on.
    void openScanner()
    {
        QTest::mouseClick(m_program->main.findChild<QToolButton *>(QStringLiteral("ToolButton4")), Qt::LeftButton);
        QVERIFY(editor()->isVisible());
        QTest::mouseClick(editor()->findChild<QPushButton *>(QStringLiteral("scan")), Qt::LeftButton);
        QVERIFY(scanner()->isVisible());
    }
    // Fills in the fields and starts the scan. The click returns when the scan has ended, although
    // events, timers among them, are handled meanwhile; the stopping test depends on that.
    void scanFolder(const QString &path, const QString &mask, int level)
    {
        setText("path2", path);
        setText("mask", mask);
        setLevel(level);
        click("go");
    }
    QStringList listLines() const
    {
        QStringList lines;
        for (int i = 0; i < filelist()->count(); ++i)
            lines.append(filelist()->item(i)->text());
        return lines;
    }

private slots:
    // Runs once, before init() creates the first windows, so that these do not work with the
    // user's own settings.
    void initTestCase() { isolateSettings(); }
    void init()
    {
        // The tree exists before the windows do. init() also runs for every data row, so no row
        // sees the files or the remembered scan of another.
        m_dir = std::make_unique<QTemporaryDir>();
        makeTree(m_dir->path());
        m_program = std::make_unique<ProgramWindows>();
    }
    void cleanup()
    {
        // The windows go first, so nothing still uses the folder when it is deleted.
        m_program.reset();
        m_dir.reset();
    }

    void maskRules_data();
    void maskRules();
    void levels_data();
    void levels();
    void everyKindOfEntry();
    void linksToFoldersAreNotEntered();
    void pathForms();
    void rememberedScan();
    void transfer_data();
    void transfer();
    void counterText();
    void windowScanAndControls();
    void windowTransferOfSelectedLines();
    void windowCounterThatIsNoNumber();
    void stopDuringAScan_data();
    void stopDuringAScan();
    void browseForAFolder();
    void batchScan();
};

// Each row is a mask, a file name, and the number of lines that name must give, 1 or 0.
void ScannerTest::maskRules_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lines");
    QTest::newRow("mp3 takes song.mp3") << "mp3" << "song.mp3" << 1;
    QTest::newRow("mp3 takes SONG.MP3") << "mp3" << "SONG.MP3" << 1;
    QTest::newRow("mp3 refuses song.mp4") << "mp3" << "song.mp4" << 0;
    // A mask is compared with the end of the name and needs no dot before it; ".flac" simply has
    // the dot as one more character to match.
    QTest::newRow("mp3 ignores the dot") << "mp3" << "songmp3" << 1;
    QTest::newRow("mp3 takes the name mp3") << "mp3" << "mp3" << 1;
    QTest::newRow("flac takes 01.flac") << "flac" << "01.flac" << 1;
    QTest::newRow("FLAC takes 01.flac") << "FLAC" << "01.flac" << 1;
    QTest::newRow("flac refuses 01.flac.txt") << "flac" << "01.flac.txt" << 0;
    QTest::newRow("opus takes a.opus") << "opus" << "a.opus" << 1;
    QTest::newRow("jpeg takes x.jpeg") << "jpeg" << "x.jpeg" << 1;
    QTest::newRow(".flac with its dot") << ".flac" << "a.flac" << 1;
    QTest::newRow("short mask, long name") << "ab" << "xab" << 1;
    // A name shorter than the mask cannot end in it and is refused without an error.
    QTest::newRow("a mask longer than the name") << "flac" << "ac" << 0;
    QTest::newRow("mp3;flac takes a.flac") << "mp3;flac" << "a.flac" << 1;
    QTest::newRow("mp3;flac takes B.MP3") << "mp3;flac" << "B.MP3" << 1;
    QTest::newRow("mp3;flac refuses c.ogg") << "mp3;flac" << "c.ogg" << 0;
    // Semicolons, commas and blanks all separate masks, also mixed and repeated, and case does not
    // matter.
    QTest::newRow("commas and spaces") << " mp3 , ogg  flac" << "c.ogg" << 1;
    QTest::newRow("\"flac, -live.flac\" takes 01.flac") << "flac, -live.flac" << "01.flac" << 1;
    // A part with a leading minus excludes. The name ends in "flac" as well as in "-live.flac",
    // and the exclusion wins.
    QTest::newRow("\"flac, -live.flac\" refuses 02-LIVE.flac") << "flac, -live.flac" << "02-LIVE.flac" << 0;
    QTest::newRow("\"flac, -live.flac\" refuses cover.jpg") << "flac, -live.flac" << "cover.jpg" << 0;
    // With exclusions alone, every other name is taken; no "*" is needed.
    QTest::newRow("-mp3 takes song.mp4") << "-mp3" << "song.mp4" << 1;
    QTest::newRow("-mp3 refuses SONG.MP3") << "-mp3" << "SONG.MP3" << 0;
    QTest::newRow("-jpg takes a.flac") << "-jpg" << "a.flac" << 1;
    QTest::newRow("-jpg refuses cover.JPG") << "-jpg" << "cover.JPG" << 0;
    QTest::newRow("-jpg takes a short name") << "-jpg" << "ab" << 1;
    QTest::newRow("-ab lists x-ab once") << "-ab" << "x-ab" << 0;
    QTest::newRow("-ab lists xa once") << "-ab" << "xa" << 1;
    QTest::newRow("* takes everything") << "*" << "what.ever" << 1;
    QTest::newRow("*;-jpg refuses a.jpg") << "*;-jpg" << "a.jpg" << 0;
    QTest::newRow("*, mp3 lists a.mp3 once") << "*, mp3" << "a.mp3" << 1;
    // Both parts match a.mp3, yet the file must give one line, not one for each match.
    QTest::newRow("mp3;3 lists a.mp3 once") << "mp3;3" << "a.mp3" << 1;
    QTest::newRow("empty mask takes nothing") << "" << "a.mp3" << 0;
    // Separators without a mask between them count as an empty mask and take nothing, not
    // everything.
    QTest::newRow("blanks alone take nothing") << " ;, " << "a.mp3" << 0;
}

void ScannerTest::maskRules()
{
    QFETCH(QString, mask);
    QFETCH(QString, name);
    QFETCH(int, lines);
    // Asks the rule directly first, so a failure shows whether the mask or the walk is at fault.
    QCOMPARE(ScanMask(mask).takes(name), lines == 1);
    // And through the walk: a file is listed once.
    QTemporaryDir dir;
    touch(dir.filePath(name));
    // QStringList(lines, name) is the name repeated that many times: an empty list for 0, a single
    // line for 1.
    QCOMPARE(walk(dir.path(), mask, 0), QStringList(lines, name));
}

// The limit decides both whether folders are named and how far they are entered. Each level below
// the first puts two more dashes before its lines.
void ScannerTest::levels_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("expected");
    const QStringList top{"f1.txt", "f2.txt"};
    // At 0 the subfolder is not even named.
    QTest::newRow("0: files of the folder only") << 0 << top;
    QTest::newRow("1: and its subfolders' names") << 1 << top + QStringList{"sub"};
    // At 2 the walk enters sub. It names deeper but does not enter it, so d1.txt is missing until
    // 3.
    QTest::newRow("2: one level down") << 2 << top + QStringList{"sub", "--s1.txt", "--deeper"};
    QTest::newRow("3: two levels down") << 3 << top + QStringList{"sub", "--s1.txt", "--deeper", "----d1.txt"};
    QTest::newRow("99: the whole tree") << 99 << top + QStringList{"sub", "--s1.txt", "--deeper", "----d1.txt"};
}

void ScannerTest::levels()
{
    QFETCH(int, limit);
    QFETCH(QStringList, expected);
    const QStringList lines = walk(m_dir->path(), "*", limit);
    // The content is compared sorted; the order within the tree is checked separately below.
    QCOMPARE(sorted(lines), sorted(expected));
    // A folder's entries follow its own line, before the next entry of its parent.
    if (limit >= 2) {
        const int sub = lines.indexOf("sub");
        // The number of lines belonging to sub: s1.txt and deeper at limit 2, and d1.txt as well
        // from limit 3. They must follow sub directly, whichever way the directory orders them.
        const int inside = limit >= 3 ? 3 : 2;
        for (int i = sub + 1; i <= sub + inside; ++i)
            QVERIFY2(lines[i].startsWith("--"), qPrintable(lines.join(' ')));
        if (limit >= 3)
            QCOMPARE(lines[lines.indexOf("--deeper") + 1], QStringLiteral("----d1.txt"));
    }
}

// Nothing in a folder may be passed over because of its kind: hidden, read-only, a pipe, a link to
// a file and a link to nothing are all listed.
void ScannerTest::everyKindOfEntry()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    touch(root + "/.hidden");
    touch(root + "/readonly");
    QFile::setPermissions(root + "/readonly", QFile::ReadOwner);
    // Opening a pipe for reading waits until something writes to it, so a walk that opened its
    // entries would hang here.
    QVERIFY(::mkfifo(QFile::encodeName(root + "/pipe").constData(), 0600) == 0);
    // The target does not exist, so a check that follows the link would say there is no such file;
    // the name must be listed all the same.
    QVERIFY(QFile::link(root + "/nowhere", root + "/broken"));
    QVERIFY(QFile::link(root + "/readonly", root + "/filelink"));
    // A hidden folder is entered like any other, which the line for the file inside it proves.
    QDir(root).mkdir(".hiddenfolder");
    touch(root + "/.hiddenfolder/inside");
    const QStringList expected{".hidden", ".hiddenfolder", "--inside", "broken", "filelink", "pipe", "readonly"};
    QCOMPARE(sorted(walk(root, "*", 2)), sorted(expected));
    // A folder that is not there lists nothing and says nothing.
    QCOMPARE(walk(root + "/missing", "*", 99), QStringList());
}

// A link to a folder gives a line with its name, but its content is not walked.
void ScannerTest::linksToFoldersAreNotEntered()
{
    const QString root = m_dir->path();
    // This link leads back to the top. Following it would list the tree again and again, down to
    // the limit of 99.
    QVERIFY(QFile::link(root, root + "/sub/loop"));
    // If this one were entered, d1.txt would be listed a second time under the shortcut.
    QVERIFY(QFile::link(root + "/sub/deeper", root + "/shortcut"));
    const QStringList lines = walk(root, "*", 99);
    QCOMPARE(sorted(lines), sorted({"f1.txt", "f2.txt", "shortcut", "sub", "--s1.txt", "--deeper", "----d1.txt",
                                    "--loop"}));
}

// Different spellings of one folder must give the same lines. They are compared unsorted, as the
// same unchanged folder is read each time.
void ScannerTest::pathForms()
{
    const QStringList plain = walk(m_dir->path(), "*", 2);
    QCOMPARE(walk(m_dir->path() + "/", "*", 2), plain);
    QCOMPARE(walk(QDir::toNativeSeparators(m_dir->path()), "*", 2), plain);
    // An empty path is the root folder.
    QCOMPARE(DirectoryScanner::folderPath(QString()), QStringLiteral("/"));
    // Level 1 names the folders of the root without entering them, so the test does not walk the
    // whole file system. It expects a folder called tmp there.
    QVERIFY(walk(QString(), "*", 1).contains(QStringLiteral("tmp")));
}

// start() returns false and lists nothing when mask, path and level all equal those of the last
// scan. Only the last one is remembered.
void ScannerTest::rememberedScan()
{
    DirectoryScanner scanner;
    QStringList lines;
    scanner.setLineSink([&lines](const QString &line) { lines.append(line); });
    // The order is mask, path, level. The level is text, as it would come from a field, and is
    // converted by start().
    const ScanParameters first{"*", m_dir->path(), "0"};
    QVERIFY(scanner.start(first));
    QCOMPARE(lines.size(), 2);
    QVERIFY(!scanner.start(first));
    QCOMPARE(lines.size(), 2);
    QVERIFY(scanner.start({"*", m_dir->path(), "1"}));
    // Level 1 gives f1.txt, f2.txt and sub, three lines more than the two before. The sink keeps
    // collecting, so these sizes are running totals.
    QCOMPARE(lines.size(), 5);
    // The first scan runs again, because the one with level 1 has taken its place as the last.
    QVERIFY(scanner.start(first));
    QCOMPARE(lines.size(), 7);
    // A level that is no number is refused before anything is remembered.
    QVERIFY_THROWS_EXCEPTION(SleeveError, scanner.start({"*", m_dir->path(), "x"}));
    // The scan is still the remembered one: had the refused parameters been stored, this call
    // would have started a new scan.
    QVERIFY(!scanner.start(first));
}

// Each row gives the editor's content, the number of lines L0, L1 and so on, the options, the
// content expected afterwards, and how many lines found no place.
void ScannerTest::transfer_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<bool>("addAll");
    QTest::addColumn<bool>("append");
    QTest::addColumn<bool>("both");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("leftOut"); // lines meant to go in that found no place

    // The editor has two columns of 52 entries, numbered straight through: 0 to 51 is the first
    // column and 52 to 103 the second.
    const int m = 52;
    const QStringList empty(2 * m, QString());
    auto lines = [](int from, int to) {
        QStringList l;
        for (int i = from; i < to; ++i)
            l.append(QStringLiteral("L%1").arg(i));
        return l;
    };
    // Writes a run of texts from a position on and cuts it off at the end of the list, as the
    // transfer has to.
    auto put = [](QStringList l, int at, const QStringList &what) {
        for (int i = 0; i < what.size() && at + i < l.size(); ++i)
            l[at + i] = what[i];
        return l;
    };
    const QStringList firstColumn = put(empty, 0, QStringList(m, "old"));
    const QStringList oneAt9 = put(empty, 9, {"old"});

    // The last used entry is 51, so appending starts at 52, the top of the second column.
    QTest::newRow("append after (0, M-1) goes to (1, 0)")
        << firstColumn << 3 << true << true << false << QList<int>() << put(firstColumn, m, lines(0, 3)) << 0;
    // The last used entry is 9, so the lines start at 10. With a single column only 52 - 10 = 42
    // of the 60 fit, and 18 are reported instead of running over into the second.
    QTest::newRow("append in the first column stays there")
        << oneAt9 << 60 << true << true << false << QList<int>() << put(oneAt9, 10, lines(0, m - 10)) << 18;
    QTest::newRow("append with both columns goes on")
        << oneAt9 << 60 << true << true << true << QList<int>() << put(oneAt9, 10, lines(0, 60)) << 0;
    QTest::newRow("replace with both columns, more than 2M lines")
        << firstColumn << 2 * m + 5 << true << false << true << QList<int>() << lines(0, 2 * m) << 5;
    // Replacing clears both columns even when only one is filled: the old entry at 55 goes, 52 of
    // the 104 lines go in, and 52 are left out.
    QTest::newRow("replace in one column empties the other")
        << put(empty, m + 3, {"old"}) << 2 * m << true << false << false << QList<int>()
        << put(empty, 0, lines(0, m)) << 52;
    QTest::newRow("replace, lines 0 and 3 selected")
        << firstColumn << 6 << false << false << false << QList<int>{0, 3}
        << put(put(empty, 0, {"L0"}), 3, {"L3"}) << 0;
    QTest::newRow("append, line 1 selected, line 0 keeps its place")
        << oneAt9 << 3 << false << true << false << QList<int>{1} << put(oneAt9, 11, {"L1"}) << 0;
    // Replacing with no lines does not clear the list.
    QTest::newRow("no lines in replace mode change nothing")
        << oneAt9 << 0 << true << false << false << QList<int>() << oneAt9 << 0;
    // One entry in the very last place is enough to make the list full for appending, although the
    // 103 before it are empty.
    QTest::newRow("append to a full list changes nothing")
        << put(empty, 2 * m - 1, {"old"}) << 4 << true << true << true << QList<int>()
        << put(empty, 2 * m - 1, {"old"}) << 4;
}

void ScannerTest::transfer()
{
    QFETCH(QStringList, list);
    QFETCH(int, lineCount);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, expected);
    ListEditorModel grid;
    // The column height must be set before the entries, since positions are counted through the
    // columns by it.
    grid.setRowsPerColumn(52);
    for (int p = 0; p < list.size(); ++p)
        grid.setEntryAt(p, list[p]);
    QStringList lines;
    for (int i = 0; i < lineCount; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    ScanTransfer options;
    QFETCH(bool, addAll);
    QFETCH(bool, append);
    QFETCH(bool, both);
    options.addAll = addAll;
    options.append = append;
    options.bothColumns = both;
    options.selected = QSet<int>(selected.begin(), selected.end());
    // Attached after the entries are set, so it hears the transfer alone.
    QSignalSpy told(&grid, &ListEditorModel::namesLeftOut);
    transferScanLines(grid, lines, lineCount, options);
    QCOMPARE(grid.entries(), expected);
    QFETCH(int, leftOut);
    // The signal comes once with the total, not once for each line, and does not come at all when
    // everything fitted.
    QCOMPARE(told.size(), leftOut > 0 ? 1 : 0);
    if (leftOut > 0)
        QCOMPARE(told[0][0].toInt(), leftOut);
}

// The counter field is a limit the user may edit. It is cut to the range from 0 to the number of
// lines there are, and may be written in hexadecimal.
void ScannerTest::counterText()
{
    QCOMPARE(scanTransferCount("5", 8), 5);
    QCOMPARE(scanTransferCount("500", 8), 8);
    // Blanks before the number are accepted, and $A is hexadecimal for 10.
    QCOMPARE(scanTransferCount(" $A", 20), 10);
    QCOMPARE(scanTransferCount("-3", 8), 0);
    try {
        scanTransferCount("12a", 20);
        QFAIL("no error for 12a");
    } catch (const SleeveError &e) {
        // The message must quote what was typed and name the field, as the user sees nothing else
        // of the error.
        QVERIFY(e.message().contains("«12a»"));
        QVERIFY(e.message().contains("Общее количество"));
    }
}

// One long pass through the window. The order of the steps matters, because the remembered scan
// and the counter carry over from each step to the next.
void ScannerTest::windowScanAndControls()
{
    openScanner();
    // The editor stays open but is disabled while the scanner is in front of it.
    QVERIFY(!editor()->isEnabled());
    QCOMPARE(control<QLabel>("ur")->text(), QStringLiteral("1"));
    // The arrows keep the level between 0 and 99.
    setLevel(0);
    // A click below the lower limit must leave the level at 0.
    QTest::mouseClick(control<UpDownArrows>("UpDown1")->downButton(), Qt::LeftButton);
    QCOMPARE(control<QLabel>("ur")->text(), QStringLiteral("0"));

    scanFolder(m_dir->path(), "*", 0);
    QCOMPARE(sorted(listLines()), sorted({"f1.txt", "f2.txt"}));
    QCOMPARE(kol()->text(), QStringLiteral("2"));
    // The same scan again does nothing.
    click("go");
    QCOMPARE(filelist()->count(), 2);
    // Another level appends, and the counter goes on.
    setLevel(1);
    click("go");
    // The two lines of the first scan stay, and f1.txt, f2.txt and sub are added, which makes
    // five.
    QCOMPARE(filelist()->count(), 5);
    QCOMPARE(kol()->text(), QStringLiteral("5"));
    // After "Очистить" the same scan still lists nothing until a text changes.
    click("Button2");
    QCOMPARE(filelist()->count(), 0);
    QCOMPARE(kol()->text(), QStringLiteral("0"));
    // Clearing the list does not forget the last scan, so mask, path and level are still the same
    // and nothing starts.
    click("go");
    QCOMPARE(filelist()->count(), 0);
    setText("mask", "txt");
    click("go");
    // The mask applies to files only: sub is listed although its name does not end in txt.
    QCOMPARE(sorted(listLines()), sorted({"f1.txt", "f2.txt", "sub"}));

    // "Закрыть": back to the editor, which is usable again; nothing passed.
    click("close2");
    QVERIFY(!scanner()->isVisible());
    QVERIFY(editor()->isEnabled());
    QCOMPARE(editor()->model().entryAt(0), QString());
    // A new opening starts empty; the fields keep their texts.
    QTest::mouseClick(editor()->findChild<QPushButton *>(QStringLiteral("scan")), Qt::LeftButton);
    // The lines and the counter start afresh with each opening, while mask and level keep what was
    // last set.
    QCOMPARE(filelist()->count(), 0);
    QCOMPARE(kol()->text(), QStringLiteral("0"));
    QCOMPARE(control<QLineEdit>("mask")->text(), QStringLiteral("txt"));
    QCOMPARE(control<QLabel>("ur")->text(), QStringLiteral("1"));
}

void ScannerTest::windowTransferOfSelectedLines()
{
    // Four more files beside f1.txt and f2.txt give six lines, enough to select two that are not
    // neighbours.
    for (int i = 0; i < 4; ++i)
        touch(m_dir->filePath(QStringLiteral("extra%1.txt").arg(i)));
    openScanner();
    scanFolder(m_dir->path(), "txt", 0);
    const QStringList lines = listLines();
    QCOMPARE(lines.size(), 6);
    // With this box off, only the selected lines are passed.
    setChecked("all", false);
    setChecked("sort", false);
    // The rectangle of an item is given in the coordinates of the viewport, so the clicks must go
    // to the viewport and not to the list itself.
    auto itemCentre = [this](int row) { return filelist()->visualItemRect(filelist()->item(row)).center(); };
    QTest::mouseClick(filelist()->viewport(), Qt::LeftButton, {}, itemCentre(0));
    // The Control key adds the line to the selection; a plain click would replace the first one.
    QTest::mouseClick(filelist()->viewport(), Qt::LeftButton, Qt::ControlModifier, itemCentre(3));
    click("Button3");

    QVERIFY(!scanner()->isVisible());
    QVERIFY(editor()->isEnabled());
    QCOMPARE(editor()->model().entries().mid(0, 5), (QStringList{lines[0], "", "", lines[3], ""}));
    // The sheet sees the names only after "ОК".
    QCOMPARE(m_program->sleeve.sheet().CellText(4, 3), QString());
    QTest::mouseClick(editor()->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    // Entry 0 belongs to row 4 of the sheet and entry 3 to row 7, so the gap is carried over there
    // too.
    QCOMPARE(m_program->sleeve.sheet().CellText(4, 3), lines[0]);
    QCOMPARE(m_program->sleeve.sheet().CellText(7, 3), lines[3]);
}

void ScannerTest::windowCounterThatIsNoNumber()
{
    openScanner();
    scanFolder(m_dir->path(), "*", 3);
    const QStringList lines = listLines();
    // Three levels down give the whole tree: three files and a folder in the upper two levels, the
    // folder deeper and the file in it.
    QCOMPARE(lines.size(), 6);

    setText("kol", "шесть");
    {
        // The answer must be prepared before the click, because the message box is modal and the
        // click does not return until it is closed.
        ModalAnswers answers;
        answers.box(QMessageBox::Ok);
        click("Button3");
        QVERIFY(answers.shown.value(0).contains(QStringLiteral("«шесть»")));
    }
    // After the error the window stays open and nothing has been passed, so the user can correct
    // the number.
    QVERIFY(scanner()->isVisible());
    QCOMPARE(editor()->model().entryAt(0), QString());

    // Nor does a scan count on from such a text: it does not start.
    setLevel(0);
    {
        ModalAnswers answers;
        answers.box(QMessageBox::Ok);
        click("go");
        QVERIFY(answers.shown.value(0).contains(QStringLiteral("«шесть»")));
    }
    // The level was changed, so the remembered scan is not what held this one back; it was refused
    // because of the counter, before any line was added.
    QCOMPARE(filelist()->count(), 6);

    // A count above the lines found passes them all.
    setText("kol", "1000");
    setChecked("two", true);
    click("Button3");
    QVERIFY(!scanner()->isVisible());
    // The seventh entry is compared as well: it must be empty, as a counter of 1000 cannot pass
    // more than the six lines there are.
    QCOMPARE(editor()->model().entries().mid(0, 7), lines + QStringList{QString()});
}

void ScannerTest::stopDuringAScan_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Закрыть") << false;
    QTest::newRow("Esc") << true;
}

// With titles from the tags, a zero-filled MP3 of 2 GiB (sparse: it takes no
// room) holds TagLib for seconds while it looks for a frame. The window stays
// live meanwhile, shows the lines found before it, and stopping ends the scan
// in the middle of that file.
void ScannerTest::stopDuringAScan()
{
    QFETCH(bool, escape);
    // The folder's line is shown before the walk enters it.
    const QString root = m_dir->path() + QStringLiteral("/slow");
    QDir().mkpath(root + QStringLiteral("/a"));
    QFile slow(root + QStringLiteral("/a/zero.mp3"));
    // The 2 is widened to 64 bits before the shift, since 2 GiB does not fit into a 32-bit int.
    QVERIFY(slow.open(QIODevice::WriteOnly) && slow.resize(qint64(2) << 30));
    slow.close();
    openScanner();
    setChecked("tags", true);

    bool scanning = false;
    // This and the stop time start at -1, so the checks fail if the timer never fired or the scan
    // ended by itself.
    int shownWhileScanning = -1;
    QString counterWhileScanning;
    bool laidOut = false;
    QElapsedTimer sinceStop;
    qint64 stopMs = -1;
    // If the scan ends before anyone stopped it, the clock has not been started and the result
    // stays -1 instead of a time that means nothing.
    connect(scanner(), &ScannerWindow::scanEnded, this, [&] { stopMs = sinceStop.isValid() ? sinceStop.elapsed() : -1; });
    // Time enough to list the folder and be deep inside the slow file, far
    // less than TagLib spends on it.
    QTimer::singleShot(600, this, [&] {
        scanning = scanner()->isScanning();
        shownWhileScanning = filelist()->count();
        counterWhileScanning = kol()->text();
        // A line that has merely been added to the list has no valid rectangle until the view has
        // laid it out, so this tells a window that is kept up to date from one that only collects.
        laidOut = shownWhileScanning > 0 && filelist()->visualItemRect(filelist()->item(0)).isValid();
        // Started directly before the key or the click, so the time covers everything from the
        // request to the end of the scan.
        sinceStop.start();
        if (escape)
            QTest::keyClick(filelist(), Qt::Key_Escape);
        else
            click("close2");
    });
    // Blocks until the scan is over; the timer set above fires inside this call.
    scanFolder(root, "*", 2);

    QVERIFY(scanning);
    // The line before the slow file was on screen, laid out, with its count.
    QCOMPARE(shownWhileScanning, 1);
    QVERIFY(laidOut);
    QCOMPARE(counterWhileScanning, QString::number(shownWhileScanning));
    qInfo("stopped in the middle of the slow file after %lld ms", stopMs);
    // 100 ms is far less than the file would take to finish, so the reading itself must have been
    // broken off. The lower limit rejects the -1 of a scan that was not stopped.
    QVERIFY2(stopMs >= 0 && stopMs < 100, qPrintable(QString::number(stopMs)));
    // Stopped: what was found stays, the window stays open.
    QVERIFY(!scanner()->isScanning());
    QVERIFY(scanner()->isVisible());
    // The file given up is listed by its name, and nothing after it.
    const QStringList lines = listLines();
    // Without a title from the tags, the line falls back to the file name with the prefix of its
    // level.
    QCOMPARE(lines, (QStringList{"a", "--zero.mp3"}));
    const int found = 2;
    QCOMPARE(kol()->text(), QString::number(found));
    // The lines found can still be passed.
    click("Button3");
    QCOMPARE(editor()->model().entries().mid(0, found), lines);
    // The switch is remembered in the settings file: the next tests start without it.
    openScanner();
    // Passing the lines closed the scanner, so it has to be opened again to reach the box.
    setChecked("tags", false);
}

// The folder chosen in the dialog replaces the path; a cancelled dialog leaves it alone.
void ScannerTest::browseForAFolder()
{
    openScanner();
    const QString chosen = m_dir->filePath("sub");
    {
        ModalAnswers answers;
        // Runs while the dialog is open, inside the click below, which waits for the dialog to
        // close.
        answers.then([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Укажите путь"));
            QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
            chooseInFileDialog(dialog, chosen);
        });
        click("Button1");
        // Makes sure that the dialog really came up; otherwise the checks inside the prepared
        // answer would have been skipped without a word.
        QVERIFY(answers.allGiven());
    }
    QCOMPARE(control<QLineEdit>("path2")->text(), chosen);

    // Cancelling keeps the path.
    {
        ModalAnswers answers;
        answers.then([](QWidget *dialog) { dialog->close(); });
        click("Button1");
        QVERIFY(answers.allGiven());
    }
    // The path of the first half is still there; an empty result of the dialog must not be written
    // into the field.
    QCOMPARE(control<QLineEdit>("path2")->text(), chosen);
}

// Runs the program as a command line. Each scan step takes a folder, a mask, a level and a mode,
// and dump prints the document as JSON for the checks.
void ScannerTest::batchScan()
{
    const QString root = m_dir->path();
    touch(root + "/song.mp3");
    // The two names differ in case only, so the test needs a file system that keeps them apart.
    touch(root + "/SONG.MP3");
    // Collects the texts of the dump by row and column and leaves out empty cells, so the size of
    // the map is the number of entries on the sheet.
    auto texts = [](const ProgramRun &r) {
        QMap<QPair<int, int>, QString> t;
        const QJsonArray cells = QJsonDocument::fromJson(r.out).object().value("cells").toArray();
        for (const QJsonValue &v : cells) {
            const QJsonObject c = v.toObject();
            if (!c.value("text").toString().isEmpty())
                t[{c.value("row").toInt(), c.value("col").toInt()}] = c.value("text").toString();
        }
        return t;
    };

    const ProgramRun once = runBatch({"scan", root, "mp3", "0", "replace", "dump"});
    QCOMPARE(once.exitCode, 0);
    QVERIFY2(once.err.isEmpty(), once.err.constData());
    // Whatever the case of the name.
    const QStringList found = texts(once).values();
    QCOMPARE(found.size(), 2);
    // Compared as sets, because the order of the two files depends on the directory.
    QCOMPARE(QSet<QString>(found.cbegin(), found.cend()), (QSet<QString>{"song.mp3", "SONG.MP3"}));

    // The same scan twice in one run lists nothing the second time; another mask does.
    const ProgramRun twice = runBatch({"scan", root, "mp3", "0", "append", "scan", root, "mp3", "0", "append",
                                        "scan", root, "-mp3", "2", "append-both", "dump"});
    QCOMPARE(twice.exitCode, 0);
    const auto t = texts(twice);
    // -mp3 at level 2: f1.txt, f2.txt, sub, --s1.txt and --deeper after the two mp3 files.
    QCOMPARE(t.size(), 2 + 5);
    // Exactly one, although the same scan was asked for twice; a repeated scan would have appended
    // the name again.
    QCOMPARE(t.values().count(QStringLiteral("SONG.MP3")), 1);
    QCOMPARE(t.values().count(QStringLiteral("f1.txt")), 1);
    QCOMPARE(QJsonDocument::fromJson(twice.out).object().value("documentModified").toInt(), 1);

    // A level above 99, an unknown mode and a missing mode each end the run with exit code 2.
    QCOMPARE(runBatch({"scan", root, "mp3", "100", "replace"}).exitCode, 2);
    QCOMPARE(runBatch({"scan", root, "mp3", "1", "sideways"}).exitCode, 2);
    QCOMPARE(runBatch({"scan", root, "mp3"}).exitCode, 2);
}

// These tests use widgets, so they need the full QApplication that this macro creates.
QTEST_MAIN(ScannerTest)
#include "test_scanner.moc"
