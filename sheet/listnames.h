// The names of the list as the sheet holds them: the columns the painter
// draws as one list, and those the cut-out cuts away.
#pragma once

#include "sheet/celltypes.h"

#include <QString>
#include <QVector>

class Sheet;
struct Layout;

// Tells the sheet where the layout's list lies for `n` rows and which objects
// are its cut-out (Sheet::listPlaces): run wherever a layout lays the sheet out.
void markListPlaces(Sheet &sheet, const Layout &layout, int n);

// A filled slot: where it is and what it says.
struct NamedSlot {
    int row = 0;
    int col = 0;
    QString text;
};

// Whether the sheet shows its cut-out: it has one and it is not hidden.
bool cutoutShown(const Sheet &sheet);

// The filled slots the cut-out cuts away with the paper while it is shown,
// in slot order; none while it is hidden, and none on a layout without one.
// The cut-out lies on the last CutoutSlots slots of each list column.
QVector<NamedSlot> namesUnderCutout(const Sheet &sheet);
// What the status bar and the batch tool say of them; empty when there are none.
QString cutoutWarning(const QVector<NamedSlot> &names);
