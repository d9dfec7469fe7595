#include "app/commandrunner.h"

#include "files/sleeveerror.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

bool runCommand(QWidget *owner, const std::function<void()> &command)
{
    // A box that belongs to a disabled window would be disabled too.
    QWidget *parent = owner && !owner->isEnabled() ? QApplication::activeWindow() : owner;
    try {
        command();
        return true;
    } catch (...) {
        QMessageBox::critical(parent, QStringLiteral("Tarnisol"), SleeveError::currentMessage());
    }
    return false;
}
