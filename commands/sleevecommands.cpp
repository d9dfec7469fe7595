#include "commands/sleevecommands.h"

#include "sheet/conversion.h"
#include "documents/documentfile.h"
#include "sheet/protectionguard.h"
#include "sheet/layout.h"
#include "sheet/layouts.h"
#include "sheet/rowcountchange.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SleeveCommands)
};

} // namespace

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
    const int percent = StrToInt(text.left(text.size() - 1));
    sleeve.sheet().SetViewScale(qint16(percent));
}

void changeFormat(Sleeve &sleeve, const CellFormatChange &change)
{
    ProtectionGuard guard(sleeve.sheet());
    sleeve.sheet().changeSelectionFormat(change);
}

QString rowCountRangeMessage(const Layout &layout, const QString &typed)
{
    return Text::tr("Количество строк должно быть целым числом от %1 до %2, а не «%3».")
        .arg(layout.rows.min)
        .arg(layout.rows.max)
        .arg(typed);
}

QString rowCountShrinkMessage(int removed)
{
    return Text::tr("Уменьшение числа строк убрало названия: %1 (вернуть: Ctrl+Z).").arg(removed);
}

void rowCountInput(Sleeve &sleeve, const std::function<void()> &focusSheet)
{
    const Layout::RowRange &range = sleeve.layout().rows;
    const QString typed = sleeve.rowsText();
    int n = 0;
    if (!tryStrToInt(typed, n) || n > range.max) {
        sleeve.setRowsText(QString::number(sleeve.previousRowCount()));
        throw SleeveError(rowCountRangeMessage(sleeve.layout(), typed));
    }
    if (n < range.min)
        sleeve.setRowsText(QString::number(range.min));
    sleeve.setUpDownPosition(sleeve.rowCount());
    if (focusSheet)
        focusSheet();
    ChangeRowCount(sleeve);
}

void upDownClicked(Sleeve &sleeve, int position, const std::function<void()> &focusSheet)
{
    sleeve.setUpDownPosition(position);
    sleeve.setRowsText(QString::number(sleeve.upDownPosition()));
    if (focusSheet)
        focusSheet();
    ChangeRowCount(sleeve);
}

bool stepUpDown(Sleeve &sleeve, int delta)
{
    const int next = std::clamp(sleeve.upDownPosition() + delta, sleeve.upDownMin(), sleeve.upDownMax());
    if (next == sleeve.upDownPosition())
        return false;
    upDownClicked(sleeve, next);
    return true;
}

bool newSleeve(Sleeve &sleeve, const QString &templatePath)
{
    // A template that cannot be used is known before the sleeve is cleared:
    // the user keeps the sleeve and reads why.
    const std::optional<DocumentContents> contents = readDocument(templatePath);
    Sheet &sheet = sleeve.sheet();
    SheetChangeBatch batch(sheet);
    const Layout &layout = sleeve.layout();
    if (&layout != &Layouts::envelope()) {
        // Another case starts from its own sheet; the template is the user's
        // envelope and serves only a case of its own layout.
        newLayoutSleeve(sleeve, layout);
        if (contents && contents->layout == &layout)
            applyDocument(sleeve, *contents);
        return templatePath.isEmpty() || contents.has_value();
    }
    sleeve.setRowsText(QString::number(layout.rows.start));
    sleeve.setUpDownPosition(layout.rows.start);
    // Laid out for the count that `rows` now shows before the texts go.
    ChangeRowCount(sleeve);
    clearTexts(sleeve);
    sheet.setPicture(std::nullopt);
    selectRange(sheet, layout.listArea(layout.rows.start));
    applySlotStyle(sheet);
    selectCell(sheet, layout.header1);
    if (contents)
        applyDocument(sleeve, *contents);
    return templatePath.isEmpty() || contents.has_value();
}

void newLayoutSleeve(Sleeve &sleeve, const Layout &layout)
{
    // The layout's own sheet is laid out for its start count already; the
    // envelope's keeps its template's print area, as at start.
    sleeve.startLayout(layout);
}

} // namespace SleeveCommands
