// Printing through the real print path: a CUPS daemon of the test's own with a
// PDF queue, the main window's print button and tarnisol-batch print.
#include "sheet/sleeve.h"
#include "testsupport.h"
#include "app/mainwindow.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace {

// The folder where cups-pdf puts the jobs of the current user.
QString pdfOutputDir()
{
    const passwd *pw = getpwuid(getuid());
    return QDir(QString::fromLocal8Bit(pw ? pw->pw_dir : "/root")).filePath(QStringLiteral("PDF"));
}

// When each PDF in the queue's output folder was last written.
QHash<QString, QDateTime> pdfTimes()
{
    QHash<QString, QDateTime> times;
    const QDir dir(pdfOutputDir());
    for (const QFileInfo &pdf : dir.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        times.insert(pdf.fileName(), pdf.lastModified());
    return times;
}

// No job of the queue is waiting or printing any more.
bool queueIdle()
{
    const ProgramRun r = runProgram(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("PDF")});
    return r.exitCode == 0 && r.out.trimmed().isEmpty();
}

// The job's own PDF, once the queue has finished it. cups-pdf names the file
// after the job's number and title, which an earlier job may have had: the
// job's own is the one written after it was sent, whether its name is new or
// was there before.
QString waitForJobPdf(const QHash<QString, QDateTime> &before)
{
    QString found;
    QTest::qWaitFor(
        [&] {
            const QHash<QString, QDateTime> now = pdfTimes();
            for (auto it = now.begin(); it != now.end(); ++it) {
                const QString path = QDir(pdfOutputDir()).filePath(it.key());
                if (it.value() != before.value(it.key()) && QFileInfo(path).size() > 0 && queueIdle()) {
                    found = path;
                    return true;
                }
            }
            return false;
        },
        60000);
    return found;
}

// Waits for the job's PDF and measures the sleeve on it: true size across and down.
void checkPrintedSleeve(const QHash<QString, QDateTime> &before, QString *pdfName = nullptr)
{
    const QString pdf = waitForJobPdf(before);
    QVERIFY2(!pdf.isEmpty(), "no PDF came out of the queue");
    if (pdfName)
        *pdfName = QFileInfo(pdf).fileName();
    QTemporaryDir dir;
    const SleeveMeasure m = measureSleevePdf(pdf, dir.path());
    QFile::remove(pdf);
    QVERIFY(m.ok);
    QVERIFY2(qAbs(m.flapsWidthMm - 138.6) < 0.5, qPrintable(QString::number(m.flapsWidthMm)));
    QVERIFY2(qAbs(m.heightMm - (15099 - 240) / 1440.0 * 25.4) < 0.6, qPrintable(QString::number(m.heightMm)));
}

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void printButtonPrintsAtTrueSize();
    void batchPrintsAtTrueSize();
    void unknownPrinterIsAnError();
    void earlierPdfOfTheSameNameIsNotTaken();

private:
    bool startCups(QString &why);
    void stopCups();
    std::unique_ptr<QTemporaryDir> m_cupsDir;
    qint64 m_cupsPid = 0;
    QString m_skipWhy;
};

