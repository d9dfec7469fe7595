/*
 * Sets up the process and the application, then shows the main window over one sleeve and runs the
 * event loop.
 */
#include "sheet/sleeve.h"
#include "files/fileaccess.h"
#include "app/formstyle.h"
#include "app/mainwindow.h"
#include "settings/interfacelanguage.h"

#include <QApplication>

int main(int argc, char **argv)
{
    FileAccess::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnisol"));
    QApplication::setOrganizationName(QStringLiteral("Tarnisol"));
    QApplication::setApplicationVersion(QStringLiteral(TARNISOL_VERSION));
    // Lets the desktop find the menu entry and icon of the running window.
    QGuiApplication::setDesktopFileName(QStringLiteral(TARNISOL_APP_ID));
    // Must precede the window, which translates its captions while it is built.
    InterfaceLanguages::install(RegistryStore());
    FormStyle::setUpApplicationStyle();

    const QStringList args = QApplication::arguments();
    // Declared before the window, which keeps a reference to it and so must be destroyed first.
    Sleeve sleeve;
    MainWindow window(sleeve, args.size() > 1 ? args.at(1) : QString());
    window.show();
    window.createSecondaryWindows();
    return app.exec();
}
