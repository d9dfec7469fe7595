/*
 * Works out how many rows a sleeve's track list needs for incoming names, and grows or shrinks the
 * list to that. The import and drop wrappers at the end all go through bringNames, which hands the
 * import a callback; when the import calls it with its number of names, makeRoomForNames plans the
 * growth, puts the question to the caller and lays the list out again. Planning only reads the
 * sheet, so a refused question leaves the rows as they were. An exception on the way restores the
 * sleeve as it stood before the import.
 */
#include "commands/listgrowth.h"

#include "commands/sleevecommands.h"
#include "documents/cuesheet.h"
#include "documents/filedrop.h"
#include "documents/playerplaylist.h"
#include "documents/playlistimport.h"
#include "documents/slotnames.h"
#include "documents/slotorder.h"
#include "sheet/protectionguard.h"
#include "sheet/layout.h"
#include "sheet/listnames.h"
#include "sheet/sheetlayout.h"
#include "sheet/sheet.h"
#include "sheet/sleeve.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

struct Text {
    // The context the translations are looked up under; renaming it would lose them.
    Q_DECLARE_TR_FUNCTIONS(ListGrowth)
};

// The places after the last filled slot at `k` rows, that slot being entry
// `entry` (from 0) of list column `column` (from 0); column -1 for an empty list.
int placesAfter(const Layout &layout, int column, int entry, int k)
{
    const int columns = int(layout.listColumns.size());
    const int perColumn = layout.slotsPerColumn(k);
    if (column < 0)
        return columns * perColumn;
    // The rest of the entry's own column plus the whole columns after it. With 2 columns of 10,
    // entry 3 of column 0 leaves 10 - 3 - 1 + 10 = 16 places.
    return perColumn - entry - 1 + (columns - column - 1) * perColumn;
}

void layOutFor(Sleeve &sleeve, int n)
{
    // rowCountInput gets no number of its own, so the row text has to be set before it is called.
    sleeve.setRowsText(QString::number(n));
    SleeveCommands::rowCountInput(sleeve);
}

// The slots the grown list gained, from `fromRows` rows on, take the font,
// alignment and wrap of their column's first slot.
void styleNewSlots(Sleeve &sleeve, int fromRows)
{
    // Call this after the new layout: the sleeve's own row count is taken as the grown one, and
    // `fromRows` must be the count before it.
    Sheet &sheet = sleeve.sheet();
    const Layout &layout = sleeve.layout();
    const int n = sleeve.rowCount();
    SheetChangeBatch batch(sheet);
    ProtectionGuard guard(sheet);
    for (int column = 0; column < int(layout.listColumns.size()); ++column) {
        const CellPlace first = layout.slot(column, 0);
        const Cell style = sheet.cell(first.row, first.col);
        // If a column goes from 10 slots to 12, entries 10 and 11 of each column are styled; if
        // its slot count did not change, nothing is.
        for (int k = layout.slotsPerColumn(fromRows); k < layout.slotsPerColumn(n); ++k) {
            selectCell(sheet, layout.slot(column, k));
            sheet.setSelectionFont(style.font);
            sheet.SetCellAlignment(style.align.horizontal, style.align.wrap, style.align.vertical,
                                   style.align.orientation);
        }
    }
    // As the row count change leaves it.
    selectCell(sheet, layout.header1);
}

// The names the shown cut-out would cut away once `names` names are placed
// on the list laid out for `k` rows: the command's own, from the first slot
// or after the last filled one (entry `entry` of list column `column`, -1
// for an empty list), and, for a drop, the names already there.
int underCutoutAt(const Sheet &sheet, const Layout &layout, int n, int k, int names, NamePlacement where, int column,
                  int entry)
{
    if (!cutoutShown(sheet))
        return 0;
    const int perColumn = layout.slotsPerColumn(k);
    // Slots are numbered down one column and then the next, at `k` rows. With 12 a column, a last
    // name in column 1, entry 3 makes 1 * 12 + 3 + 1 = 16 the first new slot.
    const int firstNew = column < 0 ? 0 : column * perColumn + entry + 1;
    const int endNew = std::min(firstNew + names, layout.slotCount(k));
    int under = 0;
    for (int c = 0; c < int(layout.listColumns.size()); ++c) {
        for (int e = std::max(0, perColumn - layout.cutoutSlots); e < perColumn; ++e) {
            const int index = c * perColumn + e;
            const CellPlace slot = layout.slot(c, e);
            // Past the old column length a cell was no list slot yet, so its text is not counted
            // as a name.
            const bool kept = where == NamePlacement::AfterLastFilled && e < layout.slotsPerColumn(n)
                && !sheet.CellText(slot.row, slot.col).isEmpty();
            // A slot counts once, whether it keeps its name or gets a new one. With 12 a column, 3
            // of them under the cut-out, 20 names from the first slot cover entries 9 to 11 of
            // column 0 but stop short of index 21 in column 1, so the result is 3.
            under += kept || (index >= firstNew && index < endNew);
        }
    }
    return under;
}

