// The sheet model, the built-in sleeve, the cell map and the row layout.
#include "sheet/conversion.h"
#include "sheet/sheet.h"
#include "sheet/sheetgeometry.h"
#include "sheet/envelopelayout.h"
#include "sheet/sheetlayout.h"
#include "sheet/sheetpainter.h"
#include "sheet/sheettemplate.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

using HeightMap = QMap<int, int>;

namespace {

// The borders of the built-in sleeve, cell by cell (left, right, top, bottom).
CellBorder expectedBorder(int row, int col)
{
    // The constants are qint16 like the border fields, so the lambda below takes them without
    // narrowing.
    const qint16 T = BorderStyle::Thin, D = BorderStyle::FoldLine, O = BorderStyle::None;
    // The four arguments run left, right, top, bottom; every tuple below is read in that order.
    auto b = [](qint16 l, qint16 r, qint16 t, qint16 bo) {
        CellBorder x;
        x.left = l;
        x.right = r;
        x.top = t;
        x.bottom = bo;
        return x;
    };
    // The header row has thin lines on three sides, with the fold line on top.
    if (row == 3 && col >= 3 && col <= 5)
        return b(T, T, D, T);
    // Columns 2 and 6 lie outside the three list columns and carry only their outer edge here.
    // Column 4 has width 0 in the template, yet it still holds the lines on both its sides.
    if (row >= 4 && row <= 27) {
        switch (col) {
        case 2: case 3: return b(T, O, O, O);
        case 4: return b(T, T, O, O);
        case 5: case 6: return b(O, T, O, O);
        }
    }
    // Row 28 repeats the side lines of the list rows but adds the fold line at the bottom, and
    // columns 2 and 6 no longer have an edge.
    if (row == 28) {
        switch (col) {
        case 3: return b(T, O, O, D);
        case 4: return b(T, T, O, D);
        case 5: return b(O, T, O, D);
        }
    }
    // Below the fold only the outer sides are drawn, so column 4 falls through to the empty border
    // at the end.
    if (row >= 29 && row <= 54) {
        if (col == 3) return b(T, O, O, O);
        if (col == 5) return b(O, T, O, O);
    }
    if (row == 55) {
        switch (col) {
        case 3: return b(T, O, O, T);
        case 4: return b(O, O, O, T);
        case 5: return b(O, T, O, T);
        }
    }
    // A cell that no case above names is expected to equal a default-constructed border, so a
    // stray line anywhere else on the sheet fails the test.
    return CellBorder{};
}

// Writes each cell's own address as its text, such as "27:3" for row 27, column 3. After cells are
// moved, the text found in a cell tells which cell it came from.
void fillTexts(Sheet &sheet)
{
    for (int r = 1; r <= sheet.MaxRow(); ++r)
        for (int c = 1; c <= sheet.MaxCol(); ++c)
            sheet.SetCellText(r, c, QStringLiteral("%1:%2").arg(r).arg(c));
}

// How tall, in device pixels, the ink of "HHH" in 72 pt Arial is when a sheet
// of that one cell is drawn at `scale` device pixels per twip on an image of `dpi`.
int inkHeightOfCapitals(int dpi, double scale)
{
    // The sheet is built from scratch without the template, so that no template border or object
    // adds dark pixels to the measurement.
    Sheet sheet;
    sheet.SetMaxRow(1);
    sheet.SetMaxCol(1);
    // 2880 twips are 2 inches or 144 pt, twice the font size, so the capitals are not cut off by
    // the row.
    sheet.SetRowHeight(1, 1, 2880, false);
    sheet.SetColWidth(1, 1, 256 * 60);
    // SetCellFont names no cell and works on the selection, so the cell is made active first.
    sheet.SetActiveCell(1, 1);
    sheet.SetCellFont(QStringLiteral("Arial"), 72, false, false, false, false, 0, false, false);
    // H has a flat top and foot, so its ink height is the height of a capital without the
    // overshoot of round letters.
    sheet.SetCellText(1, 1, QStringLiteral("HHH"));
    const SheetGeometry g(sheet);
    // The conversion to int cuts off the fraction; the added pixel keeps the last partly covered
    // row and column in the image.
    QImage image(int(g.size().width() * scale) + 1, int(g.size().height() * scale) + 1, QImage::Format_RGB32);
    // An inch is 0.0254 m, and adding 0.5 rounds to the nearest whole number: 96 dpi gives
    // 3779.53, stored as 3780.
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read from the image.
        QPainter p(&image);
        SheetPaintOptions o;
        o.range = CellRange{1, 1, 1, 1};
        o.scale = scale;
        paintSheet(p, sheet, g, o);
    }
    // Both start beyond the opposite end so that the first dark pixel sets them. If nothing was
    // drawn the result is minus the image height, which no caller's range accepts.
    int top = image.height(), bottom = -1;
    // A pixel counts as ink only when it is darker than mid-grey, so the faint fringe of smoothed
    // letters does not add to the height.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // Both rows belong to the ink, hence the added one.
    return bottom - top + 1;
}

} // namespace

