#pragma once

#include "settings/printercorrection.h"

#include <QPointF>
#include <QTransform>

// What a printer's correction does to a page, in page millimetres: with the
// calibration cross's place C, the measured shift D and lengths L, a point p
// goes to C + (p - C - D) * 100 / L on each axis, so that the printer's own
// shift and scale bring it back to p.
QTransform correctionTransform(const PrinterCorrection &correction, const QPointF &crossMm);
