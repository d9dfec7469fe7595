#pragma once

#include "sheet/sheetpage.h"

#include <QPageSize>
#include <QString>
#include <optional>

class RegistryStore;
class Sheet;
class Sleeve;

// "Бумага": the printer's own paper, or a size the user chose.
enum class PaperChoice { Printer, A4, Letter };

// "printer", "a4" or "letter", as the settings store and the batch tool write them.
QString paperChoiceName(PaperChoice choice);
std::optional<PaperChoice> paperChoiceFromName(const QString &name);
// The stored choice; "printer" when none was made.
PaperChoice storedPaperChoice(const RegistryStore &store);

// The paper where no printer says: Letter where the user's locale measures
// in inches, A4 everywhere else.
QPageSize localePaper();

// The paper a choice means for a print on `printer` (the default printer when
// empty): the chosen size, or the printer's own default paper, or with no
// printer (or one that does not say) the locale's paper. Asks the print system.
QPageSize choosePaper(PaperChoice choice, const QString &printer = QString());

// The paper a choice means for a PDF export, a picture or a collection, which
// no printer receives: the chosen size, else the locale's. Never asks the
// print system.
QPageSize exportPaper(PaperChoice choice);

// On a sheet of labels the page is the sheet's own paper: what the status bar
// and the batch tool say when `chosen` (the printer's, the setting's, the
// dialog's) is another; empty when they agree or there is no sheet.
QString stockPaperNote(const Sleeve &sleeve, const QPageSize &chosen);

