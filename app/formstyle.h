#pragma once

#include <QSize>

class QWidget;

// What the program's secondary windows share.
namespace FormStyle {
// The forms' font where it exists, else one of the same measure, so that the
// captions fit the controls' fixed sizes.
void useFormFont(QWidget *window);
// Gives a window of fixed outer size (frame included, where the window system
// tells it) its place centred on the main window, above it.
void placeFixedCentred(QWidget *window, const QSize &outerSize, const QWidget &mainWindow);
}
