#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QPointF>
#include <QString>
#include <QTransform>

class QPainter;

// The printer calibration page: a cross at the centre of the page,
// millimetre rulers along the top and the left edge, a 100 mm line across and
// one down, and what to measure, in the interface's language.
namespace CalibrationPage {
// Where the cross belongs: the centre of the page, in millimetres.
QPointF crossMm(const QPageLayout &page);
// The measuring lines: 100 mm across, centred under the cross, and 100 mm
// down, centred beside it.
constexpr double LineMm = 100;
constexpr double LineAcrossBelowMm = 25; // below the cross
constexpr double LineDownRightMm = 65;   // right of the cross
constexpr double CrossArmMm = 15;

// The page as a PDF in memory, its points sent through `pageMm` (the
// correction, for the check page). `corrected` says so on the page.
// Throws SleeveError when the painter cannot start.
QByteArray pdf(const QPageLayout &page, const QString &printer, bool corrected,
               const QTransform &pageMm = QTransform());
// Draws the page on a painter whose device is set up with `page`, at `dpi`.
void paint(QPainter &painter, const QPageLayout &page, double dpi, const QString &printer, bool corrected);
}
