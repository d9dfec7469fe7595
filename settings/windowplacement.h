#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Rounds to the nearest integer, a half to the even neighbour (230.5 gives
// 230, 231.5 gives 232), whatever rounding mode the floating point unit is in.
int roundHalfToEven(double value);

// Where a secondary window of outer size `window` goes so that it is centred
// on the main window's outer rectangle `main`: both halves are taken in
// floating point and rounded only at the end.
QPoint centredOn(const QRect &main, const QSize &window);
