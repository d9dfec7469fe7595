#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPointF>

class Sleeve;

// A page for the sleeve: the paper, laid out as a whole (no margins), and
// where the print area's top-left corner lies, in millimetres from the
// paper's top-left corner.
struct SheetPage {
    QPageLayout layout;
    QPointF originMm;
};

// The margin the sleeve keeps from the paper's edges: 0.1 inch.
constexpr double PageMarginMm = 2.54;

// The page a sleeve prints on: `paper` turned as the sleeve's layout says
// (the DVD box lies landscape), the print area at its true
// size 0.1 inch from the left edge and centred top to bottom between the
// margins of 0.1 inch. Throws SleeveError, saying so, when the print area
// does not fit on the paper so placed.
SheetPage sleevePage(const Sleeve &sleeve, const QPageSize &paper);
