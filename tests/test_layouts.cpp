// Disc cases as layouts: the second document form and its switches, the batch
// steps that choose a layout and set the switches, turned text in the painter.
#include "commands/sleevecommands.h"
#include "commands/sleevehistory.h"
#include "documents/documentfile.h"
#include "files/sleeveerror.h"
#include "sheet/layout.h"
#include "sheet/layouts.h"
#include "sheet/sheet.h"
#include "sheet/sheetpage.h"
#include "sheet/sheetgeometry.h"
#include "sheet/sheetpainter.h"
#include "sheet/rowcountchange.h"
#include "sheet/sleeve.h"
#include "sheet/sleevejson.h"
#include "testsupport.h"
#include "documents/labeltemplates.h"
#include "app/listeditorwindow.h"
#include "app/mainwindow.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QStringEncoder>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <numeric>

namespace {

// Saves without questions: no character of these tests is lost.
class NoQuestions : public DocumentQuestions
{
public:
    QString chooseSaveFile(const QString &) override { return {}; }
    bool confirmOverwrite(const QString &) override { return true; }
    bool confirmLosingCharacters(int) override { return true; }
};

// Fills one list slot by its running index. The layout turns the index into a cell using the
// sleeve's current row count, so set the count first: the same index may name another cell once
// the count has changed.
void setSlot(Sleeve &sleeve, int index, const QString &text)
{
    const CellPlace slot = sleeve.layout().slotAt(sleeve.rowCount(), index);
    sleeve.sheet().SetCellText(slot.row, slot.col, text);
}

// Writes both headings straight into the cells the layout names for them, with no batch step or
// command in between, so the helper works for whichever layout the sleeve has at that moment.
void setHeadings(Sleeve &sleeve, const QString &artist, const QString &title)
{
    const Layout &l = sleeve.layout();
    sleeve.sheet().SetCellText(l.header1.row, l.header1.col, artist);
    sleeve.sheet().SetCellText(l.header2.row, l.header2.col, title);
}

// What a dump says of the sleeve itself, not of where the cursor stands.
QJsonObject held(const Sleeve &sleeve)
{
    // Five keys are dropped from the full dump because they tell how the sleeve was reached, not
    // what it holds. A sleeve just opened from a file and the one that was saved would otherwise
    // differ in their undo state or cursor.
    QJsonObject o = sleeveToJson(sleeve);
    for (const char *key : {"activeCell", "selection", "canUndo", "canRedo", "documentModified"})
        o.remove(QLatin1String(key));
    return o;
}

// Runs the program as a batch with the given steps and a final dump, and parses what it prints. A
// failing run is only warned about here; if it printed no JSON the result is an empty object, so
// the failure shows up in the caller's comparisons.
QJsonObject dumpOf(const QStringList &steps, const QString &dir)
{
    const ProgramRun r = runBatch(steps + QStringList{"dump"}, dir);
    if (r.exitCode != 0)
        qWarning("%s", r.err.constData());
    return QJsonDocument::fromJson(r.out).object();
}

// The ink of a picture: the box around every pixel darker than mid grey.
QRect inkBox(const QImage &image)
{
    // The box starts as a null rectangle, and uniting a null rectangle with a pixel gives that
    // pixel alone. A picture without ink therefore returns an empty box, which callers test with
    // isEmpty().
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The print area drawn by the one painter, as the PNG export draws it.
constexpr double PaintedDpi = 150;

// Paints the sheet's print area onto white at 150 dpi. The top left of the print area becomes
// pixel 0,0, so a caller looking for a cell or ring in the image must subtract the area's top left
// before scaling.
QImage paintedPrintArea(const Sheet &sheet)
{
    const SheetGeometry g(sheet);
    // Sheet measures are in twips, so this is pixels per twip. At 1440 twips to the inch one pixel
    // covers 9.6 twips.
    const double scale = PaintedDpi / Twips::PerInch;
    QImage image((g.rangeRect(sheet.PrintArea()).size() * scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    SheetPaintOptions o;
    o.range = sheet.PrintArea();
    o.scale = scale;
    paintSheet(p, sheet, g, o);
    return image;
}

// A page of a PDF rendered in grey at 300 dpi.
constexpr double MeasureDpi = 300;
// One dot is about 0.085 mm, so the usual tolerance of 0.3 mm in these tests is roughly three and
// a half dots.
constexpr double MmPerDot = 25.4 / MeasureDpi;

// Needs the pdftoppm tool on the path. Only the first page is rendered, always into page.png of
// the work directory, so a later call in the same directory replaces the earlier picture. A failed
// run gives a null image, which callers check before measuring.
QImage renderedPage(const QString &pdf, const QString &workDir)
{
    const QString base = QDir(workDir).filePath(QStringLiteral("page"));
    if (QProcess::execute(QStringLiteral("pdftoppm"),
                          {"-r", "300", "-gray", "-png", "-singlefile", "-f", "1", "-l", "1", pdf, base}) != 0)
        return {};
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The limit of 160 accepts paler greys than inkBox does with 128, so a thin line softened by the
// renderer still counts. The position must lie inside the page.
bool dark(const QImage &page, int x, int y)
{
    return qGray(page.pixel(x, y)) < 160;
}

// The centres, in millimetres, of the lines that cross a strip of the page:
// across (the strip's rows are scanned for vertical lines) or down. A line is
// a run of places where at least a fifth of the strip is dark, so a dotted
// fold counts as one and the text of a label does not.
QVector<double> linesIn(const QImage &page, bool vertical, int from, int to)
{
    // Walks along the page and counts the dark dots of the strip at each place, joining
    // neighbouring places that qualify into one line. The strip must not be empty: with from equal
    // to to, the test 0 >= 0 would turn the whole page into one line.
    QVector<double> centres;
    const int length = vertical ? page.width() : page.height();
    int runStart = -1;
    // The loop goes one step past the last place. There the line flag is false, which closes a run
    // that reaches the edge of the page; without the extra step that line would be lost.
    for (int i = 0; i <= length; ++i) {
        int count = 0;
        if (i < length)
            for (int j = from; j < to; ++j)
                count += vertical ? dark(page, i, j) : dark(page, j, i);
        // Multiplying by five keeps the test in whole numbers: a strip of 1000 dots needs at least
        // 200 dark ones.
        const bool line = i < length && count * 5 >= (to - from);
        if (line && runStart < 0)
            runStart = i;
        if (!line && runStart >= 0) {
            // The run ended one place before i. Dots 100 to 103 are closed at i = 104, giving (100
            // + 104 - 1) / 2 = 101.5 dots, or about 8.59 mm.
            centres.append((runStart + i - 1) / 2.0 * MmPerDot);
            runStart = -1;
        }
    }
    return centres;
}

// Distances between neighbouring lines, so four lines give three gaps, and one line or none gives
// an empty list.
QVector<double> gaps(const QVector<double> &lines)
{
    QVector<double> g;
    for (int i = 1; i < lines.size(); ++i)
        g.append(lines[i] - lines[i - 1]);
    return g;
}

// Measured values with two decimals for the failure messages, so a failed size check tells what
// was found on the page.
QString mmList(const QVector<double> &values)
{
    QStringList words;
    for (double v : values)
        words.append(QString::number(v, 'f', 2));
    return words.join(QStringLiteral(", "));
}

// The counts are compared first, so a missing or additional line fails even when the other
// distances fit. The tolerance applies to each value on its own and does not limit how small
// errors add up.
bool within(const QVector<double> &measured, const QVector<double> &expected, double tolerance = 0.3)
{
    if (measured.size() != expected.size())
        return false;
    for (int i = 0; i < measured.size(); ++i)
        if (std::abs(measured[i] - expected[i]) > tolerance)
            return false;
    return true;
}

// The dark runs along one row or column, as centres in dots.
QVector<double> runsAlong(const QImage &page, bool across, int at)
{
    // Unlike linesIn this looks at a single row or column of dots, so even one dark dot starts a
    // run. The extra step at the end again closes a run that touches the page's edge.
    QVector<double> centres;
    const int length = across ? page.width() : page.height();
    int start = -1;
    for (int i = 0; i <= length; ++i) {
        const bool d = i < length && (across ? dark(page, i, at) : dark(page, at, i));
        if (d && start < 0)
            start = i;
        if (!d && start >= 0) {
            centres.append((start + i - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

// The rings a line of the page crosses between two places, in millimetres:
// the centres of the dark runs of the row (across) or column at `at`.
QVector<double> ringsBetween(const QImage &page, bool across, int at, double fromMm, double toMm)
{
    // The window picks out one label on a sheet that carries several: the whole row is scanned,
    // and runs whose centre lies outside the two places are dropped.
    QVector<double> rings;
    for (double run : runsAlong(page, across, at))
        if (run * MmPerDot >= fromMm && run * MmPerDot <= toMm)
            rings.append(run * MmPerDot);
    return rings;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// slot ending in _data fills the table for the test of the same name, which then runs once for
// each row and reads its columns with QFETCH.
class TestLayouts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void registryNamesEveryLayout();
    void secondFormCarriesTheSwitches();
    void defaultSwitchesKeepTheFirstForm();
    void unusableSecondFormChangesNothing_data();
    void unusableSecondFormChangesNothing();
    void batchStepsAndDumpKeys();
    void batchStepUsageErrors_data();
    void batchStepUsageErrors();
    void switchesAreUndoneLikeEveryStep();
    void turnedTextReadsTheChosenWay_data();
    void turnedTextReadsTheChosenWay();
    void casesPrintAtTrueSize_data();
    void casesPrintAtTrueSize();
    void labelPrintsAtTrueSize_data();
    void labelPrintsAtTrueSize();
    void everyListToolFillsEveryCase_data();
    void everyListToolFillsEveryCase();
    void namesStayInsideTheirCells_data();
    void namesStayInsideTheirCells();
    void labelTextStaysInTheRing();
    void labelSheetPrintsAtItsLabels_data();
    void labelSheetPrintsAtItsLabels();
    void labelSheetPrintsFromLabelK();
    void spinesCarryTheHeadings();
    void savedCaseOpensAsItWas_data();
    void savedCaseOpensAsItWas();
    void layoutChangeIsOneUndoStep();
    void rowCountFollowsTheLayout();
    void toolbarNewKeepsTheCase();
    void windowCreatesEveryLayout();
    void everyCaseSpeaksOfItself_data();
    void everyCaseSpeaksOfItself();
    void listEditorShowsTheLayoutsColumns();
    void headingSelectedWhereItsTextIs_data();
    void headingSelectedWhereItsTextIs();
};

// Qt Test calls this once before the first test function, so the settings are dealt with before
// any sleeve, window or batch run is made.
void TestLayouts::initTestCase()
{
    isolateSettings();
}

void TestLayouts::registryNamesEveryLayout()
{
    // The comparisons below are of addresses, not contents: the list, the lookup by name and
    // envelope() must all give the same layout object. Other tests rely on this when they compare
    // a sleeve's layout with &Layouts::envelope().
    const QVector<const Layout *> all = Layouts::all();
    QVERIFY(!all.isEmpty());
    QCOMPARE(all.first(), &Layouts::envelope());
    for (const Layout *layout : all) {
        QCOMPARE(Layouts::byName(layout->name), layout);
        QVERIFY(!layout->caption().isEmpty());
        QVERIFY(layout->rows.holds(layout->rows.start));
        // The built-in sheet holds every slot of the start count and both headings.
        Sheet sheet;
        layout->loadSheet(sheet);
        const int n = layout->rows.start;
        QVERIFY(sheet.isValidCell(layout->header1.row, layout->header1.col));
        QVERIFY(sheet.isValidCell(layout->header2.row, layout->header2.col));
        // Slots are counted from 0 and run through all list columns, so the last one is
        // slotCount(n) - 1. If its cell exists at the start count, the built-in sheet is large
        // enough for the list.
        const CellPlace last = layout->slotAt(n, layout->slotCount(n) - 1);
        QVERIFY(sheet.isValidCell(last.row, last.col));
        QVERIFY(!layout->picturePlace.isEmpty());
    }
    // An unknown name gives a null pointer instead of some default layout. Tests that dereference
    // byName() directly therefore depend on their names being registered.
    QCOMPARE(Layouts::byName(QStringLiteral("box")), nullptr);
}

void TestLayouts::secondFormCarriesTheSwitches()
{
    QTemporaryDir dir;
    Sleeve sleeve;
    // Laid out as an opened document is (the start sleeve keeps its template's print area).
    ChangeRowCount(sleeve);
    setHeadings(sleeve, QStringLiteral("Артист"), QStringLiteral("Альбом"));
    setSlot(sleeve, 0, QStringLiteral("01 Первая"));
    // The literal 25 must agree with the sleeve's row count, because setSlot works out the cell
    // from that count. The rows=25 expected in the file's head below confirms it.
    setSlot(sleeve, sleeve.layout().slotCount(25) - 1, QStringLiteral("last"));
    // Both switches leave their defaults here, which is what brings the document into the second
    // form. With reading up and the large hole the envelope would be written in the first form, as
    // the next test shows.
    sleeve.setSpineReadsUp(false);
    sleeve.setHoleMillimetres(Sleeve::SmallHole);
    sleeve.setListGridShown(true);
    NoQuestions answers;
    const QString path = dir.filePath(QStringLiteral("switches.tnl"));
    QVERIFY(writeDocument(sleeve, path, answers));

    const QByteArray bytes = readFile(path);
    // Fixes the bytes of the head: the form's number, then layout, rows, spine and hole in this
    // order, CRLF after every line, and an empty line before the records.
    QVERIFY(bytes.startsWith("#Tarnisol 2\r\nlayout=envelope\r\nrows=25\r\nspine=down\r\nhole=18\r\n\r\n"));
    QVERIFY(bytes.endsWith("\r\n1_0\r\n\r\n"));

    Sleeve opened;
    QVERIFY(OpenDocument(opened, path));
    // Compares everything the dump says apart from cursor and undo state, so a value lost in
    // writing or reading fails here even if it has no check of its own.
    QCOMPARE(held(opened), held(sleeve));
    QCOMPARE(opened.spineReadsUp(), false);
    QCOMPARE(opened.holeMillimetres(), int(Sleeve::SmallHole));
}

void TestLayouts::defaultSwitchesKeepTheFirstForm()
{
    QTemporaryDir dir;
    Sleeve sleeve;
    // The switches are changed and set back. What decides the form is their value at the time of
    // saving, not whether they were ever touched, so the file still begins with the bare row count
    // of the first form.
    sleeve.setSpineReadsUp(false);
    sleeve.setSpineReadsUp(true);
    sleeve.setHoleMillimetres(Sleeve::SmallHole);
    sleeve.setHoleMillimetres(Sleeve::LargeHole);
    NoQuestions answers;
    const QString path = dir.filePath(QStringLiteral("plain.tnl"));
    QVERIFY(writeDocument(sleeve, path, answers));
    QVERIFY(readFile(path).startsWith("#25\r\n"));
}

void TestLayouts::unusableSecondFormChangesNothing_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("reason");
    // The leading line break makes the empty line that ends the keys, since each head already ends
    // its own last line. Two short records follow, so in most rows the fault under test is met
    // among the keys.
    const QByteArray records = "\r\n*\\\r\n*\\\r\n";
    QTest::newRow("unknown layout") << QByteArray("#Tarnisol 2\r\nlayout=box\r\nrows=25\r\n") + records
                                    << QStringLiteral("строке 2: вид «box» неизвестен");
    // A key that is absent has no line to blame, so the reason expected here carries no line
    // number.
    QTest::newRow("no row count") << QByteArray("#Tarnisol 2\r\nlayout=envelope\r\n") + records
                                  << QStringLiteral("нет ключа «rows»");
    QTest::newRow("row count out of range")
        << QByteArray("#Tarnisol 2\r\nlayout=envelope\r\nrows=105\r\n") + records
        << QStringLiteral("строке 3: число строк 105 вне допустимых пределов");
    QTest::newRow("row count no integer") << QByteArray("#Tarnisol 2\r\nrows=x\r\nlayout=envelope\r\n") + records
                                          << QStringLiteral("строке 2: 'x' is not a valid integer value");
    QTest::newRow("unknown key") << QByteArray("#Tarnisol 2\r\nlayout=envelope\r\nrows=25\r\ncolour=red\r\n") + records
                                 << QStringLiteral("строке 4: неизвестный ключ «colour»");
    // Repeating a key is refused even when both lines give the same value, and the line reported
    // is the second of the two.
    QTest::newRow("key twice") << QByteArray("#Tarnisol 2\r\nlayout=envelope\r\nlayout=envelope\r\n") + records
                               << QStringLiteral("строке 3: ключ «layout» повторён");
    QTest::newRow("spine sideways") << QByteArray("#Tarnisol 2\r\nlayout=envelope\r\nrows=25\r\nspine=left\r\n") + records
                                    << QStringLiteral("строке 4: «left» не годится для ключа «spine»");
    // Only 18 and 41 are hole sizes these tests set with success; a size between them is refused,
    // not rounded to the nearer one.
    QTest::newRow("hole of 20") << QByteArray("#Tarnisol 2\r\nlayout=envelope\r\nrows=25\r\nhole=20\r\n") + records
                                << QStringLiteral("«20» не годится для ключа «hole»");
    QTest::newRow("no key line") << QByteArray("#Tarnisol 2\r\nlayout envelope\r\n") + records
                                 << QStringLiteral("строке 2: строка не вида «ключ=значение»");
    // No records are added and the last key line has no line break, so the text stops before the
    // empty line that would end the keys.
    QTest::newRow("ends among the keys") << QByteArray("#Tarnisol 2\r\nlayout=envelope\r\nrows=25")
                                         << QStringLiteral("документ кончается раньше своих записей");
    // A later form is refused as earlier versions refuse this one.
    QTest::newRow("a later form") << QByteArray("#Tarnisol 3\r\nlayout=envelope\r\n") + records
                                  << QStringLiteral("строке 1: 'Tarnisol 3' is not a valid integer value");
}

void TestLayouts::unusableSecondFormChangesNothing()
{
    QFETCH(QByteArray, head);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = writeFile(dir.filePath(QStringLiteral("bad.tnl")), head);
    Sleeve sleeve;
    // The sleeve gets a heading and a switch away from its default before the attempt. On an
    // untouched sleeve, a reader that reset it before failing would go unnoticed.
    setHeadings(sleeve, QStringLiteral("keep"), QString());
    sleeve.setSpineReadsUp(false);
    const Sleeve::Snapshot before = sleeve.snapshot();
    try {
        (void)OpenDocument(sleeve, path); // throws
        // Reached only if nothing was thrown. QFAIL ends the test function there, so the snapshot
        // comparison below is made after a refusal and not after a successful read.
        QFAIL("the document was read");
    } catch (const SleeveError &e) {
        // The reason is searched for within the message, so the wording around it may change
        // without touching the table.
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
    QVERIFY(sleeve.snapshot().holdsSameAs(before));
}

void TestLayouts::batchStepsAndDumpKeys()
{
    QTemporaryDir dir;
    // With no steps the batch only dumps, which shows the defaults of a fresh sleeve: the
    // envelope, spines reading up and the 41 mm hole.
    const QJsonObject start = dumpOf({}, dir.path());
    QCOMPARE(start["layout"].toString(), QStringLiteral("envelope"));
    QCOMPARE(start["spine"].toString(), QStringLiteral("up"));
    QCOMPARE(start["hole"].toInt(), 41);

    const QString path = dir.filePath(QStringLiteral("switched.tnl"));
    // The dump comes after save in the same run, so it describes the very state that was written.
    // The second run starts afresh and has just the file to go by.
    const QJsonObject switched = dumpOf({"layout", "envelope", "rows", "30", "spine", "down", "hole", "18", "save", path}, dir.path());
    QCOMPARE(switched["spine"].toString(), QStringLiteral("down"));
    QCOMPARE(switched["hole"].toInt(), 18);
    // Opened again, the document gives the same sleeve.
    QJsonObject reopened = dumpOf({"open", path}, dir.path());
    QJsonObject saved = switched;
    // The same keys as in held(), removed here from finished dumps. Opening and editing leave
    // different undo and modified states although the sleeves are equal.
    for (const char *key : {"activeCell", "selection", "canUndo", "canRedo", "documentModified"}) {
        reopened.remove(QLatin1String(key));
        saved.remove(QLatin1String(key));
    }
    QCOMPARE(reopened, saved);
}

void TestLayouts::batchStepUsageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("unknown layout") << QStringList{"layout", "box"};
    QTest::newRow("layout without name") << QStringList{"layout"};
    QTest::newRow("spine sideways") << QStringList{"spine", "left"};
    QTest::newRow("hole of 20") << QStringList{"hole", "20"};
}

void TestLayouts::batchStepUsageErrors()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    // The dump to a file stands before the faulty step. Exit code 2 without that file shows that
    // the whole command line is checked before the first step runs; a step that fails while
    // running gives exit code 1 instead, as rowCountFollowsTheLayout expects.
    const ProgramRun r = runBatch(QStringList{"dump", dir.filePath("before.json")} + args, dir.path());
    QCOMPARE(r.exitCode, 2);
    QVERIFY(!QFile::exists(dir.filePath("before.json")));
}

void TestLayouts::switchesAreUndoneLikeEveryStep()
{
    QTemporaryDir dir;
    // One undo takes back the hole alone and leaves the spine down, so each switch is a step of
    // its own. It also leaves a step that can be redone.
    const QJsonObject undone = dumpOf({"spine", "down", "hole", "18", "undo"}, dir.path());
    QCOMPARE(undone["spine"].toString(), QStringLiteral("down"));
    QCOMPARE(undone["hole"].toInt(), 41);
    QCOMPARE(undone["canRedo"].toBool(), true);
    const QJsonObject both = dumpOf({"spine", "down", "hole", "18", "undo", "undo"}, dir.path());
    QCOMPARE(both["spine"].toString(), QStringLiteral("up"));
    const QJsonObject redone = dumpOf({"spine", "down", "undo", "redo"}, dir.path());
    QCOMPARE(redone["spine"].toString(), QStringLiteral("down"));
}

void TestLayouts::turnedTextReadsTheChosenWay_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("inkAtFoot");
    // Left-aligned text starts where reading starts: at the cell's foot when
    // it reads up, at its head when it reads down.
    QTest::newRow("up") << int(TextOrientation::Up) << true;
    QTest::newRow("down") << int(TextOrientation::Down) << false;
}

void TestLayouts::turnedTextReadsTheChosenWay()
{
    QFETCH(int, orientation);
    QFETCH(bool, inkAtFoot);
    Sheet sheet;
    // A sheet of a single cell, narrow and tall, so the turned text has room along its length and
    // its position in the image can come from the alignment alone.
    sheet.SetMaxRow(1);
    sheet.SetMaxCol(1);
    sheet.SetColWidth(1, 1, 4 * 256);
    sheet.SetRowHeight(1, 1, 3000, false);
    sheet.SetCellText(1, 1, QStringLiteral("WWW"));
    sheet.SetActiveCell(1, 1);
    // The call names no cell, so it depends on the active cell chosen on the line before.
    sheet.SetCellAlignment(2, false, 2, qint16(orientation));
    const SheetGeometry g(sheet);
    const double scale = 96.0 / Twips::PerInch;
    QImage image(QSize(int(g.size().width() * scale), int(g.size().height() * scale)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    SheetPaintOptions o;
    o.range = CellRange{1, 1, 1, 1};
    o.scale = scale;
    paintSheet(p, sheet, g, o);
    // The painter has to finish with the image before its pixels are read.
    p.end();
    const QRect ink = inkBox(image);
    QVERIFY(!ink.isEmpty());
    // Turned: the text's length runs down the cell.
    QVERIFY2(ink.height() > 2 * ink.width(), qPrintable(QStringLiteral("%1x%2").arg(ink.width()).arg(ink.height())));
    // The ink's centre is compared with the middle of the cell: below it for text that starts at
    // the foot, above it for text that starts at the head.
    QCOMPARE(ink.center().y() > image.height() / 2, inkAtFoot);
}

void TestLayouts::casesPrintAtTrueSize_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("landscape");
    // Heights of -1 mark a distance that is not checked. The jewel case prints two separate parts,
    // so four lines cross the page: 120 mm for the booklet, a free gap, and 118 mm for the tray
    // card.
    QTest::addColumn<QVector<double>>("heights");      // between the lines across, top to bottom
    QTest::addColumn<QVector<double>>("trayParts");    // between the lines down the lowest part
    QTest::addColumn<QVector<double>>("upperParts");   // down the highest part, when it differs
    // The booklet above, then the tray card: its spines, its face.
    QTest::newRow("jewel") << "jewel" << false << QVector<double>{120, -1, 118}
                           << QVector<double>{6.5, 138, 6.5} << QVector<double>{120};
    // One piece with the spine in the middle: 129.5 + 14 + 129.5 gives 273 mm across. There is no
    // differing upper part, so the last column stays empty and that check is skipped.
    QTest::newRow("dvd") << "dvd" << true << QVector<double>{183} << QVector<double>{129.5, 14, 129.5}
                         << QVector<double>{};
}

void TestLayouts::casesPrintAtTrueSize()
{
    QFETCH(QString, layout);
    QFETCH(bool, landscape);
    QFETCH(QVector<double>, heights);
    QFETCH(QVector<double>, trayParts);
    QFETCH(QVector<double>, upperParts);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("case.pdf"));
    // Measured at the starting row count and again at the largest one: more rows must make the
    // rows lower, not the printed case bigger.
    for (const QString &rows : {QStringLiteral("start"), QStringLiteral("most")}) {
        QStringList steps{"layout", layout};
        if (rows == QLatin1String("most"))
            steps << "rows" << QString::number(Layouts::byName(layout)->rows.max);
        QCOMPARE(runBatch(steps + QStringList{"render", pdf}, dir.path()).exitCode, 0);
        const QImage page = renderedPage(pdf, dir.path());
        QVERIFY(!page.isNull());
        QCOMPARE(page.width() > page.height(), landscape);

        const QVector<double> across = linesIn(page, false, 0, page.width());
        // The line between two parts that do not touch (the jewel's gap) is no size.
        QVector<double> measured = gaps(across);
        // Puts -1 in place of the measured gap wherever -1 is expected, so that pair compares as
        // equal. The number of lines still has to match, because within() checks it first.
        for (int i = 0; i < heights.size() && i < measured.size(); ++i)
            if (heights[i] < 0)
                measured[i] = -1;
        QVERIFY2(within(measured, heights), qPrintable(rows + ": " + mmList(across)));

        // Down the lowest part, and down the highest where it differs.
        const auto partLines = [&](int top, int bottom) {
            // Converts millimetres to dots and starts ten dots inside the part, which keeps the
            // strip off its upper and lower lines. A border row that still slips in is far less
            // than the fifth of the strip linesIn asks for.
            return linesIn(page, true, int(top / MmPerDot) + 10, int(bottom / MmPerDot) - 10);
        };
        // The height check above leaves the test if lines are missing, so the last two entries
        // exist here. They bound the lowest part, the tray card of the jewel case or the whole DVD
        // cover.
        const QVector<double> tray = partLines(int(across[across.size() - 2]), int(across.last()));
        QVERIFY2(within(gaps(tray), trayParts), qPrintable(rows + ": " + mmList(tray)));
        // The single gaps may each be off by 0.3 mm and together by 0.9 mm; the total is held to
        // 0.3 mm as well. It is 151 mm for the jewel case and 273 mm for the DVD. Starting from
        // 0.0 keeps the sum in doubles.
        const double whole = std::accumulate(trayParts.begin(), trayParts.end(), 0.0);
        QVERIFY2(std::abs(tray.last() - tray.first() - whole) <= 0.3, qPrintable(rows + ": " + mmList(tray)));
        if (!upperParts.isEmpty()) {
            const QVector<double> upper = partLines(int(across[0]), int(across[1]));
            QVERIFY2(within(gaps(upper), upperParts), qPrintable(rows + ": " + mmList(upper)));
        }
    }
}

void TestLayouts::labelPrintsAtTrueSize_data()
{
    QTest::addColumn<int>("hole");
    QTest::newRow("41 mm") << 41;
    QTest::newRow("18 mm") << 18;
}

void TestLayouts::labelPrintsAtTrueSize()
{
    QFETCH(int, hole);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
    // No list or heading is given, so the rings are what the page shows. Text on a line through
    // the centre would add dark runs and upset the count of four below.
    QCOMPARE(runBatch({"layout", "label", "hole", QString::number(hole), "render", pdf}, dir.path()).exitCode, 0);
    const QImage page = renderedPage(pdf, dir.path());
    QVERIFY(!page.isNull());
    // The disc's box, then the lines through its centre, across and down.
    const QRect disc = inkBox(page);
    for (bool across : {true, false}) {
        // A row through the centre is chosen by the centre's y and a column by its x.
        const int at = across ? disc.center().y() : disc.center().x();
        const QVector<double> runs = runsAlong(page, across, at);
        QCOMPARE(runs.size(), 4);
        // The four runs are the outer ring, both sides of the hole and the outer ring again.
        // Distances go from line centre to line centre, so the thickness of the line does not
        // count. The outer 117 mm must be the same for both holes.
        const double outer = (runs[3] - runs[0]) * MmPerDot;
        const double inner = (runs[2] - runs[1]) * MmPerDot;
        QVERIFY2(std::abs(outer - 117) <= 0.3, qPrintable(QString::number(outer)));
        QVERIFY2(std::abs(inner - hole) <= 0.3, qPrintable(QString::number(inner)));
    }
}

void TestLayouts::labelSheetPrintsAtItsLabels_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("paper");
    QTest::newRow("A4, two labels") << "Avery" << "L6043" << "A4";
    QTest::newRow("Letter, two labels") << "Avery" << "5824" << "US-Letter";
}

// The rings on the rendered page lie where the sheet's labels are cut: each
// label's centre and both diameters, measured across and down, whatever the
// paper setting says.
void TestLayouts::labelSheetPrintsAtItsLabels()
{
    QFETCH(QString, brand);
    QFETCH(QString, part);
    QFETCH(QString, paper);
    // The expected sizes and centres come from the installed label database instead of from
    // numbers in the test. Without that database find() gives null and the test fails; it is not
    // skipped.
    const LabelStock *stock = LabelTemplates::installed().find(brand, part);
    QVERIFY2(stock, "the label database of glabels-data is installed");
    QCOMPARE(stock->paperId, paper);
    QCOMPARE(stock->labelCount(), 2);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    // The paper setting is deliberately the other one of the two. The page must still come out in
    // the stock's own size, which the width and height checks below confirm.
    const QString otherPaper = paper == QLatin1String("A4") ? "letter" : "a4";
    QCOMPARE(runBatch({"paper", otherPaper, "layout", "label", "stock", brand, part, "render", pdf}, dir.path()).exitCode,
             0);
    const QImage page = renderedPage(pdf, dir.path());
    QVERIFY(!page.isNull());
    QVERIFY(std::abs(page.width() * MmPerDot - stock->paperMm.width()) < 0.5);
    QVERIFY(std::abs(page.height() * MmPerDot - stock->paperMm.height()) < 0.5);
    const double r = stock->diameterMm / 2;
    for (const QPointF &centre : stock->centresMm) {
        for (bool across : {true, false}) {
            const double along = across ? centre.x() : centre.y();
            // The line to scan is fixed by the other coordinate: measuring across at a label needs
            // the row of its centre's y, measuring down needs the column of its x.
            const int at = int(std::lround((across ? centre.y() : centre.x()) / MmPerDot));
            // The window reaches 3 mm past the rim on both sides, enough for a slightly misplaced
            // ring to be seen and reported with its position.
            const QVector<double> rings = ringsBetween(page, across, at, along - r - 3, along + r + 3);
            const QString seen = QStringLiteral("%1 at %2, %3: %4")
                                     .arg(across ? "across" : "down")
                                     .arg(centre.x())
                                     .arg(centre.y())
                                     .arg(mmList(rings));
            QVERIFY2(rings.size() == 4, qPrintable(seen));
            // Rings 0 and 3 are the outer edge, so their midpoint must be the label's centre and
            // their distance its diameter. Rings 1 and 2 are the two sides of the hole.
            QVERIFY2(std::abs((rings[0] + rings[3]) / 2 - along) <= 0.3, qPrintable(seen));
            QVERIFY2(std::abs(rings[3] - rings[0] - stock->diameterMm) <= 0.3, qPrintable(seen));
            QVERIFY2(std::abs(rings[2] - rings[1] - stock->holeMm) <= 0.3, qPrintable(seen));
        }
    }
}

// A sheet with its first label used: "Начать с наклейки 2" leaves the first
// label's place blank and prints the second, as the PNG of the page shows too.
void TestLayouts::labelSheetPrintsFromLabelK()
{
    const LabelStock *stock = LabelTemplates::installed().find(QStringLiteral("Avery"), QStringLiteral("L6043"));
    QVERIFY(stock);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("second.pdf"));
    const QString png = dir.filePath(QStringLiteral("second.png"));
    // One run writes the same page as PDF and as PNG. The PNG is asked for at 300 dpi because the
    // checks below convert both pictures with MmPerDot, which holds for that resolution alone.
    QCOMPARE(runBatch({"layout", "label", "stock", "Avery", "L6043", "stock-start", "2", "render", pdf, "render", png,
                       "300"},
                      dir.path())
                 .exitCode,
             0);
    for (const QImage &page : {renderedPage(pdf, dir.path()), QImage(png).convertToFormat(QImage::Format_Grayscale8)}) {
        QVERIFY(!page.isNull());
        // One millimetre more than the radius, so the cutting line itself lies within the box that
        // is examined.
        const double r = stock->diameterMm / 2 + 1;
        auto inkAround = [&](const QPointF &c) {
            // The box must stay on the page. QImage::copy fills whatever lies outside the picture
            // with zero, which is black in this grey format and would count as ink.
            const QRect box(QPoint(int((c.x() - r) / MmPerDot), int((c.y() - r) / MmPerDot)),
                            QPoint(int((c.x() + r) / MmPerDot), int((c.y() + r) / MmPerDot)));
            return inkBox(page.copy(box));
        };
        // Labels are numbered from 1 for the user and from 0 here, so starting at label 2 leaves
        // entry 0 blank and fills entry 1.
        QVERIFY(inkAround(stock->centresMm[0]).isEmpty());
        const QRect second = inkAround(stock->centresMm[1]);
        QVERIFY2(std::abs(second.width() * MmPerDot - stock->diameterMm) <= 0.5, qPrintable(QString::number(second.width())));
    }
    // The stock has two labels, so starting at the third cannot work. That is known only once the
    // stock has been looked up, hence exit code 1 for a failed step and not 2 for a wrong command
    // line, and the message names the stock.
    const ProgramRun far = runBatch({"layout", "label", "stock", "Avery", "L6043", "stock-start", "3"}, dir.path());
    QCOMPARE(far.exitCode, 1);
    QVERIFY2(QString::fromUtf8(far.err).contains("Avery L6043"), far.err.constData());
}

void TestLayouts::everyListToolFillsEveryCase_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("tool");
    for (const char *layout : {"jewel", "dvd", "label"})
        for (const char *tool : {"edit", "m3u", "cue", "scan"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(layout, tool))) << layout << tool;
}

void TestLayouts::everyListToolFillsEveryCase()
{
    QFETCH(QString, layout);
    QFETCH(QString, tool);
    QTemporaryDir dir;
    QStringList steps{"layout", layout};
    QStringList expected;
    if (tool == QLatin1String("edit")) {
        // The first two lines of an edited list are the headings, and the lines after them are the
        // tracks in order.
        steps << "edit" << writeFile(dir.filePath("list.txt"), "Band\nRecord\nSong\nOther\n");
        expected = {"Song", "Other"};
    } else if (tool == QLatin1String("m3u")) {
        // The playlist is written in windows-1251, so the Cyrillic title comes out right only if
        // the reader decodes it that way. The lengths are in seconds: 125 becomes 2:05 and 60
        // becomes 1:00.
        QStringEncoder cp1251("windows-1251");
        steps << "m3u"
              << writeFile(dir.filePath("list.m3u"),
                           cp1251.encode(QStringLiteral("#EXTM3U\r\n#EXTINF:125,Песня\r\na.mp3\r\n#EXTINF:60,Other\r\nb.mp3\r\n")));
        expected = {QStringLiteral("Песня - 2:05"), "Other - 1:00"};
    } else if (tool == QLatin1String("cue")) {
        steps << "cue"
              << writeFile(dir.filePath("disc.cue"), "PERFORMER \"Band\"\nTITLE \"Record\"\nFILE \"x.wav\" WAVE\n"
                                                     "  TRACK 01 AUDIO\n    TITLE \"Song\"\n    INDEX 01 00:00:00\n"
                                                     "  TRACK 02 AUDIO\n    TITLE \"Other\"\n    INDEX 01 02:00:00\n");
        // A track's length is the distance to the start of the next one: from 00:00 to 02:00 gives
        // 2:00. Nothing follows the second track, so it has no length. The disc's performer is put
        // before both titles.
        expected = {"Band - Song - 2:00", "Band - Other"};
    } else {
        writeFile(dir.filePath("music/a.mp3"), "");
        steps << "scan" << dir.filePath("music") << "*" << "1" << "replace";
        expected = {"a.mp3"};
    }
    const QJsonObject d = dumpOf(steps, dir.path());
    const Layout &l = *Layouts::byName(layout);
    // The dump lists cells one after another; keyed by row and column they can be looked up from
    // the places the layout gives. A cell missing from the dump reads as empty text and fails the
    // comparison.
    QHash<QPair<int, int>, QString> texts;
    for (const QJsonValue &c : d["cells"].toArray()) {
        const QJsonObject cell = c.toObject();
        texts.insert({cell["row"].toInt(), cell["col"].toInt()}, cell["text"].toString());
    }
    // The dump holds the row count as text, so it goes through toString() first; asking the JSON
    // value for a number directly would give 0. The count is needed because the place of a slot
    // depends on it.
    const int n = d["rows"].toString().toInt();
    for (int i = 0; i < expected.size(); ++i) {
        const CellPlace slot = l.slotAt(n, i);
        QCOMPARE(texts.value({slot.row, slot.col}), expected[i]);
    }
    // The playlist and the folder scan in this test carry no artist or title, so the headings are
    // checked for the other two tools.
    if (tool == QLatin1String("edit") || tool == QLatin1String("cue")) {
        QCOMPARE(texts.value({l.header1.row, l.header1.col}), QStringLiteral("Band"));
        QCOMPARE(texts.value({l.header2.row, l.header2.col}), QStringLiteral("Record"));
    }
}

void TestLayouts::namesStayInsideTheirCells_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("rows");
    // Two rows for each layout but the envelope, at its smallest and largest row count, where the
    // cells are at their tallest and their lowest. A newly registered layout is covered without a
    // change here.
    for (const Layout *l : Layouts::all()) {
        if (l == &Layouts::envelope())
            continue;
        QTest::newRow(qPrintable(l->name + QStringLiteral(" shortest"))) << l->name << l->rows.min;
        QTest::newRow(qPrintable(l->name + QStringLiteral(" longest"))) << l->name << l->rows.max;
    }
}

void TestLayouts::namesStayInsideTheirCells()
{
    QFETCH(QString, layout);
    QFETCH(int, rows);
    Sleeve sleeve;
    const Layout &l = *Layouts::byName(layout);
    SleeveCommands::newLayoutSleeve(sleeve, l);
    // Goes the way of typed input: the text is set first, then the command takes it over. The
    // check that follows makes sure the count was accepted, since the slots below are worked out
    // from it.
    sleeve.setRowsText(QString::number(rows));
    SleeveCommands::rowCountInput(sleeve);
    QCOMPARE(sleeve.rowCount(), rows);
    const QString name = QStringLiteral("A very long name of a track that no cell holds at its own size.mp3");
    for (int i = 0; i < l.slotCount(rows); ++i)
        setSlot(sleeve, i, name);
    const Sheet &sheet = sleeve.sheet();
    const SheetGeometry g(sheet);
    const double scale = PaintedDpi / Twips::PerInch;
    const QRectF area = g.rangeRect(sheet.PrintArea());
    const QImage image = paintedPrintArea(sheet);
    // The first and the last slot of each column: their ink keeps clear of
    // the cell's sides, so nothing of the name was cut off there.
    for (int column = 0; column < l.listColumns.size(); ++column) {
        for (int k : {0, rows - 1}) {
            const CellPlace slot = l.slot(column, k);
            QRectF cell = g.cellRect(slot.row, slot.col);
            // Moves the cell from sheet coordinates to those of the painted image, whose origin is
            // the corner of the print area, and scales it to pixels.
            cell = QRectF((cell.topLeft() - area.topLeft()) * scale, cell.size() * scale);
            // Takes one pixel off the left and right so that the cell's side lines are not
            // mistaken for ink of the name.
            const QRect inner = cell.toAlignedRect().adjusted(1, 0, -1, 0);
            const QImage part = image.copy(inner);
            const QRect ink = inkBox(part);
            QVERIFY2(!ink.isEmpty(), qPrintable(QStringLiteral("slot %1 of column %2 shows nothing").arg(k).arg(column)));
            if (l.applyHole)
                continue; // the label's chords are checked against the ring
            // Ink in the outermost columns of this cut-out would mean the name runs into the
            // cell's side. A name that had to be shortened at the edge would show just that.
            QVERIFY2(ink.left() > 0 && ink.right() < part.width() - 1,
                     qPrintable(QStringLiteral("slot %1 of column %2: ink %3..%4 of %5")
                                    .arg(k).arg(column).arg(ink.left()).arg(ink.right()).arg(part.width())));
        }
    }
}

void TestLayouts::labelTextStaysInTheRing()
{
    for (int hole : {41, 18}) {
        Sleeve sleeve;
        const Layout &l = *Layouts::byName(QStringLiteral("label"));
        SleeveCommands::newLayoutSleeve(sleeve, l);
        // Set after the layout, because newLayoutSleeve gives a fresh sleeve. Both sizes are
        // tried, since the hole decides how close to the centre text may come.
        sleeve.setHoleMillimetres(hole);
        const QString name = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
        setHeadings(sleeve, name, name);
        for (int i = 0; i < l.slotCount(sleeve.rowCount()); ++i)
            setSlot(sleeve, i, name);
        // Every cell of the sheet too, the margins and the hole's band included.
        Sheet &sheet = sleeve.sheet();
        // Rows and columns are counted from 1 and the upper limits belong to the sheet. Cells that
        // already hold text are left alone.
        for (int r = 1; r <= sheet.MaxRow(); ++r)
            for (int c = 1; c <= sheet.MaxCol(); ++c)
                if (sheet.CellText(r, c).isEmpty())
                    sheet.SetCellText(r, c, name);
        const SheetGeometry g(sheet);
        const double scale = PaintedDpi / Twips::PerInch;
        const QRectF area = g.rangeRect(sheet.PrintArea());
        const QImage image = paintedPrintArea(sheet);
        // The ring's box is moved into the coordinates of the painted print area. Of the hole's
        // box below just the width is used; both circles are measured from the centre of the outer
        // one.
        const QRectF disc = QRectF(g.objectBox(*sheet.object(sheet.textRing().outer)).topLeft() - area.topLeft(),
                                   g.objectBox(*sheet.object(sheet.textRing().outer)).size());
        const QRectF holeBox = g.objectBox(*sheet.object(sheet.textRing().inner));
        const QPointF centre = disc.center() * scale;
        const double outer = disc.width() / 2 * scale;
        const double inner = holeBox.width() / 2 * scale;
        QVERIFY(std::abs(holeBox.width() / Twips::PerMillimetre - hole) < 0.1);
        // Counts the ink that was found inside the ring. Without the lower limit at the end, a
        // label that painted no text at all would pass.
        int inkInRing = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) >= 128)
                    continue;
                // Half a pixel is added so that the distance is taken from the pixel's middle, not
                // from its corner.
                const double d = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
                // The two circles are drawn in ink too. Pixels within 2.5 of either radius, about
                // 0.4 mm at this resolution, belong to the lines and are not judged.
                const bool onLine = std::abs(d - outer) < 2.5 || std::abs(d - inner) < 2.5;
                if (onLine)
                    continue;
                QVERIFY2(d < outer && d > inner, qPrintable(QStringLiteral("ink at %1,%2, %3 from the centre")
                                                                .arg(x).arg(y).arg(d)));
                ++inkInRing;
            }
        }
        QVERIFY(inkInRing > 1000);
    }
}