// Runs an import that may grow the list; what fails takes the growth back.
template <typename Import> NamesBrought bringNames(Sleeve &sleeve, NamePlacement where, const GrowQuestion &grow, Import import)
{
    // Taken before the import starts, since the rows may already have grown and been styled by the
    // time it fails.
    const Sleeve::Snapshot before = sleeve.snapshot();
    NamesBrought brought;
    try {
        brought.opened = import([&](int names) {
            brought.names = names;
            brought.leftOut = makeRoomForNames(sleeve, names, where, grow);
        });
        // The imported list is the whole list: the old one's later names
        // would print as tracks of this album. The import has filled the
        // slots up to its last track.
        if (where == NamePlacement::FromFirstSlot && brought.opened && brought.names > 0)
            brought.removed = SlotNames::clearFrom(sleeve, brought.names);
    } catch (...) {
        sleeve.restore(before);
        throw;
    }
    return brought;
}

} // namespace

// Finds the smallest row count, from the present one up, that holds the names. With 2 columns of
// 10 slots, one slot a row and the last name in column 1, entry 3, there are 6 places; 8 names
// need 12 rows, if the layout allows that many.
ListGrowth planListGrowth(const Sheet &sheet, const Layout &layout, int n, int names, NamePlacement where)
{
    SlotOrder::checkOnSheet(sheet, n, layout);
    int column = -1, entry = 0;
    if (where == NamePlacement::AfterLastFilled) {
        // Searched from the end, so empty slots between names do not count as places.
        for (int i = SlotOrder::count(n, layout) - 1; i >= 0; --i) {
            const SlotOrder::Slot slot = SlotOrder::at(n, i, layout);
            if (!sheet.CellText(slot.row, slot.col).isEmpty()) {
                // Kept as column and entry, not as an index: longer columns shift the index of
                // everything after the first column. At 10 a column, index 13 is column 1, entry
                // 3.
                column = i / layout.slotsPerColumn(n);
                entry = i % layout.slotsPerColumn(n);
                break;
            }
        }
    }
    ListGrowth g;
    g.names = names;
    g.rowCount = n;
    g.places = n < 1 ? 0 : placesAfter(layout, column, entry, n);
    // Stands when no allowed row count is enough: the list then grows to the maximum, and a list
    // already longer keeps its rows.
    g.grownRowCount = std::max(n, layout.rows.max);
    for (int k = std::max(n, 1); k <= layout.rows.max; ++k)
        if (placesAfter(layout, column, entry, k) >= names) {
            g.grownRowCount = k;
            break;
        }
    g.grownPlaces = placesAfter(layout, column, entry, g.grownRowCount);
    g.underCutoutGrown = underCutoutAt(sheet, layout, n, g.grownRowCount, names, where, column, entry);
    return g;
}

int makeRoomForNames(Sleeve &sleeve, int names, NamePlacement where, const GrowQuestion &grow)
{
    const ListGrowth g = planListGrowth(sleeve.sheet(), sleeve.layout(), sleeve.rowCount(), names, where);
    if (g.canGrow() && grow && grow(g)) {
        // The layout comes first, as styleNewSlots reads the new row count from the sleeve;
        // `g.rowCount` still holds the old one.
        layOutFor(sleeve, g.grownRowCount);
        styleNewSlots(sleeve, g.rowCount);
        return g.leftOutGrown();
    }
    return g.leftOut();
}

