/*
 * Links the list's place on the sheet with the cut-out over it. markListPlaces stores the columns
 * and cut-out ids in the sheet; the other functions read them back from there, so it has to run
 * first and again when N changes.
 */
#include "sheet/listnames.h"

#include "sheet/layout.h"
#include "sheet/sheet.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SheetLayout)
};

} // namespace

void markListPlaces(Sheet &sheet, const Layout &layout, int n)
{
    Sheet::ListPlaces places;
    for (int col : layout.listColumns)
        places.columns.append(CellRange{layout.firstSlotRow, col, layout.lastSlotRow(n), col});
    places.cutoutObjects = layout.cutoutObjects;
    places.cutoutSlots = layout.cutoutSlots;
    sheet.setListPlaces(places);
}

bool cutoutShown(const Sheet &sheet)
{
    // Ids the sheet has no object for are passed over; one visible object is enough.
    for (int id : sheet.listPlaces().cutoutObjects)
        if (const DrawingObject *o = sheet.object(id); o && o->visible)
            return true;
    return false;
}

QVector<NamedSlot> namesUnderCutout(const Sheet &sheet)
{
    QVector<NamedSlot> names;
    const Sheet::ListPlaces places = sheet.listPlaces();
    if (!cutoutShown(sheet))
        return names;
    // A column on rows 4 to 55 with 3 cut-out slots is read from row 53; the maximum keeps a
    // shorter column from starting above its first slot.
    for (const CellRange &column : places.columns)
        for (int row = std::max(column.row1, column.row2 - places.cutoutSlots + 1); row <= column.row2; ++row)
            if (sheet.isValidCell(row, column.col1) && !sheet.CellText(row, column.col1).isEmpty())
                names.append({row, column.col1, sheet.CellText(row, column.col1)});
    return names;
}

QString cutoutWarning(const QVector<NamedSlot> &names)
{
    if (names.isEmpty())
        return {};
    QStringList quoted;
    for (const NamedSlot &name : names)
        quoted.append(QStringLiteral("«%1»").arg(quotedValue(name.text)));
    return Text::tr("Вырез отрежет: %1.").arg(quoted.join(QStringLiteral(", ")));
}
