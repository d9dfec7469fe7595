// Disc cases as layouts: the second document form and its switches, the batch
// steps that choose a layout and set the switches, turned text in the painter.
#include "commands/sleevecommands.h"
#include "commands/sleevehistory.h"
#include "documents/documentfile.h"
#include "files/sleeveerror.h"
#include "sheet/layout.h"
#include "sheet/layouts.h"
#include "sheet/sheet.h"
#include "sheet/sheetgeometry.h"
#include "sheet/sheetpainter.h"
#include "sheet/sleeve.h"
#include "sheet/sleevejson.h"
#include "testsupport.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Saves without questions: no character of these tests is lost.
class NoQuestions : public DocumentQuestions
{
public:
    QString chooseSaveFile(const QString &) override { return {}; }
    bool confirmOverwrite(const QString &) override { return true; }
    bool confirmLosingCharacters(int) override { return true; }
};

void setSlot(Sleeve &sleeve, int index, const QString &text)
{
    const CellPlace slot = sleeve.layout().slotAt(sleeve.rowCount(), index);
    sleeve.sheet().SetCellText(slot.row, slot.col, text);
}

void setHeadings(Sleeve &sleeve, const QString &artist, const QString &title)
{
    const Layout &l = sleeve.layout();
    sleeve.sheet().SetCellText(l.header1.row, l.header1.col, artist);
    sleeve.sheet().SetCellText(l.header2.row, l.header2.col, title);
}

// What a dump says of the sleeve itself, not of where the cursor stands.
QJsonObject held(const Sleeve &sleeve)
{
    QJsonObject o = sleeveToJson(sleeve);
    for (const char *key : {"activeCell", "selection", "canUndo", "canRedo", "documentModified"})
        o.remove(QLatin1String(key));
    return o;
}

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
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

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
};

void TestLayouts::initTestCase()
{
    isolateSettings();
}

void TestLayouts::registryNamesEveryLayout()
{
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
        const CellPlace last = layout->slotAt(n, layout->slotCount(n) - 1);
        QVERIFY(sheet.isValidCell(last.row, last.col));
        QVERIFY(!layout->picturePlace.isEmpty());
    }
    QCOMPARE(Layouts::byName(QStringLiteral("box")), nullptr);
}

void TestLayouts::secondFormCarriesTheSwitches()
{
    QTemporaryDir dir;
    Sleeve sleeve;
    SleeveCommands::newLayoutSleeve(sleeve, Layouts::envelope());
    setHeadings(sleeve, QStringLiteral("Артист"), QStringLiteral("Альбом"));
    setSlot(sleeve, 0, QStringLiteral("01 Первая"));
    setSlot(sleeve, sleeve.layout().slotCount(25) - 1, QStringLiteral("last"));
    sleeve.setSpineReadsUp(false);
    sleeve.setHoleMillimetres(Sleeve::SmallHole);
    sleeve.setListGridShown(true);
    NoQuestions answers;
    const QString path = dir.filePath(QStringLiteral("switches.tnl"));
    QVERIFY(writeDocument(sleeve, path, answers));

    const QByteArray bytes = readFile(path);
    QVERIFY(bytes.startsWith("#Tarnisol 2\r\nlayout=envelope\r\nrows=25\r\nspine=down\r\nhole=18\r\n\r\n"));
    QVERIFY(bytes.endsWith("\r\n1_0\r\n\r\n"));

    Sleeve opened;
    QVERIFY(OpenDocument(opened, path));
    QCOMPARE(held(opened), held(sleeve));
    QCOMPARE(opened.spineReadsUp(), false);
    QCOMPARE(opened.holeMillimetres(), int(Sleeve::SmallHole));
}

