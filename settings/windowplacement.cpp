#include "settings/windowplacement.h"

#include <cmath>

int roundHalfToEven(double value)
{
    const double down = std::floor(value);
    const double fraction = value - down;
    double result = down;
    if (fraction > 0.5)
        result = down + 1;
    else if (fraction == 0.5)
        result = std::fmod(down, 2.0) == 0 ? down : down + 1;
    return static_cast<int>(result);
}

QPoint centredOn(const QRect &main, const QSize &window)
{
    const double left = main.x() + main.width() / 2.0 - window.width() / 2.0;
    const double top = main.y() + main.height() / 2.0 - window.height() / 2.0;
    return QPoint(roundHalfToEven(left), roundHalfToEven(top));
}