bool TestPrinting::startCups(QString &why)
{
    if (getuid() != 0) {
        why = QStringLiteral("the test's own cupsd needs root");
        return false;
    }
    for (const char *tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/bin/lpstat"}) {
        if (!QFile::exists(QString::fromLatin1(tool))) {
            why = QStringLiteral("%1 is not installed (Debian package cups)").arg(QLatin1String(tool));
            return false;
        }
    }
    const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
    if (!QFile::exists(ppd) || !QFile::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf"))) {
        why = QStringLiteral("cups-pdf is not installed (Debian package printer-driver-cups-pdf)");
        return false;
    }
    // A print system of its own each time, numbering its jobs from 1.
    stopCups();
    m_cupsDir = std::make_unique<QTemporaryDir>();
    const QString root = m_cupsDir->path();
    for (const char *sub : {"spool", "cache", "state", "tmp", "log"})
        QDir(root).mkpath(QLatin1String(sub));
    const QString socket = root + QStringLiteral("/cups.sock");
    const QString files = writeFile(
        root + QStringLiteral("/cups-files.conf"),
        QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nStateDir %1/state\nCacheDir %1/cache\n"
                       "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                       "PageLog %1/log/page_log\nSystemGroup root\nUser lp\nGroup lp\n")
            .arg(root)
            .toUtf8());
    const QString conf = writeFile(
        root + QStringLiteral("/cupsd.conf"),
        QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
            .arg(socket)
            .toUtf8());
    // The daemon drops to the user lp and must reach its folders.
    QProcess::execute(QStringLiteral("chown"), {"-R", "root:lp", root});
    QProcess::execute(QStringLiteral("chmod"), {"-R", "g+rwX,o+x", root});

    if (!QProcess::startDetached(QStringLiteral("/usr/sbin/cupsd"),
                                 {"-f", "-c", conf, "-s", files}, root, &m_cupsPid)) {
        why = QStringLiteral("cupsd did not start");
        return false;
    }
    qputenv("CUPS_SERVER", socket.toUtf8());
    if (!QTest::qWaitFor([&] { return QFile::exists(socket); }, 10000)) {
        why = QStringLiteral("cupsd started but opened no socket");
        return false;
    }
    if (QProcess::execute(QStringLiteral("/usr/sbin/lpadmin"),
                          {"-p", "PDF", "-E", "-v", "cups-pdf:/", "-P", ppd}) != 0
        || QProcess::execute(QStringLiteral("/usr/sbin/lpadmin"), {"-d", "PDF"}) != 0) {
        why = QStringLiteral("lpadmin could not add the PDF queue");
        return false;
    }
    return true;
}

void TestPrinting::initTestCase()
{
    isolateSettings();
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        m_skipWhy = QStringLiteral("pdftoppm (poppler-utils) is not installed");
    else if (!startCups(m_skipWhy))
        qWarning("printing tests will be skipped: %s", qPrintable(m_skipWhy));
}

void TestPrinting::cleanupTestCase()
{
    stopCups();
}

void TestPrinting::stopCups()
{
    if (m_cupsPid > 0)
        ::kill(pid_t(m_cupsPid), SIGTERM);
    m_cupsPid = 0;
}

void TestPrinting::printButtonPrintsAtTrueSize()
{
    if (!m_skipWhy.isEmpty())
        QSKIP(qPrintable(m_skipWhy));
    const QHash<QString, QDateTime> before = pdfTimes();
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.findChild<QToolButton *>("ToolButton5"), Qt::LeftButton);
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Конверт отправлен на печать."));
    checkPrintedSleeve(before);
}

void TestPrinting::batchPrintsAtTrueSize()
{
    if (!m_skipWhy.isEmpty())
        QSKIP(qPrintable(m_skipWhy));
    const QHash<QString, QDateTime> before = pdfTimes();
    const ProgramRun r = runBatch({"print", "PDF"});
    QCOMPARE(r.exitCode, 0);
    checkPrintedSleeve(before);
}

void TestPrinting::unknownPrinterIsAnError()
{
    const ProgramRun r = runBatch({"print", "NoSuchPrinter"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.startsWith("tarnisol-batch: step 1 (print): "));
}

void TestPrinting::earlierPdfOfTheSameNameIsNotTaken()
{
    if (!m_skipWhy.isEmpty())
        QSKIP(qPrintable(m_skipWhy));
    // The first job of a print system started afresh: the file an earlier
    // run of this test wrote for its own first job, of the same number and title.
    QString why;
    QVERIFY2(startCups(why), qPrintable(why));
    QHash<QString, QDateTime> before = pdfTimes();
    QCOMPARE(runBatch({"print", "PDF"}).exitCode, 0);
    const QString first = waitForJobPdf(before);
    QVERIFY2(!first.isEmpty(), "no PDF came out of the queue");
    auto removeFirst = qScopeGuard([&] { QFile::remove(first); });

    // That run left its PDF, and it is no sleeve.
    writeFile(first, "%PDF-1.4\n% left by an earlier job\n");
    QVERIFY2(startCups(why), qPrintable(why));
    before = pdfTimes();
    QVERIFY(before.contains(QFileInfo(first).fileName()));
    QCOMPARE(runBatch({"print", "PDF"}).exitCode, 0);
    QString name;
    checkPrintedSleeve(before, &name);
    QCOMPARE(name, QFileInfo(first).fileName());
}

QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
