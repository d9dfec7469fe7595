/*
 * Looks for the help page on disk, hands it to the desktop's browser and words the message for
 * either failure. The program's own folder is searched first, and the first file found wins.
 * Nothing here shows a message itself: an empty path from the search, or a text from the
 * hand-over, tells the caller that it failed.
 */
#include "app/helppage.h"

#include "settings/interfacelanguage.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

QString locatePage(const QString &pageName)
{
    QStringList candidates{QDir(QCoreApplication::applicationDirPath()).filePath(pageName)};
#ifdef TARNISOL_DATADIR_FROM_BINDIR
    // Installed, the page lies in the data folder of the program's prefix.
    candidates.append(QDir(QCoreApplication::applicationDirPath())
                          .filePath(QStringLiteral(TARNISOL_DATADIR_FROM_BINDIR "/tarnisol/") + pageName));
#endif
    for (const QString &path : candidates) {
        // A folder that happens to have the page's name is passed over.
        if (QFileInfo(path).isFile())
            return QDir::cleanPath(path);
    }
    // A copy of the program moved elsewhere still finds the installed page.
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("tarnisol/") + pageName);
}

} // namespace

QString HelpPage::locate()
{
    // The English page is sought in every place before the other one, so an English page in the
    // data folder wins over a help.html beside the program.
    if (InterfaceLanguages::current() == InterfaceLanguage::English) {
        const QString english = locatePage(QStringLiteral("Help/help.en.html"));
        if (!english.isEmpty())
            return english;
    }
    return locatePage(QStringLiteral("Help/help.html"));
}

QString HelpPage::missing()
{
    return tr("Страница справки не найдена: её нет ни в «%1», ни в папке данных установленной программы.")
            .arg(QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Help"))));
}

QString HelpPage::openInBrowser(const QString &page)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(page)))
        return tr("Страница справки не открыта: в системе нет программы, которая показывает HTML-страницы "
                  "(браузера). Откройте в браузере файл «%1».")
            .arg(QDir::toNativeSeparators(page));
    return {};
}
