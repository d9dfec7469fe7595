// Every reader against bad input: each case says what must happen, and where
// the file is refused the sleeve, dumped before and after, is unchanged.
#include "app/listeditorwindow.h"
#include "app/mainwindow.h"
#include "app/settingswindow.h"
#include "settings/desktopfiles.h"
#include "settings/fileassociation.h"
#include "settings/inifile.h"
#include "settings/registrystore.h"
#include "sheet/sleeve.h"
#include "documents/filedrop.h"
#include "files/nativename.h"
#include "files/sleeveerror.h"
#include "sheet/sleevejson.h"
#include "audiofixtures.h"
#include "testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QScopeGuard>
#include <QtEndian>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A record line of the first document form is a cell's text, then this tail: a star and thirteen
// fields, each closed by a backslash. The tail holds no line end, so callers add their own, and
// because it closes its last field, a case can append more fields straight after it.
const QByteArray Record = "*\\Arial\\220\\0\\0\\0\\0\\0\\0\\0\\3\\0\\2\\0\\";

// A document of `n` rows whose every slot holds "Name k".
QByteArray document(int n, const QByteArray &firstLine = QByteArray())
{
    // The test is for null, not empty: a caller that passes no first line gets "#n" for its row
    // count, while the bad-count cases pass their own line and so pair a wrong count with a body
    // of n proper rows.
    QByteArray d = firstLine.isNull() ? "#" + QByteArray::number(n) + "\r\n" : firstLine;
    d += "Header 1" + Record + "\r\nHeader 2" + Record + "\r\n";
    // Two headers come first, then 2 * (2n + 2) numbered cells: 12 for n = 2, 104 for n = 25 and
    // 420 for n = 104. The numbers make a single cell easy to find and alter in the cases below.
    for (int i = 0; i < 2 * (2 * n + 2); ++i)
        d += "Name " + QByteArray::number(i) + Record + "\r\n";
    // The flags line and an empty line close the document. Cases that need a file cut short leave
    // out this end.
    return d + "0_0\r\n\r\n";
}

// Test rows store these values as int, since the enum is not registered as a meta type, and the
// test casts them back. Either suits content whose fate is not fixed, but checkOutcome still
// demands an unchanged sleeve if such a file is refused.
enum Outcome { Opens, Refused, Either };

// Runs tarnisol-batch `step FILE` between two dumps.
struct Run {
    int exitCode;
    QByteArray err;
    // An object stays empty when its dump is missing or is not a JSON object, because fromJson
    // then gives a null document. checkOutcome relies on this to notice a dump that was not made.
    QJsonObject before, after;
};

// All three steps run in one process, so both dumps show the same sleeve: the dump is step 1, the
// tested step is step 2 and the second dump is step 3. Without --keep-going a refusal in step 2
// could end the run before the second dump, and there would be nothing to compare.
Run dumpAround(const QString &step, const QString &file, const QString &dir, bool asNobody = false)
{
    const QString before = QDir(dir).filePath("before.json"), after = QDir(dir).filePath("after.json");
    QStringList args{"--keep-going", "dump", before, step};
    // Some steps take no file, such as "new", which finds its template through the store. An empty
    // argument would be passed on as a word of its own, so it is left out.
    if (!file.isEmpty())
        args << file;
    args << "dump" << after;
    const ProgramRun r = asNobody ? runBatchAsNobody(args) : runBatch(args);
    auto read = [](const QString &path) { return QJsonDocument::fromJson(readFile(path)).object(); };
    return Run{r.exitCode, r.err, read(before), read(after)};
}

// The checks here return from this helper when they fail, not from the calling test. The test is
// still counted as failed, but its later lines run, so callers must not depend on the outcome
// having held.
void checkOutcome(const Run &run, Outcome expected)
{
    // A program killed by a signal or ending with another code is caught here first, so that a
    // crash on bad input does not pass as a refusal.
    QVERIFY2(run.exitCode == 0 || run.exitCode == 1, run.err.constData());
    // Two empty objects would be equal, and the comparison of the sleeve further down would then
    // prove nothing. Both dumps must therefore exist and hold something.
    QVERIFY(!run.before.isEmpty());
    QVERIFY(!run.after.isEmpty());
    if (expected == Opens)
        QVERIFY2(run.exitCode == 0, run.err.constData());
    if (expected == Refused)
        QCOMPARE(run.exitCode, 1);
    // This applies to refusals under Refused and Either alike, since the branch goes by the exit
    // code and not by the expected outcome.
    if (run.exitCode == 1) {
        // One clear line, and nothing of the sleeve changed.
        QCOMPARE(run.err.count('\n'), 1);
        // The tested step is number 2 because dumpAround puts a dump before it. Tests that call
        // runBatch directly look for the number their own order of steps gives.
        QVERIFY(run.err.startsWith("tarnisol-batch: step 2 ("));
        QVERIFY(run.before == run.after);
    }
}

// Root passes over permission bits and can mount file systems and make device nodes. Tests ask
// here whether to run the tool as another user, to skip, or to expect something that holds for
// root alone.
bool isRoot()
{
    return getuid() == 0;
}

// Makes a file system node of the given kind at `path`: "FIFO", "socket",
// "character device" (a null device of its own, never the machine's), or a
// "link to a character device". Returns false when it cannot here.
bool makeNode(const QString &kind, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == "FIFO")
        return ::mkfifo(name.constData(), 0644) == 0;
    // mknod for a device needs root, so other users get false and the caller can skip its case.
    // The mode is still cut by the umask of the test process.
    if (kind == "character device")
        return isRoot() && ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    // The device is made beside the link by calling this function again, under the link's name
    // plus ".device". saveOntoSpecialFiles strikes that extra name from its listing, so the two
    // places must agree on the suffix.
    if (kind == "link to a character device") {
        const QString device = path + ".device";
        return makeNode("character device", device) && QFile::link(device, path);
    }
    // Binding a local socket to a path creates the node. Closing the descriptor does not remove
    // it, so what stays is a socket in the folder with no program behind it.
    if (kind == "socket") {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd < 0 || size_t(name.size()) >= sizeof(address.sun_path))
            return false;
        // qstrcpy knows no limit, so the length test above has to come first. It refuses a name as
        // long as the array, which keeps one byte for the closing NUL: with the 108 bytes of
        // Linux, 107 is the longest name.
        qstrcpy(address.sun_path, name.constData());
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
        ::close(fd);
        return bound;
    }
    return false;
}

// The kind of node at `path`, links followed: what a refused save must leave.
mode_t nodeKind(const QString &path)
{
    struct stat st;
    // The mask drops the permission bits and keeps the type. A missing path or a link that leads
    // nowhere gives 0, so comparing the value before and after a save also shows a node that was
    // removed or replaced.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Runs tarnisol-batch through the shell, so that names may be any bytes
// (printf escapes in `script`, with $BATCH for the tool).
ProgramRun runBatchInShell(const QString &script, const QString &dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tool's path goes in through the environment, so scripts can write "$BATCH" in quotes and
    // need no escaping of the path in the script text. The folder given is the working directory,
    // which lets scripts use relative names.
    env.insert("BATCH", QStringLiteral(TARNISOL_BATCH));
    return runProgram("bash", {"-c", script}, env, dir);
}


} // namespace

// Qt Test pairs a slot with the slot of the same name plus "_data" and runs it once for every row
// that one adds. Most tests work in a temporary folder of their own, but the registry store and
// the default settings file are shared by all of them, so a test that puts something odd there has
// to take it away or write over it.
class TestBadInput : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot before the tests. Several of them delete and rewrite whatever
    // RegistryStore().location() and IniFile::defaultPath() name, so the call must stay ahead of
    // them.
    void initTestCase() { isolateSettings(); }
    void documents_data();
    void documents();
    void playlists_data();
    void playlists();
    void unreadableFiles_data();
    void unreadableFiles();
    void saveIntoReadOnlyFolderKeepsTheOldFile();
    void saveOntoFullDiskKeepsTheOldFile();
    void settingsFileWithGarbage();
    void storeValueOfTheWrongType();

    // Files that are not files, or far too large.
    void specialFilesAsInput_data();
    void specialFilesAsInput();
    void templateAndStoreAsFifos();
    void saveOntoSpecialFiles_data();
    void saveOntoSpecialFiles();
    void dumpToStandardOutput();
    // Settings file.
    void settingsFileKeptByteForByte_data();
    void settingsFileKeptByteForByte();
    void settingsFileThatIsNoFile();
    // Names that are not UTF-8.
    void scannerEntersFoldersNotInUtf8();
    void documentNamesNotInUtf8_data();
    void documentNamesNotInUtf8();
    // Permissions and limits of a save.
    void protectedDocumentSavedAsRoot();
    void saveKeepsModeAndOwner();
    void saveUnderFileSizeLimit();
    // The desktop association.
    void associationKeepsWhatTheUserHad_data();
    void associationKeepsWhatTheUserHad();
    void associationThroughSymlinkedList();
    void associationLeavesAnInstalledIcon_data();
    void associationLeavesAnInstalledIcon();
    void associationRefusesProgramPaths_data();
    void associationRefusesProgramPaths();
    void associationLaunchesAnyPath_data();
    void associationLaunchesAnyPath();
    void registerFromFolderNotInUtf8();
    // The windows.
    void storedGeometryOffTheScreen_data();
    void storedGeometryOffTheScreen();
    void windowKeepsTheSettingsFile();
    void templateThatIsAFifoAtStart();
    void storeThatIsAFifoOrHugeAtStart_data();
    void storeThatIsAFifoOrHugeAtStart();
    // Hostile music files and very long texts.
    void hostileMusicFiles_data();
    void hostileMusicFiles();
    void megabytesOfLineBreaks_data();
    void megabytesOfLineBreaks();
    void textsLongerThanACell_data();
    void textsLongerThanACell();
    void textsAsLongAsACell_data();
    void textsAsLongAsACell();
    void valuesQuotedShortInMessages_data();
    void valuesQuotedShortInMessages();
    void fileJustOverTheLimitSaysItsSize();
    void secondFormAtItsEdges_data();
    void secondFormAtItsEdges();
    void windowPlacesThatCannotBeSaved();
    void taggedNamesNotInUtf8_data();
    void taggedNamesNotInUtf8();
    void droppedUrlsNotInUtf8();
    void nativeNamesRoundTrip_data();
    void nativeNamesRoundTrip();
    void saveOntoALinkLoop_data();
    void saveOntoALinkLoop();
};