void TestLayouts::spinesCarryTheHeadings()
{
    QTemporaryDir dir;
    const QString list = writeFile(dir.filePath("list.txt"), "Band\nRecord\n");
    // An empty first line means no artist. The spine must then show the title alone, without the
    // dash that joins the two.
    const QString alone = writeFile(dir.filePath("alone.txt"), "\nRecord\n");
    struct Case {
        QStringList steps;
        QString text;
        int orientation;
    };
    // The switch is set before the list in one case and after it in others, so both orders are
    // covered: headings written onto a turned spine, and a spine turned with its text in place.
    // The last case turns it down and up again.
    const QList<Case> cases{
        {{"layout", "jewel", "edit", list}, QStringLiteral("Band — Record"), TextOrientation::Up},
        {{"layout", "jewel", "spine", "down", "edit", list}, QStringLiteral("Band — Record"), TextOrientation::Down},
        {{"layout", "dvd", "edit", alone, "spine", "down"}, QStringLiteral("Record"), TextOrientation::Down},
        {{"layout", "dvd", "edit", list, "spine", "down", "spine", "up"}, QStringLiteral("Band — Record"), TextOrientation::Up},
    };
    for (const Case &c : cases) {
        const QJsonObject d = dumpOf(c.steps, dir.path());
        // The layout's name is taken from the second step, so every case in the list has to begin
        // with "layout" and a name.
        const Layout &l = *Layouts::byName(c.steps[1]);
        for (const CellPlace &spine : l.spineCells) {
            bool found = false;
            for (const QJsonValue &v : d["cells"].toArray()) {
                const QJsonObject cell = v.toObject();
                if (cell["row"].toInt() != spine.row || cell["col"].toInt() != spine.col)
                    continue;
                found = true;
                QCOMPARE(cell["text"].toString(), c.text);
                QCOMPARE(cell["align"].toObject()["orientation"].toInt(), c.orientation);
            }
            // The dump may not mention a cell at all, and then the comparisons inside the loop
            // would never run. This catches a spine that is missing altogether.
            QVERIFY(found);
        }
    }
}

