#include "documents/slotorder.h"

#include "sheet/sheet.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeveerror.h"

namespace SlotOrder {

int count(int n)
{
    return n < 1 ? 0 : 2 * SleeveMap::slotsPerColumn(n);
}

Slot at(int n, int index)
{
    const int perColumn = SleeveMap::slotsPerColumn(n);
    const int column = index < perColumn ? 1 : 2;
    return {SleeveMap::slotRow(index % perColumn + 1), SleeveMap::slotColumn(column)};
}

void checkOnSheet(const Sheet &sheet, int n)
{
    // Compared without working out 2N+5, which a wild row count would overflow.
    if (n >= 1 && (n > (sheet.MaxRow() - 5) / 2 || sheet.MaxCol() < SleeveMap::Header2Col))
        throw SleeveError(notLaidOutMessage(n));
}

} // namespace SlotOrder
