// Every reader against bad input: each case says what must happen, and where
// the file is refused the sleeve, dumped before and after, is unchanged.
#include "settings/inifile.h"
#include "settings/registrystore.h"
#include "sheet/sleeveerror.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

const QByteArray Record = "*\\Arial\\220\\0\\0\\0\\0\\0\\0\\0\\3\\0\\2\\0\\";

// A document of `n` rows whose every slot holds "Name k".
QByteArray document(int n, const QByteArray &firstLine = QByteArray())
{
    QByteArray d = firstLine.isNull() ? "#" + QByteArray::number(n) + "\r\n" : firstLine;
    d += "Header 1" + Record + "\r\nHeader 2" + Record + "\r\n";
    for (int i = 0; i < 2 * (2 * n + 2); ++i)
        d += "Name " + QByteArray::number(i) + Record + "\r\n";
    return d + "0_0\r\n\r\n";
}

enum Outcome { Opens, Refused, Either };

// Runs tarnisol-batch `step FILE` between two dumps.
struct Run {
    int exitCode;
    QByteArray err;
    QJsonObject before, after;
};

Run dumpAround(const QString &step, const QString &file, const QString &dir, bool asNobody = false)
{
    const QString before = QDir(dir).filePath("before.json"), after = QDir(dir).filePath("after.json");
    QStringList args{"--keep-going", "dump", before, step, file, "dump", after};
    const ProgramRun r = asNobody ? runBatchAsNobody(args) : runBatch(args);
    auto read = [](const QString &path) { return QJsonDocument::fromJson(readFile(path)).object(); };
    return Run{r.exitCode, r.err, read(before), read(after)};
}

void checkOutcome(const Run &run, Outcome expected)
{
    QVERIFY2(run.exitCode == 0 || run.exitCode == 1, run.err.constData());
    QVERIFY(!run.before.isEmpty());
    QVERIFY(!run.after.isEmpty());
    if (expected == Opens)
        QVERIFY2(run.exitCode == 0, run.err.constData());
    if (expected == Refused)
        QCOMPARE(run.exitCode, 1);
    if (run.exitCode == 1) {
        // One clear line, and nothing of the sleeve changed.
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY(run.err.startsWith("tarnisol-batch: step 2 ("));
        QVERIFY(run.before == run.after);
    }
}

bool isRoot()
{
    return getuid() == 0;
}

} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT
private slots:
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
};