void TestLayouts::savedCaseOpensAsItWas_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("jewel") << QStringList{"layout", "jewel", "rows", "33", "spine", "down", "setca", "on"};
    // The switches stay at their defaults here, and the file is still expected in the second form:
    // a layout other than the envelope needs it in order to be named.
    QTest::newRow("dvd") << QStringList{"layout", "dvd", "rows", "10"};
    // A font is set on a single cell as well, so the comparison also covers formatting that
    // differs from the built-in sheet.
    QTest::newRow("label") << QStringList{"layout", "label", "hole", "18", "rows", "16", "select", "2", "3", "2", "3",
                                          "font", "Times New Roman", "20", "bold"};
}

void TestLayouts::savedCaseOpensAsItWas()
{
    QFETCH(QStringList, steps);
    QTemporaryDir dir;
    const QString list = writeFile(dir.filePath("list.txt"), "Band\nRecord\nSong\nOther\n");
    const QString path = dir.filePath(QStringLiteral("case.tnl"));
    QJsonObject saved = dumpOf(steps + QStringList{"edit", list, "save", path}, dir.path());
    // As in the spine test, the second step must be the layout's name, for it is expected in the
    // file's first key.
    QVERIFY(readFile(path).startsWith("#Tarnisol 2\r\nlayout=" + steps[1].toLatin1() + "\r\n"));
    // Opened on the envelope of a fresh start, the document brings its case.
    QJsonObject opened = dumpOf({"open", path}, dir.path());
    for (const char *key : {"activeCell", "selection", "canUndo", "canRedo", "documentModified"}) {
        saved.remove(QLatin1String(key));
        opened.remove(QLatin1String(key));
    }
    QCOMPARE(opened, saved);
}

