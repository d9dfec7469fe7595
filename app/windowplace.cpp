/*
 * Each function passes a frame position and a size to placedOnScreen, with the frame's margins,
 * the available area of a screen and the window's minimum size, then applies or returns the
 * result. The position is the frame's corner, while the size is that of the area inside the frame,
 * as move() and resize() take them.
 */
#include "app/windowplace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace WindowPlace {

namespace {

QRect availableAround(const QWidget *window, const QPoint &at)
{
    // A stored point may lie on no screen, as when a monitor has been removed; the window's own
    // screen is tried next, then the primary one.
    QScreen *screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
}

QMargins frameOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    // Before the native window exists there is no handle and the margins count as zero, which is
    // why a place may need correcting after the window is shown.
    return handle ? handle->frameMargins() : QMargins();
}

WindowPlacement onScreen(const QWidget *window, const WindowPlacement &place)
{
    return placedOnScreen(place, frameOf(window), availableAround(window, place.framePosition),
                          window->minimumSize().expandedTo(QSize(1, 1)));
}

} // namespace

void restore(QWidget *window, const WindowPlacement &stored)
{
    const WindowPlacement place = onScreen(window, stored);
    window->resize(place.size);
    window->move(place.framePosition);
}

WindowPlacement current(const QWidget *window)
{
    return onScreen(window, {window->frameGeometry().topLeft(), window->size()});
}

void keepOnScreen(QWidget *window)
{
    const QPoint frame = window->frameGeometry().topLeft();
    // The frame's shift is carried over to the inner rectangle: a frame brought from (-8, -20) to
    // (0, 0) moves it by (8, 20).
    const WindowPlacement place = onScreen(window, {frame, window->size()});
    if (place == WindowPlacement{frame, window->size()})
        return;
    // A shown window is placed by the rectangle inside its frame, which moves with it.
    window->setGeometry(QRect(window->geometry().topLeft() + (place.framePosition - frame), place.size));
}

void moveOnScreen(QWidget *window, const QPoint &framePosition)
{
    window->move(onScreen(window, {framePosition, window->size()}).framePosition);
}

} // namespace WindowPlace
