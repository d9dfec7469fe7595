// The row count change: the sleeve grows and shrinks by two list rows a unit,
// every entry keeping its slot, the drawings following the panels.
#include "sheet/rowcountchange.h"
#include "sheet/sheet.h"
#include "sheet/envelopelayout.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"
#include "sheet/sleevejson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

using namespace SleeveMap;

// What one slot should hold. The same value serves to fill the slot and to check it later, so no
// copy of the sheet has to be kept.
struct Entry {
    QString text;
    CellFont font;
    CellAlignment align;
};

// Every slot a text and a style of its own; some texts hold what a record
// could stumble over.
Entry entryFor(int col, int k)
{
    Entry e;
    e.text = QStringLiteral("%1-%2").arg(col).arg(k);
    if (k % 7 == 0)
        e.text += QStringLiteral(" *\\ Ω日");
    e.font.name = k % 2 ? QStringLiteral("Arial") : QStringLiteral("Times New Roman");
    // Whole points from 8 to 16. A record carries no fractions, so a size such as 10.5 would not
    // come back and the check would fail for the wrong reason.
    e.font.size = qint16((8 + k % 9) * 20);
    e.font.bold = k % 3 == 0;
    e.font.italic = k % 5 == 0;
    // The slot number times 1000 plus the column gives every slot a colour of its own, so an entry
    // that landed in the wrong slot or column shows up even where the other style values repeat.
    e.font.color = quint32(k * 1000 + col);
    e.align = CellAlignment{qint16(2 + k % 3), k % 2 == 0, qint16(1 + k % 3), 0};
    return e;
}

// Fills both list columns, 3 and 5, for a sleeve that already has n rows. It leaves the last slot
// of column 5 active, so the selection checked after a change is not just the old one.
void fillSlots(Sheet &sheet, int n)
{
    for (int col : {3, 5}) {
        for (int k = 1; k <= slotsPerColumn(n); ++k) {
            const Entry e = entryFor(col, k);
            sheet.SetActiveCell(slotRow(k), col);
            sheet.SetText(e.text);
            sheet.setSelectionFont(e.font);
            sheet.SetCellAlignment(e.align.horizontal, e.align.wrap, e.align.vertical, e.align.orientation);
        }
    }
}

// The count goes in as text, and ChangeRowCount reads it from there; the text therefore has to be
// set first.
void changeTo(Sleeve &sleeve, int n)
{
    sleeve.setRowsText(QString::number(n));
    ChangeRowCount(sleeve);
}

// The top or bottom edge of an object in a new, unchanged sleeve, which has 25 rows. It serves as
// the base that the expected shifts are added to.
float templateY(int id, bool second)
{
    Sleeve fresh;
    float x1, y1, x2, y2;
    fresh.sheet().GetObjectPosition(id, x1, y1, x2, y2);
    return second ? y2 : y1;
}

// The borders the sleeve has for N rows, column by column 2 to 6.
CellBorder expectedBorder(int n, int row, int col)
{
    using namespace BorderStyle;
    // Starts from a cell without explicit borders; rows and columns not named below keep it. For n
    // = 25 the bands are row 3, the list rows 4 to 27, the fold row 28, the back rows 29 to 54 and
    // the closing row 55.
    CellBorder b;
    auto set = [&](qint16 l, qint16 r, qint16 t, qint16 bo) {
        b.left = l;
        b.right = r;
        b.top = t;
        b.bottom = bo;
    };
    if (row == 3) {
        if (col >= 3 && col <= 5)
            set(Thin, Thin, FoldLine, Thin);
    } else if (row >= 4 && row <= n + 2) {
        // Both tables are indexed by column minus 2, so the function may be called only for
        // columns 2 to 6.
        const qint16 l[] = {Thin, Thin, Thin, None, None};
        const qint16 r[] = {None, None, Thin, Thin, Thin};
        set(l[col - 2], r[col - 2], None, None);
    } else if (row == n + 3) {
        if (col == 3)
            set(Thin, None, None, FoldLine);
        else if (col == 4)
            set(Thin, Thin, None, FoldLine);
        else if (col == 5)
            set(None, Thin, None, FoldLine);
    } else if (row >= n + 4 && row <= 2 * n + 4) {
        if (col == 3)
            set(Thin, None, None, None);
        else if (col == 5)
            set(None, Thin, None, None);
    } else if (row == 2 * n + 5) {
        if (col == 3)
            set(Thin, None, None, Thin);
        else if (col == 4)
            set(None, None, None, Thin);
        else if (col == 5)
            set(None, Thin, None, Thin);
    }
    return b;
}

} // namespace

