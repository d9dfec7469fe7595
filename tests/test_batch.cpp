// tarnisol-batch end to end: exit statuses, error lines, dump and the drawn sleeve's true size.
#include "settings/registrystore.h"
#include "testsupport.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>


namespace {

// The batch tool in `locale` on a machine with no print system.
ProgramRun runBatchWithoutPrinter(const QString &locale, const QStringList &args)
{
    // Only the two variables set below change; the rest of the environment, PATH included, is
    // passed on as this process has it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LANG and the other LC_ variables, so the row's locale decides the paper
    // whatever the machine running the tests is set to.
    env.insert("LC_ALL", locale);
    // libcups reads its server from CUPS_SERVER and takes a value starting with a slash as a
    // socket path. With no such socket, a printer configured on the test machine can't supply its
    // own paper size.
    env.insert("CUPS_SERVER", "/nonexistent/cups.sock");
    return runProgram(TARNISOL_BATCH, args, env);
}

} // namespace

// Qt Test runs the private slots in the order declared here, calling a slot once per row when a
// twin ending in _data exists. The class has no members; what can outlast a test is what the batch
// tool stores, such as printer corrections, so a test that stores something has to remove it
// again.
class TestBatch : public QObject
{
    Q_OBJECT
private slots:
    void usageErrors_data();
    void usageErrors();
    void failingStepReportsAndStops();
    void dumpOfTheStartState();
    void noPrintLibraryUntilPrinting();
    void selectReducesToBytes();
    void pdfMeasuresTrueSize_data();
    void pdfMeasuresTrueSize();
    void pngHasThePrintAreaSize();
    void dvdBoxPageLandscape_data();
    void dvdBoxPageLandscape();
    void correctionsStoredAndReset();
    void calibrationPageWhereItSays_data();
    void calibrationPageWhereItSays();
    void fitForTheRun_data();
    void fitForTheRun();
    void fittedNamesKeepTheirStoredFont();
    void fontStepChangesOnlyTheFont();
};

void TestBatch::usageErrors_data()
{
    // The column's name and type must match the QFETCH in usageErrors, which looks the value up by
    // the variable's name.
    QTest::addColumn<QStringList>("args");
    QTest::newRow("unknown step") << QStringList{"frobnicate"};
    QTest::newRow("unknown option") << QStringList{"--fast"};
    QTest::newRow("missing argument") << QStringList{"select", "1", "2", "3"};
    QTest::newRow("not a number") << QStringList{"select", "1", "2", "x", "4"};
    QTest::newRow("render without file") << QStringList{"render"};
    // The resolution is optional, as other tests put the next step right after the file name. The
    // word "many" is neither a number nor a step, so the command line is refused whichever way it
    // is read.
    QTest::newRow("bad dpi") << QStringList{"render", "a.png", "many"};
    QTest::newRow("fit without a word") << QStringList{"fit"};
    QTest::newRow("fit maybe") << QStringList{"fit", "maybe"};
    QTest::newRow("paper a5") << QStringList{"paper", "a5"};
    QTest::newRow("correction without values") << QStringList{"correction", "PDF"};
    QTest::newRow("correction with a comma") << QStringList{"correction", "PDF", "2,5", "1"};
    // The rows around here sit just outside the accepted ranges: a shift of 20.1 is refused while
    // correctionsStoredAndReset stores -20, and line lengths of 89.9 and 110.5 are refused while
    // 100.8 and 99.4 are stored there.
    QTest::newRow("correction shift too far") << QStringList{"correction", "PDF", "20.1", "0"};
    QTest::newRow("correction line too short") << QStringList{"correction", "PDF", "0", "0", "89.9", "100"};
    QTest::newRow("correction line too long") << QStringList{"correction", "PDF", "0", "0", "100", "110.5"};
    QTest::newRow("correction with one length") << QStringList{"correction", "PDF", "0", "0", "100"};
    QTest::newRow("correction not a number") << QStringList{"correction", "PDF", "0", "0", "nan", "100"};
    QTest::newRow("calibration-render without file") << QStringList{"calibration-render"};
}