void TestBadInput::documents_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("rowsAfter"); // empty: not checked

    // The seed is fixed, so the 64 KiB of garbage are the same on each run and a failure can be
    // repeated.
    QRandomGenerator random(20261220);
    QByteArray garbage(64 * 1024, '\0');
    for (char &c : garbage)
        c = char(random.bounded(256));

    // An empty document is not an error: the sleeve comes out with 25 rows, the count a fresh
    // sleeve has as well.
    QTest::newRow("empty file") << QByteArray() << int(Opens) << "25";
    QTest::newRow("binary garbage") << garbage << int(Either) << "";
    // A cell holds at most 64 KiB of text: a longer one is refused, not laid out for minutes.
    QTest::newRow("10 MB line") << QByteArray("#25\r\n") + QByteArray(10 * 1024 * 1024, 'A') + Record + "\r\n"
                                << int(Refused) << "";
    // This row and the next enclose the limit: 65,536 characters open and 65,537 are refused. The
    // text is plain ASCII, so bytes and characters count alike. The file also ends after its first
    // record, which by itself does not stop it from opening.
    QTest::newRow("64 KiB text") << QByteArray("#25\r\n") + QByteArray(64 * 1024, 'A') + Record + "\r\n"
                                 << int(Opens) << "25";
    QTest::newRow("64 KiB text and one more character")
        << QByteArray("#25\r\n") + QByteArray(64 * 1024 + 1, 'A') + Record + "\r\n" << int(Refused) << "";
    QByteArray nul = document(25);
    // The length 8 must be given, because a literal holding a NUL would otherwise end after "Na".
    // The star in the pattern keeps the change to cell 3 and leaves "Name 30" and its like alone.
    nul.replace("Name 3*", QByteArray("Na\0me 3*", 8));
    QTest::newRow("NUL bytes") << nul << int(Opens) << "25";
    // Without a line feed the whole file is one line to a reader that splits at LF, and the count
    // after "#" is no longer a number. The case fixes that such a file is refused rather than
    // guessed at.
    QByteArray crOnly = document(26);
    crOnly.replace("\r\n", "\r");
    QTest::newRow("CR-only line ends") << crOnly << int(Refused) << "";
    // These documents have 26 rows and not 25, so the row count afterwards proves that the file
    // was read: a sleeve left as it was would still show 25.
    QByteArray mixed = document(26);
    mixed.replace("Name 5" + Record + "\r\n", "Name 5" + Record + "\n");
    QTest::newRow("mixed line ends") << mixed << int(Opens) << "26";
    QByteArray ctrlZ = document(26);
    // Some old text readers take the byte 0x1A as the end of the file. It is put before cell 20,
    // with most records still to come, and the document must open all the same.
    ctrlZ.insert(ctrlZ.indexOf("Name 20"), '\x1a');
    QTest::newRow("Ctrl-Z in the middle") << ctrlZ << int(Opens) << "26";
    // The bodies are all proper 25-row documents, so the count alone decides. The list has a
    // missing, a non-numeric and a negative count, the values 0 and 1 below the least allowed, 105
    // above the greatest, and one too large for 32 bits.
    const QList<QByteArray> badCounts{"#", "#abc", "#-5", "#0", "#1", "#105", "#99999999999"};
    for (const QByteArray &count : badCounts)
        QTest::newRow(count.constData()) << document(25, count + "\r\n") << int(Refused) << "";
    // The smallest and the largest count that open, 2 and 104. Together with "#1" and "#105" above
    // they pin both ends of the range.
    QTest::newRow("#2") << document(2) << int(Opens) << "2";
    QTest::newRow("#104") << document(104) << int(Opens) << "104";
    // A record with fields missing at its end still opens, and so does the next one with three
    // fields more than usual. A field that is present but is not a number is refused, as the
    // "non-numeric size" row shows.
    QTest::newRow("too few fields") << QByteArray("#25\r\nHead*\\Arial\\220\\\r\n") << int(Opens) << "25";
    QTest::newRow("too many fields")
        << QByteArray("#25\r\nHead") + Record + "7\\8\\9\\\r\n" << int(Opens) << "25";
    QTest::newRow("non-numeric size")
        << QByteArray("#25\r\nHead*\\Arial\\big\\0\\0\\0\\0\\0\\0\\0\\3\\0\\2\\0\\\r\n") << int(Refused) << "";
    // Colours are read back whole, as the writer writes them.
    QTest::newRow("colour 2147483648")
        << QByteArray("#25\r\nHead*\\Arial\\220\\0\\0\\0\\0\\2147483648\\0\\0\\3\\0\\2\\0\\\r\n") << int(Opens) << "25";
    // 4294967296 is 2 to the power 32, one more than 32 bits can hold, and is refused. The row
    // before has 2 to the power 31, which no longer fits a signed 32-bit number but must open, so
    // the field cannot be read as a plain int.
    QTest::newRow("colour 4294967296")
        << QByteArray("#25\r\nHead*\\Arial\\220\\0\\0\\0\\0\\4294967296\\0\\0\\3\\0\\2\\0\\\r\n") << int(Refused) << "";
}

void TestBadInput::documents()
{
    QFETCH(QByteArray, content);
    QFETCH(int, outcome);
    QFETCH(QString, rowsAfter);
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.tnl");
    writeFile(path, content);
    const Run run = dumpAround("open", path, dir.path());
    checkOutcome(run, Outcome(outcome));
    // Rows whose document is refused leave this text empty, and there checkOutcome has already
    // compared the whole sleeve. The dump gives the row count as a string.
    if (!rowsAfter.isEmpty())
        QCOMPARE(run.after["rows"].toString(), rowsAfter);
}

void TestBadInput::playlists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("outcome");
    QTest::newRow("no header") << "a.m3u" << QByteArray("#EXTINF:10,Song\r\n") << int(Refused);
    QTest::newRow("header with a byte-order mark") << "a.m3u" << QByteArray("\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:10,Song\r\n")
                                                   << int(Opens);
    QTest::newRow("utf-8 byte-order mark in m3u8") << "a.m3u8" << QByteArray("\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:10,Song\r\n")
                                                   << int(Opens);
    // A good entry stands before the bad one, here and in the next row. The refusal thus comes
    // after something was already read, and the equal dumps show that entry A did not reach the
    // sleeve.
    QTest::newRow("entry without a comma") << "a.m3u" << QByteArray("#EXTM3U\r\n#EXTINF:1,A\r\n#EXTINF:10 Song\r\n")
                                           << int(Refused);
    QTest::newRow("non-numeric length") << "a.m3u" << QByteArray("#EXTM3U\r\n#EXTINF:1,A\r\n#EXTINF:ten,Song\r\n")
                                        << int(Refused);
    QTest::newRow("empty file") << "a.m3u" << QByteArray() << int(Refused);
    QTest::newRow("NUL bytes") << "a.m3u" << QByteArray("#EXTM3U\r\n#EXTINF:5,A\0B\r\n", 23) << int(Opens);
    QByteArray big = "#EXTM3U\r\n";
    // Far more entries than the 208 cells or so of the largest sleeve can take, with lengths from
    // 0 to 99,999 seconds. Too many entries are no reason to refuse a list.
    for (int i = 0; i < 100000; ++i)
        big += "#EXTINF:" + QByteArray::number(i) + ",Track " + QByteArray::number(i) + "\r\nt.mp3\r\n";
    QTest::newRow("100,000 entries") << "a.m3u" << big << int(Opens);
}

void TestBadInput::playlists()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, outcome);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeFile(path, content);
    checkOutcome(dumpAround("m3u", path, dir.path()), Outcome(outcome));
}

void TestBadInput::unreadableFiles_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("kind");
    // Three steps by three kinds give nine rows, and each of them must be refused.
    for (const char *step : {"open", "open-dialog", "m3u"})
        for (const char *kind : {"missing", "folder", "no read permission"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(step, kind))) << step << kind;
}

void TestBadInput::unreadableFiles()
{
    QFETCH(QString, step);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString ext = step == "m3u" ? ".m3u" : ".tnl";
    QString path = dir.filePath("x" + ext);
    bool asNobody = false;
    if (kind == "folder") {
        // The folder carries the extension the step expects, so that its name gives no reason for
        // the refusal.
        QDir(dir.path()).mkpath("x" + ext);
    } else if (kind == "no read permission") {
        // The content is valid for the step, which leaves the missing read permission as the one
        // thing that can stop it.
        writeFile(path, step == "m3u" ? "#EXTM3U\r\n#EXTINF:1,A\r\n" : document(25).constData());
        QFile::setPermissions(path, QFile::WriteOwner);
        // Root reads everything: the run goes as nobody, in a folder nobody can enter.
        if (isRoot()) {
            if (QStandardPaths::findExecutable("setpriv").isEmpty())
                QSKIP("setpriv is needed to read as another user");
            // A QTemporaryDir is open to its owner alone. The other user must be able to enter it
            // to reach the file and to write there, because dumpAround puts both dumps in the same
            // folder.
            QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther | QFile::WriteOther
                                                  | QFile::ReadOther);
            asNobody = true;
        }
    }
    checkOutcome(dumpAround(step, path, dir.path(), asNobody), Refused);
}

void TestBadInput::saveIntoReadOnlyFolderKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.tnl");
    writeFile(path, "old contents");
    ProgramRun r;
    if (isRoot()) {
        if (QStandardPaths::findExecutable("setpriv").isEmpty())
            QSKIP("setpriv is needed to write as another user");
        // Others may list and enter the folder but not create or rename anything in it, so a save
        // that needs a new file beside the old one cannot make it.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::ExeOther);
        // The old file itself is open for writing to everyone concerned. Writing over it in place
        // would therefore succeed, and the check of its content at the end would catch that.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
        r = runBatchAsNobody({"save", path});
    } else {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        r = runBatch({"save", path});
        // The owner's write permission comes back before the checks, which may leave the test
        // early. Without it the QTemporaryDir could not delete its content.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.startsWith("tarnisol-batch: step 1 (save): "));
    QCOMPARE(readFile(path), QByteArray("old contents"));
}

void TestBadInput::saveOntoFullDiskKeepsTheOldFile()
{
    if (!isRoot())
        QSKIP("mounting a small tmpfs needs root");
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath("small");
    const QByteArray old = document(25);
    QDir().mkpath(mountPoint);
    // The file system holds 64 KiB. The old document of 25 rows takes less than 5 KiB and fits
    // easily; the case is skipped where mounting is not allowed, as in many containers.
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mountPoint}) != 0)
        QSKIP("cannot mount a tmpfs here");
    const QString path = mountPoint + "/disc.tnl";
    writeFile(path, old);
    // A sleeve of 104 rows of long texts needs far more than the disk has left.
    QByteArray big = document(104);
    // Each of the 420 cells now holds 200 letters and its number. With the 34-byte tail and the
    // line end that is at least 420 * 236 = 99,120 bytes, well over the 64 KiB of the disk.
    big.replace("Name ", QByteArray(200, 'x'));
    writeFile(dir.filePath("big.tnl"), big);
    const ProgramRun r = runBatch({"open", dir.filePath("big.tnl"), "save", path});
    // The file is read while the disk is still mounted, and the disk is unmounted before the first
    // check. A failing check returns at once, so in another order it would leave the mount behind.
    const QByteArray after = readFile(path);
    QProcess::execute("umount", {mountPoint});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("step 2 (save)"), r.err.constData());
    QVERIFY(after == old);
}

void TestBadInput::settingsFileWithGarbage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tarnisol.ini");
    // Each line is wrong in its own way: a width that is no number, an empty height, a section
    // header without its bracket, a key of raw bytes and an X too large for an int. Among them
    // stands one good value, Y=77.
    writeFile(path, "[Size F1]\r\nWidth=abc\r\nHeight=\r\n[Position F1\r\nX=1e5\r\n\x01\x02\xff=\r\n[Position F1]\r\nY=77\r\nX=99999999999\r\n");
    const IniFile ini(path);
    // A value that cannot be read as an integer gives the caller's default, just as a missing one
    // does.
    QCOMPARE(ini.readInteger("Size F1", "Width", 630), 630);
    QCOMPARE(ini.readInteger("Size F1", "Height", 450), 450);
    // The number 99999999999 does not fit an int, so the default 20 comes back and not a truncated
    // value.
    QCOMPARE(ini.readInteger("Position F1", "X", 20), 20);
    // The proper header after the broken one still counts, which shows that reading goes on after
    // lines it cannot use.
    QCOMPARE(ini.readInteger("Position F1", "Y", 20), 77);
    // Writing keeps the file usable.
    IniFile writable(path);
    writable.setInteger("Size F1", "Width", 700);
    QVERIFY(writable.save());
    QCOMPARE(IniFile(path).readInteger("Size F1", "Width", 630), 700);
}

