#pragma once

#include "sheet/labelstock.h"

#include <QString>
#include <optional>

class LabelTemplates;
class Sleeve;

// "Лист наклеек..." and "Начать с наклейки K": the sheet of labels the disc
// label prints on, for the window and the batch tool alike. Each throws
// SleeveError saying why and changes nothing when it cannot be done.
namespace StockCommands {

// The sleeve on `stock`, or on plain paper for nullopt. Only the disc label
// has a sheet of labels.
void setStock(Sleeve &sleeve, const std::optional<LabelStock> &stock);
// The usable sheet of that brand and part (an alias too) in `database`.
LabelStock lookUp(const QString &brand, const QString &part, const LabelTemplates &database);
// The sleeve on that sheet.
void setStockByName(Sleeve &sleeve, const QString &brand, const QString &part, const LabelTemplates &database);
// The first label printed, from 1 to the sheet's labels.
void setStart(Sleeve &sleeve, int start);

} // namespace StockCommands