class TestRowCount : public QObject
{
    Q_OBJECT
private slots:
    void change_data();
    void change();
    void rowHeights_data();
    void rowHeights();
    void growAndShrinkBack();
    void sameCountChangesNothing();
    void refusedCounts_data();
    void refusedCounts();
    void viewsHearOnce_data();
    void viewsHearOnce();
};

// Steps by one in both directions, larger steps, and the limits 2 and 104. Shrinking must drop the
// slots that no longer exist; growing must open blank ones.
void TestRowCount::change_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("25 to 26") << 25 << 26;
    QTest::newRow("26 to 25") << 26 << 25;
    QTest::newRow("25 to 30") << 25 << 30;
    QTest::newRow("30 to 25") << 30 << 25;
    QTest::newRow("25 to 104") << 25 << 104;
    QTest::newRow("104 to 25") << 104 << 25;
    QTest::newRow("25 to 2") << 25 << 2;
    QTest::newRow("2 to 27") << 2 << 27;
}

void TestRowCount::change()
{
    QFETCH(int, from);
    QFETCH(int, to);

    Sleeve sleeve;
    Sheet &sheet = sleeve.sheet();
    // A new sleeve already has 25 rows. Any other starting count must be set before the slots are
    // filled, because the number and place of the slots depend on it.
    if (from != 25)
        changeTo(sleeve, from);
    fillSlots(sheet, from);
    changeTo(sleeve, to);

    QCOMPARE(sheet.MaxRow(), 2 * to + 9);
    QCOMPARE(sleeve.previousRowCount(), to);
    QVERIFY(sheet.EnableProtection());
    QCOMPARE(sheet.selectedRange(), (CellRange{3, 3, 3, 3}));
    // The print area ends one row below the last slot row: with 25 rows that is row 56 of 59.
    QCOMPARE(sheet.PrintArea(), (CellRange{1, 1, 2 * to + 6, 6}));

    // What a slot opened by growing must look like: no text, 11 points (220) and the plain
    // alignment, with the remaining font values at their defaults.
    const Entry blank{QString(), [] {
                          CellFont f;
                          f.size = 220;
                          return f;
                      }(),
                      CellAlignment{3, false, 2, 0}};
    for (int col : {3, 5}) {
        for (int k = 1; k <= slotsPerColumn(to); ++k) {
            // Entries are followed by slot number. Slots that existed before keep their entry,
            // even where the slot now lies on the other side of the fold.
            const Entry want = k <= slotsPerColumn(from) ? entryFor(col, k) : blank;
            const Cell &got = sheet.cell(slotRow(k), col);
            QVERIFY2(got.text == want.text, qPrintable(QStringLiteral("slot %1 of column %2").arg(k).arg(col)));
            QVERIFY2(got.font == want.font, qPrintable(QStringLiteral("font of slot %1").arg(k)));
            QVERIFY2(got.align == want.align, qPrintable(QStringLiteral("alignment of slot %1").arg(k)));
        }
        // After shrinking, no text of a dropped slot may remain in the rows under the sleeve.
        for (int row = lastSlotRow(to) + 1; row <= sheet.MaxRow(); ++row)
            QVERIFY2(sheet.CellText(row, col).isEmpty(), qPrintable(QStringLiteral("row %1 below").arg(row)));
    }

    // The outline follows the panels: borders of every sleeve row for N = to.
    for (int row = 3; row <= lastSlotRow(to) + 1; ++row)
        for (int col = 2; col <= 6; ++col)
            QVERIFY2(sheet.cell(row, col).border == expectedBorder(to, row, col),
                     qPrintable(QStringLiteral("border of (%1, %2)").arg(row).arg(col)));

    // Fold corners on the fold row, the cut-out (object 10 with it) on the last three back rows.
    const int delta = to - 25;
    for (int id : {7, 8, 3, 9, 11, 10}) {
        // Each added unit puts one row above the fold and two above the end of the back. From 25
        // to 30 the corners move 5 rows down and the others 10; from 25 to 2 they move up by 23
        // and 46.
        const int rows = id == 7 || id == 8 ? delta : 2 * delta;
        float x1, y1, x2, y2;
        sheet.GetObjectPosition(id, x1, y1, x2, y2);
        QCOMPARE(y1, templateY(id, false) + float(rows));
        QCOMPARE(y2, templateY(id, true) + float(rows));
    }
}