void TestBadInput::storeValueOfTheWrongType()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("store.ini");
    {
        // The block matters: QSettings writes its file at the latest when it is destroyed, and
        // that has to happen before the RegistryStore opens the same path.
        QSettings s(path, QSettings::IniFormat);
        // A list stands where a single path belongs. templatePath() must throw a SleeveError for
        // it and not pick one of the two names or report that no template is set.
        s.setValue(RegistryStore::TemplateKey, QStringList{"a.tnl", "b.tnl"});
        s.setValue(RegistryStore::InstallDirKey, 42);
    }
    const RegistryStore store(path);
    QVERIFY_THROWS_EXCEPTION(SleeveError, store.templatePath());
}

// --- files that are not files ---

void TestBadInput::specialFilesAsInput_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("kind");
    // These sources have the right name but no usable end or size. Opening a FIFO without a writer
    // blocks, the two devices deliver bytes without end, and a socket cannot be opened as a file,
    // so a reader has to look at the kind of file before it reads.
    for (const char *step : {"open", "open-dialog", "m3u", "cue", "edit"})
        for (const char *kind : {"FIFO", "link to /dev/zero", "link to /dev/urandom", "1 GiB sparse file", "socket"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(step, kind))) << step << kind;
}

void TestBadInput::specialFilesAsInput()
{
    QFETCH(QString, step);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(step == "m3u" || step == "playlist" ? "x.m3u" : step == "cue" ? "x.cue" : "x.tnl");
    // "link to " is eight characters long, so the rest of the kind, such as "/dev/zero", is the
    // target of the link. A new row needs nothing more than its name.
    if (kind.startsWith("link to "))
        QVERIFY(QFile::link(kind.mid(8), path));
    else if (kind == "1 GiB sparse file") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // resize sets the length without writing data, so where the file system supports sparse
        // files the 1 GiB takes almost no space on the disk.
        QVERIFY(f.resize(qint64(1) << 30));
    } else
        QVERIFY(makeNode(kind, path));
    // Refused at once, with one line that names the file; nothing changed.
    const Run run = dumpAround(step, path, dir.path());
    checkOutcome(run, Refused);
    QVERIFY2(run.err.contains(path.toUtf8()), run.err.constData());
}

void TestBadInput::templateAndStoreAsFifos()
{
    // A FIFO as the template, then as the settings store itself: "new" says so
    // and the sleeve stays as it was.
    QTemporaryDir dir;
    const QString fifo = dir.filePath("template.tnl");
    QVERIFY(makeNode("FIFO", fifo));
    RegistryStore store;
    // The tool is a separate process and learns of the template through the store on disk, so the
    // path must be set before the run.
    store.setTemplatePath(fifo);
    Run run = dumpAround("new", QString(), dir.path());
    QVERIFY2(run.exitCode == 1 && run.err.contains(fifo.toUtf8()), run.err.constData());
    QVERIFY(run.before == run.after);

    // The store's own file makes way for the FIFO. From here on the failure lies one stage
    // earlier: the store cannot be read, and the message has to name the store and not the
    // template.
    QFile::remove(store.location());
    QVERIFY(makeNode("FIFO", store.location()));
    run = dumpAround("new", QString(), dir.path());
    // Removed before the checks, because later tests use the same store and a failing check would
    // leave the FIFO there for them.
    QFile::remove(store.location());
    QVERIFY2(run.exitCode == 1 && run.err.contains(store.location().toUtf8()), run.err.constData());
    QVERIFY(run.before == run.after);
}

void TestBadInput::saveOntoSpecialFiles_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("written"); // into the node as a stream, else refused
    // Four kinds by three steps give twelve rows. Saving a document into a node is refused for
    // every kind, while dump and render may write their output into one as a stream.
    for (const char *kind : {"FIFO", "character device", "link to a character device", "socket"}) {
        QTest::newRow(qPrintable(QStringLiteral("save, %1").arg(kind))) << "save" << kind << false;
        // A socket cannot be opened by its path like a file, so it is refused for the stream steps
        // as well.
        const bool stream = QByteArray(kind) != "socket";
        QTest::newRow(qPrintable(QStringLiteral("dump, %1").arg(kind))) << "dump" << kind << stream;
        QTest::newRow(qPrintable(QStringLiteral("render png, %1").arg(kind))) << "render" << kind << stream;
    }
}

void TestBadInput::saveOntoSpecialFiles()
{
    QFETCH(QString, step);
    QFETCH(QString, kind);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString path = dir.filePath(step == "render" ? "node.png" : "node.tnl");
    if (!makeNode(kind, path))
        QSKIP("making a device node needs root");
    const mode_t before = nodeKind(path);
    // A FIFO needs a reader for the stream.
    QProcess reader;
    const QString received = dir.filePath("received");
    if (kind == "FIFO") {
        reader.setStandardOutputFile(received);
        // cat opens the FIFO and waits until someone opens the other end. It has to run before the
        // tool, since a FIFO with no reader would block the tool or fail for another reason than
        // the one tested.
        reader.start("cat", {path});
        QVERIFY(reader.waitForStarted());
    }
    const ProgramRun r = runBatch({step, path});
    if (kind == "FIFO") {
        // After a refusal cat still waits for a writer. Opening the writing end and closing it at
        // once gives it an end of file. O_NONBLOCK keeps this from hanging if cat has already
        // gone: the open then fails and there is nothing to close.
        if (!written) {
            // Nothing was written: let the reader go.
            int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        QVERIFY(reader.waitForFinished(30000));
    }
    // The node must still be of the same kind, which fails if the tool put a plain file in its
    // place. For links the stat follows to the device, so the link itself is checked separately
    // below.
    QCOMPARE(nodeKind(path), before);
    if (kind.startsWith("link"))
        QVERIFY(QFileInfo(path).isSymLink());
    if (written) {
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // What was written can be read back for the FIFO alone, because a null device swallows its
        // input. There the exit code has to do.
        if (kind == "FIFO") {
            const QByteArray got = readFile(received);
            if (step == "dump")
                QCOMPARE(QJsonDocument::fromJson(got).object().value("rows").toString(), QString("25"));
            else
                QVERIFY(got.startsWith("\x89PNG"));
        }
    } else {
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err.count('\n'), 1);
        // The message is in Russian; the phrase looked for means "not a regular file". It is
        // compared as UTF-8 bytes, as is the path.
        QVERIFY2(r.err.contains(path.toUtf8()) && r.err.contains("не обычный файл"), r.err.constData());
    }
    // Nothing of the tool's own was left beside it.
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    // What the test itself put there is struck from the list: cat's output and the device behind a
    // link. One name must remain, the node, so a leftover temporary file would show. The listing
    // needs QDir::System, since it leaves out FIFOs, sockets and devices otherwise.
    left.removeAll("received");
    left.removeAll("node.tnl.device");
    left.removeAll("node.png.device");
    QCOMPARE(left, QStringList{QFileInfo(path).fileName()});
}

void TestBadInput::dumpToStandardOutput()
{
    // No sleeve is opened first, so the dump shows the fresh one with its 25 rows. The other tests
    // that count on 25 as the starting value lean on this.
    const ProgramRun r = runBatch({"dump", "/dev/stdout"});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(QJsonDocument::fromJson(r.out).object().value("rows").toString(), QString("25"));
}

// --- the settings file ---

void TestBadInput::settingsFileKeptByteForByte_data()
{
    QTest::addColumn<QByteArray>("before");
    QByteArray big = "; a comment of 2 MiB before the values\r\n";
    // The filler pushes the values beyond 2 MiB, so a reader that stops after a fixed first part
    // of the file would miss Width and return the default 630.
    while (big.size() < 2 * 1024 * 1024)
        big += "; " + QByteArray(70, 'x') + "\r\n";
    QTest::newRow("2 MiB, values past the first MiB") << big + "[Size F1]\r\nWidth=700\r\nHeight=500\r\n";
    QTest::newRow("bytes that are not UTF-8") << QByteArray("[Foreign]\r\nName=\xff\xfe\xc0\x80\r\n[Size F1]\r\nWidth=700\r\n");
    QByteArray every = "[All bytes]\nLine=";
    // LF is left out because it would split the line in two. CR and NUL are in, and since CR is
    // followed here by the byte 14, the file holds no CRLF pair and counts as one with LF line
    // ends.
    for (int i = 0; i < 256; ++i)
        if (i != '\n')
            every += char(i);
    QTest::newRow("every byte value, LF, no last line end") << every + "\n[Size F1]\nWidth=700";
}

void TestBadInput::settingsFileKeptByteForByte()
{
    QFETCH(QByteArray, before);
    QTemporaryDir dir;
    const QString path = dir.filePath("tarnisol.ini");
    writeFile(path, before);
    IniFile ini(path);
    QCOMPARE(ini.readInteger("Size F1", "Width", 630), 700);
    // Nothing changed: nothing written.
    QVERIFY(ini.save());
    // A save with nothing changed must leave the bytes as they are. This would fail if the file
    // were parsed and written out afresh.
    QCOMPARE(readFile(path), before);
    ini.setInteger("Size F1", "Width", 701);
    ini.setInteger("Position F1", "X", 5);
    QVERIFY(ini.save());
    const QByteArray after = readFile(path);
    QByteArray expected = before;
    // A changed value alters its own line and nothing else, whatever bytes stand around it.
    expected.replace("Width=700", "Width=701");
    const QByteArray end = before.contains("\r\n") ? "\r\n" : "\n";
    // A last line without an end is closed before the new section follows. For the "every byte
    // value" row the file then ends in "Width=701", an empty line, "[Position F1]" and "X=5", all
    // with LF.
    if (!expected.endsWith('\n'))
        expected += end;
    // A section that did not exist goes to the end after an empty line, with the line ends the
    // file already uses.
    expected += end + "[Position F1]" + end + "X=5" + end;
    QCOMPARE(after, expected);
    QCOMPARE(IniFile(path).readInteger("Position F1", "X", 20), 5);
}

void TestBadInput::settingsFileThatIsNoFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tarnisol.ini");
    QVERIFY(makeNode("FIFO", path));
    IniFile ini(path);
    // Reading a FIFO here would wait for a writer without end. The object takes the path as having
    // no values and gives the default.
    QCOMPARE(ini.readInteger("Size F1", "Width", 630), 630);
    ini.setInteger("Size F1", "Width", 700);
    QVERIFY(!ini.save());
    // save() returns false and leaves the reason in problem(). The word looked for is the Russian
    // one for a pipe.
    QVERIFY(ini.problem().contains("канал"));
    // The node must survive the failed save: replacing it with a plain file would have succeeded
    // without a word.
    QCOMPARE(nodeKind(path), mode_t(S_IFIFO));
}

// --- names that are not UTF-8 ---

