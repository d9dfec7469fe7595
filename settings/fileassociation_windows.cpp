/*
 * Writes the association into the registry classes of the current user through QSettings, and
 * removes it again. Both operations sync, check the status and then tell the shell; no record is
 * kept.
 */
#include "settings/fileassociation.h"

#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include <shlobj.h>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(FileAssociation)
};

} // namespace

// The classes of the current user: writable without administrator rights,
// and Windows merges them into HKEY_CLASSES_ROOT.
namespace {

const QString ClassesKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes");

void checkStatus(const QSettings &classes)
{
    if (classes.status() != QSettings::NoError)
        throw SleeveError(Text::tr("Не удалось изменить раздел реестра «%1».")
                              .arg(classes.fileName()));
}

} // namespace

void FileAssociation::checkProgramPath(const QString &programPath)
{
    bool control = false;
    // Rejects characters below 0x20, such as a tab or line break; the test below also refuses
    // unpaired surrogates.
    for (const QChar c : programPath)
        control = control || c.unicode() < 0x20;
    if (programPath.isEmpty() || control || !programPath.isValidUtf16())
        throw SleeveError(Text::tr("Программу по пути «%1» нельзя зарегистрировать.").arg(programPath));
}

void FileAssociation::registerProgram(const QString &programPath, const QString &) const
{
    const QString program = QDir::toNativeSeparators(programPath);
    QSettings classes(ClassesKey, QSettings::NativeFormat);
    // QSettings uses the name "Default" for a key's unnamed default value.
    classes.setValue(QStringLiteral(".tnl/Default"), QStringLiteral("tnlfile"));
    // The icon is the first one inside the program, so the icon file passed in is not used.
    classes.setValue(QStringLiteral("tnlfile/DefaultIcon/Default"), program + QStringLiteral(",0"));
    // The program path in quotes too: a folder such as "Program Files" would
    // otherwise split it at the blank.
    classes.setValue(QStringLiteral("tnlfile/shell/open/command/Default"),
                     QLatin1Char('"') + program + QStringLiteral("\" \"%1\""));
    // Must precede the check, so that the status covers the writes above.
    classes.sync();
    checkStatus(classes);
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

void FileAssociation::unregisterProgram() const
{
    QSettings classes(ClassesKey, QSettings::NativeFormat);
    // Asked before the removal, after which both answers would be false.
    const bool registered = classes.contains(QStringLiteral(".tnl/Default"))
        || classes.contains(QStringLiteral("tnlfile/shell/open/command/Default"));
    classes.remove(QStringLiteral(".tnl"));
    // Its subkeys, the icon and the open command, go with it.
    classes.remove(QStringLiteral("tnlfile"));
    classes.sync();
    checkStatus(classes);
    if (registered)
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}
