/*
 * The functions keep no state and reach the Sheet through the Sleeve on each call. The two that
 * change cell formats hold a ProtectionGuard until they return, while clearing and scaling run
 * without one.
 */
#include "sleevecommands.h"

#include "conversion.h"
#include "protectionguard.h"
#include "sleeve.h"

namespace SleeveCommands {

void clearTexts(Sleeve &sleeve)
{
    Sheet &sheet = sleeve.sheet();
    // The whole sheet, however long the sleeve has grown.
    sheet.ClearCells(1, 1, std::max(60, sheet.MaxRow()), std::max(9, sheet.MaxCol()), 3);
}

void alignSelection(Sleeve &sleeve, qint16 horizontal)
{
    ProtectionGuard guard(sleeve.sheet());
    sleeve.sheet().SetCellAlignment(horizontal, true, 2, 0);
}

void setViewScaleFromText(Sleeve &sleeve, const QString &text)
{
    // The last character is cut without a look at it, so "75%" gives 75; the percent sign must be
    // there, as "75" would give 7.
    const int percent = StrToInt(text.left(text.size() - 1));
    sleeve.sheet().SetViewScale(qint16(percent));
}

CellFormat activeCellFormat(const Sleeve &sleeve)
{
    return CellFormat{sleeve.sheet().GetCellFont(), sleeve.sheet().GetCellAlignment()};
}

void applyFormat(Sleeve &sleeve, const CellFormat &format)
{
    Sheet &sheet = sleeve.sheet();
    ProtectionGuard guard(sheet);
    sheet.setSelectionFont(format.font);
    sheet.SetCellAlignment(format.align.horizontal, format.align.wrap, format.align.vertical,
                           format.align.orientation);
}

} // namespace SleeveCommands