// Qt Test runs each private slot as a test of its own; a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. Each test builds its own Sheet or
// Sleeve, so no state passes from one to the next and their order does not matter.
class TestSheet : public QObject
{
    Q_OBJECT
private slots:
    void templateSizesAndFormats();
    void templateBorders();
    void templateObjects_data();
    void templateObjects();
    void columnsMeasureOnPaper();
    void selectRangeTakesBytes();
    void layoutWorkedValues_data();
    void layoutWorkedValues();
    void layoutKeepsPanelHeights();
    void insertCellsPushesDownWithFormatsFromAbove();
    void deleteCellsPullsUp();
    void clearCellsKeepsFormats();
    void settersActOnSelection();
    void strToInt_data();
    void strToInt();
    void gridSwitchBorders();
    void painterDrawsFontsAtTheirSize();
    void painterDrawsExposedPartAsWhole_data();
    void painterDrawsExposedPartAsWhole();
    void painterTextFollowsTheZoom_data();
    void painterTextFollowsTheZoom();
};

// Pins down the template's sizes, fonts and flags. Other tests build on these values, for example
// on 59 rows and on 255 twips as the plain row height.
void TestSheet::templateSizesAndFormats()
{
    Sheet sheet;
    loadBuiltInTemplate(sheet);
    QCOMPARE(sheet.MaxRow(), 59);
    QCOMPARE(sheet.MaxCol(), 8);
    QCOMPARE(sheet.RowHeight(1), 255);
    QCOMPARE(sheet.RowHeight(2), 1008);
    QCOMPARE(sheet.RowHeight(3), 576);
    for (int r = 4; r <= 59; ++r)
        QCOMPARE(sheet.RowHeight(r), 255);
    // The list starts at index 0 while columns count from 1, hence c - 1 below. The 0 belongs to
    // column 4, which takes no room.
    const QVector<int> widths{805, 1024, 6912, 0, 9472, 1024, 2048, 2048};
    for (int c = 1; c <= 8; ++c)
        QCOMPARE(sheet.ColWidth(c), widths[c - 1]);
    for (int r = 1; r <= 59; ++r) {
        for (int c = 1; c <= 8; ++c) {
            const Cell &cell = sheet.cell(r, c);
            // The block in rows 2 to 58 and columns 2 to 6 has its own font. Sizes are in
            // twentieths of a point, so 220 is 11 pt and 200 is 10 pt.
            const bool times = r >= 2 && r <= 58 && c >= 2 && c <= 6;
            QCOMPARE(cell.font.name, times ? QStringLiteral("Times New Roman") : QStringLiteral("Arial"));
            QCOMPARE(int(cell.font.size), times ? 220 : 200);
            QVERIFY(!cell.font.bold && !cell.font.italic && cell.font.color == 0);
            QCOMPARE(cell.align, (CellAlignment{2, true, 2, 0}));
            QVERIFY(cell.text.isEmpty());
            QVERIFY(cell.locked);
        }
    }
    // A CellRange is written top row, left column, bottom row, right column. Rows 57 to 59 and
    // column 8 are therefore outside the print area.
    QCOMPARE(sheet.PrintArea(), (CellRange{1, 1, 56, 7}));
    QCOMPARE(sheet.ActiveRow(), 3);
    QCOMPARE(sheet.ActiveCol(), 3);
    QCOMPARE(int(sheet.ViewScale()), 100);
    QVERIFY(!sheet.showGridLines());
    QVERIFY(sheet.EnableProtection());
}

