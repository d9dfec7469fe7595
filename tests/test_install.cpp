// The installed program: `cmake --install` of this build into a prefix of the
// test's own, the files a desktop looks for, the validators on them, the
// installed programs at work and where the installed window keeps its settings.
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString AppId = QStringLiteral(TARNISOL_APP_ID);
const QString MimeType = QStringLiteral("application/x-tarnisol-sleeve");
// Nobody's ids on Debian: the root user writes into any folder, whatever its
// mode, so the installed window runs as a user that a read-only folder stops.
constexpr uid_t NobodyId = 65534;

// "Key=Value" of the [Desktop Entry] group, without the translated keys.
QMap<QString, QString> desktopEntry(const QString &path)
{
    QMap<QString, QString> keys;
    bool inGroup = false;
    for (const QString &line : QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == QLatin1String("[Desktop Entry]");
        const int eq = line.indexOf(QLatin1Char('='));
        if (inGroup && eq > 0 && !line.left(eq).contains(QLatin1Char('[')))
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

QString xmlElementText(const QByteArray &xml, const QString &element)
{
    const QRegularExpression re(QStringLiteral("<%1(?: [^>]*)?>([^<]*)</%1>").arg(element));
    return re.match(QString::fromUtf8(xml)).captured(1).trimmed();
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void installedFiles_data();
    void installedFiles();
    void validators_data();
    void validators();
    void entriesAgree();
    void mimeDatabaseKnowsTheDocuments();
    void installedBatchToolWorks();
    void settingsFileOfTheInstalledWindow_data();
    void settingsFileOfTheInstalledWindow();

private:
    QString installed(const QString &relative) const { return m_prefix + QLatin1Char('/') + relative; }
    QProcessEnvironment childEnvironment(const QString &home) const;

    QTemporaryDir m_dir;
    QString m_prefix;
};

void TestInstall::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Other users pass through to the prefix: the window runs as nobody below.
    QVERIFY(QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther
                                      | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    m_prefix = m_dir.filePath(QStringLiteral("prefix"));
    const ProgramRun r = runProgram(QStringLiteral(TARNISOL_CMAKE), {QStringLiteral("--install"),
                                    QStringLiteral(TARNISOL_BUILD_DIR), QStringLiteral("--prefix"), m_prefix});
    QVERIFY2(r.exitCode == 0, r.out + r.err);
}

void TestInstall::installedFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("iconSize");
    QTest::newRow("program") << QStringLiteral("bin/tarnisol") << 0;
    QTest::newRow("batch tool") << QStringLiteral("bin/tarnisol-batch") << 0;
    QTest::newRow("menu entry") << QStringLiteral("share/applications/%1.desktop").arg(AppId) << 0;
    QTest::newRow("metainfo") << QStringLiteral("share/metainfo/%1.metainfo.xml").arg(AppId) << 0;
    QTest::newRow("document type") << QStringLiteral("share/mime/packages/%1.xml").arg(AppId) << 0;
    QTest::newRow("program manual") << QStringLiteral("share/man/man1/tarnisol.1.gz") << 0;
    QTest::newRow("batch manual") << QStringLiteral("share/man/man1/tarnisol-batch.1.gz") << 0;
    QTest::newRow("Russian program manual") << QStringLiteral("share/man/ru/man1/tarnisol.1.gz") << 0;
    QTest::newRow("Russian batch manual") << QStringLiteral("share/man/ru/man1/tarnisol-batch.1.gz") << 0;
    QTest::newRow("copyright") << QStringLiteral("share/doc/tarnisol/copyright") << 0;
    QTest::newRow("changelog") << QStringLiteral("share/doc/tarnisol/changelog.Debian.gz") << 0;
    QTest::newRow("scalable icon") << QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(AppId) << 48;
    QTest::newRow("document icon")
        << QStringLiteral("share/icons/hicolor/scalable/mimetypes/application-x-tarnisol-sleeve.svg") << 48;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("icon %d", size) << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AppId)
                                       << size;
    QTest::newRow("help page") << QStringLiteral("share/tarnisol/Help/help.html") << 0;
    QTest::newRow("English help page") << QStringLiteral("share/tarnisol/Help/help.en.html") << 0;
    QTest::newRow("help pages' style") << QStringLiteral("share/tarnisol/Help/help.css") << 0;
}

void TestInstall::installedFiles()
{
    QFETCH(QString, path);
    QFETCH(int, iconSize);
    const QFileInfo file(installed(path));
    QVERIFY2(file.isFile(), qPrintable(path));
    QVERIFY(file.size() > 0);
    if (path.startsWith(QLatin1String("bin/")))
        QVERIFY(file.isExecutable());
    if (iconSize > 0) {
        // A picture of its size that shows something (not all transparent).
        const QImage image(file.filePath());
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), QSize(iconSize, iconSize));
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 128;
        QVERIFY2(opaque > iconSize * iconSize / 4, qPrintable(path));
    }
}