// The panels keep their total height, so the row height is that total divided by the row count,
// and the remainder is handed out one unit at a time to the rows listed as taller.
void TestRowCount::rowHeights_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("frontHeight");
    QTest::addColumn<QList<int>>("tallerFront");
    QTest::addColumn<int>("backHeight");
    QTest::addColumn<QList<int>>("tallerBack");

    QList<int> back26;
    for (int r = 30; r <= 54; ++r)
        back26 << r;
    QList<int> front30;
    for (int r = 4; r <= 32; r += 2)
        front30 << r;
    QTest::newRow("25") << 25 << 255 << QList<int>{} << 255 << QList<int>{};
    // The front has 6375 / 26 = 245, remainder 5, and every fifth row (26 / 5) takes one unit
    // more. The back has 28 rows: 6885 / 28 = 245, remainder 25, and with a step of 28 / 25 = 1
    // these are 25 rows in succession from row 30.
    QTest::newRow("26") << 26 << 245 << QList<int>{4, 9, 14, 19, 24} << 245 << back26;
    QTest::newRow("30") << 30 << 212 << front30 << 215 << QList<int>{34, 40, 46, 52, 58};
}

void TestRowCount::rowHeights()
{
    QFETCH(int, n);
    QFETCH(int, frontHeight);
    QFETCH(QList<int>, tallerFront);
    QFETCH(int, backHeight);
    QFETCH(QList<int>, tallerBack);

    Sleeve sleeve;
    changeTo(sleeve, n);
    const Sheet &sheet = sleeve.sheet();
    // Rows 1 to 3 lie above the list and keep their heights at every count.
    QCOMPARE(sheet.RowHeight(1), 255);
    QCOMPARE(sheet.RowHeight(2), 1008);
    QCOMPARE(sheet.RowHeight(3), 576);
    int front = 0, back = 0;
    for (int row = 4; row <= n + 3; ++row) {
        QCOMPARE(sheet.RowHeight(row), frontHeight + (tallerFront.contains(row) ? 1 : 0));
        front += sheet.RowHeight(row);
    }
    for (int row = n + 4; row <= 2 * n + 5; ++row) {
        QCOMPARE(sheet.RowHeight(row), backHeight + (tallerBack.contains(row) ? 1 : 0));
        back += sheet.RowHeight(row);
    }
    // The front total is 25 times 255 and the back total 27 times 255, the heights at 25 rows. The
    // sums must match exactly, so no remainder may be lost.
    QCOMPARE(front, 6375);
    QCOMPARE(back, 6885);
    for (int row = 2 * n + 6; row <= sheet.MaxRow(); ++row)
        QCOMPARE(sheet.RowHeight(row), 255);
}