void TestBatch::usageErrors()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    // A usage error stops before any step: the dump below never runs.
    const ProgramRun r = runBatch(QStringList{"dump", dir.filePath("before.json")} + args, dir.path());
    // Status 2 stands for a command line that can't be used; a step that fails while running gives
    // 1, as failingStepReportsAndStops expects.
    QCOMPARE(r.exitCode, 2);
    QVERIFY(!QFile::exists(dir.filePath("before.json")));
    QVERIFY(r.out.isEmpty());
    QVERIFY(!r.err.isEmpty());
    // An empty command line is a usage error too. It doesn't depend on the row, so it is simply
    // repeated with each one.
    QCOMPARE(runBatch({}).exitCode, 2);
}

void TestBatch::failingStepReportsAndStops()
{
    QTemporaryDir dir;
    // The parent folders don't exist in the fresh temporary directory, so the render has nowhere
    // to write and fails while running, after the command line itself was accepted.
    const QString bad = dir.filePath("no/such/folder/x.pdf");
    ProgramRun r = runBatch({"render", bad, "dump", dir.filePath("after.json")});
    QCOMPARE(r.exitCode, 1);
    // Steps are counted from 1, and the message names the failing step as well as its number. The
    // newline count below then holds the report to a single line.
    QVERIFY2(r.err.startsWith("tarnisol-batch: step 1 (render): "), r.err.constData());
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY(!QFile::exists(dir.filePath("after.json")));

    // With --keep-going the dump after the failed render still runs, but the status stays 1. The
    // file was checked to be absent just before, so it can only come from this second run.
    r = runBatch({"--keep-going", "render", bad, "dump", dir.filePath("after.json")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(QFile::exists(dir.filePath("after.json")));
}

void TestBatch::dumpOfTheStartState()
{
    // Without a file name, dump writes its JSON to standard output, which is why the error stream
    // must be empty and the output can be parsed as it stands.
    const ProgramRun r = runBatch({"dump"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    // The row count is a JSON string here, unlike the numbers after it. QJsonValue::toString gives
    // an empty string for a number, so this comparison checks the type along with the value.
    QCOMPARE(o["rows"].toString(), QStringLiteral("25"));
    QCOMPARE(o["upDown"].toInt(), 25);
    QCOMPARE(o["previousRowCount"].toInt(), 25);
    QCOMPARE(o["documentModified"].toInt(), 0);
    QCOMPARE(o["setca"].toBool(), false);
    QCOMPARE(o["wyr2"].toBool(), false);
    QCOMPARE(o["enableProtection"].toBool(), true);
    QCOMPARE(o["viewScale"].toInt(), 100);
    QCOMPARE(o["maxRow"].toInt(), 59);
    QCOMPARE(o["maxCol"].toInt(), 8);
    QCOMPARE(o["activeCell"].toObject(), (QJsonObject{{"row", 3}, {"col", 3}}));
    QCOMPARE(o["selection"].toObject(), (QJsonObject{{"startCol", 3}, {"startRow", 3}, {"endCol", 3}, {"endRow", 3}}));
    QCOMPARE(o["printArea"].toObject(), (QJsonObject{{"row1", 1}, {"col1", 1}, {"row2", 56}, {"col2", 7}}));
    // There is one entry for each column up to maxCol, starting at column 1, so the zero belongs
    // to column 4. The row heights are indexed the same way: heights[1] is row 2.
    QCOMPARE(o["colWidths"].toArray(), (QJsonArray{805, 1024, 6912, 0, 9472, 1024, 2048, 2048}));
    const QJsonArray heights = o["rowHeights"].toArray();
    QCOMPARE(heights.size(), 59);
    QCOMPARE(heights[1].toInt(), 1008);
    const QJsonArray objects = o["objects"].toArray();
    QCOMPARE(objects.size(), 11);
    QCOMPARE(objects[2].toObject()["id"].toInt(), 3);
    QCOMPARE(objects[2].toObject()["kind"].toString(), QStringLiteral("arc"));
    // A vertical position is a row number plus a fraction of that row in 256ths: 53 + 211/256 =
    // 53.82421875, a value a double holds exactly.
    QCOMPARE(objects[2].toObject()["y1"].toDouble(), 53 + 211 / 256.0);
    const QJsonArray cells = o["cells"].toArray();
    QCOMPARE(cells.size(), 59 * 8);
    // Cells are listed row by row, eight to a row, while rows and columns count from 1. A cell is
    // therefore at (row - 1) * 8 + (col - 1); row 3, column 3 gives 2 * 8 + 2 = 18. The two checks
    // below confirm the position before anything else is read from it.
    const QJsonObject header = cells[2 * 8 + 2].toObject();
    QCOMPARE(header["row"].toInt(), 3);
    QCOMPARE(header["col"].toInt(), 3);
    QCOMPARE(header["font"].toObject()["name"].toString(), QStringLiteral("Times New Roman"));
    // Font sizes are in twentieths of a point, so 220 is 11 pt.
    QCOMPARE(header["font"].toObject()["size"].toInt(), 220);
    QCOMPARE(header["align"].toObject(),
             (QJsonObject{{"horizontal", 2}, {"wrap", true}, {"vertical", 2}, {"orientation", 0}}));
    QCOMPARE(header["border"].toObject(), (QJsonObject{{"left", 1}, {"right", 1}, {"top", 3}, {"bottom", 1}}));
}

void TestBatch::noPrintLibraryUntilPrinting()
{
    // A libcups that cannot be loaded, found before the system's own, and the
    // loader naming every library it is asked for.
    QTemporaryDir dir;
    // The loader searches LD_LIBRARY_PATH before the system's directories, so this text file is
    // met first under the library's name and can't be loaded as one.
    writeFile(dir.filePath("lib/libcups.so.2"), "not a library");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_LIBRARY_PATH", dir.filePath("lib"));
    // The loader writes these messages to standard error. In this test the error stream is
    // therefore never expected to be empty, and the tool's own messages are looked for with
    // contains instead of startsWith.
    env.insert("LD_DEBUG", "files");
    writeFile(dir.filePath("music/Album/list.m3u"), "#EXTM3U\n#EXTINF:61,Song one\na.mp3\n");
    const QString pdf = dir.filePath("sleeve.pdf"), png = dir.filePath("sleeve.png");
    const ProgramRun r = runProgram(TARNISOL_BATCH,
                                    {"paper", "printer", "render", pdf, "render", png, "dump", "collection",
                                     dir.filePath("music"), dir.filePath("out"), "collection", dir.filePath("music"),
                                     dir.filePath("all.pdf")},
                                    env);
    // One run goes through page setup, both render formats, the dump and both forms of collection:
    // a folder as target gives one PDF per album, a name ending in .pdf gives a single file. If a
    // step among them touched the print library, its name would show up in the loader's messages.
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY2(!r.err.contains("libcups"), r.err.constData());
    // "Как у принтера" exports on the locale's paper, A4 in the C locale.
    const QJsonObject page = QJsonDocument::fromJson(r.out).object()["page"].toObject();
    QCOMPARE(page, (QJsonObject{{"width", 210}, {"height", 297}, {"landscape", false}}));
    for (const QString &made : {pdf, png, dir.filePath("out/Album.pdf"), dir.filePath("all.pdf")})
        QVERIFY2(QFileInfo(made).size() > 0, qPrintable(made));

    // A print asks for it, and says what is missing.
    for (const QStringList &print : {QStringList{"print"}, QStringList{"print", "PDF"}}) {
        // Both forms are tried, without a printer name and with one, since each must report the
        // library it couldn't load and end with status 1.
        const ProgramRun refused = runProgram(TARNISOL_BATCH, print, env);
        QCOMPARE(refused.exitCode, 1);
        // This is the loader's own line about the request. It shows that the log does name libcups
        // once it is asked for, without which the absence checked above would prove nothing.
        QVERIFY2(refused.err.contains("file=libcups.so.2"), refused.err.constData());
        const QString err = QString::fromUtf8(refused.err);
        // The message must carry the path of the planted file, which shows that this file was
        // refused and not some other copy on the system.
        QVERIFY2(err.contains("tarnisol-batch: step 1 (print): Печать недоступна: не удалось загрузить "
                              "библиотеку печати CUPS (" + dir.filePath("lib/libcups.so.2")),
                 qPrintable(err));
    }
}

void TestBatch::selectReducesToBytes()
{
    // The arguments are start column, start row, end column and end row. Each is cut to its low
    // eight bits, so 256 becomes 256 - 256 = 0, while 1, 1 and 6 stay as they are. The end row
    // then lies above the start row and is kept that way, not swapped.
    const ProgramRun r = runBatch({"select", "1", "1", "6", "256", "dump"});
    QCOMPARE(r.exitCode, 0);
    const QJsonObject sel = QJsonDocument::fromJson(r.out).object()["selection"].toObject();
    QCOMPARE(sel, (QJsonObject{{"startCol", 1}, {"startRow", 1}, {"endCol", 6}, {"endRow", 0}}));
}

void TestBatch::pdfMeasuresTrueSize_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("paper");
    QTest::addColumn<QSizeF>("pageMm");
    // No printer: the locale's paper, Letter only where it measures in inches.
    const QSizeF a4(210, 297), letter(215.9, 279.4);
    QTest::newRow("C") << "C.UTF-8" << QStringList{} << a4;
    QTest::newRow("ru_RU") << "ru_RU.UTF-8" << QStringList{} << a4;
    QTest::newRow("en_US") << "en_US.UTF-8" << QStringList{} << letter;
    // A paper step outranks the locale, and this row and the next check it in both directions. In
    // the last row "printer" has no printer to ask and falls back to the locale's paper.
    QTest::newRow("en_US, paper a4") << "en_US.UTF-8" << QStringList{"paper", "a4"} << a4;
    QTest::newRow("C, paper letter") << "C.UTF-8" << QStringList{"paper", "letter"} << letter;
    QTest::newRow("ru_RU, paper printer") << "ru_RU.UTF-8" << QStringList{"paper", "printer"} << a4;
}

void TestBatch::pdfMeasuresTrueSize()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, paper);
    QFETCH(QSizeF, pageMm);
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sleeve.pdf");
    // Steps run in the order given, so the paper has to be chosen before the render, and the dump
    // comes last to describe the page just used.
    const ProgramRun r = runBatchWithoutPrinter(locale, paper + QStringList{"render", pdf, "dump"});
    QCOMPARE(r.exitCode, 0);
    // The dump tells of the page the PDF has.
    const QJsonObject page = QJsonDocument::fromJson(r.out).object()["page"].toObject();
    QCOMPARE(page, (QJsonObject{{"width", pageMm.width()}, {"height", pageMm.height()}, {"landscape", false}}));
    const SleeveMeasure m = measureSleevePdf(pdf, dir.path());
    // The measurements below mean something only if the sleeve was found in the PDF, so this is
    // checked before any of them is read.
    QVERIFY(m.ok);
    // At 300 dpi, to the pixel pdftoppm rounds up to.
    QVERIFY2(qAbs(m.pageSize.width() - pageMm.width() / 25.4 * 300) < 1.5
                 && qAbs(m.pageSize.height() - pageMm.height() / 25.4 * 300) < 1.5,
             qPrintable(QStringLiteral("%1 x %2").arg(m.pageSize.width()).arg(m.pageSize.height())));
    QVERIFY2(qAbs(m.flapsWidthMm - 138.6) < 0.3, qPrintable(QString::number(m.flapsWidthMm)));
    // From the top flap's edge (row 1 + 241/256) to the foot of the back panel (row 55).
    QVERIFY2(qAbs(m.heightMm - (15099 - 240) / 1440.0 * 25.4) < 0.4, qPrintable(QString::number(m.heightMm)));
    // Flush with the left margin of 0.1 inch: column 1 is 27 px at 96 dpi.
    QVERIFY(qAbs(m.flapsLeftMm - (0.1 + 27 / 96.0) * 25.4) < 0.3);
    // Centred vertically between the margins of 0.1 inch.
    const double pageHeightIn = pageMm.height() / 25.4;
    // The print area is 15354 / 1440 = 10.6625 inches high. On A4, 11.693 - 0.2 leaves 0.830 inch
    // to share, so the area starts at 0.1 + 0.415 inch, about 13.1 mm. On Letter only 0.1375 inch
    // is left, which gives about 4.3 mm. The flap's edge lies 240 twips (4.2 mm) further down, at
    // about 17.3 mm and 8.5 mm.
    const double areaTopMm = (0.1 + ((pageHeightIn - 0.2) - 15354 / 1440.0) / 2) * 25.4;
    QVERIFY2(qAbs(m.topMm - (areaTopMm + 240 / 1440.0 * 25.4)) < 0.3, qPrintable(QString::number(m.topMm)));
}

void TestBatch::pngHasThePrintAreaSize()
{
    QTemporaryDir dir;
    const ProgramRun r = runBatch({"render", dir.filePath("s.png"), "96"});
    QCOMPARE(r.exitCode, 0);
    // An image that couldn't be read is null and has width 0, so a missing or damaged PNG fails at
    // the width check.
    QImage image(dir.filePath("s.png"));
    // Columns 1 to 7: 612 px; rows 1 to 56: 15354 twips = 1023.6 px.
    QCOMPARE(image.width(), 612);
    // At 96 dpi a pixel is 15 twips, and the 1023.6 px are rounded up so that the last partial row
    // of pixels is kept. The picture covers the print area alone, without the page's margins.
    QCOMPARE(image.height(), 1024);
}

void TestBatch::dvdBoxPageLandscape_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QJsonObject>("page");
    // The sizes are those of the upright sheet with width and height exchanged: the dump gives the
    // page as it is turned, not the sheet plus a flag to apply.
    QTest::newRow("a4") << "a4" << QJsonObject{{"width", 297}, {"height", 210}, {"landscape", true}};
    QTest::newRow("letter") << "letter" << QJsonObject{{"width", 279.4}, {"height", 215.9}, {"landscape", true}};
}

