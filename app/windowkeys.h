#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Esc and Enter for the program's secondary windows, as dialogs have them:
// Esc runs `escape`; Enter presses the focused button, or else runs `enter`.
// Keys that a control uses itself (Enter in an open grid cell) never arrive here.
class WindowKeys : public QObject
{
public:
    WindowKeys(QWidget *window, std::function<void()> enter, std::function<void()> escape);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void()> m_enter;
    std::function<void()> m_escape;
};

class QAction;

// The shortcuts of `actions` (undo and redo) reach them wherever the focus is
// in `window`: an edit or an editable combo box (the zoom, the row count)
// would otherwise take Ctrl+Z for its own text, and the sleeve's step would
// not be undone.
class WindowShortcutsFirst : public QObject
{
public:
    WindowShortcutsFirst(QWidget *window, QList<QAction *> actions);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QList<QAction *> m_actions;
};
