// Printing through the real print path: a CUPS daemon of the test's own with
// cups-pdf queues on A4 ("PDF", the default), on Letter ("LETTER") and one that
// fits every page into margins of its own ("FIT"); the main window's print
// commands, the calibration window and tarnisol-batch, measured on the PDFs
// the queues write. cups-pdf writes every job of the user into ~/PDF, this
// test's and any other process's alike: each job is found by its own title
// (a sleeve's heading no other job has) or, for the calibration page, by a
// job number that this test's print system alone hands out.
#include "app/calibrationwindow.h"
#include "printing/printjob.h"
#include "settings/registrystore.h"
#include "sheet/layout.h"
#include "sheet/layouts.h"
#include "sheet/sheet.h"
#include "sheet/sheetexport.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"
#include "testsupport.h"
#include "documents/labeltemplates.h"
#include "app/mainwindow.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinter>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUuid>
#include <QRandomGenerator>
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
    const ProgramRun r = runProgram(QStringLiteral("lpstat"), {QStringLiteral("-o")});
    return r.exitCode == 0 && r.out.trimmed().isEmpty();
}

// A heading no other job has, for a sleeve's job title to carry: cups-pdf
// names the file after the title, its letters and digits as they are.
QString uniqueHeading()
{
    return QStringLiteral("t") + QUuid::createUuid().toString(QUuid::Id128);
}

// The job's own PDF, once the queue has finished it: the file whose name
// holds `mark` (the job's heading, or "-job_N.pdf"). An earlier run may have
// left a file of that name: the job's own is the one written since `before`.
QString waitForJobPdf(const QString &mark, const QHash<QString, QDateTime> &before = {})
{
    QString found;
    const bool came = QTest::qWaitFor(
        [&] {
            const QHash<QString, QDateTime> now = pdfTimes();
            for (auto it = now.begin(); it != now.end(); ++it) {
                const QString path = QDir(pdfOutputDir()).filePath(it.key());
                if (it.key().contains(mark) && it.value() != before.value(it.key()) && QFileInfo(path).size() > 0
                    && queueIdle()) {
                    found = path;
                    return true;
                }
            }
            return false;
        },
        60000);
    return came ? found : QString();
}

// The calibration window's job, by the number it reports.
QString waitForCalibrationPdf(const QString &result)
{
    const QRegularExpressionMatch job = QRegularExpression(QStringLiteral("задание (\\d+)")).match(result);
    if (!job.hasMatch())
        return {};
    return waitForJobPdf(QStringLiteral("-job_%1.pdf").arg(job.captured(1)));
}

// The sleeve as the Part places it on a page of that height: flush with the
// left margin of 0.1 inch (column 1 is 27 px at 96 dpi), centred between the
// top and bottom margins, the top flap's edge 240 twips below the print area's top.
SleeveMeasure expectedSleeve(double pageHeightMm)
{
    SleeveMeasure m;
    m.ok = true;
    m.flapsWidthMm = 138.6;
    m.heightMm = (15099 - 240) / 1440.0 * 25.4;
    m.flapsLeftMm = (0.1 + 27 / 96.0) * 25.4;
    m.topMm = 2.54 + (pageHeightMm - 5.08 - 15354 / 1440.0 * 25.4) / 2 + 240 / 1440.0 * 25.4;
    return m;
}

// Waits for the job's PDF and measures the sleeve on it.
SleeveMeasure printedSleeve(const QString &heading, const QHash<QString, QDateTime> &before = {},
                            QString *pdfName = nullptr)
{
    const QString pdf = waitForJobPdf(heading, before);
    if (pdf.isEmpty())
        return {};
    if (pdfName)
        *pdfName = QFileInfo(pdf).fileName();
    QTemporaryDir dir;
    const SleeveMeasure m = measureSleevePdf(pdf, dir.path());
    QFile::remove(pdf);
    return m;
}

