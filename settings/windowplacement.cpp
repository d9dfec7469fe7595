/*
 * Computes window positions and keeps them in the settings file. readPlacement returns whatever
 * integers the file holds, placedOnScreen brings such a place onto the visible area, and
 * writePlacement stores one under the names readPlacement looks for. The functions share no state.
 */
#include "settings/windowplacement.h"

#include "settings/inifile.h"

#include <algorithm>
#include <cmath>

int roundHalfToEven(double value)
{
    // floor keeps the fraction from 0 up to 1 for negative values too: -2.5 gives -3 and 0.5, and
    // as -3 is odd the result is -2.
    const double down = std::floor(value);
    const double fraction = value - down;
    double result = down;
    if (fraction > 0.5)
        result = down + 1;
    else if (fraction == 0.5)
        result = std::fmod(down, 2.0) == 0 ? down : down + 1;
    // The value must fit an int, since converting a larger one is undefined.
    return static_cast<int>(result);
}

QPoint centredOn(const QRect &main, const QSize &window)
{
    // Main at x 100 and 801 wide, window 380 wide: 100 + 400.5 - 190 = 310.5, rounded to 310.
    const double left = main.x() + main.width() / 2.0 - window.width() / 2.0;
    const double top = main.y() + main.height() / 2.0 - window.height() / 2.0;
    return QPoint(roundHalfToEven(left), roundHalfToEven(top));
}

WindowPlacement placedOnScreen(const WindowPlacement &stored, const QMargins &frame, const QRect &available,
                               const QSize &minimum)
{
    // In 64 bits: a stored -2^31 or 2^31-1 must not wrap round on the way.
    const auto clamp = [](qint64 value, qint64 low, qint64 high) { return std::max(low, std::min(value, high)); };
    const qint64 frameWidth = frame.left() + frame.right();
    const qint64 frameHeight = frame.top() + frame.bottom();
    // clamp applies the low bound last, so 1 wins even when the frame is wider than the area. With
    // 1920 available and a frame of 8 + 8, a stored 5000 becomes 1904.
    const qint64 width = std::max<qint64>(minimum.width(), clamp(stored.size.width(), 1, available.width() - frameWidth));
    const qint64 height =
        std::max<qint64>(minimum.height(), clamp(stored.size.height(), 1, available.height() - frameHeight));
    const qint64 left = available.left();
    const qint64 top = available.top();
    // Needs the final width. At 800 wide in that example, a stored x of 1500 becomes 1920 - 800 -
    // 16 = 1104. The inner max keeps the limit from falling left of the area when the window is
    // too wide.
    const qint64 x = clamp(stored.framePosition.x(), left, std::max(left, left + available.width() - width - frameWidth));
    const qint64 y = clamp(stored.framePosition.y(), top, std::max(top, top + available.height() - height - frameHeight));
    return {QPoint(int(x), int(y)), QSize(int(width), int(height))};
}

WindowPlacement readPlacement(const IniFile &ini, const QString &window, const WindowPlacement &defaults)
{
    const QString size = QStringLiteral("Size ") + window;
    const QString position = QStringLiteral("Position ") + window;
    // Each value falls back by itself, so the result may mix stored numbers with defaults.
    return {QPoint(ini.readInteger(position, QStringLiteral("X"), defaults.framePosition.x()),
                   ini.readInteger(position, QStringLiteral("Y"), defaults.framePosition.y())),
            QSize(ini.readInteger(size, QStringLiteral("Width"), defaults.size.width()),
                  ini.readInteger(size, QStringLiteral("Height"), defaults.size.height()))};
}

void writePlacement(IniFile &ini, const QString &window, const WindowPlacement &place)
{
    const QString size = QStringLiteral("Size ") + window;
    const QString position = QStringLiteral("Position ") + window;
    ini.setInteger(size, QStringLiteral("Width"), place.size.width());
    ini.setInteger(size, QStringLiteral("Height"), place.size.height());
    ini.setInteger(position, QStringLiteral("X"), place.framePosition.x());
    ini.setInteger(position, QStringLiteral("Y"), place.framePosition.y());
}
