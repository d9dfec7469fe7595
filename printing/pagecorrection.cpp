/*
 * Builds the page transform that undoes a printer's measured shift and scale.
 */
#include "printing/pagecorrection.h"

QTransform correctionTransform(const PrinterCorrection &c, const QPointF &cross)
{
    const double sx = 100.0 / c.lx;
    const double sy = 100.0 / c.ly;
    // With the cross at x = 105, dx = 2 and lx = 100, the x offset is 105 - 107 = -2.
    return QTransform(sx, 0, 0, sy, cross.x() - (cross.x() + c.dx) * sx, cross.y() - (cross.y() + c.dy) * sy);
}