// Each measure within `within` mm of what it should be.
QString sleeveDifference(const SleeveMeasure &got, const SleeveMeasure &want, double within)
{
    if (!got.ok)
        return QStringLiteral("no sleeve measured (no PDF came out of the queue?)");
    const struct {
        const char *what;
        double got, want;
    } measures[] = {{"width", got.flapsWidthMm, want.flapsWidthMm},
                    {"height", got.heightMm, want.heightMm},
                    {"left", got.flapsLeftMm, want.flapsLeftMm},
                    {"top", got.topMm, want.topMm}};
    QStringList off;
    for (const auto &m : measures)
        if (qAbs(m.got - m.want) > within)
            off << QStringLiteral("%1 %2 mm, not %3").arg(QLatin1String(m.what)).arg(m.got).arg(m.want);
    return off.join(QStringLiteral("; "));
}

void checkPrintedSleeve(const QString &heading, double pageHeightMm = 297,
                        const QHash<QString, QDateTime> &before = {}, QString *pdfName = nullptr)
{
    const QString off = sleeveDifference(printedSleeve(heading, before, pdfName), expectedSleeve(pageHeightMm), 0.3);
    QVERIFY2(off.isEmpty(), qPrintable(off));
}

// A sleeve for the window whose header 1 is `heading`.
void setHeading(Sleeve &sleeve, const QString &heading)
{
    const CellPlace header = sleeve.layout().header1;
    sleeve.sheet().SetCellText(header.row, header.col, heading);
}

// Where a point printed through the correction lands on the PDF, along one axis.
double corrected(double p, double cross, double shift, double length)
{
    return cross + (p - cross - shift) * 100 / length;
}

