#pragma once

class QIcon;
class QString;
class QWidget;

namespace FormStyle {
// The forms' font where it exists, else one of the same measure, so that the
// captions fit the controls' fixed sizes.
void useFormFont(QWidget *window);
// One of the program's pictures (resources/icons), from the PNG files drawn
// from it while building: 16, 32 and 48 pixels, read by Qt's own PNG reader
// when a size is first shown.
QIcon icon(const QString &name);
// Before the first window: the application's style gives the toolbar and the
// menu bar their extension arrows from Qt's PNG files read as PNG, so that
// making them loads no image plugin (Qt asks every plugin about the file),
// and only when shown.
void setUpApplicationStyle();
}
