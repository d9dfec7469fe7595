/*
 * Moves names into and out of the list's slots, which SlotOrder maps from an index to a cell. The
 * functions take the row count, let checkOnSheet throw if the sheet does not reach that far, and
 * only then ask for slots, so a refusal comes before any text changes.
 */
#include "documents/slotnames.h"

#include "documents/slotorder.h"
#include "sheet/protectionguard.h"
#include "sheet/sheet.h"
#include "sheet/sleeve.h"

#include <algorithm>

namespace SlotNames {

QString oneLine(const QString &name)
{
    QString line = name;
    // Signs are replaced one for one, so the length stays and a CR LF pair leaves two blanks.
    for (QChar &c : line)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return line;
}

int put(Sleeve &sleeve, int first, const QStringList &names)
{
    Sheet &sheet = sleeve.sheet();
    SheetChangeBatch batch(sheet);
    ProtectionGuard guard(sheet);
    const int n = sleeve.rowCount();
    SlotOrder::checkOnSheet(sheet, n, sleeve.layout());
    // With 10 slots, `first` 8 and 5 names, 2 go in; a `first` past the last slot gives 0.
    const int count = std::clamp<int>(SlotOrder::count(n, sleeve.layout()) - first, 0, int(names.size()));
    for (int i = 0; i < count; ++i) {
        const SlotOrder::Slot slot = SlotOrder::at(n, first + i, sleeve.layout());
        sheet.SetCellText(slot.row, slot.col, oneLine(names[i]));
    }
    return count;
}

int clearFrom(Sleeve &sleeve, int first)
{
    Sheet &sheet = sleeve.sheet();
    SheetChangeBatch batch(sheet);
    ProtectionGuard guard(sheet);
    const int n = sleeve.rowCount();
    SlotOrder::checkOnSheet(sheet, n, sleeve.layout());
    int cleared = 0;
    // A negative `first` clears from slot 0.
    for (int i = std::max(first, 0); i < SlotOrder::count(n, sleeve.layout()); ++i) {
        const SlotOrder::Slot slot = SlotOrder::at(n, i, sleeve.layout());
        if (sheet.CellText(slot.row, slot.col).isEmpty())
            continue;
        sheet.SetCellText(slot.row, slot.col, QString());
        ++cleared;
    }
    return cleared;
}

int filledCount(const Sleeve &sleeve)
{
    // Takes the previous row count, where put and clearFrom take rowCount().
    const int n = sleeve.previousRowCount();
    const Sheet &sheet = sleeve.sheet();
    SlotOrder::checkOnSheet(sheet, n, sleeve.layout());
    int filled = 0;
    for (int i = 0; i < SlotOrder::count(n, sleeve.layout()); ++i) {
        const SlotOrder::Slot slot = SlotOrder::at(n, i, sleeve.layout());
        filled += !sheet.CellText(slot.row, slot.col).isEmpty();
    }
    return filled;
}

} // namespace SlotNames