void TestBadInput::scannerEntersFoldersNotInUtf8()
{
    QTemporaryDir dir;
    const ProgramRun r = runBatchInShell(
        "mkdir -p \"$(printf 'top/d\\377x')\" && touch \"$(printf 'top/d\\377x/in.mp3')\" \"$(printf 'top/f\\376.mp3')\" "
        "&& exec \"$BATCH\" scan top '*' 2 replace dump",
        dir.path());
    // printf turns \377 and \376 into the bytes 0xFF and 0xFE, neither of which can occur in
    // UTF-8. The final dump has no file name and goes to standard output, which is where the texts
    // are taken from.
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QStringList texts;
    for (const QJsonValue cell : QJsonDocument::fromJson(r.out).object().value("cells").toArray())
        if (!cell.toObject().value("text").toString().isEmpty())
            texts << cell.toObject().value("text").toString();
    // Three cells prove the scan: the folder with its odd byte shown as U+FFFD, the file inside it
    // with "--" for its depth, and the file beside the folder. The middle one appears only if the
    // scanner could really enter the folder.
    const QString shown = QStringLiteral("d\uFFFDx");
    QVERIFY2(texts.contains(shown) && texts.contains("--in.mp3") && texts.contains(QStringLiteral("f\uFFFD.mp3")),
             qPrintable(texts.join(", ")));
}

void TestBadInput::documentNamesNotInUtf8_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("step");
    // The name holds the byte 0xFF, which the tool can only show as U+FFFD.
    QTest::newRow("open") << "printf '#25\\r\\n' > \"$(printf 'd\\377.tnl')\"; exec \"$BATCH\" open \"$(printf 'd\\377.tnl')\""
                          << "open";
    // Here and in the next row the name does not exist yet. The tool must refuse it, for a file
    // made under the name with U+FFFD would be a different one from the one asked for.
    QTest::newRow("save") << "exec \"$BATCH\" save \"$(printf 'd\\377.tnl')\"" << "save";
    QTest::newRow("dump") << "exec \"$BATCH\" dump \"$(printf 'd\\377.json')\"" << "dump";
}

void TestBadInput::documentNamesNotInUtf8()
{
    QFETCH(QString, script);
    QFETCH(QString, step);
    QTemporaryDir dir;
    const ProgramRun r = runBatchInShell(script, dir.path());
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith("tarnisol-batch: step 1 (" + step.toUtf8() + "): ") && r.err.contains("UTF-8"),
             r.err.constData());
    // No file of another name was made (counted by the bytes of the names).
    int files = 0;
    // The folder is read with readdir, which gives the names as bytes and so does not depend on
    // how Qt treats a name it cannot decode.
    if (DIR *d = ::opendir(QFile::encodeName(dir.path()).constData())) {
        // Names that begin with a dot are passed over, which takes care of "." and "..".
        while (const dirent *e = ::readdir(d))
            files += e->d_name[0] != '.';
        ::closedir(d);
    }
    // For "open" the script itself made the one file there is. For the two writing steps the
    // folder must be as empty as at the start.
    QCOMPARE(files, step == "open" ? 1 : 0);
}

// --- permissions and limits of a save ---

void TestBadInput::protectedDocumentSavedAsRoot()
{
    if (!isRoot())
        QSKIP("root writes files nobody may write: this needs root");
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.tnl");
    writeFile(path, "old contents");
    // The mode is 0444. The system would let root write such a file all the same, so the refusal
    // can only come from the tool looking at the mode itself.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const Run run = dumpAround("save", path, dir.path());
    checkOutcome(run, Refused);
    // The phrase means "write-protected".
    QVERIFY2(run.err.contains("защищён от записи"), run.err.constData());
    QCOMPARE(readFile(path), QByteArray("old contents"));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 07777), 0444);
}

void TestBadInput::saveKeepsModeAndOwner()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.tnl");
    writeFile(path, document(25));
    // 0640 is neither the 0600 usual for temporary files nor the 0644 a common umask gives, so a
    // save that made a new file and did not carry the mode over would show.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    // Root can give the file to another user and then check that the save kept that owner. Without
    // root the file stays the user's own, and the mode is what the test really checks.
    const uid_t owner = isRoot() ? 65534 : getuid(); // nobody
    const gid_t group = isRoot() ? 65534 : getgid();
    if (isRoot())
        QVERIFY(::chown(QFile::encodeName(path).constData(), owner, group) == 0);
    const ProgramRun r = runBatch({"open", path, "rows", "30", "save", path});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 07777), 0640);
    QCOMPARE(st.st_uid, owner);
    QCOMPARE(st.st_gid, group);
    // The row count was changed to 30 before the save. Finding it in the file proves that the file
    // was written, so the mode and owner did not survive merely because nothing happened.
    QVERIFY(readFile(path).startsWith("#30\r\n"));
}

void TestBadInput::saveUnderFileSizeLimit()
{
    QTemporaryDir dir;
    const QByteArray old = document(25);
    writeFile(dir.filePath("old.tnl"), old);
    QByteArray big = document(104);
    big.replace("Name ", QByteArray(200, 'x'));
    // Written by the test itself and not through the shell, so the limit set in the script does
    // not touch it.
    writeFile(dir.filePath("big.tnl"), big);
    // 16 blocks: the old document fits, the new one does not.
    const ProgramRun r = runBatchInShell("ulimit -f 16 && exec \"$BATCH\" open big.tnl save old.tnl", dir.path());
    // bash counts this limit in units of 1,024 bytes, which makes 16 KiB, and the new document
    // needs about 100 KB. Writing past the limit sends SIGXFSZ, which ends a process by default,
    // so exit code 1 also shows that the tool outlives the signal.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith("tarnisol-batch: step 2 (save): ") && r.err.contains("предельного размера"),
             r.err.constData());
    QCOMPARE(readFile(dir.filePath("old.tnl")), old);
    // Two names and no more: what had been written of the new document is gone as well.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"big.tnl", "old.tnl"}));
}

// --- the desktop association ---