void TestSheet::templateBorders()
{
    Sheet sheet;
    loadBuiltInTemplate(sheet);
    // The message names the cell, since a bare failed comparison inside the loops would not tell
    // which one differs.
    for (int r = 1; r <= 59; ++r)
        for (int c = 1; c <= 8; ++c)
            QVERIFY2(sheet.cell(r, c).border == expectedBorder(r, c), qPrintable(QStringLiteral("cell %1,%2").arg(r).arg(c)));
}

// The whole part of a position is a row or column number and the fraction is the place within it:
// 5 + 783 / 1024 lies about three quarters across column 5. Rows are divided into 256 parts and
// columns into 1024. The table lists y before x, whereas GetObjectPosition returns x first.
void TestSheet::templateObjects_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("arc");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y2");
    QTest::addColumn<double>("x2");
    QTest::newRow("1") << 1 << false << 3.0 << 2.0 << 4.0 << 3.0;
    QTest::newRow("2") << 2 << false << 3.0 << 6.0 << 4.0 << 7.0;
    QTest::newRow("4") << 4 << true << 2.0 << 5 + 783 / 1024.0 << 2 + 252 / 256.0 << 5 + 1016 / 1024.0;
    QTest::newRow("5") << 5 << true << 2.0 << 3.0 << 2 + 252 / 256.0 << 3 + 316 / 1024.0;
    QTest::newRow("6") << 6 << false << 1 + 241 / 256.0 << 3 + 316 / 1024.0 << 1 + 241 / 256.0 << 5 + 779 / 1024.0;
    QTest::newRow("7") << 7 << false << 28.0 << 2.0 << 29.0 << 3.0;
    QTest::newRow("8") << 8 << false << 28.0 << 6.0 << 29.0 << 7.0;
    QTest::newRow("3") << 3 << true << 53 + 211 / 256.0 << 3 + 369 / 1024.0 << 55 + 241 / 256.0 << 3 + 644 / 1024.0;
    QTest::newRow("11") << 11 << false << 53 + 211 / 256.0 << 3 + 644 / 1024.0 << 53 + 211 / 256.0 << 5 + 538 / 1024.0;
    QTest::newRow("9") << 9 << true << 53 + 211 / 256.0 << 5 + 530 / 1024.0 << 55 + 241 / 256.0 << 5 + 759 / 1024.0;
    QTest::newRow("10") << 10 << true << 53 + 211 / 256.0 << 3 + 637 / 1024.0 << 55 + 211 / 256.0 << 4.0;
}

