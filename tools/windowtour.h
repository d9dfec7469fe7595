#pragma once

#include <QString>
#include <functional>

class MainWindow;
class QWidget;

// Opens every window and dialog of the program in turn, as a user would reach
// it from the main window (which must be shown, its other windows created),
// hands each to `visit` while it is on the screen, and closes it again without
// changing the sleeve. The screenshot tool draws them; the tests read them.
using WindowVisitor = std::function<void(const QString &name, QWidget *window)>;
void visitEveryWindow(MainWindow &window, const WindowVisitor &visit);