void TestBatch::dvdBoxPageLandscape()
{
    QFETCH(QString, paper);
    QFETCH(QJsonObject, page);
    QTemporaryDir dir;
    // The layout is set before the paper, yet the page still comes out landscape, so choosing a
    // paper must not turn it back upright.
    const ProgramRun r = runBatch({"layout", "dvd", "paper", paper, "render", dir.filePath("dvd.pdf"), "dump"});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(QJsonDocument::fromJson(r.out).object()["page"].toObject(), page);
}

void TestBatch::correctionsStoredAndReset()
{
    // Stored as the calibration window stores them, for printers connected or not.
    QCOMPARE(runBatch({"correction", "PDF", "2.5", "1.5", "100.8", "99.4", "correction", "Far_Away", "-20", "0.5"})
                 .exitCode,
             0);
    // This is a new process, so what it reports was really stored by the one before. Far_Away was
    // given no lengths and comes back with 100 for both. QJsonObject compares by key, so the order
    // of the printers doesn't matter.
    ProgramRun r = runBatch({"dump"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(r.out).object()["corrections"].toObject(),
             (QJsonObject{{"PDF", QJsonObject{{"dx", 2.5}, {"dy", 1.5}, {"lx", 100.8}, {"ly", 99.4}}},
                          {"Far_Away", QJsonObject{{"dx", -20}, {"dy", 0.5}, {"lx", 100}, {"ly", 100}}}}));
    // A new measurement replaces the old; reset removes it, also when there is none.
    r = runBatch({"correction", "PDF", "0", "-1", "correction", "Far_Away", "reset", "correction", "None", "reset",
                  "dump"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(r.out).object()["corrections"].toObject(),
             (QJsonObject{{"PDF", QJsonObject{{"dx", 0}, {"dy", -1}, {"lx", 100}, {"ly", 100}}}}));
    // Corrections outlast the run that sets them. Removing the last one must leave an empty
    // object, which the next dump shows.
    QCOMPARE(runBatch({"correction", "PDF", "reset"}).exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(runBatch({"dump"}).out).object()["corrections"].toObject(), QJsonObject());

    // LX and LY come together: a step after LX is the next step, not LY.
    r = runBatch({"correction", "PDF", "0", "0", "100", "dump"});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains("LY is missing after '100'"), r.err.constData());
    // Without lengths the next word may be a step.
    r = runBatch({"correction", "PDF", "1", "2", "dump"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(r.out).object()["corrections"].toObject(),
             (QJsonObject{{"PDF", QJsonObject{{"dx", 1}, {"dy", 2}, {"lx", 100}, {"ly", 100}}}}));

    // A damaged entry is left out of the dump with a warning; the others stay.
    {
        // The entry is written straight into the store because the correction step would refuse
        // such values. The braces matter: QSettings writes pending changes at the latest in its
        // destructor, and that has to happen before the next process reads the store.
        QSettings store(RegistryStore().location(), QSettings::IniFormat);
        store.setValue("PrinterCorrections/Broken", "1 2 three");
    }
    r = runBatch({"dump"});
    QCOMPARE(r.exitCode, 0);
    // A damaged entry gives a single warning line that names the printer and quotes the stored
    // text, while the status stays 0 because the dump itself succeeded.
    QVERIFY2(r.err.startsWith("tarnisol-batch: step 1 (dump): warning: ") && r.err.contains("Broken")
                 && r.err.contains("1 2 three") && r.err.count('\n') == 1,
             r.err.constData());
    QCOMPARE(QJsonDocument::fromJson(r.out).object()["corrections"].toObject().keys(), QStringList{"PDF"});
    // Reset must also work on an entry that can't be read. Clearing both here leaves no correction
    // behind for the tests that run after this one.
    QCOMPARE(runBatch({"correction", "Broken", "reset", "correction", "PDF", "reset"}).exitCode, 0);
}

void TestBatch::calibrationPageWhereItSays_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("paper");
    QTest::addColumn<QSizeF>("pageMm");
    QTest::addColumn<QString>("crossText");
    // The text expected is half the page's width, where the cross stands: 210 / 2 = 105,0 and
    // 215.9 / 2 = 107,95. The C locale gives the Russian interface with a decimal comma, also on
    // Letter, because the wording follows the locale and not the paper.
    QTest::newRow("C: A4") << "C.UTF-8" << QStringList{} << QSizeF(210, 297) << "105,0 мм";
    QTest::newRow("C, paper letter") << "C.UTF-8" << QStringList{"paper", "letter"} << QSizeF(215.9, 279.4)
                                     << "107,95 мм";
    QTest::newRow("en_US: Letter") << "en_US.UTF-8" << QStringList{} << QSizeF(215.9, 279.4) << "107.95 mm";
}

void TestBatch::calibrationPageWhereItSays()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, paper);
    QFETCH(QSizeF, pageMm);
    QFETCH(QString, crossText);
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftoppm and pdftotext (poppler-utils) are not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("calibration.pdf");
    QCOMPARE(runBatchWithoutPrinter(locale, paper + QStringList{"calibration-render", pdf}).exitCode, 0);
    const CalibrationMeasure m = measureCalibrationPdf(pdf, dir.path());
    QVERIFY(m.ok);
    QVERIFY(qAbs(m.pageMm.width() - pageMm.width()) < 0.1 && qAbs(m.pageMm.height() - pageMm.height()) < 0.1);
    // The cross at the centre, the lines 100 mm long.
    QVERIFY2(qAbs(m.crossMm.x() - pageMm.width() / 2) < 0.1, qPrintable(QString::number(m.crossMm.x())));
    QVERIFY2(qAbs(m.crossMm.y() - pageMm.height() / 2) < 0.1, qPrintable(QString::number(m.crossMm.y())));
    QVERIFY2(qAbs(m.acrossMm - 100) < 0.1, qPrintable(QString::number(m.acrossMm)));
    QVERIFY2(qAbs(m.downMm - 100) < 0.1, qPrintable(QString::number(m.downMm)));
    // And the text says so, in the interface's language.
    const ProgramRun text = runProgram("pdftotext", {pdf, "-"});
    QVERIFY2(QString::fromUtf8(text.out).simplified().contains(crossText), text.out.constData());
}

