#pragma once

#include "sheet/celltypes.h"

#include <QString>
#include <functional>

class Sleeve;
struct Layout;

// The main window's commands on the sleeve, for the window and the batch tool alike.
namespace SleeveCommands {

// Menu "Новый": every text of the sleeve emptied, formats kept, no question.
void clearTexts(Sleeve &sleeve);

// The alignment buttons: 2 left, 3 centre, 4 right, on the selected cells.
void alignSelection(Sleeve &sleeve, qint16 horizontal);

// A choice from the scale list, "75%" and the like.
void setViewScaleFromText(Sleeve &sleeve, const QString &text);

// The format dialog confirmed: what the user changed in it is set in every
// selected cell, the rest stays as each cell has it.
void changeFormat(Sleeve &sleeve, const CellFormatChange &change);

// The row count input, on leaving `rows` or on Enter: a count below the
// layout's least (25 on the envelope) becomes that, the arrows follow, the
// focus goes to the sheet (`focusSheet`, may be empty) and the sleeve is laid
// out for the count. A text that is no integer, or a count above the layout's
// most (104), throws SleeveError and `rows` shows again the count the sheet is
// laid out for.
void rowCountInput(Sleeve &sleeve, const std::function<void()> &focusSheet = {});

// A click on the arrows that moved them to `position`.
void upDownClicked(Sleeve &sleeve, int position, const std::function<void()> &focusSheet = {});
// One step of the arrows; false when they stand at their end and nothing happens.
bool stepUpDown(Sleeve &sleeve, int delta);

// The toolbar's New, once the user has confirmed: on the envelope laid out for
// 25 rows, every text emptied, the list area "Arial" 11 centred, then the
// template document when one is set; on another case a new sleeve of that case,
// with the template only when it is a document of the same case. Returns false
// when the template could not be opened.
[[nodiscard]] bool newSleeve(Sleeve &sleeve, const QString &templatePath);

// "Файл" → "Создать", once the user has confirmed: a new sleeve of `layout`,
// its built-in sheet laid out for its start count, every switch as it starts.
void newLayoutSleeve(Sleeve &sleeve, const Layout &layout);

QString rowCountRangeMessage(const Layout &layout, const QString &typed);
// A smaller row count took `removed` names with the slots it removed.
QString rowCountShrinkMessage(int removed);

} // namespace SleeveCommands