// The outer rings of a printed sheet of labels: the box of the ink about
// each label's place (the place with 5 mm about it), in millimetres.
QVector<QRectF> printedDiscs(const QString &heading, const QVector<QRectF> &placesMm)
{
    const QString pdf = waitForJobPdf(heading);
    if (pdf.isEmpty())
        return {};
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    QProcess::execute(QStringLiteral("pdftoppm"), {"-r", "300", "-gray", "-png", "-singlefile", pdf, base});
    QFile::remove(pdf);
    const QImage page = QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
    constexpr double MmPerDot = 25.4 / 300;
    QVector<QRectF> discs;
    for (const QRectF &place : placesMm) {
        const QRect dots = QRectF(place.topLeft() / MmPerDot, place.size() / MmPerDot).toRect() & page.rect();
        QRect ink;
        for (int y = dots.top(); y <= dots.bottom(); ++y)
            for (int x = dots.left(); x <= dots.right(); ++x)
                if (qGray(page.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
        discs.append(QRectF(QPointF(ink.left() + 0.5, ink.top() + 0.5) * MmPerDot,
                            QSizeF(ink.width() - 1, ink.height() - 1) * MmPerDot));
    }
    return discs;
}

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void printButtonPrintsAtTrueSize();
    void batchPrintsAtTrueSize_data();
    void batchPrintsAtTrueSize();
    void printDialogsChoiceWins();
    void correctionMovesAndScalesThePrint();
    void correctionMovesASheetOfLabels();
    void calibrationPagesAsPrinted();
    void refusedAndStoppedQueuesSayWhy();
    void landscapePageTurnedOntoThePaper();
    void dvdBoxOnLetterAtTrueSize();
    void unknownPrinterIsAnError();
    void earlierPdfOfTheSameNameIsNotTaken();
    void anotherProcesssJobIsNotTaken();
    void windowExportNeverSeesTheCorrection();

private:
    bool startCups(QString &why);
    void stopCups();
    // tarnisol-batch's `steps` on a sleeve whose header 1 is `heading`.
    ProgramRun runBatchWithHeading(const QString &heading, const QStringList &steps);
    std::unique_ptr<QTemporaryDir> m_cupsDir;
    qint64 m_cupsPid = 0;
    // The number of this print system's first job: one that no other test's
    // print system on the machine is likely to hand out at the same time.
    int m_firstJob = QRandomGenerator::global()->bounded(10000, 1000000000);
    QString m_skipWhy;
    QTemporaryDir m_work;
};

ProgramRun TestPrinting::runBatchWithHeading(const QString &heading, const QStringList &steps)
{
    const QString list = writeFile(m_work.filePath(heading + QStringLiteral(".txt")), heading.toUtf8() + "\n");
    // After a step that makes a new sleeve, before the print.
    const qsizetype print = std::max<qsizetype>(steps.indexOf(QStringLiteral("print")), 0);
    return runBatch(steps.mid(0, print) + QStringList{QStringLiteral("edit"), list} + steps.mid(print));
}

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
    // Written after the folders, so that the daemon trusts it over the empty spool.
    writeFile(root + QStringLiteral("/cache/job.cache"), QStringLiteral("NextJobId %1\n").arg(m_firstJob).toUtf8());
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
    // A queue whose driver has margins and fits every page into them, as
    // many printers are set up: the cups-pdf driver with an A4 printable area
    // a quarter inch in from each edge.
    const QString fitPpd = root + QStringLiteral("/fit.ppd");
    QByteArray driver = readFile(ppd);
    driver.replace("*ImageableArea A4/A4: \"0 0 595 842\"", "*ImageableArea A4/A4: \"18 18 577 824\"");
    writeFile(fitPpd, driver);
    const QList<QStringList> queues{
        {"-p", "PDF", "-E", "-v", "cups-pdf:/", "-P", ppd},
        {"-p", "LETTER", "-E", "-v", "cups-pdf:/", "-P", ppd, "-o", "PageSize=Letter"},
        {"-p", "FIT", "-E", "-v", "cups-pdf:/", "-P", fitPpd, "-o", "fit-to-page-default=true", "-o",
         "print-scaling-default=fit"},
        {"-d", "PDF"}};
    for (const QStringList &queue : queues) {
        if (QProcess::execute(QStringLiteral("/usr/sbin/lpadmin"), queue) != 0) {
            why = QStringLiteral("lpadmin could not set up %1").arg(queue.join(' '));
            return false;
        }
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

void TestPrinting::init()
{
    if (!m_skipWhy.isEmpty())
        QSKIP(qPrintable(m_skipWhy));
    // Each test starts with no correction stored and every queue taking jobs.
    QFile::remove(RegistryStore().location());
    for (const char *queue : {"PDF", "LETTER", "FIT"}) {
        QProcess::execute(QStringLiteral("/usr/sbin/cupsenable"), {QLatin1String(queue)});
        QProcess::execute(QStringLiteral("/usr/sbin/cupsaccept"), {QLatin1String(queue)});
    }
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
    const QString heading = uniqueHeading();
    Sleeve sleeve;
    setHeading(sleeve, heading);
    MainWindow w(sleeve);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.findChild<QToolButton *>("ToolButton5"), Qt::LeftButton);
    QVERIFY2(w.statusBar()->currentMessage().startsWith(QStringLiteral("Конверт отправлен на принтер «PDF», задание ")),
             qPrintable(w.statusBar()->currentMessage()));
    // The default printer's own paper, A4.
    checkPrintedSleeve(heading);

    // Another case is named as itself, in the status bar and as the job's title.
    w.findChild<QAction *>("Create_jewel")->trigger();
    const QString jewel = uniqueHeading();
    setHeading(sleeve, jewel);
    QTest::mouseClick(w.findChild<QToolButton *>("ToolButton5"), Qt::LeftButton);
    QVERIFY2(w.statusBar()->currentMessage().startsWith(QStringLiteral("Вкладыш отправлен на принтер «PDF», задание ")),
             qPrintable(w.statusBar()->currentMessage()));
    const QString pdf = waitForJobPdf(jewel);
    QVERIFY2(!pdf.isEmpty(), "no PDF came out of the queue");
    QFile::remove(pdf);
}

void TestPrinting::batchPrintsAtTrueSize_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<double>("pageHeightMm");
    QTest::newRow("A4 queue") << QStringList{"print", "PDF"} << 297.0;
    QTest::newRow("Letter queue") << QStringList{"print", "LETTER"} << 279.4;
    QTest::newRow("Letter queue, paper a4") << QStringList{"paper", "a4", "print", "LETTER"} << 297.0;
    // Left to itself this queue shrinks an A4 page by 4 % into its margins.
    QTest::newRow("queue that fits pages") << QStringList{"print", "FIT"} << 297.0;
}

