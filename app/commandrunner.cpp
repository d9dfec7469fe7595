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
    } catch (const SleeveError &e) {
        QMessageBox::critical(parent, QStringLiteral("Tarnisol"), e.message());
    } catch (const std::exception &e) {
        QMessageBox::critical(parent, QStringLiteral("Tarnisol"), QString::fromLocal8Bit(e.what()));
    }
    return false;
}
