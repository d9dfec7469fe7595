// tarnisol-batch end to end: exit statuses, error lines, dump and the drawn sleeve's true size.
#include "testsupport.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Centres of the dark runs along one row of a picture.
QVector<double> darkRunsAlongRow(const QImage &image, int y)
{
    QVector<double> centres;
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        const bool dark = x < image.width() && qGray(image.pixel(x, y)) < 160;
        if (dark && start < 0)
            start = x;
        if (!dark && start >= 0) {
            centres.append((start + x - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

QVector<double> darkRunsAlongColumn(const QImage &image, int x)
{
    QVector<double> centres;
    int start = -1;
    for (int y = 0; y <= image.height(); ++y) {
        const bool dark = y < image.height() && qGray(image.pixel(x, y)) < 160;
        if (dark && start < 0)
            start = y;
        if (!dark && start >= 0) {
            centres.append((start + y - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

constexpr double MmPerInch = 25.4;

} // namespace

class TestBatch : public QObject
{
    Q_OBJECT
private slots:
    void usageErrors_data();
    void usageErrors();
    void failingStepReportsAndStops();
    void dumpOfTheStartState();
    void selectReducesToBytes();
    void pdfMeasuresTrueSize();
    void pngHasThePrintAreaSize();
};

void TestBatch::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("unknown step") << QStringList{"frobnicate"};
    QTest::newRow("unknown option") << QStringList{"--fast"};
    QTest::newRow("missing argument") << QStringList{"select", "1", "2", "3"};
    QTest::newRow("not a number") << QStringList{"select", "1", "2", "x", "4"};
    QTest::newRow("render without file") << QStringList{"render"};
    QTest::newRow("bad dpi") << QStringList{"render", "a.png", "many"};
}

void TestBatch::usageErrors()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    // A usage error stops before any step: the dump below never runs.
    const BatchResult r = runBatch(QStringList{"dump", dir.filePath("before.json")} + args, dir.path());
    QCOMPARE(r.exitCode, 2);
    QVERIFY(!QFile::exists(dir.filePath("before.json")));
    QVERIFY(r.out.isEmpty());
    QVERIFY(!r.err.isEmpty());
    QCOMPARE(runBatch({}).exitCode, 2);
}

void TestBatch::failingStepReportsAndStops()
{
    QTemporaryDir dir;
    const QString bad = dir.filePath("no/such/folder/x.pdf");
    BatchResult r = runBatch({"render", bad, "dump", dir.filePath("after.json")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith("tarnisol-batch: step 1 (render): "), r.err.constData());
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY(!QFile::exists(dir.filePath("after.json")));

    r = runBatch({"--keep-going", "render", bad, "dump", dir.filePath("after.json")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(QFile::exists(dir.filePath("after.json")));
}

void TestBatch::dumpOfTheStartState()
{
    const BatchResult r = runBatch({"dump"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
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
    QCOMPARE(o["colWidths"].toArray(), (QJsonArray{805, 1024, 6912, 0, 9472, 1024, 2048, 2048}));
    const QJsonArray heights = o["rowHeights"].toArray();
    QCOMPARE(heights.size(), 59);
    QCOMPARE(heights[1].toInt(), 1008);
    const QJsonArray objects = o["objects"].toArray();
    QCOMPARE(objects.size(), 11);
    QCOMPARE(objects[2].toObject()["id"].toInt(), 3);
    QCOMPARE(objects[2].toObject()["kind"].toString(), QStringLiteral("arc"));
    QCOMPARE(objects[2].toObject()["y1"].toDouble(), 53 + 211 / 256.0);
    const QJsonArray cells = o["cells"].toArray();
    QCOMPARE(cells.size(), 59 * 8);
    const QJsonObject header = cells[2 * 8 + 2].toObject();
    QCOMPARE(header["row"].toInt(), 3);
    QCOMPARE(header["col"].toInt(), 3);
    QCOMPARE(header["font"].toObject()["name"].toString(), QStringLiteral("Times New Roman"));
    QCOMPARE(header["font"].toObject()["size"].toInt(), 220);
    QCOMPARE(header["align"].toObject(),
             (QJsonObject{{"horizontal", 2}, {"wrap", true}, {"vertical", 2}, {"orientation", 0}}));
    QCOMPARE(header["border"].toObject(), (QJsonObject{{"left", 1}, {"right", 1}, {"top", 3}, {"bottom", 1}}));
}

void TestBatch::selectReducesToBytes()
{
    const BatchResult r = runBatch({"select", "1", "1", "6", "256", "dump"});
    QCOMPARE(r.exitCode, 0);
    const QJsonObject sel = QJsonDocument::fromJson(r.out).object()["selection"].toObject();
    QCOMPARE(sel, (QJsonObject{{"startCol", 1}, {"startRow", 1}, {"endCol", 6}, {"endRow", 0}}));
}

void TestBatch::pdfMeasuresTrueSize()
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sleeve.pdf");
    const BatchResult r = runBatch({"render", pdf});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QProcess::execute("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", pdf, dir.filePath("page")}), 0);
    QImage page(dir.filePath("page.png"));
    QVERIFY(!page.isNull());
    // A Letter page.
    QCOMPARE(page.size(), QSize(2550, 3300));
    const double dpi = 300;

    // Across the front panel: the flaps' outer edges are columns 2 to 6, 138.6 mm apart.
    const double marginTop = 0.1 * dpi;
    // Find the sleeve's top and bottom along the middle of the list column 3.
    const int xMid = int(0.1 * dpi + (27 + 33 + 97) / 96.0 * dpi);
    const QVector<double> rowsAcross = darkRunsAlongColumn(page, xMid);
    QVERIFY(rowsAcross.size() >= 4);
    const double top = rowsAcross.first();   // object 6, the top flap's edge
    const double bottom = rowsAcross.last(); // the foot of the back panel
    // From row 1 + 241/256 to the bottom of row 55: 15099 - 240 twips.
    QVERIFY2(qAbs((bottom - top) / dpi * MmPerInch - (15099 - 240) / 1440.0 * MmPerInch) < 0.4,
             qPrintable(QString::number((bottom - top) / dpi * MmPerInch)));
    // Centred vertically: the print area (15354 twips) lies in the middle of the printable height.
    const double areaTop = marginTop + ((11 - 0.2) * dpi - 15354 / 1440.0 * dpi) / 2;
    QVERIFY(qAbs(top - (areaTop + 240 / 1440.0 * dpi)) < 3);

    const int yFront = int(areaTop + (255 + 1008 + 576 + 10 * 255) / 1440.0 * dpi);
    const QVector<double> across = darkRunsAlongRow(page, yFront);
    QVERIFY(across.size() >= 2);
    const double width = (across.last() - across.first()) / dpi * MmPerInch;
    QVERIFY2(qAbs(width - 138.6) < 0.3, qPrintable(QString::number(width)));
    // Flush with the left margin, not centred across the page: column 1 is 27 px wide.
    QVERIFY(qAbs(across.first() - (0.1 * dpi + 27 / 96.0 * dpi)) < 3);
}

void TestBatch::pngHasThePrintAreaSize()
{
    QTemporaryDir dir;
    const BatchResult r = runBatch({"render", dir.filePath("s.png"), "96"});
    QCOMPARE(r.exitCode, 0);
    QImage image(dir.filePath("s.png"));
    // Columns 1 to 7: 612 px; rows 1 to 56: 15354 twips = 1023.6 px.
    QCOMPARE(image.width(), 612);
    QCOMPARE(image.height(), 1024);
}

QTEST_MAIN(TestBatch)
#include "test_batch.moc"