// One unit up and down again must restore the sleeve, including the heights that were rounded for
// 26 rows.
void TestRowCount::growAndShrinkBack()
{
    Sleeve sleeve;
    fillSlots(sleeve.sheet(), 25);
    const QJsonObject before = sleeveToJson(sleeve);
    changeTo(sleeve, 26);
    changeTo(sleeve, 25);
    const QJsonObject after = sleeveToJson(sleeve);

    for (const char *key : {"maxRow", "rowHeights", "objects", "previousRowCount"})
        QCOMPARE(after[key], before[key]);
    // Every cell of the sleeve itself, rows 1 to 55, as it was.
    const QJsonArray cellsBefore = before["cells"].toArray();
    const QJsonArray cellsAfter = after["cells"].toArray();
    for (int i = 0; i < cellsBefore.size(); ++i) {
        // The cells are matched by their index, so both dumps must list them in the same order.
        // Rows below the last slot row are left out of the comparison.
        if (cellsBefore[i]["row"].toInt() <= lastSlotRow(25))
            QVERIFY2(cellsAfter[i] == cellsBefore[i], qPrintable(QString::number(i)));
    }
}

void TestRowCount::sameCountChangesNothing()
{
    Sleeve sleeve;
    fillSlots(sleeve.sheet(), 25);
    changeTo(sleeve, 30);
    const QJsonObject once = sleeveToJson(sleeve);
    // The rows text still says 30, so this asks for the count the sleeve already has; the complete
    // dump must not change.
    ChangeRowCount(sleeve);
    QCOMPARE(sleeveToJson(sleeve), once);
}

void TestRowCount::refusedCounts_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("message");
    QTest::newRow("no integer") << "abc" << "'abc' is not a valid integer value";
    QTest::newRow("empty") << "" << "'' is not a valid integer value";
    // 1 and 105 lie directly outside the permitted range, so a limit shifted by one would be
    // noticed.
    QTest::newRow("one") << "1" << "Число строк 1 вне допустимых пределов от 2 до 104.";
    QTest::newRow("above the document's range") << "105" << "Число строк 105 вне допустимых пределов от 2 до 104.";
}

// A refused count must leave everything as it was. The sleeve is taken to 30 rows first, so
// falling back to a new 25-row sleeve would not pass either.
void TestRowCount::refusedCounts()
{
    QFETCH(QString, rows);
    QFETCH(QString, message);

    Sleeve sleeve;
    fillSlots(sleeve.sheet(), 25);
    changeTo(sleeve, 30);
    // The refused text is set before the dump is taken; the comparison then covers only what
    // ChangeRowCount does.
    sleeve.setRowsText(rows);
    const QJsonObject before = sleeveToJson(sleeve);
    try {
        ChangeRowCount(sleeve);
        QFAIL("the count was taken");
    } catch (const SleeveError &e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(sleeveToJson(sleeve), before);
}

void TestRowCount::viewsHearOnce_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("25 to 104") << 25 << 104;
    QTest::newRow("104 to 25") << 104 << 25;
    // Even a change to the current count reports itself once.
    QTest::newRow("same count") << 30 << 30;
}

// However many cells move, the views hear of the change once, when it is over,
// and are never asked to repaint in between.
void TestRowCount::viewsHearOnce()
{
    QFETCH(int, from);
    QFETCH(int, to);
    Sleeve sleeve;
    changeTo(sleeve, from);
    fillSlots(sleeve.sheet(), from);
    // The spies are attached after the sleeve is filled, so the signals of the preparation are not
    // counted.
    QSignalSpy changed(&sleeve.sheet(), &Sheet::changed);
    QSignalSpy repaint(&sleeve.sheet(), &Sheet::repaintNow);
    changeTo(sleeve, to);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(repaint.count(), 0);
    QCOMPARE(sleeve.previousRowCount(), to);
}

// Signals and spies work with a QCoreApplication, so no display is needed here.
QTEST_GUILESS_MAIN(TestRowCount)
#include "test_rowcount.moc"