void TestSheet::templateObjects()
{
    QFETCH(int, id);
    QFETCH(bool, arc);
    QFETCH(double, y1);
    QFETCH(double, x1);
    QFETCH(double, y2);
    QFETCH(double, x2);
    Sheet sheet;
    loadBuiltInTemplate(sheet);
    // Checks the full set of ids in each run, so an extra or missing object shows even though the
    // rows look at one id at a time.
    QCOMPARE(sheet.objectIds(), (QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    const DrawingObject *o = sheet.object(id);
    // QVERIFY leaves the function when it fails, so the null pointer is not dereferenced below.
    QVERIFY(o);
    QCOMPARE(o->isArc(), arc);
    float fx1, fy1, fx2, fy2;
    sheet.GetObjectPosition(id, fx1, fy1, fx2, fy2);
    // The fractions have powers of two below the line, so a float holds them exactly and widening
    // to double brings in no rounding error.
    QCOMPARE(double(fx1), x1);
    QCOMPARE(double(fy1), y1);
    QCOMPARE(double(fx2), x2);
    QCOMPARE(double(fy2), y2);
    QVERIFY(o->visible);
    // The fold corners run from the outer edge toward the panel, the flap corners likewise.
    if (id == 1 || id == 8)
        QCOMPARE(o->shape, ObjectShape::LineRising);
    // Corners diagonally opposite share a slope: 1 and 8 lie in row 3, column 2 and row 28, column
    // 6, while 2 and 7 lie in row 3, column 6 and row 28, column 2.
    if (id == 2 || id == 7)
        QCOMPARE(o->shape, ObjectShape::LineFalling);
    if (id == 4 || id == 9)
        QCOMPARE(o->shape, ObjectShape::ArcUpperRight);
    if (id == 3 || id == 5 || id == 10)
        QCOMPARE(o->shape, ObjectShape::ArcUpperLeft);
}

void TestSheet::columnsMeasureOnPaper()
{
    Sheet sheet;
    loadBuiltInTemplate(sheet);
    const SheetGeometry g(sheet);
    // 33 + 194 + 0 + 264 + 33 pixels at 96 dpi.
    QCOMPARE(g.colRight(6) - g.colLeft(2), 524.0 * 15);
    QVERIFY(qAbs(Twips::toMillimetres(g.colRight(6) - g.colLeft(2)) - 138.6) < 0.05);
    QCOMPARE(Twips::fromColumnWidth(805), 27 * 15);
    QCOMPARE(Twips::fromColumnWidth(0), 0);
    // Rows 1 to 3 give 255 + 1008 + 576 = 1839 twips, and the 53 rows from 4 to 56 add 53 * 255 =
    // 13515.
    QCOMPARE(g.rowBottom(56), 15354.0);
}

// SelectRange takes start column, start row, end column, end row, the reverse of CellRange's
// order, and its numbers are bytes that wrap at 256.
void TestSheet::selectRangeTakesBytes()
{
    Sheet sheet;
    loadBuiltInTemplate(sheet);
    SelectRange(sheet, 3, 3, 3, 3);
    QCOMPARE(sheet.selectedRange(), (CellRange{3, 3, 3, 3}));
    QCOMPARE(sheet.ActiveRow(), 3);
    const int n = 125;
    // For n = 125 the end row 2 * n + 6 is 256, which becomes 0 as a byte. The selection keeps
    // that 0 as its end row instead of clamping or refusing it.
    SelectRange(sheet, 1, 1, 6, quint8(2 * n + 6));
    QCOMPARE(sheet.SelStartCol(), 1);
    QCOMPARE(sheet.SelStartRow(), 1);
    QCOMPARE(sheet.SelEndCol(), 6);
    QCOMPARE(sheet.SelEndRow(), 0);
    // 259 wraps to 3 and 300 wraps to 44.
    SelectRange(sheet, quint8(259), quint8(4), quint8(5), quint8(300));
    QCOMPARE(sheet.SelStartCol(), 3);
    QCOMPARE(sheet.SelEndRow(), 44);
}

void TestSheet::layoutWorkedValues_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<HeightMap>("heights"); // rows that differ from the panel's base height
    QTest::addColumn<int>("front");
    QTest::addColumn<int>("back");
    // With 25 rows in front and 27 at the back, both panels divide evenly: 6375 / 25 and 6885 / 27
    // are both 255.
    QTest::newRow("25") << 25 << HeightMap{} << 255 << 255;
    QMap<int, int> h26;
    // 6375 / 26 is 245 with 5 twips left over. These go one each to every fifth row, since 26 / 5
    // is 5 in whole numbers.
    for (int r : {4, 9, 14, 19, 24})
        h26[r] = 246;
    // The back has 28 rows: 6885 / 28 is 245 with 25 left over. 28 / 25 gives a step of 1, so the
    // first 25 rows take the extra twip and rows 55 to 57 do not.
    for (int r = 30; r <= 54; ++r)
        h26[r] = 246;
    QTest::newRow("26") << 26 << h26 << 245 << 245;
    QMap<int, int> h30;
    // 6375 / 30 is 212 with 15 left over, so every second front row gets one twip more.
    for (int r = 4; r <= 32; r += 2)
        h30[r] = 213;
    // The back has 32 rows: 6885 / 32 is 215 with 5 left over, and 32 / 5 gives a step of 6.
    for (int r : {34, 40, 46, 52, 58})
        h30[r] = 216;
    QTest::newRow("30") << 30 << h30 << 212 << 215;
}

void TestSheet::layoutWorkedValues()
{
    QFETCH(int, n);
    QFETCH(HeightMap, heights);
    QFETCH(int, front);
    QFETCH(int, back);
    Sheet sheet;
    loadBuiltInTemplate(sheet);
    // The rows must exist before they are laid out: for n = 30 the back panel ends at row 65,
    // beyond the template's 59.
    sheet.SetMaxRow(2 * n + 9);
    LayoutRowHeights(sheet, n);
    for (int r = 4; r <= 2 * n + 5; ++r) {
        // The front panel is rows 4 to n + 3, the back panel the n + 2 rows after it. Rows missing
        // from the map must have the base height.
        const int base = r <= n + 3 ? front : back;
        QCOMPARE(sheet.RowHeight(r), heights.value(r, base));
    }
}

// Whatever the number of rows, the two panels must keep their total heights to the twip, so that
// the folds stay in place. For n = 1 the single front row takes all 6375 twips and three back rows
// take 2295 each.
void TestSheet::layoutKeepsPanelHeights()
{
    for (int n = 1; n <= 124; ++n) {
        Sheet sheet;
        loadBuiltInTemplate(sheet);
        sheet.SetMaxRow(2 * n + 9);
        LayoutRowHeights(sheet, n);
        int front = 0, back = 0;
        for (int r = 4; r <= n + 3; ++r)
            front += sheet.RowHeight(r);
        for (int r = n + 4; r <= 2 * n + 5; ++r)
            back += sheet.RowHeight(r);
        // These are the template's own totals, 25 * 255 in front and 27 * 255 at the back.
        QCOMPARE(front, 6375);
        QCOMPARE(back, 6885);
        QCOMPARE(sheet.RowHeight(1), 255);
        QCOMPARE(sheet.RowHeight(2), 1008);
        QCOMPARE(sheet.RowHeight(3), 576);
        // The four rows below the back panel are not part of the layout and keep their template
        // height.
        for (int r = 2 * n + 6; r <= 2 * n + 9; ++r)
            QCOMPARE(sheet.RowHeight(r), 255);
    }
}

void TestSheet::insertCellsPushesDownWithFormatsFromAbove()
{
    Sheet sheet;
    loadBuiltInTemplate(sheet);
    fillTexts(sheet);
    SelectRange(sheet, 3, 26, 3, 26);
    // The template has one font throughout this area, so the cell above the insertion gets a
    // different one; otherwise the font check below could not tell where the new cell's format
    // came from.
    sheet.SetCellFont(QStringLiteral("Courier New"), 14, true, false, false, false, 255, false, false);
    // The range is given as top row, left column, bottom row, right column. With 2 as the last
    // argument, the cells below it move by rows.
    sheet.InsertCells(27, 2, 27, 7, 2);
    // Columns 2 to 7 move down one row from row 27; columns 1 and 8 stay.
    QCOMPARE(sheet.CellText(28, 3), QStringLiteral("27:3"));
    QCOMPARE(sheet.CellText(29, 5), QStringLiteral("28:5"));
    // The sheet does not grow, so what stood in row 59 of these columns is pushed out and lost.
    QCOMPARE(sheet.CellText(59, 7), QStringLiteral("58:7"));
    QCOMPARE(sheet.CellText(27, 1), QStringLiteral("27:1"));
    QCOMPARE(sheet.CellText(27, 8), QStringLiteral("27:8"));
    QCOMPARE(sheet.CellText(26, 3), QStringLiteral("26:3"));
    // The new cells are empty with the format and borders of the cells above.
    QVERIFY(sheet.CellText(27, 3).isEmpty());
    QCOMPARE(sheet.cell(27, 3).font.name, QStringLiteral("Courier New"));
    QCOMPARE(sheet.cell(27, 3).border, expectedBorder(26, 3));
    // The fold row's dotted edge moved with it.
    QCOMPARE(sheet.cell(29, 4).border, expectedBorder(28, 4));
    // Objects below the insertion travel with the cells; those above stay.
    float x1, y1, x2, y2;
    sheet.GetObjectPosition(7, x1, y1, x2, y2);
    QCOMPARE(y1, 29.0f);
    sheet.GetObjectPosition(1, x1, y1, x2, y2);
    QCOMPARE(y1, 3.0f);
    QCOMPARE(sheet.MaxRow(), 59);
}

// The mirror image of the insertion: the cells below move up with their borders and objects, and
// the last row is left empty in the columns concerned.
void TestSheet::deleteCellsPullsUp()
{
    Sheet sheet;
    loadBuiltInTemplate(sheet);
    fillTexts(sheet);
    sheet.DeleteCells(27, 2, 27, 7, 2);
    QCOMPARE(sheet.CellText(27, 3), QStringLiteral("28:3"));
    QCOMPARE(sheet.CellText(58, 7), QStringLiteral("59:7"));
    QVERIFY(sheet.CellText(59, 7).isEmpty());
    QCOMPARE(sheet.CellText(27, 1), QStringLiteral("27:1"));
    QCOMPARE(sheet.cell(27, 4).border, expectedBorder(28, 4));
    float x1, y1, x2, y2;
    // Object 3 started at 53 + 211 / 256; it moves up one whole row and keeps its place within the
    // row.
    sheet.GetObjectPosition(3, x1, y1, x2, y2);
    QCOMPARE(y1, 52 + 211 / 256.0f);
}

void TestSheet::clearCellsKeepsFormats()
{
    Sheet sheet;
    loadBuiltInTemplate(sheet);
    fillTexts(sheet);
    SelectRange(sheet, 3, 5, 3, 5);
    // The template aligns with 2, so finding 4 afterwards shows that the format was kept and not
    // reset to the template's.
    sheet.SetCellAlignment(4, false, 1, 0);
    sheet.ClearCells(1, 1, 60, 9, 3); // wider than the sheet: the rest is ignored
    for (int r = 1; r <= 59; ++r)
        for (int c = 1; c <= 8; ++c)
            QVERIFY(sheet.CellText(r, c).isEmpty());
    QCOMPARE(sheet.cell(5, 3).align.horizontal, qint16(4));
    QCOMPARE(sheet.cell(28, 4).border, expectedBorder(28, 4));
    QCOMPARE(sheet.objectIds().size(), 11);
}

void TestSheet::settersActOnSelection()
{
    Sheet sheet;
    loadBuiltInTemplate(sheet);
    SelectRange(sheet, 5, 10, 3, 8); // start after end: the rectangle between them
    sheet.SetCellFont(QStringLiteral("Arial"), 11, false, true, false, false, 0, false, false);
    for (int r = 8; r <= 10; ++r)
        for (int c = 3; c <= 5; ++c)
            QVERIFY(sheet.cell(r, c).font.italic);
    // One cell above and one cell to the right of the rectangle, to show that the setter stops at
    // its edges.
    QVERIFY(!sheet.cell(7, 3).font.italic);
    QVERIFY(!sheet.cell(8, 6).font.italic);
    // Getters read the active cell, the selection's start.
    QCOMPARE(sheet.ActiveRow(), 10);
    QCOMPARE(sheet.ActiveCol(), 5);
    QCOMPARE(int(sheet.GetCellFont().size), 220);
    // Reading a cell outside the sheet throws, unlike ClearCells, which ignores the part of its
    // range that lies outside.
    QVERIFY_THROWS_EXCEPTION(SleeveError, sheet.CellText(60, 1));
}

// The accepted form is leading blanks, an optional sign, an optional hex prefix ($, x or 0X), then
// at least one digit, within the range of an int. Blanks after the number make it invalid. The
// value column is not looked at when ok is false.
void TestSheet::strToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "25" << true << 25;
    QTest::newRow("blanks") << "   7" << true << 7;
    QTest::newRow("plus") << "+12" << true << 12;
    QTest::newRow("minus") << "-40" << true << -40;
    QTest::newRow("dollar") << "$1F" << true << 31;
    QTest::newRow("x") << "x10" << true << 16;
    QTest::newRow("0X") << "0Xff" << true << 255;
    QTest::newRow("neg hex") << "-$10" << true << -16;
    QTest::newRow("max") << "2147483647" << true << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so the minimum cannot be
    // written directly as an int literal.
    QTest::newRow("min") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("too big") << "2147483648" << false << 0;
    QTest::newRow("huge") << "99999999999" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blank only") << "  " << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("trailing") << "12 " << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("hash") << "#5" << false << 0;
    QTest::newRow("hex prefix only") << "$" << false << 0;
    QTest::newRow("decimal with hex digit") << "1a" << false << 0;
}

