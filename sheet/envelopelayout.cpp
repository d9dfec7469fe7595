#include "sheet/envelopelayout.h"

#include "sheet/cellrecord.h"
#include "sheet/layout.h"
#include "sheet/sheet.h"
#include "sheet/sheetgeometry.h"
#include "sheet/sheetlayout.h"
#include "sheet/sheettemplate.h"

#include <QCoreApplication>

namespace {

using namespace SleeveMap;

constexpr int ListColumns[] = {3, 5};
// Columns 2 to 7 carry the sleeve's borders; rows enter and leave only there.
constexpr int FirstMovedCol = 2;
constexpr int LastMovedCol = 7;
constexpr qint16 WholeCells = 2;

// After a row has entered at `start`: the slots from `start` to the end of a
// sleeve of `n` rows take the text and style of the cell below them, and the
// cell just below the last slot is emptied in "Arial" 11, centred.
void ShiftSlotsUp(Sheet &sheet, int n, quint8 start)
{
    const quint8 last = quint8(2 * n + 3);
    const int below = 2 * n + 4;
    for (int col : ListColumns) {
        // Going upward, each cell is read before it is overwritten.
        if (last >= start)
            for (int j = start; j <= last; ++j)
                CellRecord::copyThrough(sheet, j + 1, j, col);
        sheet.SetCellText(below, col, QString());
        SelectRange(sheet, quint8(col), quint8(below), quint8(col), quint8(below));
        applySlotStyle(sheet);
    }
}

// Before the row at `start` goes: cells from `start` to row 2n+extra pass their
// text and style one row down.
void ShiftSlotsDown(Sheet &sheet, int n, int start, int extra)
{
    const quint8 last = quint8(2 * n + extra);
    const quint8 first = quint8(start);
    if (last < first)
        return;
    // Walking up from the foot, each cell passes on what it had before the shift.
    for (int col : ListColumns)
        for (int j = last; j >= first; --j)
            CellRecord::copyThrough(sheet, j, j + 1, col);
}

// Two list rows per unit, one in each panel; the panels keep their printed heights.
void layOutEnvelopeRows(Sheet &sheet, int previous, int n)
{
    // Each unit added is a whole one-unit step: its shifts work with the count
    // the sheet has after it, so a typed count gives the same sleeve as the
    // arrows, and the new slots take the list's style.
    for (int c = previous; c < n; ++c) {
        // The new front row takes the borders of the row above it; a sleeve of
        // two rows has only the header row above its second-to-last front row,
        // so there the row enters at the fold row instead.
        const int front = c > 2 ? c + 2 : c + 3;
        sheet.SetMaxRow(sheet.MaxRow() + 2);
        sheet.InsertCells(front, FirstMovedCol, front, LastMovedCol, WholeCells);
        ShiftSlotsUp(sheet, c + 1, quint8(front));
        sheet.InsertCells(2 * c + 4, FirstMovedCol, 2 * c + 4, LastMovedCol, WholeCells);
        ShiftSlotsUp(sheet, c + 1, quint8(2 * c + 4));
    }
    for (int f = previous; f > n; --f) {
        sheet.SetMaxRow(sheet.MaxRow() - 2);
        ShiftSlotsDown(sheet, n, f + 1, 6);
        sheet.DeleteCells(f + 1, FirstMovedCol, f + 1, LastMovedCol, WholeCells);
        ShiftSlotsDown(sheet, n, 2 * f + 1, 5);
        sheet.DeleteCells(2 * f + 1, FirstMovedCol, 2 * f + 1, LastMovedCol, WholeCells);
        sheet.Repaint();
    }
    // Rows go only from the sleeve's columns, so the rows it leaves below
    // itself would keep their panel heights inside the print area.
    if (n < previous)
        sheet.SetRowHeight(2 * n + 6, sheet.MaxRow(), Sheet::DefaultRowHeight, false);

    LayoutRowHeights(sheet, n);
    selectRange(sheet, CellRange{1, 1, printAreaLastRow(n), PrintAreaLastCol});
    sheet.PrintAreaFromSelection();
}

// The back face, in twips from the print area's corner.
PicturePlace backFace(const Sheet &sheet)
{
    const SheetGeometry g(sheet);
    const double top = g.rowTop(FirstSlotRow) + FrontPanelTwips;
    const QRectF face(QPointF(g.colLeft(Header1Col), top), QPointF(g.colRight(Header2Col), top + BackPanelTwips));
    return {QStringLiteral("back"), face.translated(-g.rangeRect(sheet.PrintArea()).topLeft())};
}

Layout makeEnvelope()
{
    Layout l;
    l.name = QStringLiteral("envelope");
    l.captionText = QT_TRANSLATE_NOOP("Layout", "Конверт");
    l.words = {QT_TRANSLATE_NOOP("Layout", "новый конверт"),
               QT_TRANSLATE_NOOP("Layout", "Конверт отправлен на принтер «%1», задание %2."),
               QT_TRANSLATE_NOOP("Layout", "Конверт сохранён в %1"),
               QT_TRANSLATE_NOOP("Layout", "Конверт (%1 × %2 мм) не помещается на бумаге %3 (%4 × %5 мм) с полями %6 мм.")};
    l.header1 = {HeaderRow, Header1Col};
    l.header2 = {HeaderRow, Header2Col};
    l.listColumns = {slotColumn(1), slotColumn(2)};
    l.firstSlotRow = FirstSlotRow;
    l.slotsPerColumn = slotsPerColumn;
    l.rows = {StartRowCount, MaxRowCount, StartRowCount, 100, MinRowCount};
    l.sheetBuilder = [](const Layout &, Sheet &sheet) { loadBuiltInTemplate(sheet); };
    l.rowRule = [](const Layout &, Sheet &sheet, int previous, int n) { layOutEnvelopeRows(sheet, previous, n); };
    // The fold corners stay on the fold row, the cut-out on the last three back rows.
    l.movingObjects = {{7, 1}, {8, 1}, {9, 2}, {3, 2}, {11, 2}};
    l.listFoldRow = foldRow;
    l.foldObjects = {7, 8};
    l.cutObjects = {1, 2, 4, 5, 6, 10};
    l.cutoutObjects = {9, 3, 11};
    l.cutoutSlots = CutoutSlots;
    l.orientation = QPageLayout::Portrait;
    // The back face, which keeps its printed size whatever N is.
    Sheet sheet;
    loadBuiltInTemplate(sheet);
    const PicturePlace back = backFace(sheet);
    l.picturePlace = back.rect;
    l.pictureName = back.name;
    return l;
}

} // namespace

const Layout &envelopeLayout()
{
    static const Layout layout = makeEnvelope();
    return layout;
}

void LayoutRowHeights(Sheet &sheet, int n)
{
    using namespace SleeveMap;
    const int a = FrontPanelTwips / n;
    const int r1 = FrontPanelTwips - n * a;
    for (int row = 4; row <= n + 3; ++row)
        sheet.SetRowHeight(row, row, qint16(a), false);
    if (r1 > 0) {
        const int s1 = n / r1;
        for (int k = 0; k < r1; ++k)
            sheet.SetRowHeight(4 + k * s1, 4 + k * s1, qint16(a + 1), false);
    }

    const int b = BackPanelTwips / (n + 2);
    const int r2 = BackPanelTwips - (n + 2) * b;
    for (int row = n + 4; row <= 2 * n + 5; ++row)
        sheet.SetRowHeight(row, row, qint16(b), false);
    if (r2 > 0) {
        const int s2 = (n + 2) / r2;
        for (int k = 0; k < r2; ++k) {
            sheet.SetRowHeight(n + 4 + k * s2, n + 4 + k * s2, qint16(b + 1), false);
            sheet.Repaint();
        }
    }
}
