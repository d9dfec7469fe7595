#include "sheet/rowcountchange.h"

#include "sheet/cellrecord.h"
#include "sheet/protectionguard.h"
#include "sheet/sheet.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"
#include "sheet/sleeveerror.h"

namespace {

constexpr int ListColumns[] = {3, 5};
// Columns 2 to 7 carry the sleeve's borders; rows enter and leave only there.
constexpr int FirstMovedCol = 2;
constexpr int LastMovedCol = 7;
constexpr qint16 WholeCells = 2;

struct ObjectBox {
    int id;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

} // namespace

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

int checkedRowCount(const Sleeve &sleeve)
{
    using namespace SleeveMap;
    const int n = sleeve.rowCount();
    if (n < MinRowCount || n > MaxRowCount)
        throw SleeveError(QStringLiteral("Число строк %1 вне допустимых пределов от %2 до %3.")
                              .arg(n)
                              .arg(MinRowCount)
                              .arg(MaxRowCount));
    return n;
}

void ChangeRowCount(Sleeve &sleeve)
{
    using namespace SleeveMap;
    const int n = checkedRowCount(sleeve);
    Sheet &sheet = sleeve.sheet();
    SheetChangeBatch batch(sheet);

    // Where the fold and cut-out drawings are now; they are set from these at the end.
    ObjectBox boxes[] = {{7}, {8}, {9}, {3}, {11}};
    for (ObjectBox &b : boxes)
        sheet.GetObjectPosition(b.id, b.x1, b.y1, b.x2, b.y2);
    const int previous = sleeve.previousRowCount();
    const int delta = n - previous;

    {
        ProtectionGuard guard(sheet);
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
        SelectRange(sheet, 1, 1, 6, quint8(2 * n + 6));
        sheet.PrintAreaFromSelection();

        for (const ObjectBox &b : boxes) {
            const bool fold = b.id == FoldObjects[0] || b.id == FoldObjects[1];
            const float rows = float(fold ? delta : 2 * delta);
            sheet.SetObjectPosition(b.id, b.x1, b.y1 + rows, b.x2, b.y2 + rows);
        }
        sleeve.setPreviousRowCount(n);
    }
    SelectRange(sheet, 3, 3, 3, 3);
}