void TestSheet::strToInt()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    // No row expects -999, so a conversion that reports success without storing a value is caught.
    int got = -999;
    QCOMPARE(tryStrToInt(text, got), ok);
    if (ok) {
        QCOMPARE(got, value);
        QCOMPARE(StrToInt(text), value);
    } else {
        // Caught by hand because the message is checked too: it must quote the text unchanged,
        // blanks included. QFAIL ends the test when nothing is thrown.
        try {
            StrToInt(text);
            QFAIL("no error");
        } catch (const SleeveError &e) {
            QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }
}

void TestSheet::gridSwitchBorders()
{
    Sleeve sleeve;
    // A reference to the sleeve's own sheet, so the checks below see what the switches change.
    Sheet &sheet = sleeve.sheet();
    sleeve.setListGridShown(true);
    for (int r = 4; r <= 55; ++r)
        for (int c = 3; c <= 5; ++c)
            QCOMPARE(sheet.cell(r, c).border.bottom, r == 28 ? BorderStyle::FoldLine : BorderStyle::Thin);
    // Switching the grid leaves the selection on the fold row's list cells.
    QCOMPARE(sheet.selectedRange(), (CellRange{28, 3, 28, 5}));
    QVERIFY(sheet.EnableProtection());
    sleeve.setListGridShown(false);
    for (int r = 4; r <= 55; ++r) {
        for (int c = 3; c <= 5; ++c) {
            // Switching off must spare two rows: 28 keeps the fold line and 55 the thin line that
            // closes the sleeve's foot.
            const qint16 expected = r == 28 ? BorderStyle::FoldLine : r == 55 ? BorderStyle::Thin : BorderStyle::None;
            QCOMPARE(sheet.cell(r, c).border.bottom, expected);
        }
    }
    // The other edges are kept.
    QCOMPARE(sheet.cell(10, 4).border.left, BorderStyle::Thin);
    QVERIFY(sheet.EnableProtection());

    sleeve.setCutoutHidden(true);
    // The cut-out consists of objects 9, 3 and 11. Object 10 lies in the same rows but must stay
    // visible.
    for (int id : {9, 3, 11})
        QVERIFY(!sheet.object(id)->visible);
    QVERIFY(sheet.object(10)->visible);
    sleeve.setCutoutHidden(false);
    for (int id : {9, 3, 11})
        QVERIFY(sheet.object(id)->visible);
}

