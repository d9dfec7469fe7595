#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPainterPath>
#include <QPointF>
#include <QVector>

class Sleeve;
struct LabelStock;

// A page for the sleeve: the paper, laid out as a whole (no margins), and
// where the print area's top-left corner lies, in millimetres from the
// paper's top-left corner.
//
// On a sheet of labels the print area stands at every label printed: a page
// transform for each around the one painter. labelOriginsMm are its top-left
// corners there (originMm is the first); each is drawn within labelMm, the
// label's outline about that corner, since the print areas of close labels
// overlap. sheetOutlinesMm is every label of the sheet, printed or not, for
// the preview to show faintly.
struct SheetPage {
    QPageLayout layout;
    QPointF originMm;
    QVector<QPointF> labelOriginsMm;
    QPainterPath labelMm;
    QPainterPath sheetOutlinesMm;

    bool onLabelSheet() const { return !labelOriginsMm.isEmpty(); }
    // Where print areas go: the one of plain paper, or one a label.
    QVector<QPointF> originsMm() const { return onLabelSheet() ? labelOriginsMm : QVector<QPointF>{originMm}; }
};

// The margin the sleeve keeps from the paper's edges: 0.1 inch.
constexpr double PageMarginMm = 2.54;

// The page a sleeve prints on: `paper` turned as the sleeve's layout says
// (the DVD box lies landscape), the print area at its true
// size 0.1 inch from the left edge and centred top to bottom between the
// margins of 0.1 inch. Throws SleeveError, saying so, when the print area
// does not fit on the paper so placed.
// On a sheet of labels the page is the sheet's, whatever `paper` is: the
// labels from the sleeve's first printed on (stockPage).
SheetPage sleevePage(const Sleeve &sleeve, const QPageSize &paper);

// The page of the sleeve's sheet of labels, with the print area at its labels
// from `first` (from 0) on; the sleeve must be on a sheet.
SheetPage stockPage(const Sleeve &sleeve, int first);
// The paper of a sheet of labels, a standard size where it is one.
QPageSize stockPaper(const LabelStock &stock);
// Whether two papers are the same to a millimetre, whatever their names.
bool samePaper(const QPageSize &a, const QPageSize &b);
