/*
 * Two event filters, each owned by the window it serves. WindowKeys sits on the window and acts on
 * key presses that reach the window itself. WindowShortcutsFirst sits on the application and acts
 * earlier, on the ShortcutOverride event by which a focused control could claim a key before any
 * shortcut runs.
 */
#include "app/windowkeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

WindowKeys::WindowKeys(QWidget *window, std::function<void()> enter, std::function<void()> escape)
    : QObject(window), m_window(window), m_enter(std::move(enter)), m_escape(std::move(escape))
{
    window->installEventFilter(this);
}

bool WindowKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Enter on the numeric keypad carries KeypadModifier, so that one is let through; Shift+Enter
    // or Ctrl+Esc is left alone.
    if (key->modifiers() & ~(Qt::KeypadModifier))
        return false;
    if (key->key() == Qt::Key_Escape && m_escape) {
        m_escape();
        return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_enter) {
        if (auto *button = qobject_cast<QAbstractButton *>(m_window->focusWidget()))
            button->click();
        else
            m_enter();
        return true;
    }
    return false;
}

WindowShortcutsFirst::WindowShortcutsFirst(QWidget *window, QList<QAction *> actions)
    : QObject(window), m_window(window), m_actions(std::move(actions))
{
    // The shortcut's override goes to the focused control, whichever it is.
    qApp->installEventFilter(this);
}

bool WindowShortcutsFirst::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // The filter sees the events of the whole application, so those for other windows, or for
    // objects that are not widgets, are passed on.
    if (!widget || widget->window() != m_window)
        return false;
    const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
    for (const QAction *action : m_actions) {
        // While an action is disabled its key stays with the control, so an edit can still use
        // Ctrl+Z for its own text.
        if (action->isEnabled() && action->shortcuts().contains(pressed)) {
            // Not the control's: the window's shortcut takes the key.
            event->ignore();
            return true;
        }
    }
    return false;
}
