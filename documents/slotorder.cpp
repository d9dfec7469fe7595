#include "documents/slotorder.h"

#include "sheet/layout.h"
#include "sheet/sheet.h"
#include "sheet/sheetlayout.h"
#include "files/sleeveerror.h"

#include <algorithm>

namespace SlotOrder {

int count(int n, const Layout &layout)
{
    return layout.slotCount(n);
}

Slot at(int n, int index, const Layout &layout)
{
    const CellPlace place = layout.slotAt(n, index);
    return {place.row, place.col};
}

void checkOnSheet(const Sheet &sheet, int n, const Layout &layout)
{
    if (n < 1)
        return;
    // Every layout has a slot row for each unit of N: a wild row count is
    // refused before working out its last slot row would overflow.
    const int lastColumn = std::max(layout.header2.col, layout.listArea(1).col2);
    const bool rowsMissing = n > sheet.MaxRow() || layout.lastSlotRow(n) > sheet.MaxRow();
    if (rowsMissing || sheet.MaxCol() < lastColumn)
        throw SleeveError(notLaidOutMessage(n));
}

} // namespace SlotOrder