void TestBatch::fitForTheRun_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("fitText");
    QTest::newRow("not given") << QStringList{} << true;
    QTest::newRow("off") << QStringList{"fit", "off"} << false;
    // When the step is given more than once, the last one counts.
    QTest::newRow("off, then on") << QStringList{"fit", "off", "fit", "on"} << true;
}

void TestBatch::fitForTheRun()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, fitText);
    const ProgramRun r = runBatch(steps + QStringList{"dump"});
    QCOMPARE(r.exitCode, 0);
    const QJsonValue fit = QJsonDocument::fromJson(r.out).object()["fitText"];
    // QJsonValue::toBool gives false for a missing or non-boolean value, so without this check the
    // "off" row would pass even if the dump had no such entry.
    QVERIFY(fit.isBool());
    QCOMPARE(fit.toBool(), fitText);
}

void TestBatch::fittedNamesKeepTheirStoredFont()
{
    // 104 rows of long names: drawn small with the fit, yet documents and
    // dump keep every name at its 11 pt.
    QTemporaryDir dir;
    QByteArray list = "Сборник\nДиск 1\n";
    for (int i = 1; i <= 420; ++i)
        list += QStringLiteral("Трек %1 — длинное название\n").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
    // Both runs begin with these same steps, so the fit setting is the only thing that can make
    // their pictures or documents differ.
    const QStringList start{"rows", "104", "edit", writeFile(dir.filePath("list.txt"), list)};
    ProgramRun r = runBatch(start + QStringList{"fit", "on", "render", dir.filePath("on.png"), "96", "save",
                                                 dir.filePath("on.tnl"), "dump"});
    QCOMPARE(r.exitCode, 0);
    const QJsonArray cells = QJsonDocument::fromJson(r.out).object()["cells"].toArray();
    int names = 0;
    for (const QJsonValue &v : cells) {
        const QJsonObject cell = v.toObject();
        if (cell["text"].toString().startsWith(QStringLiteral("Трек"))) {
            ++names;
            QCOMPARE(cell["font"].toObject()["size"].toInt(), 220);
        }
    }
    // The size check in the loop passes trivially if no cell matches. The count rules that out and
    // shows that all 420 names from the list found a place.
    QCOMPARE(names, 420);
    r = runBatch(start + QStringList{"fit", "off", "render", dir.filePath("off.png"), "96", "save", dir.filePath("off.tnl")});
    QCOMPARE(r.exitCode, 0);
    const QByteArray saved = readFile(dir.filePath("on.tnl"));
    // Two empty results would compare equal below, so the document must first be shown to have
    // content. The byte comparison also means that a saved document may hold nothing that changes
    // from run to run, such as a time or its own file name.
    QVERIFY(!saved.isEmpty());
    QCOMPARE(saved, readFile(dir.filePath("off.tnl")));
    int savedNames = 0;
    // The document is windows-1251 text with CRLF line ends. QStringDecoder finds this encoding by
    // name only where Qt is built with ICU or an equivalent. The explicit conversion to QString
    // decodes everything at once, and the list from split holds its own strings, so the loop
    // doesn't depend on the temporary decoder.
    for (const QString &line : QStringDecoder("windows-1251").decode(saved).operator QString().split(QStringLiteral("\r\n")))
        if (line.startsWith(QStringLiteral("Трек"))) {
            ++savedNames;
            // Text, "*\", the font's name, then its size in twentieths of a point.
            QVERIFY2(line.contains(QRegularExpression(QStringLiteral("\\*\\\\[^\\\\]+\\\\220\\\\"))), qPrintable(line));
        }
    QCOMPARE(savedNames, 420);
    // The pictures differ: the render follows the fit.
    QVERIFY(QImage(dir.filePath("on.png")) != QImage(dir.filePath("off.png")));
}

