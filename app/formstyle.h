#pragma once

class QWidget;

namespace FormStyle {
// The forms' font where it exists, else one of the same measure, so that the
// captions fit the controls' fixed sizes.
void useFormFont(QWidget *window);
}
