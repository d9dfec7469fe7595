/*
 * Rebuilds the given sheet from nothing as the built-in sleeve for 25 rows. The grid is emptied
 * and sized first, then each cell gets its base format, and only then come the borders, because
 * formatting replaces the whole cell. The diagonals, arcs and cut-out are drawing objects placed
 * by fractional cell positions, so they follow the row heights and column widths. View settings,
 * the print area and protection come last.
 */
#include "sheet/sheettemplate.h"

#include "sheet/sheet.h"
#include "sheet/envelopemap.h"
#include "sheet/sheetlayout.h"

namespace {

constexpr int Rows = 59;
constexpr int Cols = 8;

// Overwrites all four sides of every cell in the column from row1 to row2. The top and bottom go
// to each row, not just to the ends of the range, so a row with a foot or fold line of its own
// needs a separate call.
void setBorders(Sheet &sheet, int row1, int row2, int col, qint16 left, qint16 right, qint16 top,
                qint16 bottom)
{
    for (int r = row1; r <= row2; ++r) {
        CellBorder &b = sheet.cellRef(r, col).border;
        b.left = left;
        b.right = right;
        b.top = top;
        b.bottom = bottom;
    }
}

// A place on the sheet: a row or column plus a fraction of its height (1/256) or width (1/1024).
constexpr float rowAt(int row, int frac256 = 0) { return float(row) + float(frac256) / 256.0f; }
// A whole number is the left edge of that column: colAt(3, 316) is 3.309, some 31% of the way
// across column 3.
constexpr float colAt(int col, int frac1024 = 0) { return float(col) + float(frac1024) / 1024.0f; }

// Takes y before x, and all four are floats, so a swapped pair still compiles. Sleeve shows and
// hides cut-out objects by id, so an id must keep its meaning.
void addObject(Sheet &sheet, int id, ObjectShape shape, float y1, float x1, float y2, float x2)
{
    DrawingObject o;
    o.id = id;
    o.shape = shape;
    o.x1 = x1;
    o.y1 = y1;
    o.x2 = x2;
    o.y2 = y2;
    sheet.addObject(o);
}

} // namespace

void loadBuiltInTemplate(Sheet &sheet)
{
    using BorderStyle::FoldLine;
    using BorderStyle::None;
    using BorderStyle::Thin;

    // Start from an empty sheet of the template's size.
    sheet.SetMaxRow(1);
    sheet.SetMaxCol(1);
    sheet.cellRef(1, 1) = Sheet::defaultCell();
    sheet.SetMaxCol(Cols);
    sheet.SetMaxRow(Rows);
    sheet.clearObjects();
    sheet.setPicture(std::nullopt);
    sheet.setMergedRanges({});
    sheet.setTextRing({});
    sheet.setPrintLandscape(false);

    sheet.SetRowHeight(1, 1, 255, false);
    sheet.SetRowHeight(2, 2, 1008, false);
    sheet.SetRowHeight(3, 3, 576, false);
    sheet.SetRowHeight(4, Rows, 255, false);

    // Column 4 has no width but still gets cells and borders. The array counts from 0, the columns
    // from 1.
    const int widths[Cols] = {805, 4 * 256, 27 * 256, 0, 37 * 256, 4 * 256, 8 * 256, 8 * 256};
    for (int c = 1; c <= Cols; ++c)
        sheet.SetColWidth(c, c, widths[c - 1]);

    // Replaces text, border and font together, so it must run before any setBorders call.
    for (int r = 1; r <= Rows; ++r) {
        for (int c = 1; c <= Cols; ++c) {
            Cell &cell = sheet.cellRef(r, c);
            cell = Sheet::defaultCell();
            if (r >= 2 && r <= 58 && c >= 2 && c <= 6) {
                cell.font.name = QStringLiteral("Times New Roman");
                cell.font.size = 220;
            }
        }
    }

    // Borders for N = 25: header row, front panel, fold row, back panel, foot.
    for (int c = 3; c <= 5; ++c)
        setBorders(sheet, 3, 3, c, Thin, Thin, FoldLine, Thin);
    // Rows 4 to 27 plus the fold row 28 make up the 25 rows. Columns 2 and 6 get no side line in
    // row 28, where objects 7 and 8 close them with diagonals.
    setBorders(sheet, 4, 27, 2, Thin, None, None, None);
    setBorders(sheet, 4, 27, 3, Thin, None, None, None);
    setBorders(sheet, 4, 27, 4, Thin, Thin, None, None);
    setBorders(sheet, 4, 27, 5, None, Thin, None, None);
    setBorders(sheet, 4, 27, 6, None, Thin, None, None);
    setBorders(sheet, 28, 28, 3, Thin, None, None, FoldLine);
    setBorders(sheet, 28, 28, 4, Thin, Thin, None, FoldLine);
    setBorders(sheet, 28, 28, 5, None, Thin, None, FoldLine);
    setBorders(sheet, 29, 54, 3, Thin, None, None, None);
    setBorders(sheet, 29, 54, 5, None, Thin, None, None);
    setBorders(sheet, 55, 55, 3, Thin, None, None, Thin);
    setBorders(sheet, 55, 55, 4, None, None, None, Thin);
    setBorders(sheet, 55, 55, 5, None, Thin, None, Thin);

    // The outline's curves and cut corners, the fold corners and the cut-out.
    using S = ObjectShape;
    addObject(sheet, 1, S::LineRising, rowAt(3), colAt(2), rowAt(4), colAt(3));
    addObject(sheet, 2, S::LineFalling, rowAt(3), colAt(6), rowAt(4), colAt(7));
    addObject(sheet, 4, S::ArcUpperRight, rowAt(2), colAt(5, 783), rowAt(2, 252), colAt(5, 1016));
    addObject(sheet, 5, S::ArcUpperLeft, rowAt(2), colAt(3), rowAt(2, 252), colAt(3, 316));
    // Joins the two top arcs: it starts at 316/1024 of column 3, where object 5 ends, and stops
    // just short of object 4, which starts at 783/1024 of column 5.
    addObject(sheet, 6, S::LineFalling, rowAt(1, 241), colAt(3, 316), rowAt(1, 241), colAt(5, 779));
    addObject(sheet, 7, S::LineFalling, rowAt(28), colAt(2), rowAt(29), colAt(3));
    addObject(sheet, 8, S::LineRising, rowAt(28), colAt(6), rowAt(29), colAt(7));
    addObject(sheet, 3, S::ArcUpperLeft, rowAt(53, 211), colAt(3, 369), rowAt(55, 241), colAt(3, 644));
    addObject(sheet, 11, S::LineFalling, rowAt(53, 211), colAt(3, 644), rowAt(53, 211), colAt(5, 538));
    addObject(sheet, 9, S::ArcUpperRight, rowAt(53, 211), colAt(5, 530), rowAt(55, 241), colAt(5, 759));
    addObject(sheet, 10, S::ArcUpperLeft, rowAt(53, 211), colAt(3, 637), rowAt(55, 211), colAt(4));

    sheet.setShowGridLines(false);
    sheet.SetViewScale(100);
    // Rows 1 to 56 and columns 1 to 7; the last three rows and column 8 stay off the paper.
    sheet.setPrintArea(CellRange{1, 1, 56, 7});
    sheet.SetActiveCell(SleeveMap::HeaderRow, SleeveMap::Header1Col);
    sheet.SetEnableProtection(true);
}
