/*
 * Prepares a secondary window and passes focus and input between it and its owner, showOver and
 * returnTo being the two halves of one exchange.
 */
#include "app/secondarywindow.h"
#include "app/windowplace.h"

#include "app/formstyle.h"
#include "settings/windowplacement.h"

#include <QWidget>
#include <QWindow>

namespace SecondaryWindow {

void setUp(QWidget *window, const QWidget &owner)
{
    window->setAttribute(Qt::WA_QuitOnClose, false);
    FormStyle::useFormFont(window);
    window->setWindowIcon(owner.windowIcon());
}

void bringToFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void showOver(QWidget *window, QWidget &owner)
{
    owner.setEnabled(false);
    bringToFront(window);
}

void returnTo(QWidget &owner)
{
    owner.setEnabled(true);
    owner.raise();
    owner.activateWindow();
}

void placeFixedCentred(QWidget *window, const QSize &outerSize, const QWidget &owner)
{
    // Without a native window the frame counts as zero, so the whole outer size goes to the
    // contents.
    QWindow *handle = window->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    window->setFixedSize(outerSize.shrunkBy(frame));
    if (handle && owner.windowHandle())
        handle->setTransientParent(owner.windowHandle());
    // Centring measures the window's frame geometry, so the fixed size has to be set before it.
    WindowPlace::moveOnScreen(window, centredOn(owner.frameGeometry(), window->frameGeometry().size()));
}

} // namespace SecondaryWindow
