#pragma once

#include <QSize>

class QWidget;

// What the program's secondary windows share. Each is a window of its own,
// opened from an owner: the main window, or the list editor for the scanner.
// While it is shown the owner is disabled; closing it enables the owner again
// and gives it the focus.
namespace SecondaryWindow {

// The forms' font and the owner's icon; closing the main window never waits
// for a secondary window.
void setUp(QWidget *window, const QWidget &owner);

// Shown in front, the owner disabled until it closes.
void showOver(QWidget *window, QWidget &owner);
// Shown in front without disabling anything (the clear dialog).
void bringToFront(QWidget *window);

// The owner is enabled again and takes the focus.
void returnTo(QWidget &owner);

// A window of fixed outer size (frame included, where the window system tells
// it) gets its place centred on its owner, above it.
void placeFixedCentred(QWidget *window, const QSize &outerSize, const QWidget &owner);

} // namespace SecondaryWindow
