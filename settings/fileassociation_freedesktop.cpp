#include "settings/fileassociation.h"

#include "sheet/fileerror.h"
#include "settings/desktopfiles.h"
#include "sheet/sleeveerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(FileAssociation)
};

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString configHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString mimeFolder() { return dataHome() + QStringLiteral("/mime"); }
QString applicationsFolder() { return dataHome() + QStringLiteral("/applications"); }

QString mimePackagePath()
{
    return mimeFolder() + QStringLiteral("/packages/tarnisol-tnlfile.xml");
}

QString desktopEntryPath()
{
    return applicationsFolder() + QLatin1Char('/') + DesktopFiles::DesktopId;
}

// The icon of the document type, found by the type's name in the icon theme.
QString iconPath()
{
    QString name = DesktopFiles::MimeType;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return dataHome() + QStringLiteral("/icons/hicolor/scalable/mimetypes/") + name + QStringLiteral(".svg");
}

QString mimeappsListPath()
{
    return configHome() + QStringLiteral("/mimeapps.list");
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw SleeveError(Text::tr("Не удалось прочитать «%1»: %2.")
                              .arg(QDir::toNativeSeparators(path), FileError::reason(file)));
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &content)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw SleeveError(Text::tr("Не удалось создать папку «%1».").arg(QDir::toNativeSeparators(folder)));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !FileError::writeAll(file, content) || !file.commit())
        throw SleeveError(Text::tr("Не удалось записать «%1»: %2.")
                              .arg(QDir::toNativeSeparators(path), FileError::reason(file)));
}

// True when there was a file to remove.
bool removeFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return false;
    if (!file.remove())
        throw SleeveError(Text::tr("Не удалось удалить «%1»: %2.")
                              .arg(QDir::toNativeSeparators(path), FileError::reason(file)));
    return true;
}

// The desktop reads the type and the applications from caches; they are
// rebuilt when the tools are there. Without them the files still count at the
// next login, so a missing or failing tool is no error.
void refreshCaches()
{
    const std::pair<QString, QString> tools[] = {
        {QStringLiteral("update-mime-database"), mimeFolder()},
        {QStringLiteral("update-desktop-database"), applicationsFolder()},
    };
    for (const auto &[tool, folder] : tools) {
        const QString program = QStandardPaths::findExecutable(tool);
        if (program.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, {folder});
        if (process.waitForStarted() && !process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
        }
    }
}

} // namespace

void FileAssociation::registerProgram(const QString &programPath, const QString &iconFile) const
{
    QFile icon(iconFile);
    if (!icon.open(QIODevice::ReadOnly))
        throw SleeveError(Text::tr("Не удалось прочитать значок «%1».").arg(QDir::toNativeSeparators(iconFile)));
    const QByteArray iconData = icon.readAll();

    const QString mimeapps = mimeappsListPath();
    const QByteArray oldList = readFile(mimeapps);
    const QByteArray newList = DesktopFiles::withDefaultApplication(oldList, DesktopFiles::MimeType,
                                                                    DesktopFiles::DesktopId);
    const std::pair<QString, QByteArray> files[] = {
        {mimePackagePath(), DesktopFiles::mimePackage()},
        {iconPath(), iconData},
        {desktopEntryPath(), DesktopFiles::desktopEntry(programPath, iconPath())},
        {mimeapps, newList},
    };
    QStringList created;
    try {
        for (const auto &[path, content] : files) {
            if (path == mimeapps && newList == oldList)
                continue;
            const bool existed = QFileInfo::exists(path);
            writeFile(path, content);
            if (!existed)
                created.append(path);
        }
    } catch (const SleeveError &) {
        // Half an association would leave a type nobody opens: take back the
        // files this call brought. Files that were there stay, as rewritten.
        for (const QString &path : created)
            QFile::remove(path);
        throw;
    }
    refreshCaches();
}

void FileAssociation::unregisterProgram() const
{
    bool removed = false;
    const QString mimeapps = mimeappsListPath();
    const QByteArray oldList = readFile(mimeapps);
    const QByteArray newList = DesktopFiles::withoutDefaultApplication(oldList, DesktopFiles::MimeType,
                                                                       DesktopFiles::DesktopId);
    if (newList != oldList) {
        if (newList.isEmpty())
            removeFile(mimeapps);
        else
            writeFile(mimeapps, newList);
        removed = true;
    }
    for (const QString &path : {desktopEntryPath(), iconPath(), mimePackagePath()})
        removed = removeFile(path) || removed;
    if (removed)
        refreshCaches();
}
