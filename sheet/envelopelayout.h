#pragma once

#include "sheet/envelopemap.h"

class Sheet;
struct Layout;

// Shares the fixed panel heights among the N front and N+2 back rows.
void LayoutRowHeights(Sheet &sheet, int n);

// The paper envelope: two list columns of 2N+2 entries on a front and a back
// panel, folded between them, with a cut-out at the foot of the back.
const Layout &envelopeLayout();
