#include "sheet/listnames.h"

#include "sheet/layout.h"
#include "sheet/layouts.h"
#include "sheet/sheet.h"
#include "sheet/sheetlayout.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SheetLayout)
};

} // namespace

QVector<CellRange> envelopeListColumns(const Sheet &sheet)
{
    const Layout &layout = Layouts::envelope();
    const int n = SleeveMap::laidOutRowCount(sheet);
    QVector<CellRange> columns;
    if (n < 1)
        return columns;
    for (int col : layout.listColumns)
        columns.append(CellRange{layout.firstSlotRow, col, layout.lastSlotRow(n), col});
    return columns;
}

QVector<NamedSlot> namesUnderCutout(const Sheet &sheet, const Layout &layout)
{
    QVector<NamedSlot> names;
    bool shown = false;
    for (int id : layout.cutoutObjects)
        if (const DrawingObject *o = sheet.object(id))
            shown = shown || o->visible;
    const int n = SleeveMap::laidOutRowCount(sheet);
    if (!shown || n < 1)
        return names;
    for (int col : layout.listColumns)
        for (int row = layout.lastSlotRow(n) - SleeveMap::CutoutSlots + 1; row <= layout.lastSlotRow(n); ++row)
            if (!sheet.CellText(row, col).isEmpty())
                names.append({row, col, sheet.CellText(row, col)});
    return names;
}

QVector<NamedSlot> namesUnderCutout(const Sheet &sheet)
{
    return namesUnderCutout(sheet, Layouts::envelope());
}

QString cutoutWarning(const QVector<NamedSlot> &names)
{
    if (names.isEmpty())
        return {};
    QStringList quoted;
    for (const NamedSlot &name : names)
        quoted.append(QStringLiteral("«%1»").arg(name.text));
    return Text::tr("Вырез отрежет: %1.").arg(quoted.join(QStringLiteral(", ")));
}