namespace {

// The user's XDG folders, a fresh pair for one test.
struct DesktopHome {
    QTemporaryDir home;
    // These initialisers run before the body of the constructor, while the variables still have
    // their old values. If they were read in the body after the qputenv calls, the destructor
    // would bring back the test's folders.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    ~DesktopHome()
    {
        // A variable that was not set comes back as an empty one. The XDG base directory rules
        // treat the two alike.
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    DesktopHome()
    {
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        // Both folders exist and are empty at the start. associationRefusesProgramPaths relies on
        // that: any entry found in them later was written by the code under test.
        QDir().mkpath(home.path() + "/data");
        QDir().mkpath(home.path() + "/config");
    }
    QString list() const { return home.path() + "/config/mimeapps.list"; }
    QString icon() const
    {
        // The file is named after the MIME type with its slash turned into a dash, as icon themes
        // require, so it has to change together with the type.
        return home.path() + "/data/icons/hicolor/scalable/mimetypes/application-x-tarnisol-sleeve.svg";
    }
    QString entry() const { return home.path() + "/data/applications/" + DesktopFiles::DesktopId; }
};

// The same bytes that registerProgram gets through the path in Icon, read from the resources built
// into the test program.
QByteArray resourceIcon()
{
    return readFile(":/icons/tarnisol.svg");
}

const QString Program = QStringLiteral("/usr/bin/tarnisol");
const QString Icon = QStringLiteral(":/icons/tarnisol.svg");

} // namespace

void TestBadInput::associationKeepsWhatTheUserHad_data()
{
    QTest::addColumn<QByteArray>("before");
    // In these four rows the list must come back byte for byte, so removing our id is not enough:
    // an empty file must not be deleted, an empty value must not lose its line, and in the last
    // row our id has to return to second place with the CRLF line ends kept.
    QTest::newRow("only its group line") << QByteArray("[Default Applications]\n");
    QTest::newRow("an empty value for the type") << QByteArray("[Default Applications]\napplication/x-tarnisol-sleeve=\n");
    QTest::newRow("an empty file") << QByteArray("");
    QTest::newRow("our id after another") << QByteArray(
        "[Default Applications]\r\napplication/x-tarnisol-sleeve=other.desktop;tarnisol-tnlfile.desktop;\r\n");
}

void TestBadInput::associationKeepsWhatTheUserHad()
{
    QFETCH(QByteArray, before);
    DesktopHome home;
    writeFile(home.list(), before);
    // Registering and unregistering each use a new FileAssociation object. What the list held
    // before therefore has to be kept outside the object for unregisterProgram to find it.
    FileAssociation().registerProgram(Program, Icon);
    // The id must stand first, since the first entry is the one a desktop prefers. In the last row
    // it starts out behind other.desktop and has to move.
    QVERIFY(readFile(home.list()).contains("application/x-tarnisol-sleeve=tarnisol-tnlfile.desktop;"));
    // Registered twice, as a user may: what the first one found is what comes back.
    FileAssociation().registerProgram(Program, Icon);
    // The second registration found a list that already had our id in front. If it took that state
    // for the user's own, this call would bring back the wrong content.
    FileAssociation().unregisterProgram();
    // The user's list is there, as it was; every file of the association is gone.
    QVERIFY(QFileInfo(home.list()).isFile());
    QCOMPARE(readFile(home.list()), before);
    QVERIFY(!QFileInfo::exists(home.entry()));
    QVERIFY(!QFileInfo::exists(home.icon()));
}

void TestBadInput::associationThroughSymlinkedList()
{
    DesktopHome home;
    const QString target = home.home.path() + "/dotfiles/mimeapps.list";
    const QByteArray before("[Default Applications]\ntext/plain=gedit.desktop;\n");
    QDir().mkpath(QFileInfo(target).path());
    writeFile(target, before);
    // Users who keep their settings in one folder link to them from the usual places. The list
    // must be changed in its target, for writing a new file and renaming it over the path would
    // replace the link.
    QVERIFY(QFile::link(target, home.list()));
    FileAssociation().registerProgram(Program, Icon);
    QVERIFY(QFileInfo(home.list()).isSymLink());
    QVERIFY(readFile(target).contains("application/x-tarnisol-sleeve=tarnisol-tnlfile.desktop;"));
    FileAssociation().unregisterProgram();
    QVERIFY(QFileInfo(home.list()).isSymLink());
    QCOMPARE(readFile(target), before);
}

void TestBadInput::associationLeavesAnInstalledIcon_data()
{
    QTest::addColumn<QByteArray>("installed");
    // The icon is the very one the association would install, so equal content alone must not be
    // taken as a sign that the association wrote it.
    QTest::newRow("the same icon") << resourceIcon();
    QTest::newRow("another icon") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n");
}

void TestBadInput::associationLeavesAnInstalledIcon()
{
    QFETCH(QByteArray, installed);
    DesktopHome home;
    // What "cmake --install --prefix ~/.local" put at the same path.
    QDir().mkpath(QFileInfo(home.icon()).path());
    writeFile(home.icon(), installed);
    FileAssociation().registerProgram(Program, Icon);
    // Registering leaves an existing file untouched and unregistering leaves it where it is,
    // whether or not it matches our icon.
    QCOMPARE(readFile(home.icon()), installed);
    FileAssociation().unregisterProgram();
    QCOMPARE(readFile(home.icon()), installed);
    // A file of the association changed by the user since stays too.
    FileAssociation().registerProgram(Program, Icon);
    // The added line makes the entry differ from what registerProgram wrote. A file changed since
    // then counts as the user's, so unregisterProgram must not remove it.
    writeFile(home.entry(), readFile(home.entry()) + "Keywords=mine;\n");
    FileAssociation().unregisterProgram();
    QVERIFY(readFile(home.entry()).endsWith("Keywords=mine;\n"));
}

void TestBadInput::associationRefusesProgramPaths_data()
{
    QTest::addColumn<QString>("program");
    // What the window hands over for an install folder whose name is not UTF-8.
    QTest::newRow("not UTF-8") << QStringLiteral("/opt/d\uFFFD/tarnisol");
    // In a desktop file a line feed ends the value, so the rest of this path would stand on a line
    // of its own and be read as a second Exec key.
    QTest::newRow("line feed") << QStringLiteral("/opt/a\nExec=evil/tarnisol");
    QTest::newRow("escape") << QStringLiteral("/opt/\x1b[31m/tarnisol");
    QTest::newRow("delete") << QStringLiteral("/opt/\x7f/tarnisol");
}

void TestBadInput::associationRefusesProgramPaths()
{
    QFETCH(QString, program);
    DesktopHome home;
    QVERIFY_THROWS_EXCEPTION(SleeveError, FileAssociation().registerProgram(program, Icon));
    // The refusal has to come before the first write: not even a subfolder may appear in the two
    // folders that DesktopHome made.
    QCOMPARE(QDir(home.home.path() + "/data").entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QCOMPARE(QDir(home.home.path() + "/config").entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestBadInput::associationLaunchesAnyPath_data()
{
    // The Exec line has its own rules. A percent sign starts a field code and must be doubled,
    // inside quotes the double quote, backtick, dollar and backslash need a backslash, and
    // backslashes are escaped again as in any string value. The folder names press on each of
    // these.
    QTest::addColumn<QString>("folder");
    QTest::newRow("percent") << "100%";
    QTest::newRow("percent f") << "a %f b";
    QTest::newRow("blank and quotes") << "My \"programs\" 'here'";
    QTest::newRow("dollar") << "$HOME";
    QTest::newRow("backslashes") << "a\\b\\\\c";
    QTest::newRow("backtick") << "`id`";
    QTest::newRow("everything") << "100% $x `y` \\z \"q\"";
}

void TestBadInput::associationLaunchesAnyPath()
{
    QFETCH(QString, folder);
    if (QStandardPaths::findExecutable("gio").isEmpty())
        QSKIP("gio is not installed (Debian package libglib2.0-bin); scripts/test.sh installs it");
    DesktopHome home;
    // A program that notes the arguments it was started with.
    const QString dir = home.home.path() + "/bin/" + folder;
    QVERIFY(QDir().mkpath(dir));
    const QString program = dir + "/tarnisol";
    const QString noted = home.home.path() + "/arguments";
    writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + noted.toUtf8() + "'\n");
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    FileAssociation().registerProgram(program, Icon);

    const QString document = home.home.path() + "/my $disc `1`.tnl";
    QProcess gio;
    gio.setProcessChannelMode(QProcess::MergedChannels);
    // gio reads the entry as a desktop would, so the quoting is judged by an independent reader
    // and not by a copy of our own rules.
    gio.start("gio", {"launch", home.entry(), document});
    QVERIFY(gio.waitForFinished(60000));
    QVERIFY2(gio.exitCode() == 0, gio.readAll().constData());
    // gio returns once the program has started; it notes its arguments soon after.
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(readFile(noted)), document + "\n", 20000);
}

void TestBadInput::registerFromFolderNotInUtf8()
{
    const QString self = QCoreApplication::applicationFilePath();
    // The variable does two jobs: it tells the shell what to copy, and its presence tells the
    // copied program that it is the second run and should do the actual test.
    if (qEnvironmentVariableIsEmpty("TEST_PROGRAM")) {
        // The test program, copied into a folder whose name is the byte 0xFF,
        // runs this test again from there, as the program would run.
        QTemporaryDir dir;
        qputenv("TEST_PROGRAM", QFile::encodeName(self));
        const ProgramRun r = runBatchInShell(
            "d=\"$(printf 'd\\377')\" && mkdir \"$d\" && cp \"$TEST_PROGRAM\" \"$d/\" && exec \"$d/$(basename \"$TEST_PROGRAM\")\" "
            "registerFromFolderNotInUtf8 -o -,txt",
            dir.path());
        // Unset again before the checks, which may return early. Otherwise a later run of this
        // slot in the same process would take itself for the copy.
        qunsetenv("TEST_PROGRAM");
        // The exit code alone would not do, since a skipped slot also ends with 0. The report must
        // hold the PASS line of this very slot and no failure.
        QVERIFY2(r.exitCode == 0 && r.out.contains("PASS   : TestBadInput::registerFromFolderNotInUtf8()")
                     && !r.out.contains("FAIL"),
                 r.out.constData());
        // The outer run ends here; everything below is executed by the copy in the oddly named
        // folder.
        return;
    }
    // Qt cannot name a program whose path is not UTF-8 at all.
    QVERIFY(self.isEmpty() || self.contains(QChar::ReplacementCharacter));
    DesktopHome home;
    Sleeve sleeve;
    MainWindow main(sleeve);
    main.show();
    main.createSecondaryWindows();
    main.findChild<QAction *>("N4")->trigger();
    SettingsWindow &settings = *main.settingsWindow();
    QVERIFY(settings.findChild<QCheckBox *>("tnl")->isChecked());
    // The answer is set up before the click, because a modal box runs its own event loop and the
    // click would not return while the box waits for a user.
    ModalAnswers answers;
    answers.box(QMessageBox::Ok);
    QTest::mouseClick(settings.findChild<QPushButton *>("Button1"), Qt::LeftButton);
    QTRY_VERIFY(answers.allGiven());
    // value(0) gives an empty string if no box appeared, so the check below fails with a message
    // and does not read past the end of the list.
    const QString message = answers.shown.value(0);
    QVERIFY2(message.contains("UTF-8"), qPrintable(message));
    // Nothing written: no association, no program folder in the store.
    QCOMPARE(QDir(home.home.path() + "/data").entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QCOMPARE(QDir(home.home.path() + "/config").entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    // The refusal must leave the store alone too, or it would name a program folder for an
    // association that does not exist.
    QCOMPARE(RegistryStore().installDir(), QString());
    QVERIFY(settings.findChild<QPushButton *>("Button1")->isEnabled());
}

// --- the windows ---

void TestBadInput::storedGeometryOffTheScreen_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("huge") << 16777215 << 16777215 << 0 << 0;
    // The least int is written as a subtraction because 2147483648 is too large for an int
    // literal. Adding a width to such a position, or to the largest int in the next row, is where
    // careless arithmetic overflows.
    QTest::newRow("negative") << 700 << 500 << -2147483647 - 1 << -2147483647 - 1;
    QTest::newRow("far right and down") << 700 << 500 << 2147483647 << 2147483647;
    QTest::newRow("negative size") << -5 << -2147483647 - 1 << 10 << 10;
}

void TestBadInput::storedGeometryOffTheScreen()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, x);
    QFETCH(int, y);
    const QString path = IniFile::defaultPath();
    // Removed first so that the file holds the values of this row and nothing from an earlier
    // test.
    QFile::remove(path);
    {
        IniFile ini(path);
        for (const char *window : {"F1", "F2"}) {
            ini.setInteger(QStringLiteral("Size %1").arg(window), "Width", width);
            ini.setInteger(QStringLiteral("Size %1").arg(window), "Height", height);
            ini.setInteger(QStringLiteral("Position %1").arg(window), "X", x);
            ini.setInteger(QStringLiteral("Position %1").arg(window), "Y", y);
        }
        QVERIFY(ini.save());
    }
    // The available geometry leaves out panels and docks, so a window hidden behind one would not
    // count as being on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        // The sleeve is declared before the window that takes it by reference, so it is destroyed
        // after it. The order has to stay, as the window does work when it closes.
        Sleeve sleeve;
        MainWindow main(sleeve);
        main.show();
        main.createSecondaryWindows();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Every frame, title bar included, lies on the screen.
        QVERIFY2(screen.contains(main.frameGeometry()), qPrintable(QString("%1,%2 %3x%4").arg(main.frameGeometry().x())
                 .arg(main.frameGeometry().y()).arg(main.frameGeometry().width()).arg(main.frameGeometry().height())));
        ListEditorWindow *editor = main.listEditor();
        // The editor is opened by its button, since its place matters when it is shown. Its frame
        // must also lie wholly on the screen.
        QTest::mouseClick(main.findChild<QWidget *>("ToolButton4"), Qt::LeftButton);
        QVERIFY(editor->isVisible());
        QVERIFY(screen.contains(editor->frameGeometry()));
        QTest::mouseClick(editor->findChild<QPushButton *>("cancel"), Qt::LeftButton);
        // Put off the screen by hand: written back onto it.
        main.move(-5000, 90000);
        // The two windows are pushed out in opposite directions, one to the left and down, the
        // other to the right and up. Both go away at the end of this block, and the file is read
        // after that.
        editor->move(90000, -5000);
    }
    const IniFile ini(path);
    for (const char *window : {"F1", "F2"}) {
        // A key that was not written reads as -1, which puts the rectangle outside a screen that
        // begins at 0, so a missing value fails the check as well.
        const QRect stored(ini.readInteger(QStringLiteral("Position %1").arg(window), "X", -1),
                           ini.readInteger(QStringLiteral("Position %1").arg(window), "Y", -1),
                           ini.readInteger(QStringLiteral("Size %1").arg(window), "Width", -1),
                           ini.readInteger(QStringLiteral("Size %1").arg(window), "Height", -1));
        QVERIFY2(screen.contains(stored), window);
    }
}

void TestBadInput::windowKeepsTheSettingsFile()
{
    // 2 MiB of the user's own lines before the window's values, bytes that
    // are not UTF-8 after them: all of it comes back at close, byte for byte.
    QByteArray before = "; kept\r\n";
    // The filler takes the window's values past the first 2 MiB, as in
    // settingsFileKeptByteForByte, but here the whole way from start to close is tested.
    while (before.size() < 2 * 1024 * 1024)
        before += "; " + QByteArray(70, 'x') + "\r\n";
    before += "[Size F1]\r\nWidth=700\r\nHeight=500\r\n[Position F1]\r\nX=30\r\nY=40\r\n[Foreign]\r\nName=\xff\xfe\xc0\x80\r\n";
    const QString path = IniFile::defaultPath();
    writeFile(path, before);
    {
        Sleeve sleeve;
        MainWindow main(sleeve);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.size(), QSize(700, 500));
        // The stored position is that of the frame with its title bar and the stored size is that
        // of the content. Mixing the two up would make the window creep at each start.
        QCOMPARE(main.frameGeometry().topLeft(), QPoint(30, 40));
        // Moving by one pixel changes X and Y, so the close has a reason to write. The size stays,
        // and its two lines must not change.
        main.move(31, 41);
    }
    QByteArray expected = before;
    expected.replace("X=30\r\nY=40", "X=31\r\nY=41");
    QCOMPARE(readFile(path), expected);
}

void TestBadInput::templateThatIsAFifoAtStart()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("template.tnl");
    QVERIFY(makeNode("FIFO", fifo));
    RegistryStore().setTemplatePath(fifo);
    Sleeve sleeve;
    // The cells of an untouched sleeve are taken as the measure before the window exists, to show
    // afterwards that the built-in sleeve was used in place of the template.
    const QJsonValue builtIn = sleeveToJson(Sleeve()).value("cells");
    ModalAnswers answers;
    // Prepared before the window, since the message can come up while the window starts and would
    // then wait for an answer.
    answers.box(QMessageBox::Ok);
    {
        MainWindow main(sleeve);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_VERIFY(answers.allGiven());
    }
    const QString message = answers.shown.value(0);
    // The template is cleared before the checks, because later tests read the same store and would
    // meet the FIFO again if a check returned early.
    RegistryStore().setTemplatePath(QString());
    // The message must name the file and say what it is; the second word is the Russian one for a
    // pipe.
    QVERIFY2(message.contains(fifo) && message.contains("канал"), qPrintable(message));
    QCOMPARE(sleeveToJson(sleeve).value("cells"), builtIn);
}

