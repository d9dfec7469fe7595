#include "app/helppage.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {
const QString PageName = QStringLiteral("Help/help.html");
}

QString HelpPage::locate()
{
    QStringList candidates{QDir(QCoreApplication::applicationDirPath()).filePath(PageName)};
#ifdef TARNISOL_DATADIR_FROM_BINDIR
    // Installed, the page lies in the data folder of the program's prefix.
    candidates.append(QDir(QCoreApplication::applicationDirPath())
                          .filePath(QStringLiteral(TARNISOL_DATADIR_FROM_BINDIR "/tarnisol/") + PageName));
#endif
    for (const QString &path : candidates) {
        if (QFileInfo(path).isFile())
            return QDir::cleanPath(path);
    }
    // A copy of the program moved elsewhere still finds the installed page.
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("tarnisol/") + PageName);
}

void HelpPage::open()
{
    const QString page = locate();
    if (!page.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}