void TestLayouts::defaultSwitchesKeepTheFirstForm()
{
    QTemporaryDir dir;
    Sleeve sleeve;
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
    const QByteArray records = "\r\n*\\\r\n*\\\r\n";
    QTest::newRow("unknown layout") << QByteArray("#Tarnisol 2\r\nlayout=box\r\nrows=25\r\n") + records
                                    << QStringLiteral("строке 2: вид «box» неизвестен");
    QTest::newRow("no row count") << QByteArray("#Tarnisol 2\r\nlayout=envelope\r\n") + records
                                  << QStringLiteral("нет ключа «rows»");
    QTest::newRow("row count out of range")
        << QByteArray("#Tarnisol 2\r\nlayout=envelope\r\nrows=105\r\n") + records
        << QStringLiteral("строке 3: число строк 105 вне допустимых пределов");
    QTest::newRow("row count no integer") << QByteArray("#Tarnisol 2\r\nrows=x\r\nlayout=envelope\r\n") + records
                                          << QStringLiteral("строке 2: 'x' is not a valid integer value");
    QTest::newRow("unknown key") << QByteArray("#Tarnisol 2\r\nlayout=envelope\r\nrows=25\r\ncolour=red\r\n") + records
                                 << QStringLiteral("строке 4: неизвестный ключ «colour»");
    QTest::newRow("key twice") << QByteArray("#Tarnisol 2\r\nlayout=envelope\r\nlayout=envelope\r\n") + records
                               << QStringLiteral("строке 3: ключ «layout» повторён");
    QTest::newRow("spine sideways") << QByteArray("#Tarnisol 2\r\nlayout=envelope\r\nrows=25\r\nspine=left\r\n") + records
                                    << QStringLiteral("строке 4: «left» не годится для ключа «spine»");
    QTest::newRow("hole of 20") << QByteArray("#Tarnisol 2\r\nlayout=envelope\r\nrows=25\r\nhole=20\r\n") + records
                                << QStringLiteral("«20» не годится для ключа «hole»");
    QTest::newRow("no key line") << QByteArray("#Tarnisol 2\r\nlayout envelope\r\n") + records
                                 << QStringLiteral("строке 2: строка не вида «ключ=значение»");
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
    setHeadings(sleeve, QStringLiteral("keep"), QString());
    sleeve.setSpineReadsUp(false);
    const Sleeve::Snapshot before = sleeve.snapshot();
    try {
        OpenDocument(sleeve, path);
        QFAIL("the document was read");
    } catch (const SleeveError &e) {
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
    QVERIFY(sleeve.snapshot().holdsSameAs(before));
}

void TestLayouts::batchStepsAndDumpKeys()
{
    QTemporaryDir dir;
    const QJsonObject start = dumpOf({}, dir.path());
    QCOMPARE(start["layout"].toString(), QStringLiteral("envelope"));
    QCOMPARE(start["spine"].toString(), QStringLiteral("up"));
    QCOMPARE(start["hole"].toInt(), 41);

    const QString path = dir.filePath(QStringLiteral("switched.tnl"));
    const QJsonObject switched = dumpOf({"layout", "envelope", "spine", "down", "hole", "18", "save", path}, dir.path());
    QCOMPARE(switched["spine"].toString(), QStringLiteral("down"));
    QCOMPARE(switched["hole"].toInt(), 18);
    // Opened again, the document gives the same sleeve.
    QJsonObject reopened = dumpOf({"open", path}, dir.path());
    QJsonObject saved = switched;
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
    const ProgramRun r = runBatch(QStringList{"dump", dir.filePath("before.json")} + args, dir.path());
    QCOMPARE(r.exitCode, 2);
    QVERIFY(!QFile::exists(dir.filePath("before.json")));
}

void TestLayouts::switchesAreUndoneLikeEveryStep()
{
    QTemporaryDir dir;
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
    sheet.SetMaxRow(1);
    sheet.SetMaxCol(1);
    sheet.SetColWidth(1, 1, 4 * 256);
    sheet.SetRowHeight(1, 1, 3000, false);
    sheet.SetCellText(1, 1, QStringLiteral("WWW"));
    sheet.SetActiveCell(1, 1);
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
    p.end();
    const QRect ink = inkBox(image);
    QVERIFY(!ink.isEmpty());
    // Turned: the text's length runs down the cell.
    QVERIFY2(ink.height() > 2 * ink.width(), qPrintable(QStringLiteral("%1x%2").arg(ink.width()).arg(ink.height())));
    QCOMPARE(ink.center().y() > image.height() / 2, inkAtFoot);
}

QTEST_MAIN(TestLayouts)
#include "test_layouts.moc"