void TestBadInput::storeThatIsAFifoOrHugeAtStart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "FIFO";
    QTest::newRow("240 MB") << "240 MB";
}

void TestBadInput::storeThatIsAFifoOrHugeAtStart()
{
    // The window appears, says what is wrong with the store, and reads none
    // of it: no recent documents, the built-in sleeve.
    QFETCH(QString, kind);
    const QString store = RegistryStore().location();
    QFile::remove(store);
    // The store's folder may not exist yet if nothing has been stored, and neither mkfifo nor
    // QFile would create it.
    QDir().mkpath(QFileInfo(store).path());
    if (kind == "FIFO") {
        QVERIFY(makeNode("FIFO", store));
    } else {
        QFile big(store);
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(240 * 1000 * 1000));
    }
    // The guard runs on every way out, also when a check fails, so that the FIFO or the large file
    // does not stay for the tests that follow.
    const auto removeStore = qScopeGuard([&] { QFile::remove(store); });
    Sleeve sleeve;
    ModalAnswers answers;
    // Any number of boxes is closed, because their number is what the test wants to know: a
    // warning for each value read would show up as a count above 1.
    answers.closeEveryBox();
    {
        MainWindow main(sleeve);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.createSecondaryWindows();
        QTRY_VERIFY(!answers.shown.isEmpty());
        // A newly made store object must give an empty list as well, and do so without blocking or
        // throwing.
        QVERIFY(RegistryStore().recentDocuments().isEmpty());
    }
    // Once, though every value of the store is read at start.
    QCOMPARE(answers.shown.size(), 1);
    QVERIFY2(answers.shown.value(0).contains(store), qPrintable(answers.shown.join("\n")));
    QCOMPARE(sleeveToJson(sleeve).value("cells"), sleeveToJson(Sleeve()).value("cells"));
}

namespace {

// The texts of the sleeve's cells in a dump, the empty ones left out.
QStringList dumpedTexts(const QByteArray &dump)
{
    // If the dump is not valid JSON the loop has nothing to walk and the list stays empty, which
    // makes the caller's search for a text fail.
    QStringList texts;
    for (const QJsonValue cell : QJsonDocument::fromJson(dump).object().value("cells").toArray())
        if (!cell.toObject().value("text").toString().isEmpty())
            texts << cell.toObject().value("text").toString();
    return texts;
}

} // namespace

namespace {

// `levels` chapter frames, each inside the one before, the innermost holding
// a title; ID3v2.4 frames when `syncsafeSizes`. Uncompressed, they are
// written from the outside in, for a copy of the innermost frames at each
// level would cost gigabytes.
QByteArray nestedChapters(int levels, bool compressed, bool syncsafeSizes = false)
{
    // The content of a chapter frame before its subframes: the element id "c" with its closing
    // NUL, then sixteen bytes for four 32-bit times and offsets. That makes 18 bytes a level.
    const QByteArray chapter = QByteArray("c", 2) + QByteArray(16, '\0');
    QByteArray frames = id3v23Text("TIT2", "Inner");
    if (compressed) {
        // From the inside out, each step wraps and compresses all that came before. This keeps the
        // file small and hides the inner frames: a reader must inflate a level to learn of the
        // next.
        for (int i = 0; i < levels; ++i)
            frames = id3v23Frame("CHAP", chapter + frames, true);
        return frames;
    }
    QByteArray nested;
    for (int i = levels; i > 0; --i) {
        // A frame has a 10-byte header and 18 bytes of content, 28 a level, and its size leaves
        // out its own header. The innermost, i = 1, gets 18 plus the title frame; i = 2 gets 28
        // more, for the whole chapter within it.
        const quint32 size = quint32((chapter.size() + 10) * i - 10 + frames.size());
        // ID3v2.4 stores frame sizes with seven bits to a byte, ID3v2.3 as plain 32-bit numbers.
        // The wrong form would make the sizes disagree and the nesting would end early.
        nested += "CHAP" + (syncsafeSizes ? syncsafe(size) : bigEndian32(size)) + QByteArray(2, '\0') + chapter;
    }
    // Frames have no closing mark, so the title at the very end belongs to all the levels at once
    // by their sizes alone.
    return nested + frames;
}

// A WAV file of a tenth of a second of silence with `chunks` before its "ID3 " chunk.
QByteArray waveWithTag(const QByteArray &chunks, const QByteArray &tag)
{
    // No pad byte is added after content of odd length. One case depends on exactly this, so the
    // helper must not be made to round up.
    auto chunk = [](const QByteArray &name, const QByteArray &content) {
        const quint32 le = qToLittleEndian(quint32(content.size()));
        return name + QByteArray(reinterpret_cast<const char *>(&le), 4) + content;
    };
    const QByteArray format = chunk("fmt ", QByteArray::fromHex("01000100401f0000803e000002001000"));
    const QByteArray body = "WAVE" + format + chunk("data", QByteArray(1600, '\0')) + chunks + chunk("ID3 ", tag);
    // The size in the RIFF header counts the word "WAVE" too, which is why that word is part of
    // the body.
    return chunk("RIFF", body);
}

} // namespace

void TestBadInput::hostileMusicFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("step");
    // Nine kinds by five steps give 45 rows. The last kind is the counterpart: its tag must still
    // be read, so that limits set too tight are noticed.
    for (const char *kind : {"deep MP4", "zero-filled MP3 of 2 GiB", "nested ID3v2 chapters", "chapters after a junk byte",
                             "chapters past 10,000 chunks", "chapters after an odd-sized chunk", "compressed chapters",
                             "a frame inflating to 64 MiB", "a tag within the limits"})
        for (const char *step : {"drop", "scan", "cue", "collection", "picture cover"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(kind, step))) << kind << step;
}

void TestBadInput::hostileMusicFiles()
{
    // Files TagLib would follow until the stack is gone (70,000 nested "moov"
    // atoms; 20,000 or 30,000 nested ID3v2 chapter frames, wherever in the
    // file TagLib finds them), inflate into gigabytes (nested compressed
    // chapters, a zlib bomb) or search for minutes (2 GiB of zeros, sparse):
    // with titles from the tags, each is given up and listed by its name,
    // although its tag holds a title beside the hostile frames; the CUE
    // track gets no length, the collection makes its sleeve, the cover is
    // looked for and not found. A tag with a compressed title and some
    // nested chapters is read.
    QFETCH(QString, kind);
    QFETCH(QString, step);
    QTemporaryDir dir;
    // The extension has to suit the content, since it tells the tool how to read the file. The
    // kinds with "chunk" in their name are the two built as WAV files.
    const QString name = kind == "deep MP4"                 ? "deep.m4a"
                         : kind.contains("chunk")           ? "hostile.wav"
                         : kind == "zero-filled MP3 of 2 GiB" ? "zero.mp3"
                                                            : "hostile.mp3";
    const QString path = dir.filePath("music/" + name);
    QDir().mkpath(dir.filePath("music"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray title = id3v23Text("TIT2", "Hostile");
    if (kind == "deep MP4") {
        // An atom here is nothing but its 8-byte header, whose size reaches over the atoms after
        // it. A depth of 70,000 therefore costs no more than 560,000 bytes.
        const int n = 70000;
        QByteArray atoms;
        for (int i = 0; i < n; ++i)
            atoms.append(bigEndian32(quint32(8 + (n - i) * 8))).append("moov");
        file.write(atoms);
    } else if (kind == "nested ID3v2 chapters") {
        const QByteArray frames = nestedChapters(30000, false, true);
        // The tag header is put together by hand, with version 4 and a size in seven-bit form,
        // because the frames in it are ID3v2.4 ones and id3v23Tag serves the other rows.
        file.write("ID3\x04" + QByteArray(2, '\0') + syncsafe(quint32(frames.size())) + frames + mpegFrame());
    } else if (kind == "chapters after a junk byte") {
        // The zero byte moves the tag away from the start of the file, so looking for "ID3" at
        // offset 0 alone would miss it.
        file.write(QByteArray(1, '\0') + id3v23Tag(title + nestedChapters(20000, false)) + mpegFrame());
    } else if (kind == "chapters past 10,000 chunks") {
        QByteArray chunks;
        // The 10,001 chunks are empty and take 8 bytes each. A check that gives up counting after
        // 10,000 must then treat the file as unreadable and not as harmless.
        for (int i = 0; i < 10001; ++i)
            chunks += "junk" + QByteArray(4, '\0');
        file.write(waveWithTag(chunks, id3v23Tag(title + nestedChapters(20000, false))));
    } else if (kind == "chapters after an odd-sized chunk") {
        // No pad byte: TagLib takes the next chunk where it stands.
        file.write(waveWithTag("junk" + QByteArray::fromHex("01000000") + "x",
                               id3v23Tag(title + nestedChapters(20000, false))));
    } else if (kind == "compressed chapters") {
        // More than the chapters a file may have, each level compressed
        // anew, so that only what is inflated names them. Compressing them
        // takes seconds: once for all steps.
        static const QByteArray chapters = nestedChapters(2100, true);
        file.write(id3v23Tag(title + chapters) + mpegFrame());
    } else if (kind == "a frame inflating to 64 MiB") {
        // 64 MiB of zeros shrink to a small fraction when compressed, so the size of the file
        // gives no hint of what the frame inflates to.
        file.write(id3v23Tag(title + id3v23Frame("PRIV", QByteArray(64 << 20, '\0'), true)) + mpegFrame());
    } else if (kind == "a tag within the limits") {
        // A podcast's hundred chapters, a few nested ones, compressed too.
        QByteArray chapters;
        // The hundred chapters stand side by side, each one level deep. It is depth and sheer
        // number that are limited, not the use of chapters as such.
        for (int i = 0; i < 100; ++i)
            chapters += nestedChapters(1, false);
        file.write(id3v23Tag(id3v23Text("TPE1", "Band") + id3v23Text("TIT2", "Song", true) + chapters
                             + nestedChapters(10, false) + nestedChapters(3, true))
                   + mpegFrame());
    } else {
        // The length is set without writing anything, so the 2 GiB take hardly any space. The cast
        // comes before the shift because 2 << 30 does not fit an int.
        QVERIFY(file.resize(qint64(2) << 30));
    }
    // Closing flushes what QFile still buffers. The tool opens the file as another process and
    // would otherwise see it incomplete.
    file.close();
    const bool readable = kind == "a tag within the limits";
    QStringList args{"tags", "on"};
    // The one MPEG frame lasts well under a second, hence 0:00. A file given up has no title,
    // artist or length and appears under its file name.
    QString expected = readable ? "Band - Song - 0:00" : name;
    if (step == "drop") {
        args << "drop" << "1" << path;
    } else if (step == "scan") {
        args << "scan" << dir.filePath("music") << "*" << "1" << "replace";
    } else if (step == "cue") {
        writeFile(dir.filePath("music/disc.cue"),
                  "PERFORMER \"Band\"\nFILE \"" + name.toUtf8() + "\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"Song\"\n"
                  "    INDEX 01 00:00:00\n");
        args << "cue" << dir.filePath("music/disc.cue");
        // Performer and title come from the CUE sheet in either case. The music file adds the
        // length alone, so that is all that goes missing when it is given up.
        expected = readable ? "Band - Song - 0:00" : "Band - Song";
    } else if (step == "collection") {
        // This step makes files and no dump, so it runs and is checked here and leaves the test.
        const ProgramRun r = runBatch({"collection", dir.filePath("music"), dir.filePath("out")});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // The PDF is named after the album. With a readable tag that is the performer and the
        // folder, and without one the folder name alone.
        const QString album = readable ? "Band - music" : "music";
        QVERIFY2(QFileInfo(dir.filePath("out/" + album + ".pdf")).size() > 0, r.err.constData());
        return;
    } else {
        const ProgramRun r = runBatch({"tags", "on", "drop", "1", path, "picture", "cover"});
        // Even the tag within the limits holds no picture, so all nine kinds end the same way. The
        // phrase in the message means "no cover".
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("нет обложки"), r.err.constData());
        return;
    }
    const ProgramRun r = runBatch(args << "dump" << "/dev/stdout");
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY2(dumpedTexts(r.out).contains(expected), qPrintable(dumpedTexts(r.out).join(", ")));
}

void TestBadInput::megabytesOfLineBreaks_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("outcome");
    // Empty lines are valid in a document and in an edited text. A playlist or CUE sheet with
    // nothing but empty lines has no header or track, so those steps refuse it.
    QTest::newRow("open") << "open" << int(Opens);
    QTest::newRow("m3u") << "m3u" << int(Refused);
    QTest::newRow("cue") << "cue" << int(Refused);
    QTest::newRow("edit") << "edit" << int(Opens);
    QTest::newRow("playlist") << "playlist" << int(Refused);
}