void TestPrinting::batchPrintsAtTrueSize()
{
    QFETCH(QStringList, steps);
    QFETCH(double, pageHeightMm);
    const QString heading = uniqueHeading();
    const ProgramRun r = runBatchWithHeading(heading, steps);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    checkPrintedSleeve(heading, pageHeightMm);
}

void TestPrinting::printDialogsChoiceWins()
{
    const QString heading = uniqueHeading();
    Sleeve sleeve;
    setHeading(sleeve, heading);
    MainWindow w(sleeve);
    w.show();
    QSizeF offered;
    ModalAnswers answers;
    answers.then([&](QWidget *window) {
        auto *dialog = qobject_cast<QPrintDialog *>(window);
        QVERIFY(dialog);
        offered = dialog->printer()->pageLayout().fullRect(QPageLayout::Millimeter).size();
        // The user picks the Letter printer in the dialog for this print.
        QComboBox *printers = nullptr;
        for (auto *box : dialog->findChildren<QComboBox *>())
            if (box->findText("LETTER") >= 0)
                printers = box;
        QVERIFY(printers);
        printers->setCurrentIndex(printers->findText("LETTER"));
        dialog->accept();
    });
    w.findChild<QAction *>("N8")->trigger();
    QVERIFY(answers.allGiven());
    // The dialog offered the default printer's own paper; the printer chosen
    // in it brought its own, Letter, and that is what printed.
    QCOMPARE(offered.toSize(), QSize(210, 297));
    checkPrintedSleeve(heading, 279.4);
}