void TestBadInput::documents_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("rowsAfter"); // empty: not checked

    QRandomGenerator random(20261220);
    QByteArray garbage(64 * 1024, '\0');
    for (char &c : garbage)
        c = char(random.bounded(256));

    QTest::newRow("empty file") << QByteArray() << int(Opens) << "25";
    QTest::newRow("binary garbage") << garbage << int(Either) << "";
    QTest::newRow("10 MB line") << QByteArray("#25\r\n") + QByteArray(10 * 1024 * 1024, 'A') + Record + "\r\n"
                                << int(Opens) << "25";
    QByteArray nul = document(25);
    nul.replace("Name 3*", QByteArray("Na\0me 3*", 8));
    QTest::newRow("NUL bytes") << nul << int(Opens) << "25";
    QByteArray crOnly = document(26);
    crOnly.replace("\r\n", "\r");
    QTest::newRow("CR-only line ends") << crOnly << int(Refused) << "";
    QByteArray mixed = document(26);
    mixed.replace("Name 5" + Record + "\r\n", "Name 5" + Record + "\n");
    QTest::newRow("mixed line ends") << mixed << int(Opens) << "26";
    QByteArray ctrlZ = document(26);
    ctrlZ.insert(ctrlZ.indexOf("Name 20"), '\x1a');
    QTest::newRow("Ctrl-Z in the middle") << ctrlZ << int(Opens) << "26";
    const QList<QByteArray> badCounts{"#", "#abc", "#-5", "#0", "#1", "#105", "#99999999999"};
    for (const QByteArray &count : badCounts)
        QTest::newRow(count.constData()) << document(25, count + "\r\n") << int(Refused) << "";
    QTest::newRow("#2") << document(2) << int(Opens) << "2";
    QTest::newRow("#104") << document(104) << int(Opens) << "104";
    QTest::newRow("too few fields") << QByteArray("#25\r\nHead*\\Arial\\220\\\r\n") << int(Opens) << "25";
    QTest::newRow("too many fields")
        << QByteArray("#25\r\nHead") + Record + "7\\8\\9\\\r\n" << int(Opens) << "25";
    QTest::newRow("non-numeric size")
        << QByteArray("#25\r\nHead*\\Arial\\big\\0\\0\\0\\0\\0\\0\\0\\3\\0\\2\\0\\\r\n") << int(Refused) << "";
    // Colours are read back whole, as the writer writes them.
    QTest::newRow("colour 2147483648")
        << QByteArray("#25\r\nHead*\\Arial\\220\\0\\0\\0\\0\\2147483648\\0\\0\\3\\0\\2\\0\\\r\n") << int(Opens) << "25";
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
    QTest::newRow("entry without a comma") << "a.m3u" << QByteArray("#EXTM3U\r\n#EXTINF:1,A\r\n#EXTINF:10 Song\r\n")
                                           << int(Refused);
    QTest::newRow("non-numeric length") << "a.m3u" << QByteArray("#EXTM3U\r\n#EXTINF:1,A\r\n#EXTINF:ten,Song\r\n")
                                        << int(Refused);
    QTest::newRow("empty file") << "a.m3u" << QByteArray() << int(Refused);
    QTest::newRow("NUL bytes") << "a.m3u" << QByteArray("#EXTM3U\r\n#EXTINF:5,A\0B\r\n", 23) << int(Opens);
    QByteArray big = "#EXTM3U\r\n";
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
        QDir(dir.path()).mkpath("x" + ext);
    } else if (kind == "no read permission") {
        writeFile(path, step == "m3u" ? "#EXTM3U\r\n#EXTINF:1,A\r\n" : document(25).constData());
        QFile::setPermissions(path, QFile::WriteOwner);
        // Root reads everything: the run goes as nobody, in a folder nobody can enter.
        if (isRoot()) {
            if (QStandardPaths::findExecutable("setpriv").isEmpty())
                QSKIP("setpriv is needed to read as another user");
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
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::ExeOther);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
        r = runBatchAsNobody({"save", path});
    } else {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        r = runBatch({"save", path});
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
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mountPoint}) != 0)
        QSKIP("cannot mount a tmpfs here");
    const QString path = mountPoint + "/disc.tnl";
    writeFile(path, old);
    // A sleeve of 104 rows of long texts needs far more than the disk has left.
    QByteArray big = document(104);
    big.replace("Name ", QByteArray(200, 'x'));
    writeFile(dir.filePath("big.tnl"), big);
    const ProgramRun r = runBatch({"open", dir.filePath("big.tnl"), "save", path});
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
    writeFile(path, "[Size F1]\r\nWidth=abc\r\nHeight=\r\n[Position F1\r\nX=1e5\r\n\x01\x02\xff=\r\n[Position F1]\r\nY=77\r\nX=99999999999\r\n");
    const IniFile ini(path);
    QCOMPARE(ini.readInteger("Size F1", "Width", 630), 630);
    QCOMPARE(ini.readInteger("Size F1", "Height", 450), 450);
    QCOMPARE(ini.readInteger("Position F1", "X", 20), 20);
    QCOMPARE(ini.readInteger("Position F1", "Y", 20), 77);
    // Writing keeps the file usable.
    IniFile writable(path);
    QVERIFY(writable.writeInteger("Size F1", "Width", 700));
    QCOMPARE(IniFile(path).readInteger("Size F1", "Width", 630), 700);
}

void TestBadInput::storeValueOfTheWrongType()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("store.ini");
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue(RegistryStore::TemplateKey, QStringList{"a.tnl", "b.tnl"});
        s.setValue(RegistryStore::InstallDirKey, 42);
    }
    const RegistryStore store(path);
    QVERIFY_THROWS_EXCEPTION(SleeveError, store.templatePath());
}

QTEST_MAIN(TestBadInput)
#include "test_badinput.moc"