void TestSheet::painterDrawsFontsAtTheirSize()
{
    // A 72 pt capital drawn at 144 dpi is about 0.72 em = 104 px tall,
    // whatever the device: the painter sets sizes for the device itself.
    for (int dpi : {96, 144, 300}) {
        // There are 1440 twips to the inch, so dpi / 1440 draws at true size. Dividing by dpi and
        // multiplying by 72 turns pixels back into points: 104 px at 144 dpi are 52 pt.
        const double capHeight = inkHeightOfCapitals(dpi, dpi / 1440.0) / double(dpi) * 72.0; // in points
        QVERIFY2(capHeight > 48 && capHeight < 56, qPrintable(QStringLiteral("dpi %1: %2 pt").arg(dpi).arg(capHeight)));
    }
}

void TestSheet::painterDrawsExposedPartAsWhole_data()
{
    QTest::addColumn<double>("zoom"); // below 0: the screen's one-pixel lines at that zoom
    QTest::addColumn<int>("row");    // strips along this row's foot, when not 0
    QTest::addColumn<int>("col");    // strips along this column's right edge, when not 0
    QTest::addColumn<QRect>("area"); // else this area
    QTest::newRow("header row's foot") << 1.0 << 3 << 0 << QRect();
    QTest::newRow("fold") << 1.0 << 28 << 0 << QRect();
    QTest::newRow("sleeve's foot, zoomed") << 2.5 << 55 << 0 << QRect();
    QTest::newRow("fold, zoomed, one-pixel lines") << -2.5 << 28 << 0 << QRect();
    QTest::newRow("list column's edge") << 1.0 << 0 << 2 << QRect();
    QTest::newRow("between the list columns, small") << 0.5 << 0 << 4 << QRect();
    QTest::newRow("list rows") << 1.0 << 0 << 0 << QRect(0, 300, 700, 40);
    QTest::newRow("cut-out") << 1.0 << 0 << 0 << QRect(40, 930, 700, 60);
    QTest::newRow("top flap, zoomed") << 2.5 << 0 << 0 << QRect(100, 0, 900, 160);
    QTest::newRow("below the sheet") << 1.0 << 0 << 0 << QRect(0, 1000, 800, 300);
}