void TestBadInput::megabytesOfLineBreaks()
{
    // 64 MiB of line feeds, 64 million empty lines: each reader walks them
    // without a string a line (the memory is measured, not asserted here).
    QFETCH(QString, step);
    QFETCH(int, outcome);
    QTemporaryDir dir;
    const QString path = dir.filePath(step == "m3u" || step == "playlist" ? "x.m3u" : step == "cue" ? "x.cue" : "x.tnl");
    // The file has 67,108,864 bytes, exactly the greatest size allowed, as
    // fileJustOverTheLimitSaysItsSize shows. One byte more would be turned away for its size and
    // the lines would not be read.
    writeFile(path, QByteArray(64 * 1024 * 1024, '\n'));
    const Run run = dumpAround(step, path, dir.path());
    checkOutcome(run, Outcome(outcome));
}

namespace {

// One character more than a cell holds.
const QByteArray TooLong(64 * 1024 + 1, 'A');

// A step refused in one short line that names the file and the line, the
// sleeve as it was.
void checkRefusedAt(const Run &run, const QString &file, const QString &where)
{
    checkOutcome(run, Refused);
    const QString message = QString::fromUtf8(run.err);
    QVERIFY2(message.contains(file) && message.contains(where), qPrintable(message));
    // A value of 65,537 characters or more quoted in full would break this bound, so it catches a
    // message that repeats its input.
    QVERIFY2(message.size() < 600, qPrintable(message.left(600)));
}

} // namespace

void TestBadInput::textsLongerThanACell_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("where");   // the line as the message names it
    QTest::addColumn<QString>("reason");  // what the message says of it

    // The limit appears in the messages with a no-break space between the groups of digits, so an
    // ordinary space here would not match.
    const QString tooLong = u"65\u00a0536"_qs; // as the Russian locale writes it
    QTest::newRow("document, second form, a value of continuation lines")
        << "open" << "a.tnl"
        << "#Tarnisol 2\r\nlayout=\r\n " + QByteArray(40000, 'j') + "\r\n " + QByteArray(40000, 'j') + "\r\n"
        << "строке 4" << tooLong;
    // The cell's text is short here and the long part is a field behind the star, so the limit has
    // to hold for the fields as well.
    QTest::newRow("document, a record line of 1 MB") << "open" << "a.tnl"
                                                    << "#25\r\nHead*\\" + QByteArray(1 << 20, 'f') + "\\\r\n"
                                                    << "строке 2" << tooLong;
    QTest::newRow("m3u title") << "m3u" << "a.m3u" << "#EXTM3U\r\n#EXTINF:1," + TooLong + "\r\nx.mp3\r\n"
                               << "строка 2" << tooLong;
    QTest::newRow("m3u, a path line of 1 MB") << "m3u" << "a.m3u"
                                              << "#EXTM3U\r\n#EXTINF:1,A\r\n" + QByteArray(1 << 20, 'p') + "\r\n"
                                              << "строка 3" << tooLong;
    QTest::newRow("CUE TITLE") << "cue" << "a.cue"
                               << "FILE \"a.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE \"" + TooLong
                                      + "\"\r\n    INDEX 01 00:00:00\r\n"
                               << "строка 3" << tooLong;
    // The text is turned into the bytes of its UTF-16 units, two for each, behind the mark FF FE.
    // That mark stands for little-endian order, which utf16() gives on a little-endian machine.
    const QString utf16 = "TRACK 01 AUDIO\r\nPERFORMER " + QString(TooLong) + "\r\nINDEX 01 00:00:00\r\n";
    QTest::newRow("CUE PERFORMER in UTF-16")
        << "cue" << "a.cue"
        << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2)
        << "строка 2" << tooLong;
    QTest::newRow("player m3u title") << "playlist" << "a.m3u" << "#EXTM3U\n#EXTINF:1," + TooLong + "\nx.mp3\n"
                                      << "строка 2" << tooLong;
    QTest::newRow("player m3u path") << "playlist" << "a.m3u" << "#EXTM3U\n/music/" + TooLong + ".mp3\n"
                                     << "строка 2" << tooLong;
    QTest::newRow("PLS title") << "playlist" << "a.pls"
                               << "[playlist]\nFile1=a.mp3\nTitle1=" + TooLong + "\nNumberOfEntries=1\n"
                               << "строка 3" << tooLong;
    QTest::newRow("XSPF title") << "playlist" << "a.xspf"
                                << "<?xml version=\"1.0\"?>\n<playlist><trackList><track><title>" + TooLong
                                       + "</title></track></trackList></playlist>\n"
                                << "строка 2" << tooLong;
    // Qt's XML reader compares each attribute with every one before it.
    QByteArray attributes;
    // With n attributes that makes about n * n / 2 comparisons, some 800 million for 40,000. The
    // element must be refused for their number, which the message gives as "more than 32
    // attributes", before Qt's reader takes it in.
    for (int i = 0; i < 40000; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    QTest::newRow("XSPF, 40,000 attributes") << "playlist" << "a.xspf"
                                             << "<?xml version=\"1.0\"?>\n<playlist>\n<trackList><track" + attributes
                                                    + "><title>T</title></track></trackList></playlist>\n"
                                             << "строка 3" << "больше 32 атрибутов";
    QTest::newRow("edit line") << "edit" << "a.txt" << "Header 1\n" + TooLong + "\nEntry\n" << "строка 2" << tooLong;
}

void TestBadInput::textsLongerThanACell()
{
    // A cell holds at most 64 KiB of text: every reader refuses a longer one
    // in one short line naming the file and the line, before anything changes.
    QFETCH(QString, step);
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, where);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeFile(path, content);
    const Run run = dumpAround(step, path, dir.path());
    checkRefusedAt(run, name, where);
    QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
}

void TestBadInput::textsAsLongAsACell_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // One character less than TooLong. The two tests together fix the limit as 65,536 inclusive
    // for the import steps.
    const QByteArray longest(64 * 1024, 'A');
    QTest::newRow("m3u title") << "m3u" << "a.m3u" << "#EXTM3U\r\n#EXTINF:1," + longest + "\r\nx.mp3\r\n";
    QTest::newRow("CUE TITLE") << "cue" << "a.cue"
                               << "FILE \"a.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE \"" + longest
                                      + "\"\r\n    INDEX 01 00:00:00\r\n";
    QTest::newRow("XSPF title") << "playlist" << "a.xspf"
                                << "<?xml version=\"1.0\"?><playlist><trackList><track><title>" + longest
                                       + "</title></track></trackList></playlist>";
    QTest::newRow("edit line") << "edit" << "a.txt" << "Header 1\n" + longest + "\n";
}

void TestBadInput::textsAsLongAsACell()
{
    // A text of exactly 64 KiB is read; what the import adds to it (" - 0:01")
    // is cut where the cell ends.
    QFETCH(QString, step);
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeFile(path, content);
    const Run run = dumpAround(step, path, dir.path());
    checkOutcome(run, Opens);
    const QJsonArray cells = run.after.value("cells").toArray();
    const QString longest(64 * 1024, 'A');
    // The playlist and CUE texts would grow by the seven characters of " - 0:01" to 65,543 and
    // have to be cut to 65,536. Comparing the beginning and the length is enough to find such a
    // cell.
    const bool found = std::any_of(cells.begin(), cells.end(), [&](const QJsonValue &cell) {
        const QString text = cell.toObject().value("text").toString();
        return text.startsWith(longest.left(100)) && text.size() == longest.size();
    });
    QVERIFY(found);
}

void TestBadInput::valuesQuotedShortInMessages_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("quoted"); // what the message must show of the value
    // 60,000 characters are below the cell limit, so the value is refused for what it says and not
    // for its length, and the message has to quote it.
    const QByteArray value(60000, 'k');
    const QString shown = QString(200, 'k') + "…";
    QTest::newRow("unknown key") << "open" << "a.tnl" << "#Tarnisol 2\r\n" + value + "=1\r\n\r\n" << shown;
    QTest::newRow("row count") << "open" << "a.tnl" << "#" + value + "\r\n" << shown;
    QTest::newRow("layout") << "open" << "a.tnl" << "#Tarnisol 2\r\nlayout=" + value + "\r\nrows=25\r\n\r\n"
                            << shown;
    QTest::newRow("record field") << "open" << "a.tnl" << "#25\r\nHead*\\Arial\\" + value + "\\\r\n" << shown;
    QTest::newRow("m3u length") << "m3u" << "a.m3u" << "#EXTM3U\r\n#EXTINF:" + value + ",Title\r\n" << shown;
    QTest::newRow("CUE INDEX") << "cue" << "a.cue" << "TRACK 01 AUDIO\r\nINDEX " + value + "\r\n" << shown;
    // Qt's XML reader takes names of some thousand characters only.
    QTest::newRow("XSPF root element") << "playlist" << "a.xspf" << "<" + value.left(300) + "/>" << shown;
    // A NUL would end the message where it is shown.
    QTest::newRow("NUL in a key") << "open" << "a.tnl" << QByteArray("#Tarnisol 2\r\nla\0yout=jewel\r\n\r\n", 30)
                                  << "«la␀yout»";
}

void TestBadInput::valuesQuotedShortInMessages()
{
    // A message quotes at most 200 characters of a value, then "…".
    QFETCH(QString, step);
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, quoted);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeFile(path, content);
    const Run run = dumpAround(step, path, dir.path());
    // The quoted text takes the place of the line name in this check. The expected text ends in
    // "…" right after 200 letters, so quoting more or fewer would fail, and the bound on the
    // length of the message holds as well.
    checkRefusedAt(run, name, quoted);
}

void TestBadInput::fileJustOverTheLimitSaysItsSize()
{
    // 64 MiB and a byte: the two sizes of the message differ.
    QTemporaryDir dir;
    const QString path = dir.filePath("big.tnl");
    QFile big(path);
    // 67,108,865 bytes, one over the limit. With sizes rounded to MiB the message would say that
    // 64 is more than 64, so it must give both in bytes.
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(64 * 1024 * 1024 + 1));
    big.close();
    const Run run = dumpAround("open", path, dir.path());
    checkRefusedAt(run, "big.tnl", u"67\u00a0108\u00a0865 байт больше допустимых 67\u00a0108\u00a0864 байт"_qs);
}