void TestInstall::validators_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("desktop-file-validate")
        << QStringLiteral("desktop-file-validate")
        << QStringList{installed(QStringLiteral("share/applications/%1.desktop").arg(AppId))};
    QTest::newRow("appstreamcli")
        << QStringLiteral("appstreamcli")
        << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"),
                       installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(AppId))};
}

void TestInstall::validators()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, args);
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        QSKIP(qPrintable(tool + QStringLiteral(" is not installed (scripts/test.sh installs it); not validated")));
    const ProgramRun r = runProgram(program, args);
    QVERIFY2(r.exitCode == 0, r.out + r.err);
    // desktop-file-validate passes with warnings and hints, which it prints.
    if (tool == QLatin1String("desktop-file-validate"))
        QVERIFY2(r.out.isEmpty() && r.err.isEmpty(), r.out + r.err);
}

void TestInstall::entriesAgree()
{
    // The menu entry, the software centre and the document type all name the
    // same program, icon and type.
    const auto entry = desktopEntry(installed(QStringLiteral("share/applications/%1.desktop").arg(AppId)));
    QCOMPARE(entry.value(QStringLiteral("Icon")), AppId);
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("tarnisol %f"));
    QVERIFY(entry.value(QStringLiteral("MimeType")).split(QLatin1Char(';')).contains(MimeType));

    const QByteArray metainfo = readFile(installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(AppId)));
    QCOMPARE(xmlElementText(metainfo, QStringLiteral("id")), AppId);
    QCOMPARE(xmlElementText(metainfo, QStringLiteral("launchable")), AppId + QStringLiteral(".desktop"));
    QCOMPARE(xmlElementText(metainfo, QStringLiteral("mediatype")), MimeType);
    // The newest release is the version this build is.
    const QRegularExpression release(QStringLiteral("<release version=\"([^\"]+)\""));
    QCOMPARE(release.match(QString::fromUtf8(metainfo)).captured(1), QStringLiteral(TARNISOL_VERSION));

    const QString mime = QString::fromUtf8(readFile(installed(QStringLiteral("share/mime/packages/%1.xml").arg(AppId))));
    QVERIFY(mime.contains(QStringLiteral("<mime-type type=\"%1\">").arg(MimeType)));
}

void TestInstall::mimeDatabaseKnowsTheDocuments()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (tool.isEmpty())
        QSKIP("update-mime-database (shared-mime-info) is not installed; the type is not compiled");
    QTemporaryDir dir;
    const QString mime = dir.filePath(QStringLiteral("mime"));
    QVERIFY(QDir().mkpath(mime + QStringLiteral("/packages")));
    QVERIFY(QFile::copy(installed(QStringLiteral("share/mime/packages/%1.xml").arg(AppId)),
                        mime + QStringLiteral("/packages/%1.xml").arg(AppId)));
    // Within the data folders searched, so that the tool has no remark to make.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path());
    const ProgramRun r = runProgram(tool, {mime}, env);
    QVERIFY2(r.exitCode == 0 && r.err.isEmpty(), r.out + r.err);
    const QByteArray globs = readFile(mime + QStringLiteral("/globs2"));
    QVERIFY2(globs.contains((MimeType + QStringLiteral(":*.tnl")).toUtf8()), globs.constData());
}

QProcessEnvironment TestInstall::childEnvironment(const QString &home) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    return env;
}

void TestInstall::installedBatchToolWorks()
{
    // The installed tool works from its own folder, without the build tree:
    // a sleeve with a playlist's names is saved, opened again and drawn.
    QTemporaryDir dir;
    const QString playlist = writeFile(dir.filePath(QStringLiteral("disc.m3u")),
                                       "#EXTM3U\r\n#EXTINF:215,First song\r\nfirst.mp3\r\n"
                                       "#EXTINF:187,Second song\r\nsecond.mp3\r\n");
    const QString document = dir.filePath(QStringLiteral("disc.tnl"));
    const QString pdf = dir.filePath(QStringLiteral("disc.pdf"));
    const QString batch = installed(QStringLiteral("bin/tarnisol-batch"));
    const QProcessEnvironment env = childEnvironment(dir.path());

    ProgramRun r = runProgram(batch, {QStringLiteral("m3u"), playlist, QStringLiteral("save"), document}, env);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    r = runProgram(batch, {QStringLiteral("open"), document, QStringLiteral("render"), pdf, QStringLiteral("dump")}, env);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY(readFile(pdf).startsWith("%PDF"));
    QStringList texts;
    for (const QJsonValue &cell : QJsonDocument::fromJson(r.out).object()[QStringLiteral("cells")].toArray())
        texts << cell.toObject()[QStringLiteral("text")].toString();
    const QString all = texts.join(QLatin1Char('|'));
    QVERIFY2(all.contains(QStringLiteral("First song")) && all.contains(QStringLiteral("Second song")),
             qPrintable(all));
}

