#pragma once

#include "celltypes.h"

#include <QString>

class Sleeve;

// The main window's commands on the sleeve, for the window and the batch tool alike.
namespace SleeveCommands {

// Menu "Новый": every text of the sleeve emptied, formats kept, no question.
void clearTexts(Sleeve &sleeve);

// The alignment buttons: 2 left, 3 centre, 4 right, on the selected cells.
void alignSelection(Sleeve &sleeve, qint16 horizontal);

// A choice from the scale list, "75%" and the like.
void setViewScaleFromText(Sleeve &sleeve, const QString &text);

// What the format dialog shows and applies.
struct CellFormat {
    CellFont font;
    CellAlignment align;
};
CellFormat activeCellFormat(const Sleeve &sleeve);
// Applies font and alignment to every selected cell.
void applyFormat(Sleeve &sleeve, const CellFormat &format);

} // namespace SleeveCommands
