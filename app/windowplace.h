#pragma once

#include "settings/windowplacement.h"

class QWidget;

// Where a window goes on the screen it is on, its frame with the title bar
// always on that screen, whatever the settings file said.
namespace WindowPlace {

// Gives `window` the stored place, brought onto the screen's available area.
void restore(QWidget *window, const WindowPlacement &stored);

// The window's place now, as the settings file keeps it, brought onto the
// screen in the same way: a place that could not be shown is never written back.
WindowPlacement current(const QWidget *window);

// Brought onto the screen again once the window system has given the window
// its frame, which it may do only when the window is shown.
void keepOnScreen(QWidget *window);

// Moves `window` to `framePosition`, or as near to it as keeps it on the screen.
void moveOnScreen(QWidget *window, const QPoint &framePosition);

} // namespace WindowPlace