void TestLayouts::layoutChangeIsOneUndoStep()
{
    QTemporaryDir dir;
    const QString list = writeFile(dir.filePath("list.txt"), "Band\nRecord\nSong\n");
    // The reference is the same sequence without the layout change. Cursor and selection are not
    // removed below, so a single undo has to bring those back too, along with the list and the 30
    // rows.
    QJsonObject before = dumpOf({"edit", list, "rows", "30"}, dir.path());
    QJsonObject undone = dumpOf({"edit", list, "rows", "30", "layout", "label", "undo"}, dir.path());
    const QJsonObject redone = dumpOf({"edit", list, "rows", "30", "layout", "label", "undo", "redo"}, dir.path());
    QCOMPARE(redone["layout"].toString(), QStringLiteral("label"));
    // The label comes with its own starting count of 8 and does not keep the 30 rows of the
    // envelope.
    QCOMPARE(redone["rows"].toString(), QStringLiteral("8"));
    for (const char *key : {"canUndo", "canRedo", "documentModified"}) {
        before.remove(QLatin1String(key));
        undone.remove(QLatin1String(key));
    }
    QCOMPARE(undone, before);
}

void TestLayouts::rowCountFollowsTheLayout()
{
    QTemporaryDir dir;
    for (const Layout *l : Layouts::all()) {
        // Below the least the count becomes the least; above the most it is refused.
        const QJsonObject low = dumpOf({"layout", l->name, "rows", "1"}, dir.path());
        QCOMPARE(low["rows"].toString(), QString::number(l->rows.min));
        QCOMPARE(low["previousRowCount"].toInt(), l->rows.min);
        const ProgramRun high = runBatch({"layout", l->name, "rows", QString::number(l->rows.max + 1)}, dir.path());
        QCOMPARE(high.exitCode, 1);
        // The arrows stop at their end.
        QStringList ups{"layout", l->name, "rows", QString::number(l->rows.arrowsMax - 1), "up", "up"};
        QCOMPARE(dumpOf(ups, dir.path())["upDown"].toInt(), l->rows.arrowsMax);
    }
}

