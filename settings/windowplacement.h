#pragma once

#include <QMargins>
#include <QString>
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

// A window's place as the settings file keeps it: the top-left corner of its
// frame and the size inside the frame.
struct WindowPlacement {
    QPoint framePosition;
    QSize size;
    bool operator==(const WindowPlacement &other) const
    {
        return framePosition == other.framePosition && size == other.size;
    }
};

// `stored` brought onto the screen's `available` area, whatever the settings
// file held: the size no larger than fits inside the area with the window's
// `frame` margins around it (yet not below `minimum`), the frame moved so
// that it lies on the area, and its top-left corner, title bar included,
// always on it (a window larger than the screen starts at the area's corner).
WindowPlacement placedOnScreen(const WindowPlacement &stored, const QMargins &frame, const QRect &available,
                               const QSize &minimum = QSize(1, 1));

class IniFile;

// A window's place in the settings file: "Size <window>" with Width and
// Height, "Position <window>" with X and Y ("F1" the main window, "F2" the list
// editor); `defaults` for a value that is missing or no integer.
WindowPlacement readPlacement(const IniFile &ini, const QString &window, const WindowPlacement &defaults);
void writePlacement(IniFile &ini, const QString &window, const WindowPlacement &place);