void TestInstall::settingsFileOfTheInstalledWindow_data()
{
    QTest::addColumn<bool>("writableFolder");
    QTest::newRow("read-only program folder, as under /usr") << false;
    // Installed, the program keeps its settings per user even where it could write beside itself.
    QTest::newRow("program folder the user may write") << true;
}

void TestInstall::settingsFileOfTheInstalledWindow()
{
    QFETCH(bool, writableFolder);
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfbRun.isEmpty() || xdotool.isEmpty())
        QSKIP("xvfb-run and xdotool are needed to close the installed window as a user does (scripts/test.sh "
              "installs them)");

    const bool asRoot = geteuid() == 0;
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("runtime"))));
    if (asRoot) {
        for (const QString &path : {home.path(), home.filePath(QStringLiteral("runtime"))})
            QCOMPARE(chown(QFile::encodeName(path).constData(), NobodyId, NobodyId), 0);
    }
    chmod(QFile::encodeName(home.filePath(QStringLiteral("runtime"))).constData(), 0700);

    const QString bin = installed(QStringLiteral("bin"));
    const QString beside = bin + QStringLiteral("/tarnisol.ini");
    QFile::remove(beside);
    // Read-only as a package leaves /usr/bin; writable for whoever runs the window.
    QCOMPARE(chmod(QFile::encodeName(bin).constData(), writableFolder ? 0777 : 0555), 0);
    auto restore = qScopeGuard([&] {
        chmod(QFile::encodeName(bin).constData(), 0755);
        QFile::remove(beside);
    });

    // The window comes up on a display of its own and is closed from its
    // menu by the keyboard: Alt, Enter on "Файл", Up to "Выход", Enter. Each
    // step waits for what it needs: the window, its focus, the open menu (a
    // second window of the program; the keys go again if they came before the
    // window took them) and the program's end.
    const QString script = QStringLiteral(
        "\"$1\" & pid=$!\n"
        "within() { n=$1; shift; until \"$@\"; do [ $n -gt 0 ] || return 1; n=$((n-1)); sleep 0.1; done; }\n"
        "menu_open() { [ \"$(xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l)\" -ge 2 ]; }\n"
        "ended() { ! kill -0 $pid 2>/dev/null; }\n"
        "wid=$(timeout 60 xdotool search --sync --onlyvisible --name ' Tarnisol$' | head -n 1)\n"
        "[ -n \"$wid\" ] || { kill $pid; echo 'no window' >&2; exit 3; }\n"
        "xdotool windowfocus --sync \"$wid\"\n"
        "tries=0\n"
        "until menu_open; do\n"
        "  [ $tries -lt 5 ] || { kill $pid; echo 'the menu did not open' >&2; exit 5; }\n"
        "  [ $tries -eq 0 ] || xdotool key Escape Escape\n"
        "  xdotool key alt Return\n"
        "  within 50 menu_open || true\n"
        "  tries=$((tries+1))\n"
        "done\n"
        "xdotool key Up Return\n"
        "within 300 ended || { kill $pid; echo 'the window stayed open' >&2; exit 4; }\n"
        "wait $pid\n");
    QStringList args{xvfbRun, QStringLiteral("-a"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                     QStringLiteral("sh"), installed(QStringLiteral("bin/tarnisol"))};
    if (asRoot)
        args = QStringList{QStringLiteral("--reuid=%1").arg(NobodyId), QStringLiteral("--regid=%1").arg(NobodyId),
                           QStringLiteral("--clear-groups")}
            + args;
    QProcessEnvironment env = childEnvironment(home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // In the sanitizer build: the session bus library that a window on X
    // loads keeps a buffer it never frees, which is none of the program's.
    const QString suppressions = writeFile(home.filePath(QStringLiteral("lsan.supp")), "leak:libdbus-1.so\n");
    const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
    env.insert(QStringLiteral("LSAN_OPTIONS"), (lsan.isEmpty() ? QString() : lsan + QLatin1Char(':'))
                   + QStringLiteral("suppressions=") + suppressions);
    const QString program = asRoot ? QStringLiteral("setpriv") : args.takeFirst();
    const ProgramRun r = runProgram(program, args, env, QString(), 180000);
    QVERIFY2(r.exitCode == 0, r.err.constData());

    const QString inConfig = home.filePath(QStringLiteral(".config/Tarnisol/tarnisol.ini"));
    const QString expected = inConfig;
    const QString unexpected = beside;
    QVERIFY2(QFile::exists(expected), qPrintable(expected));
    QVERIFY2(!QFile::exists(unexpected), qPrintable(unexpected));
    const QByteArray ini = readFile(expected);
    QVERIFY2(ini.contains("[Size F1]") && ini.contains("[Position F1]"), ini.constData());
}

QTEST_MAIN(TestInstall)
#include "test_install.moc"