void TestPrinting::correctionMovesAndScalesThePrint()
{
    const double dx = 2.5, dy = 1.5, lx = 100.8, ly = 99.4;
    QCOMPARE(runBatch({"correction", "PDF", "2.5", "1.5", "100.8", "99.4"}).exitCode, 0);
    const QString heading = uniqueHeading();
    QCOMPARE(runBatchWithHeading(heading, {"print", "PDF"}).exitCode, 0);
    const SleeveMeasure got = printedSleeve(heading);
    // Every point goes to C + (p - C - D) * 100 / L, the cross C at the centre of the A4 page.
    const SleeveMeasure plain = expectedSleeve(297);
    SleeveMeasure want = plain;
    want.flapsLeftMm = corrected(plain.flapsLeftMm, 105, dx, lx);
    want.topMm = corrected(plain.topMm, 148.5, dy, ly);
    want.flapsWidthMm = plain.flapsWidthMm * 100 / lx;
    want.heightMm = plain.heightMm * 100 / ly;
    const QString off = sleeveDifference(got, want, 0.2);
    QVERIFY2(off.isEmpty(), qPrintable(off));

    // Another printer and a PDF export never see it.
    const QString letter = uniqueHeading();
    QCOMPARE(runBatchWithHeading(letter, {"print", "LETTER"}).exitCode, 0);
    checkPrintedSleeve(letter, 279.4);
    QTemporaryDir dir;
    QCOMPARE(runBatch({"paper", "printer", "render", dir.filePath("s.pdf")}).exitCode, 0);
    const QString exported = sleeveDifference(measureSleevePdf(dir.filePath("s.pdf"), dir.path()), plain, 0.3);
    QVERIFY2(exported.isEmpty(), qPrintable(exported));

    // A damaged entry fails its own printer only, and never prints uncorrected.
    {
        QSettings store(RegistryStore().location(), QSettings::IniFormat);
        store.setValue("PrinterCorrections/LETTER", "0 0 500 100");
    }
    ProgramRun r = runBatch({"print", "LETTER"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("LETTER") && r.err.contains("0 0 500 100"), r.err.constData());
    const QString again = uniqueHeading();
    r = runBatchWithHeading(again, {"print", "PDF"});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QString stillCorrected = sleeveDifference(printedSleeve(again), want, 0.2);
    QVERIFY2(stillCorrected.isEmpty(), qPrintable(stillCorrected));
}

// On a sheet of labels the print goes out on the sheet's paper and the
// printer's correction moves and scales it as it does a plain page.
void TestPrinting::correctionMovesASheetOfLabels()
{
    const LabelStock *stock = LabelTemplates::installed().find(QStringLiteral("Avery"), QStringLiteral("L6043"));
    QVERIFY(stock);
    const double r = stock->diameterMm / 2;
    QVector<QRectF> places;
    for (const QPointF &c : stock->centresMm)
        places.append(QRectF(c - QPointF(r + 5, r + 5), QSizeF(2 * r + 10, 2 * r + 10)));
    const QStringList onSheet{"layout", "label", "stock", "Avery", "L6043"};

    // The Letter queue takes the sheet's A4, and the batch tool says so.
    const QString heading = uniqueHeading();
    const ProgramRun plain = runBatchWithHeading(heading, onSheet + QStringList{"print", "LETTER"});
    QCOMPARE(plain.exitCode, 0);
    QVERIFY2(QString::fromUtf8(plain.err).contains("warning: Лист наклеек «Avery L6043» печатается на своей бумаге A4"),
             plain.err.constData());
    QVector<QRectF> discs = printedDiscs(heading, places);
    QCOMPARE(discs.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString seen = QStringLiteral("%1,%2 %3x%4").arg(discs[i].center().x()).arg(discs[i].center().y())
                                 .arg(discs[i].width()).arg(discs[i].height());
        QVERIFY2(QLineF(discs[i].center(), stock->centresMm[i]).length() <= 0.3, qPrintable(seen));
        QVERIFY2(std::abs(discs[i].width() - stock->diameterMm) <= 0.3, qPrintable(seen));
    }

    const double dx = 2.5, dy = 1.5, lx = 100.8, ly = 99.4;
    QCOMPARE(runBatch({"correction", "PDF", "2.5", "1.5", "100.8", "99.4"}).exitCode, 0);
    const QString withCorrection = uniqueHeading();
    QCOMPARE(runBatchWithHeading(withCorrection, onSheet + QStringList{"print", "PDF"}).exitCode, 0);
    discs = printedDiscs(withCorrection, places);
    QCOMPARE(discs.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QPointF c = stock->centresMm[i];
        const QPointF want(corrected(c.x(), 105, dx, lx), corrected(c.y(), 148.5, dy, ly));
        const QString seen = QStringLiteral("%1,%2 %3x%4 (want %5,%6)").arg(discs[i].center().x())
                                 .arg(discs[i].center().y()).arg(discs[i].width()).arg(discs[i].height())
                                 .arg(want.x()).arg(want.y());
        QVERIFY2(QLineF(discs[i].center(), want).length() <= 0.3, qPrintable(seen));
        QVERIFY2(std::abs(discs[i].width() - stock->diameterMm * 100 / lx) <= 0.3, qPrintable(seen));
        QVERIFY2(std::abs(discs[i].height() - stock->diameterMm * 100 / ly) <= 0.3, qPrintable(seen));
    }
}

void TestPrinting::calibrationPagesAsPrinted()
{
    // A page without the correction, a correction stored, the page with it,
    // all from the window.
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    CalibrationWindow *calibration = w.calibrationWindow();
    w.findChild<QAction *>("PrinterCalibration")->trigger();
    QVERIFY(calibration->isVisible());
    QCOMPARE(calibration->printer(), QStringLiteral("PDF"));
    QTemporaryDir dir;
    auto *result = findControl<QLabel>(calibration, "result");
    QTest::mouseClick(findControl<QPushButton>(calibration, "printPage"), Qt::LeftButton);
    QString pdf = waitForCalibrationPdf(result->text());
    QVERIFY2(!pdf.isEmpty(), "no PDF came out of the queue");
    CalibrationMeasure m = measureCalibrationPdf(pdf, dir.path());
    QFile::remove(pdf);
    QVERIFY(m.ok);
    QVERIFY2(qAbs(m.crossMm.x() - 105) < 0.2 && qAbs(m.crossMm.y() - 148.5) < 0.2,
             qPrintable(QStringLiteral("%1, %2").arg(m.crossMm.x()).arg(m.crossMm.y())));
    QVERIFY2(qAbs(m.acrossMm - 100) < 0.2 && qAbs(m.downMm - 100) < 0.2,
             qPrintable(QStringLiteral("%1, %2").arg(m.acrossMm).arg(m.downMm)));

    // What the user measured on a printer that is off by that much.
    const struct {
        const char *field;
        const char *typed;
    } entered[] = {{"dx", "2.5"}, {"dy", "-1.5"}, {"lx", "100.8"}, {"ly", "99.4"}};
    for (const auto &e : entered) {
        auto *box = findControl<QDoubleSpinBox>(calibration, e.field);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(e.typed).replace('.', box->locale().decimalPoint()));
    }
    QTest::mouseClick(findControl<QPushButton>(calibration, "save"), Qt::LeftButton);
    const auto stored = RegistryStore().printerCorrections();
    QCOMPARE(stored.value("PDF"), (PrinterCorrection{2.5, -1.5, 100.8, 99.4}));

    QTest::mouseClick(findControl<QPushButton>(calibration, "printCheck"), Qt::LeftButton);
    pdf = waitForCalibrationPdf(result->text());
    QVERIFY2(!pdf.isEmpty(), "no PDF came out of the queue");
    m = measureCalibrationPdf(pdf, dir.path());
    QFile::remove(pdf);
    QVERIFY(m.ok);
    // The cross drawn where the printer's shift brings it back to the centre.
    QVERIFY2(qAbs(m.crossMm.x() - (105 - 2.5 * 100 / 100.8)) < 0.2
                 && qAbs(m.crossMm.y() - (148.5 + 1.5 * 100 / 99.4)) < 0.2,
             qPrintable(QStringLiteral("%1, %2").arg(m.crossMm.x()).arg(m.crossMm.y())));
    QVERIFY2(qAbs(m.acrossMm - 100 * 100 / 100.8) < 0.2 && qAbs(m.downMm - 100 * 100 / 99.4) < 0.2,
             qPrintable(QStringLiteral("%1, %2").arg(m.acrossMm).arg(m.downMm)));

    // "Сбросить" removes it.
    QTest::mouseClick(findControl<QPushButton>(calibration, "reset"), Qt::LeftButton);
    QVERIFY(RegistryStore().printerCorrections().isEmpty());
    calibration->closeWindow();
}