void TestBatch::fontStepChangesOnlyTheFont()
{
    // New leaves the list centred without wrap; one slot is then aligned left
    // (with wrap). The font step on both keeps each one's alignment and wrap.
    const ProgramRun r = runBatch({"new", "select", "3", "4", "3", "4", "align", "left", "select", "3", "4", "3", "5",
                                    "font", "Liberation Sans", "14", "bold", "dump"});
    QCOMPARE(r.exitCode, 0);
    const QJsonArray cells = QJsonDocument::fromJson(r.out).object()["cells"].toArray();
    // By the row-by-row order, row 4 is at 3 * 8 + 2 = 26 and row 5 at 4 * 8 + 2 = 34, both in
    // column 3. The second select covers exactly these two slots.
    const QJsonObject left = cells[3 * 8 + 2].toObject(), centred = cells[4 * 8 + 2].toObject();
    QCOMPARE(left["row"].toInt(), 4);
    QCOMPARE(centred["row"].toInt(), 5);
    for (const QJsonObject &cell : {left, centred}) {
        const QJsonObject font = cell["font"].toObject();
        QCOMPARE(font["name"].toString(), QStringLiteral("Liberation Sans"));
        // 14 pt in twentieths of a point is 14 * 20 = 280. Italic was not named in the step and
        // must come out off.
        QCOMPARE(font["size"].toInt(), 280);
        QCOMPARE(font["bold"].toBool(), true);
        QCOMPARE(font["italic"].toBool(), false);
    }
    // Horizontal 2 is what "align left" gives and 3 is centred. The two cells differ in both
    // alignment and wrap, so a font step that copied one cell's format over the whole selection
    // would fail here or in the next check.
    QCOMPARE(left["align"].toObject(), (QJsonObject{{"horizontal", 2}, {"wrap", true}, {"vertical", 2}, {"orientation", 0}}));
    QCOMPARE(centred["align"].toObject(),
             (QJsonObject{{"horizontal", 3}, {"wrap", false}, {"vertical", 2}, {"orientation", 0}}));
    // The slot below the selection keeps its font.
    QCOMPARE(cells[5 * 8 + 2].toObject()["font"].toObject()["name"].toString(), QStringLiteral("Arial"));
}

// This supplies main with the application object and runs the slots. The include after it is
// needed because the class with Q_OBJECT is defined in a .cpp file, so its generated code has to
// be compiled where the class is visible.
QTEST_MAIN(TestBatch)
#include "test_batch.moc"