void TestBadInput::secondFormAtItsEdges_data()
{
    QTest::addColumn<QString>("cut");
    QTest::addColumn<int>("outcome");
    QTest::newRow("whole") << "" << int(Opens);
    // An editor that saved the file again as UTF-8 put its mark first.
    QTest::newRow("with a UTF-8 byte-order mark") << "mark" << int(Opens);
    QTest::newRow("cut after its keys") << "keys" << int(Refused);
    QTest::newRow("cut before its flags") << "flags" << int(Refused);
}

void TestBadInput::secondFormAtItsEdges()
{
    QFETCH(QString, cut);
    QFETCH(int, outcome);
    QTemporaryDir dir;
    const QString path = dir.filePath("jewel.tnl");
    // The tool writes the document itself, so the test starts from a true second-form file and
    // follows the writer if its details change.
    QCOMPARE(runBatch({"layout", "jewel", "select", "3", "3", "3", "3", "save", path}).exitCode, 0);
    QByteArray content = readFile(path);
    QVERIFY(content.startsWith("#Tarnisol 2\r\n"));
    // The mark goes in front of "#Tarnisol 2", so the reader has to skip it before it tells the
    // two forms apart. The "keys" cut keeps the empty line that ends the keys and drops all
    // records, and the "flags" cut keeps the records and drops the last line.
    if (cut == "mark")
        content.prepend("\xEF\xBB\xBF");
    else if (cut == "keys")
        content.truncate(content.indexOf("\r\n\r\n") + 4);
    else if (cut == "flags")
        content.truncate(content.lastIndexOf("0_0"));
    writeFile(path, content);
    const Run run = dumpAround("open", path, dir.path());
    checkOutcome(run, Outcome(outcome));
    // The layout in the dump proves that the file was read, since a fresh sleeve alone would not
    // show that its keys were used. For a cut file the message says that it ends before its
    // records do.
    if (outcome == Opens)
        QCOMPARE(run.after["layout"].toString(), QStringLiteral("jewel"));
    else
        QVERIFY2(run.err.contains("кончается раньше своих записей"), run.err.constData());
}

void TestBadInput::windowPlacesThatCannotBeSaved()
{
    // The window's places go where a file stands in for a folder: the close
    // says so in the user's words, with the system's reason.
    QTemporaryDir dir;
    // A plain file named "file" stands where the settings path needs a folder, so creating
    // "file/tarnisol.ini" fails for every user, root included.
    writeFile(dir.filePath("file"), "not a folder");
    const QString ini = IniFile::defaultPath();
    IniFile::setDefaultPathOverride(dir.filePath("file/tarnisol.ini"));
    // The path is shared by the whole program. The guard puts the old one back also when a check
    // fails, so that later tests do not write into a folder that is gone.
    const auto restore = qScopeGuard([&] { IniFile::setDefaultPathOverride(ini); });
    ModalAnswers answers;
    answers.closeEveryBox();
    {
        Sleeve sleeve;
        MainWindow main(sleeve);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.move(40, 50);
    }
    // The box appears when the window is destroyed at the end of the block, and once is enough,
    // although several values could not be written.
    QCOMPARE(answers.shown.size(), 1);
    const QString message = answers.shown.value(0);
    // The phrases mean "not saved" and "is not a folder". The path between them tells the user
    // which file is concerned.
    QVERIFY2(message.contains("не сохранены") && message.contains(dir.filePath("file/tarnisol.ini"))
                 && message.contains("не является папкой"),
             qPrintable(message));
}

void TestBadInput::taggedNamesNotInUtf8_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("expected");
    const QString song = QStringLiteral("Band - Song - 0:01");
    QTest::newRow("scan") << "tags on scan top '*' 2 replace dump" << QStringList{song, "--" + song};
    QTest::newRow("drop") << "tags on drop 2 \"$(printf 'top/d\\351x/in.mp3')\" \"$(printf 'top/f\\351.mp3')\" dump"
                          << QStringList{song, song};
    // Without tags the names themselves are listed. The file in the oddly named folder shows a
    // clean "in.mp3", because its own name is plain, and the other one shows U+FFFD for its byte.
    QTest::newRow("drop, no tags")
        << "drop 2 \"$(printf 'top/d\\351x/in.mp3')\" \"$(printf 'top/f\\351.mp3')\" dump"
        << QStringList{"in.mp3", QStringLiteral("f\uFFFD.mp3")};
    // The album of the folder not in UTF-8 is headed by its name read as
    // 8-bit tags are (Latin-1 here), which also names its PDF.
    QTest::newRow("collection") << "collection top out && pdftotext -layout \"out/Band - d\303\251x.pdf\" -"
                                << QStringList{QStringLiteral("Band"), QStringLiteral("déx"), song};
}

void TestBadInput::taggedNamesNotInUtf8()
{
    // Tagged files whose names, or whose folder's names, are not UTF-8 (the
    // byte 0xE9, "é" in Latin-1) are read by the bytes of their names and
    // listed by their tags; without tags their names show U+FFFD.
    QFETCH(QString, step);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    // One song of a second is encoded, and the script then copies and moves it to the two names,
    // so both files carry the same tag.
    if (!makeAudio(dir.filePath("song.mp3"), 1, "Band", "Song"))
        QSKIP("no MP3 encoder");
    if (step.contains("pdftotext") && QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("no pdftotext (poppler-utils)");
    // The step is pasted into the script and parsed by the shell, which is how its quotes and
    // printf calls become raw bytes. The tool is started without exec, as one step has a second
    // command after it.
    const ProgramRun r = runBatchInShell(
        "mkdir -p \"$(printf 'top/d\\351x')\" && cp song.mp3 \"$(printf 'top/d\\351x/in.mp3')\" "
        "&& mv song.mp3 \"$(printf 'top/f\\351.mp3')\" && \"$BATCH\" " + step,
        dir.path());
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QStringList texts;
    // The collection step ends with the text of the PDF. pdftotext -layout sets columns apart with
    // runs of blanks, so lines are split at two blanks and the pieces trimmed before they are
    // compared.
    if (step.startsWith("collection")) {
        for (const QString &line : QString::fromUtf8(r.out).split('\n'))
            texts += line.split(QStringLiteral("  "), Qt::SkipEmptyParts);
        for (QString &text : texts)
            text = text.trimmed();
    } else {
        texts = dumpedTexts(r.out);
    }
    for (const QString &text : expected)
        QVERIFY2(texts.contains(text), qPrintable(texts.join(", ")));
}

void TestBadInput::nativeNamesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    // Valid UTF-8 passes unchanged, also beyond the first 65,536 characters, where a QString needs
    // two units for one character.
    QTest::newRow("UTF-8") << QByteArray("Кино \xf0\x9f\x8e\xb5.mp3") << QStringLiteral("Кино \U0001F3B5.mp3");
    QTest::newRow("Latin-1") << QByteArray("f\xe9.mp3") << QStringLiteral("f\uFFFD.mp3");
    QTest::newRow("cut short") << QByteArray("a\xd0") << QStringLiteral("a\uFFFD");
    // C0 AF is a slash written with one byte too many, which UTF-8 forbids. Neither byte is valid,
    // so there are two signs, one for each.
    QTest::newRow("overlong") << QByteArray("\xc0\xaf") << QStringLiteral("\uFFFD\uFFFD");
    // These three bytes would decode to a surrogate, U+DCE9. A QString can hold such a unit, so it
    // must not be let through as if it were a valid character.
    QTest::newRow("a surrogate in UTF-8") << QByteArray("\xed\xb3\xa9") << QStringLiteral("\uFFFD\uFFFD\uFFFD");
    // F4 90 80 80 would be U+110000, the first value past the end of Unicode.
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD");
    QTest::newRow("a pair beside a byte") << QByteArray("\xf0\x9f\x8e\xb5\xb5") << QStringLiteral("\U0001F3B5\uFFFD");
}

void TestBadInput::nativeNamesRoundTrip()
{
    // Every name comes back as the same bytes; only bytes outside UTF-8 are shown as U+FFFD.
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString name = NativeName::decode(bytes);
    // The decoded name has to keep enough to give back the exact bytes, or the file could not be
    // opened again. That is why the text for display comes from a separate call, shown(), which
    // may lose them.
    QCOMPARE(NativeName::encode(name), bytes);
    QCOMPARE(NativeName::shown(name), shown);
}

void TestBadInput::droppedUrlsNotInUtf8()
{
    // A file manager's drop names the file by its bytes, percent-encoded: the
    // file is found by them and listed by its tags.
    QTemporaryDir dir;
    if (!makeAudio(dir.filePath("song.mp3"), 1, "Band", "Song"))
        QSKIP("no MP3 encoder");
    const QByteArray folder = QFile::encodeName(dir.path());
    // The file is renamed with the system call because the new name holds the single byte 0xE9,
    // which a QString turned into UTF-8 could not produce.
    QVERIFY(::rename((folder + "/song.mp3").constData(), (folder + "/f\xe9.mp3").constData()) == 0);
    QMimeData data;
    // The folder's slashes are kept from being encoded, and %E9 is added afterwards as it stands,
    // since encoding it through a QString would give the two bytes of "é" in UTF-8.
    data.setData("text/uri-list", "file://" + QUrl::toPercentEncoding(dir.path(), "/") + "/f%E9.mp3\r\n");
    const QStringList paths = droppedLocalPaths(&data);
    QCOMPARE(paths.size(), 1);
    // The same path is listed by its tags first and by its name next. The tags can be read only if
    // the path still leads to the real file.
    QCOMPARE(listedNames(paths, 1, true), QStringList{"Band - Song - 0:01"});
    QCOMPARE(listedNames(paths, 1, false), QStringList{QStringLiteral("f\uFFFD.mp3")});
}

void TestBadInput::saveOntoALinkLoop_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("twoLinks");
    for (const char *step : {"save", "dump"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, a link to itself").arg(step))) << step << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, two links to each other").arg(step))) << step << true;
    }
}

void TestBadInput::saveOntoALinkLoop()
{
    // The save says so and the links stay links: no file takes their place.
    QFETCH(QString, step);
    QFETCH(bool, twoLinks);
    QTemporaryDir dir;
    const QString path = dir.filePath("loop.tnl");
    if (twoLinks) {
        // The targets are relative, so they are looked up in the folder of the link itself:
        // loop.tnl leads to other.tnl and that one back again.
        QVERIFY(QFile::link("other.tnl", path));
        QVERIFY(QFile::link("loop.tnl", dir.filePath("other.tnl")));
    } else {
        QVERIFY(QFile::link("loop.tnl", path));
    }
    const ProgramRun r = runBatch({step, path});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err.count('\n'), 1);
    // The phrase means "symbolic links". Following the chain cannot end, so the tool has to report
    // the loop and not treat the path as a file that does not exist yet.
    QVERIFY2(r.err.contains(path.toUtf8()) && r.err.contains("символических ссылок"), r.err.constData());
    QVERIFY(QFileInfo(path).isSymLink());
    // QDir::System is needed to list links that lead nowhere. The number must be that of the links
    // made above, so no new or temporary file may remain.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
             twoLinks ? 2 : 1);
}

// The macro supplies main() with the application object that the window tests need. The class is
// declared in a source file and not in a header, so the generated moc code has to be included
// after it.
QTEST_MAIN(TestBadInput)
#include "test_badinput.moc"