// The window paints only what is exposed; those pixels must be the ones a
// whole paint gives, up to lines that lie just outside the exposed area.
void TestSheet::painterDrawsExposedPartAsWhole()
{
    QFETCH(double, zoom);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QRect, area);
    Sleeve sleeve;
    Sheet &sheet = sleeve.sheet();
    fillTexts(sheet);
    // Texts, grid lines and a selection are all put on the sheet, so that each of them can show a
    // difference between a partial and a whole paint.
    sleeve.setListGridShown(true);
    SelectRange(sheet, 3, 20, 5, 24);
    const SheetGeometry g(sheet);
    SheetPaintOptions o;
    o.range = CellRange{1, 1, sheet.MaxRow(), sheet.MaxCol()};
    // At zoom 1 a pixel is 15 twips, so zoom 2.5 gives 1/6 pixel per twip. The sign of the zoom
    // only chooses the line style.
    o.scale = std::abs(zoom) / 15.0;
    o.onePixelLines = zoom < 0;
    o.origin = QPointF(4, 4);
    o.showSelection = true;
    // Four pixels for the origin and four more on the far side, so lines on the sheet's outer
    // edges stay inside the image.
    const QSize size = (g.size() * o.scale).toSize() + QSize(8, 8);
    // Paints on a fresh grey image. A null rectangle means the whole sheet; otherwise the same
    // rectangle limits what the painter may touch and tells paintSheet what is exposed.
    auto paint = [&](const QRect &clip) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::lightGray);
        QPainter p(&image);
        SheetPaintOptions partial = o;
        if (!clip.isNull()) {
            p.setClipRect(clip);
            partial.exposed = clip;
        }
        paintSheet(p, sheet, g, partial);
        return image;
    };
    QVector<QRect> exposed;
    if (row > 0 || col > 0) {
        // One-pixel strips from three pixels before the edge to three after it.
        const int edge = int(row > 0 ? o.origin.y() + g.rowBottom(row) * o.scale
                                     : o.origin.x() + g.colRight(col) * o.scale);
        // Strips one pixel thick put the border line inside the exposed area in some runs and just
        // beside it in others, where a painter that skips too many cells would lose it.
        for (int at = edge - 3; at <= edge + 3; ++at)
            exposed.append(row > 0 ? QRect(0, at, size.width(), 1) : QRect(at, 0, 1, size.height()));
    } else {
        exposed.append(area);
    }
    const QImage whole = paint(QRect());
    for (const QRect &r : exposed) {
        // An area may reach past the image, so only the common part is compared. An empty one
        // fails, since the row would otherwise pass without comparing a pixel.
        const QRect inside = r & whole.rect();
        QVERIFY(!inside.isEmpty());
        QVERIFY2(paint(r).copy(inside) == whole.copy(inside), qPrintable(QStringLiteral("at %1, %2").arg(r.x()).arg(r.y())));
    }
}

