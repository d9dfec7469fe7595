#include "app/formstyle.h"

#include "settings/windowplacement.h"

#include <QFont>
#include <QWidget>
#include <QWindow>

namespace FormStyle {

void useFormFont(QWidget *window)
{
    QFont formFont = window->font();
    formFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    formFont.setPixelSize(11);
    window->setFont(formFont);
}

void placeFixedCentred(QWidget *window, const QSize &outerSize, const QWidget &mainWindow)
{
    QWindow *handle = window->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    window->setFixedSize(outerSize.shrunkBy(frame));
    if (handle && mainWindow.windowHandle())
        handle->setTransientParent(mainWindow.windowHandle());
    window->move(centredOn(mainWindow.frameGeometry(), window->frameGeometry().size()));
}

} // namespace FormStyle