// Goes by the lowest filled entry of any column, because shortening the list cuts every column at
// the bottom. With 10 a column, a name at index 17 is the 8th of its column, so at least 8 slots a
// column are kept. An empty list goes down to the layout's minimum, and the result is never above
// `n`.
int fittedRowCount(const Sheet &sheet, const Layout &layout, int n)
{
    SlotOrder::checkOnSheet(sheet, n, layout);
    int lastEntry = 0; // from 1
    for (int i = 0; i < SlotOrder::count(n, layout); ++i) {
        const SlotOrder::Slot slot = SlotOrder::at(n, i, layout);
        if (!sheet.CellText(slot.row, slot.col).isEmpty())
            lastEntry = std::max(lastEntry, i % layout.slotsPerColumn(n) + 1);
    }
    int k = layout.rows.min;
    while (k < n && layout.slotsPerColumn(k) < lastEntry)
        ++k;
    return std::min(k, n);
}

// Only ever shrinks the list; false means that the row count was left alone.
bool fitRowCountToList(Sleeve &sleeve)
{
    const int n = sleeve.rowCount();
    const int k = fittedRowCount(sleeve.sheet(), sleeve.layout(), n);
    if (k >= n)
        return false;
    layOutFor(sleeve, k);
    return true;
}

QString growQuestionText(const ListGrowth &g)
{
    QString text = Text::tr("Названий: %1, мест в списке: %2. Увеличить число строк до %3, чтобы поместились все?")
                       .arg(g.names)
                       .arg(g.places)
                       .arg(g.grownRowCount);
    if (g.leftOutGrown() > 0)
        text = Text::tr("Названий: %1, мест в списке: %2. Увеличить число строк до %3? Даже тогда не поместятся %4.")
                   .arg(g.names)
                   .arg(g.places)
                   .arg(g.grownRowCount)
                   .arg(g.leftOutGrown());
    // After a drop this number also takes in names that were already in the list.
    if (g.underCutoutGrown > 0)
        text += QLatin1Char(' ') + Text::tr("Под вырезом окажутся названия: %1.").arg(g.underCutoutGrown);
    return text;
}

QString leftOutMessage(int leftOut, int names)
{
    return Text::tr("Не поместились %1 из %2 названий.").arg(leftOut).arg(names);
}

QString removedNamesMessage(int removed)
{
    return Text::tr("Убраны прежние названия: %1.").arg(removed);
}

// The imported names replace the list from its first slot, so bringNames also clears older names
// left beyond them.
NamesBrought importPlaylistGrowing(Sleeve &sleeve, const QString &path, const GrowQuestion &grow)
{
    return bringNames(sleeve, NamePlacement::FromFirstSlot, grow,
                      [&](const std::function<void(int)> &makeRoom) { return importPlaylist(sleeve, path, makeRoom); });
}

NamesBrought importPlayerPlaylistGrowing(Sleeve &sleeve, const QString &path, bool tagTitles,
                                         const GrowQuestion &grow, const MusicReading &reading)
{
    return bringNames(sleeve, NamePlacement::FromFirstSlot, grow, [&](const std::function<void(int)> &makeRoom) {
        return importPlayerPlaylist(sleeve, path, tagTitles, makeRoom, reading);
    });
}

NamesBrought importCueGrowing(Sleeve &sleeve, const QString &path, const GrowQuestion &grow,
                              const MusicReading &reading)
{
    return bringNames(sleeve, NamePlacement::FromFirstSlot, grow, [&](const std::function<void(int)> &makeRoom) {
        return importCueSheet(sleeve, path, makeRoom, reading);
    });
}

// Dropped names go after the last filled slot, so bringNames clears none of the earlier ones.
NamesBrought dropFilesGrowing(Sleeve &sleeve, const QStringList &paths, bool tagTitles, const GrowQuestion &grow,
                              const NameLister &listNames)
{
    return bringNames(sleeve, NamePlacement::AfterLastFilled, grow, [&](const std::function<void(int)> &makeRoom) {
        dropFiles(sleeve, paths, tagTitles, makeRoom, listNames);
        // dropFiles gives no result to pass on; a drop that fails by an exception never gets here.
        return true;
    });
}