void TestLayouts::toolbarNewKeepsTheCase()
{
    QTemporaryDir dir;
    const QString list = writeFile(dir.filePath("list.txt"), "Band\nRecord\nSong\n");
    // The reference is a jewel case nobody has touched. Starting anew must give its cells and row
    // count, with the spine reading up again, while the layout stays the jewel's and does not fall
    // back to the envelope.
    const QJsonObject fresh = dumpOf({"layout", "jewel"}, dir.path());
    QJsonObject renewed = dumpOf({"layout", "jewel", "edit", list, "rows", "40", "spine", "down", "new"}, dir.path());
    QCOMPARE(renewed["layout"].toString(), QStringLiteral("jewel"));
    QCOMPARE(renewed["cells"], fresh["cells"]);
    QCOMPARE(renewed["rows"], fresh["rows"]);
    QCOMPARE(renewed["spine"].toString(), QStringLiteral("up"));
}

void TestLayouts::windowCreatesEveryLayout()
{
    ProgramWindows program;
    MainWindow &w = program.main;
    auto *create = findControl<QMenu>(&w, "CreateMenu");
    QStringList captions;
    for (QAction *a : create->actions())
        captions.append(a->text());
    // The order counts too: the menu's entries must appear exactly as listed here.
    QCOMPARE(captions, (QStringList{QStringLiteral("Конверт"), QStringLiteral("Вкладыш для коробки CD"),
                                    QStringLiteral("Обложка для коробки DVD"), QStringLiteral("Наклейка на диск")}));
    auto *shown = findControl<QLabel>(&w, "LayoutShown");
    QCOMPARE(shown->text(), QStringLiteral("Конверт"));

    // A modified sleeve is kept when the question is cancelled.
    program.sleeve.setDocumentModified(1);
    {
        ModalAnswers answers;
        answers.box(QMessageBox::Cancel);
        findControl<QAction>(&w, "Create_jewel")->trigger();
        // Fails if the question was never asked. Without this check, a creation that did nothing
        // for some other reason would look like a cancelled one.
        QVERIFY(answers.allGiven());
    }
    QCOMPARE(&program.sleeve.layout(), &Layouts::envelope());
    {
        ModalAnswers answers;
        answers.box(QMessageBox::Ok);
        findControl<QAction>(&w, "Create_jewel")->trigger();
        QVERIFY(answers.allGiven());
    }
    QCOMPARE(program.sleeve.layout().name, QStringLiteral("jewel"));
    QCOMPARE(shown->text(), QStringLiteral("Вкладыш для коробки CD"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Без имени — Вкладыш для коробки CD[*] — Tarnisol"));
    QCOMPARE(findControl<QLineEdit>(&w, "rows")->text(), QStringLiteral("20"));
    // The window offers the switches that suit the case: the jewel has spines but no hole.
    QVERIFY(findControl<QAction>(&w, "SpineDown")->isEnabled());
    QVERIFY(!findControl<QAction>(&w, "SmallHole")->isEnabled());
    findControl<QAction>(&w, "SpineDown")->trigger();
    QVERIFY(!program.sleeve.spineReadsUp());

    // "Отменить" twice: the switch, then the new case.
    findControl<QAction>(&w, "Undo")->trigger();
    findControl<QAction>(&w, "Undo")->trigger();
    QCOMPARE(&program.sleeve.layout(), &Layouts::envelope());
    QCOMPARE(shown->text(), QStringLiteral("Конверт"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Без имени[*] — Tarnisol"));

    // "Создать" → the envelope, from another case, gives the sleeve of the
    // start: its print area and all, but for the modified mark and the step.
    QJsonObject start = sleeveToJson(Sleeve());
    findControl<QAction>(&w, "Redo")->trigger();
    QCOMPARE(program.sleeve.layout().name, QStringLiteral("jewel"));
    // Clears the modified mark so that creating the envelope asks nothing; no answers are prepared
    // at this point, and a question would be left waiting.
    program.sleeve.setDocumentModified(0);
    findControl<QAction>(&w, "Create_envelope")->trigger();
    QJsonObject created = sleeveToJson(program.sleeve);
    for (const char *key : {"documentModified", "canUndo", "canRedo"}) {
        start.remove(QLatin1String(key));
        created.remove(QLatin1String(key));
    }
    // Compared on its own first, so that a wrong print area is named by the failure instead of
    // being buried in two whole dumps.
    QCOMPARE(created.value("printArea"), start.value("printArea"));
    QCOMPARE(created, start);
}

void TestLayouts::listEditorShowsTheLayoutsColumns()
{
    // The disc label's one list column has one heading and fills the grid;
    // the envelope keeps its two, and the editor follows a change of case.
    ProgramWindows program;
    MainWindow &w = program.main;
    // The label comes first and the envelope second, so the same window must go from one column
    // back to two.
    for (const char *name : {"label", "envelope"}) {
        SleeveCommands::newLayoutSleeve(program.sleeve, *Layouts::byName(QLatin1String(name)));
        w.editList();
        ListEditorWindow *editor = w.listEditor();
        QVERIFY(editor->isVisible());
        auto *grid = findControl<QTableView>(editor, "files");
        const bool one = QLatin1String(name) == QLatin1String("label");
        QCOMPARE(grid->model()->columnCount(), one ? 1 : 2);
        QCOMPARE(findControl<QLabel>(editor, "Label5")->isVisible(), !one);
        if (one) {
            // Two pixels are allowed for, so the check is that the column fills the visible width,
            // not that it matches it exactly.
            QVERIFY2(grid->columnWidth(0) >= grid->viewport()->width() - 2,
                     qPrintable(QStringLiteral("%1 of %2").arg(grid->columnWidth(0)).arg(grid->viewport()->width())));
            QVERIFY(findControl<QLabel>(editor, "Label3")->width() > grid->width() / 2);
        }
        // Leaves the editor before the next round puts another layout under it.
        editor->cancel();
    }
}

void TestLayouts::headingSelectedWhereItsTextIs_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("jewel") << "jewel";
    QTest::newRow("label") << "label";
}

void TestLayouts::headingSelectedWhereItsTextIs()
{
    // The jewel case's heading is drawn across its merged range, the label's
    // in its cell's chord of the disc: the selected heading's box is there,
    // not around the first cell alone, not past the label's edge.
    QFETCH(QString, layout);
    Sleeve sleeve;
    SleeveCommands::newLayoutSleeve(sleeve, *Layouts::byName(layout));
    const Sheet &sheet = sleeve.sheet();
    const CellPlace heading = sleeve.layout().header1;
    sleeve.sheet().SetActiveCell(heading.row, heading.col);

    const SheetGeometry g(sheet);
    SheetPaintOptions o;
    o.range = CellRange{1, 1, sheet.MaxRow(), sheet.MaxCol()};
    o.scale = 96.0 / Twips::PerInch;
    o.showSelection = true;
    o.onePixelLines = true;
    const QRectF whole = g.rangeRect(o.range);
    // Four spare pixels each way leave room for a selection line drawn on the far edge of the
    // sheet.
    QImage image((whole.size() * o.scale).toSize() + QSize(4, 4), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        paintSheet(p, sheet, g, o);
    }
    // Collects the pixels of exactly the colour used for the selection. The painter's scope has
    // closed by now, so the image is complete.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(0x22, 0x44, 0x99))
                box |= QRect(x, y, 1, 1);
    // For the jewel this is the whole merged range of the heading. For the label it is the
    // starting rectangle that the disc's edge then narrows.
    QRectF text = g.rangeRect(sheet.mergedRangeAt(heading.row, heading.col));
    if (const DrawingObject *disc = sheet.object(sheet.textRing().outer)) {
        // The chord at the row's edge nearer the rim.
        const QRectF d = g.objectBox(*disc);
        // The row's edge farther from the centre is the one that counts, because the disc is
        // narrowest there.
        const double dy = std::max(std::abs(text.top() - d.center().y()), std::abs(text.bottom() - d.center().y()));
        // Half the chord at that height, from the circle's equation. At 0.6 of the radius the root
        // gives 0.8, so a radius of 58.5 mm leaves 46.8 mm on either side. The row must lie within
        // the disc's height, or the root would be of a negative number.
        const double half = d.width() / 2 * std::sqrt(1 - std::pow(dy / (d.height() / 2), 2));
        text = QRectF(QPointF(std::max(text.left(), d.center().x() - half), text.top()),
                      QPointF(std::min(text.right(), d.center().x() + half), text.bottom()));
        // Makes sure that the disc really narrows this heading by a tenth or more. Otherwise a box
        // drawn around the plain cell would pass as well.
        QVERIFY(text.width() < g.cellRect(heading.row, heading.col).width() * 0.9);
    } else {
        // The counterpart for the jewel: the merged range must be clearly wider than its first
        // cell, or the two could not be told apart.
        QVERIFY(text.width() > g.cellRect(heading.row, heading.col).width() * 1.5);
    }
    const QRect expected = QRectF(text.topLeft() * o.scale, text.size() * o.scale).toRect();
    QVERIFY2(std::abs(box.left() - expected.left()) <= 2 && std::abs(box.right() - expected.right()) <= 2
                 && std::abs(box.top() - expected.top()) <= 2 && std::abs(box.bottom() - expected.bottom()) <= 2,
             qPrintable(QStringLiteral("box %1,%2 %3x%4, text %5,%6 %7x%8")
                            .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                            .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height())));
}

void TestLayouts::everyCaseSpeaksOfItself_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("exported");
    QTest::addColumn<QString>("noun");
    // The envelope's words are those of old.
    QTest::newRow("envelope") << "envelope" << "новый конверт" << "Конверт сохранён в " << "Конверт";
    QTest::newRow("jewel") << "jewel" << "новый вкладыш" << "Вкладыш сохранён в " << "Вкладыш";
    // Обложка and Наклейка are feminine, so both the adjective and the participle change with the
    // noun. The table therefore holds whole phrases for each layout.
    QTest::newRow("dvd") << "dvd" << "новая обложка" << "Обложка сохранена в " << "Обложка";
    QTest::newRow("label") << "label" << "новая наклейка" << "Наклейка сохранена в " << "Наклейка";
}

void TestLayouts::everyCaseSpeaksOfItself()
{
    // "Создать", "Экспорт в PDF" and a paper too small name the case made, not an envelope.
    QFETCH(QString, layout);
    QFETCH(QString, step);
    QFETCH(QString, exported);
    QFETCH(QString, noun);
    ProgramWindows program;
    MainWindow &w = program.main;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A new envelope over the envelope at start would change nothing.
    if (layout == QLatin1String("envelope")) {
        findControl<QAction>(&w, "Create_label")->trigger();
        // Clears the modified mark so that the creation below runs without a question to answer.
        program.sleeve.setDocumentModified(0);
    }
    findControl<QAction>(&w, qPrintable("Create_" + layout))->trigger();
    QCOMPARE(program.sleeve.layout().name, layout);
    QCOMPARE(findControl<QAction>(&w, "Undo")->text(), "Отменить: " + step);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("case.pdf");
    ModalAnswers answers;
    // The prepared answer must be in place before the export is triggered, because the file dialog
    // holds up the call until it gets one.
    answers.file(pdf);
    findControl<QAction>(&w, "ExportPdf")->trigger();
    QVERIFY(answers.allGiven());
    // The name offered for an untitled sleeve is the caption of its layout, which is longer than
    // the noun used in the messages.
    QCOMPARE(answers.shown, QStringList{program.sleeve.layout().caption() + ".pdf"});
    QCOMPARE(w.statusBar()->currentMessage(), exported + pdf);
    QVERIFY(QFileInfo(pdf).size() > 0);

    try {
        // A6 is 105 by 148 mm, less than the 117 mm disc or the jewel's 151 mm tray card. The page
        // must be refused with an error, not scaled down to fit.
        sleevePage(program.sleeve, QPageSize(QPageSize::A6));
        QFAIL("the case fits A6");
    } catch (const SleeveError &e) {
        QVERIFY2(e.message().startsWith(noun + " (") && e.message().contains("не помещается на бумаге A6"),
                 qPrintable(e.message()));
    }
}

// Supplies the main function that creates the application and runs the tests. The moc file is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestLayouts)
#include "test_layouts.moc"