void TestPrinting::refusedAndStoppedQueuesSayWhy()
{
    QProcess::execute(QStringLiteral("/usr/sbin/cupsreject"), {"-r", "out of paper", "LETTER"});
    ProgramRun r = runBatch({"print", "LETTER"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(QString::fromUtf8(r.err).trimmed(),
             QStringLiteral("tarnisol-batch: step 1 (print): Принтер «LETTER» не принимает задания: out of paper."));

    // The default printer stopped: the window says so, and nothing waits in the queue.
    QProcess::execute(QStringLiteral("/usr/sbin/cupsdisable"), {"-r", "paper jam", "PDF"});
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    const QString status = w.statusBar()->currentMessage();
    ModalAnswers answers;
    answers.box(QMessageBox::Ok);
    QTest::mouseClick(w.findChild<QToolButton *>("ToolButton5"), Qt::LeftButton);
    QVERIFY(answers.allGiven());
    QCOMPARE(answers.shown, QStringList{"Принтер «PDF» остановлен (paper jam): задание не отправлено."});
    QCOMPARE(w.statusBar()->currentMessage(), status);
    QVERIFY(queueIdle());
    r = runBatch({"calibration-print"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("«PDF» остановлен"), r.err.constData());
}

// The first page of a PDF at 100 dpi in grey.
QImage pageImage(const QString &pdf, const QString &dir)
{
    const QString base = QDir(dir).filePath(QFileInfo(pdf).completeBaseName());
    QProcess::execute(QStringLiteral("pdftoppm"), {"-r", "100", "-gray", "-png", "-singlefile", pdf, base});
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

void TestPrinting::landscapePageTurnedOntoThePaper()
{
    // A layout that lies landscape: the envelope's upper part, wider than tall.
    static const Layout wide = [] {
        Layout l = Layouts::envelope();
        l.orientation = QPageLayout::Landscape;
        return l;
    }();
    Sleeve sleeve;
    sleeve.startLayout(wide);
    const QString heading = uniqueHeading();
    setHeading(sleeve, heading);
    SelectRange(sleeve.sheet(), 1, 1, 7, 20);
    sleeve.sheet().PrintAreaFromSelection();
    const SheetPage page = sleevePage(sleeve, QPageSize(QPageSize::A4));
    QCOMPARE(page.layout.orientation(), QPageLayout::Landscape);
    QTemporaryDir dir;
    const QString exported = dir.filePath("exported.pdf");
    exportSheetPdf(sleeve.sheet(), exported, page);

    PrintJob::printSleeve(sleeve, "PDF", QPageSize(QPageSize::A4), RegistryStore());
    const QString printed = waitForJobPdf(heading);
    QVERIFY2(!printed.isEmpty(), "no PDF came out of the queue");
    auto removePrinted = qScopeGuard([&] { QFile::remove(printed); });
    // The paper as it fed, portrait, holds the exported page turned a quarter clockwise.
    const QImage paper = pageImage(printed, dir.path());
    const QImage turned = pageImage(exported, dir.path()).transformed(QTransform().rotate(90));
    QCOMPARE(paper.size(), turned.size());
    // Every dark pixel of either has a dark one within a pixel or two in the other.
    const auto darkNear = [](const QImage &image, int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (image.rect().contains(x + dx, y + dy) && qGray(image.pixel(x + dx, y + dy)) < 128)
                    return true;
        return false;
    };
    int dark = 0, differing = 0;
    for (int y = 0; y < paper.height(); ++y)
        for (int x = 0; x < paper.width(); ++x) {
            const bool onPaper = qGray(paper.pixel(x, y)) < 128, turnedDark = qGray(turned.pixel(x, y)) < 128;
            dark += onPaper || turnedDark;
            differing += (onPaper && !darkNear(turned, x, y)) || (turnedDark && !darkNear(paper, x, y));
        }
    QVERIFY(dark > 1000);
    QVERIFY2(differing < dark / 100, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(dark)));
}

void TestPrinting::dvdBoxOnLetterAtTrueSize()
{
    // 273 x 183 mm, landscape: on Letter it has 3 mm to spare, turned onto the
    // paper as it feeds, its top-left corner 0.1 inch from the paper's top and right.
    const QString heading = uniqueHeading();
    const ProgramRun r = runBatchWithHeading(heading, {"layout", "dvd", "print", "LETTER"});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QString pdf = waitForJobPdf(heading);
    QVERIFY2(!pdf.isEmpty(), "no PDF came out of the queue");
    auto removePdf = qScopeGuard([&] { QFile::remove(pdf); });
    QTemporaryDir dir;
    const PageLines lines = findLinesOnPdf(pdf, dir.path(), 150);
    QVERIFY(lines.ok);
    QVERIFY(qAbs(lines.pageMm.width() - 215.9) < 0.2 && qAbs(lines.pageMm.height() - 279.4) < 0.2);
    QLineF longest, widest;
    for (const QLineF &l : lines.down)
        if (l.length() > longest.length())
            longest = l;
    for (const QLineF &l : lines.across)
        if (l.length() > widest.length())
            widest = l;
    QVERIFY2(qAbs(longest.length() - 273) < 0.3, qPrintable(QString::number(longest.length())));
    QVERIFY2(qAbs(widest.length() - 183) < 0.3, qPrintable(QString::number(widest.length())));
    QVERIFY2(qAbs(std::min(longest.y1(), longest.y2()) - 2.54) < 0.3, qPrintable(QString::number(longest.y1())));
}

void TestPrinting::unknownPrinterIsAnError()
{
    const ProgramRun r = runBatch({"print", "NoSuchPrinter"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(QString::fromUtf8(r.err).trimmed(),
             QStringLiteral("tarnisol-batch: step 1 (print): Принтер «NoSuchPrinter» не найден."));
}

void TestPrinting::earlierPdfOfTheSameNameIsNotTaken()
{
    // The first job of a print system started afresh: the file an earlier
    // run wrote for its own first job, of the same number and title.
    QString why;
    QVERIFY2(startCups(why), qPrintable(why));
    const QString heading = uniqueHeading();
    QCOMPARE(runBatchWithHeading(heading, {"print", "PDF"}).exitCode, 0);
    const QString first = waitForJobPdf(heading);
    QVERIFY2(!first.isEmpty(), "no PDF came out of the queue");
    auto removeFirst = qScopeGuard([&] { QFile::remove(first); });

    // That run left its PDF, and it is no sleeve.
    writeFile(first, "%PDF-1.4\n% left by an earlier job\n");
    QVERIFY2(startCups(why), qPrintable(why));
    const QHash<QString, QDateTime> before = pdfTimes();
    QVERIFY(before.contains(QFileInfo(first).fileName()));
    QCOMPARE(runBatchWithHeading(heading, {"print", "PDF"}).exitCode, 0);
    QString name;
    checkPrintedSleeve(heading, 297, before, &name);
    QCOMPARE(name, QFileInfo(first).fileName());
}

void TestPrinting::anotherProcesssJobIsNotTaken()
{
    // Another program of the user prints at the same time, to the same
    // queue, under the title every sleeve had once: its PDF lands in ~/PDF
    // first, and a file of a third appears there while ours is on its way.
    QTemporaryDir dir;
    const QString page = dir.filePath("other.pdf");
    {
        QPdfWriter writer(page);
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), QStringLiteral("not a sleeve"));
    }
    const QString otherDir = pdfOutputDir();
    const QString dropped = QDir(otherDir).filePath(QStringLiteral("Конверт-%1.pdf").arg(uniqueHeading()));
    QString other;
    auto removeOthers = qScopeGuard([&] {
        QFile::remove(dropped);
        if (!other.isEmpty())
            QFile::remove(other);
    });
    const ProgramRun lp = runProgram(QStringLiteral("lp"), {"-d", "PDF", "-t", "Конверт", page});
    QCOMPARE(lp.exitCode, 0);
    // "request id is PDF-N (1 file(s))"
    const QRegularExpressionMatch job = QRegularExpression(QStringLiteral("PDF-(\\d+)")).match(QString::fromUtf8(lp.out));
    QVERIFY2(job.hasMatch(), lp.out.constData());
    QProcess copier;
    copier.start(QStringLiteral("sh"), {"-c", QStringLiteral("sleep 0.2; cp '%1' '%2'").arg(page, dropped)});
    const QString heading = uniqueHeading();
    QCOMPARE(runBatchWithHeading(heading, {"print", "PDF"}).exitCode, 0);
    checkPrintedSleeve(heading);
    QVERIFY(QTest::qWaitFor([&] { return copier.state() == QProcess::NotRunning; }, 10000));
    // The other program's job is there, untouched, and so is the third file.
    QVERIFY(QFileInfo::exists(dropped));
    other = waitForJobPdf(QStringLiteral("-job_%1.pdf").arg(job.captured(1)));
    QVERIFY2(!other.isEmpty(), "the other program's job did not come out");
    QVERIFY(!QFileInfo(other).fileName().contains(heading));
}

void TestPrinting::windowExportNeverSeesTheCorrection()
{
    // The default printer has a correction; "Экспорт в PDF" draws the page
    // exactly as an export without any.
    QCOMPARE(runBatch({"correction", "PDF", "4", "-3", "95", "105"}).exitCode, 0);
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTemporaryDir dir;
    const QString exported = dir.filePath("window.pdf");
    ModalAnswers answers;
    answers.file(exported);
    w.findChild<QAction *>("ExportPdf")->trigger();
    QVERIFY(answers.allGiven());
    QCOMPARE(answers.shown, QStringList{"Конверт.pdf"});
    QCOMPARE(w.statusBar()->currentMessage(), "Конверт сохранён в " + exported);
    const QString plain = dir.filePath("plain.pdf");
    exportSheetPdf(sleeve.sheet(), plain, sleevePage(sleeve, QPageSize(QPageSize::A4)));
    const QImage got = pageImage(exported, dir.path());
    QVERIFY(!got.isNull());
    QCOMPARE(got, pageImage(plain, dir.path()));
}

QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