void TestSheet::painterTextFollowsTheZoom_data()
{
    QTest::addColumn<int>("zoom");
    QTest::newRow("50 %") << 50;
    QTest::newRow("75 %") << 75;
    QTest::newRow("200 %") << 200;
}

void TestSheet::painterTextFollowsTheZoom()
{
    // On the screen the sheet is drawn at its zoom: the text grows and
    // shrinks with the cells, though the screen's resolution stays the same.
    QFETCH(int, zoom);
    const int dpi = 96;
    // Both images claim 96 dpi and only the scale differs, so a text size taken from the
    // resolution alone would give a ratio of 1.
    const double atHundred = inkHeightOfCapitals(dpi, dpi / 1440.0);
    const double zoomed = inkHeightOfCapitals(dpi, zoom / 100.0 * dpi / 1440.0);
    const double ratio = zoomed / atHundred;
    // The tolerance is 6 % of the expected ratio, 0.47 to 0.53 at 50 %. It leaves room for
    // whole-pixel heights: one pixel in about 35 is already 3 %.
    QVERIFY2(qAbs(ratio - zoom / 100.0) < 0.06 * zoom / 100.0,
             qPrintable(QStringLiteral("%1 px at 100 %, %2 px at %3 %").arg(atHundred).arg(zoomed).arg(zoom)));
}

// Supplies main with the application object that drawing text needs. As the class is declared in
// this source file, its moc output has to be included after it.
QTEST_MAIN(TestSheet)
#include "test_sheet.moc"
