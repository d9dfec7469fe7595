/*
 * Helpers that select cells, style them and word a refusal; applySlotStyle works on the current
 * selection, so SelectRange or another selection must come first.
 */
#include "sheet/sheetlayout.h"

#include "sheet/sheet.h"

#include <QCoreApplication>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SheetLayout)
};

} // namespace

void SelectRange(Sheet &sheet, quint8 startCol, quint8 startRow, quint8 endCol, quint8 endRow)
{
    sheet.SetSelStartCol(startCol);
    sheet.SetSelStartRow(startRow);
    sheet.SetSelEndCol(endCol);
    sheet.SetSelEndRow(endRow);
}

void applySlotStyle(Sheet &sheet)
{
    // The size here is in points, unlike setSelectionFont's twentieths.
    sheet.SetCellFont(QStringLiteral("Arial"), 11, false, false, false, false, 0, false, false);
    sheet.SetCellAlignment(3, false, 2, 0);
}

QString notLaidOutMessage(qint64 n)
{
    return Text::tr("Лист не размечен под количество строк %1: сначала примените его.").arg(n);
}
