/*
 * Checks a choice of label sheet or first label against the sleeve and the database, and sets it
 * only once every check has passed. The start is checked against the sheet the sleeve has at that
 * moment, so a new sheet has to be set before a start that needs its label count.
 */
#include "commands/stockcommands.h"

#include "documents/labeltemplates.h"
#include "files/sleeveerror.h"
#include "sheet/layout.h"
#include "sheet/sleeve.h"

#include <QCoreApplication>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(StockCommands)
};

} // namespace

namespace StockCommands {

void setStock(Sleeve &sleeve, const std::optional<LabelStock> &stock)
{
    // A layout without `applyDisc` takes no sheet. nullopt passes both checks, so plain paper can
    // be set on any layout.
    if (stock && !sleeve.layout().applyDisc)
        throw SleeveError(Text::tr("Лист наклеек бывает только у наклейки на диск, а не у вида «%1».")
                              .arg(sleeve.layout().caption()));
    if (stock && !stock->suitsDiscLabel())
        throw SleeveError(Text::tr("На листе «%1» наклейку на диск не напечатать: его наклейки не того размера "
                                   "или не на бумаге.")
                              .arg(stock->name()));
    sleeve.setStock(stock);
}

LabelStock lookUp(const QString &brand, const QString &part, const LabelTemplates &database)
{
    // Asked first, so that a missing database is not reported as an unknown sheet.
    if (!database.found())
        throw SleeveError(LabelTemplates::missingText());
    const LabelStock *stock = database.find(brand, part);
    if (!stock)
        throw SleeveError(Text::tr("Листа наклеек «%1 %2» в базе нет.").arg(brand, part));
    // Returned as a copy, so the caller does not depend on the database's own entry.
    return *stock;
}

void setStockByName(Sleeve &sleeve, const QString &brand, const QString &part, const LabelTemplates &database)
{
    setStock(sleeve, lookUp(brand, part, database));
}

void setStart(Sleeve &sleeve, int start)
{
    // Plain paper counts as one label, which leaves 1 as its only start. On a sheet of 24, 1 to 24
    // pass while 0 and 25 throw.
    const int labels = sleeve.stock() ? sleeve.stock()->labelCount() : 1;
    if (start < 1 || start > labels)
        throw SleeveError(sleeve.stock()
                              ? Text::tr("На листе «%1» наклеек %2: начать с наклейки %3 нельзя.")
                                    .arg(sleeve.stock()->name())
                                    .arg(labels)
                                    .arg(start)
                              : Text::tr("На обычной бумаге одна наклейка: начать с наклейки %1 нельзя.").arg(start));
    sleeve.setStockStart(start);
}

} // namespace StockCommands
