/*
 * Makes the program the default application for its document type on a freedesktop desktop, and
 * undoes that later. Registration reads the icon, the earlier record and mimeapps.list before its
 * first write, then writes the type's files, the list and, last, a new record. That JSON record
 * ties the two operations together: it holds a hash for each file and the edit of the list, and
 * unregistering compares the disk with it before it takes a file away. Failures travel as
 * SleeveError, which registration catches to undo its own work. The desktop's caches are rebuilt
 * at the end, once the files are in place.
 */
#include "settings/fileassociation.h"

#include "files/fileerror.h"
#include "files/fileaccess.h"
#include "settings/desktopfiles.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

namespace {

// Gives the free functions here a tr() whose translation context is "FileAssociation", the same as
// for the class.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(FileAssociation)
};

// The generic location has no application name in it: the desktop looks in these shared folders,
// not in one of the program's own.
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
    // A theme icon's name cannot hold a slash, so "application/x-tarnisol-sleeve" is looked up as
    // "application-x-tarnisol-sleeve".
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return dataHome() + QStringLiteral("/icons/hicolor/scalable/mimetypes/") + name + QStringLiteral(".svg");
}

QString mimeappsListPath()
{
    return configHome() + QStringLiteral("/mimeapps.list");
}

QString label(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// What registration wrote, so that unregistering takes away that and only
// that: each file with a hash of what it held, and the edit of mimeapps.list.
QString recordPath()
{
    return dataHome() + QStringLiteral("/tarnisol/association.json");
}

QByteArray hashOf(const QByteArray &content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

struct Record {
    QHash<QString, QByteArray> files; // path -> hash of what was written
    // True unless the record says otherwise, so that a record without this entry never leads to
    // the user's list being deleted.
    bool mimeappsExisted = true;
    DesktopFiles::MimeappsChange mimeapps;
};

// An absent file reads as empty (`exists` false); anything but a regular file
// of a sane size is refused before it could block.
QByteArray readFile(const QString &path, bool *exists = nullptr)
{
    const FileAccess::ReadResult file = FileAccess::readRegularFile(path, FileAccess::SettingsLimit);
    // Set before any throw. An absent file and an empty one both come back as empty bytes, so a
    // caller that must tell them apart needs this flag.
    if (exists)
        *exists = file.ok();
    if (file.ok())
        return file.data;
    // Absence is looked at only after opening has failed; a file that is there but cannot be
    // opened goes on to the error below.
    if (file.status == FileAccess::ReadResult::CannotOpen && !QFileInfo::exists(path))
        return {};
    const QString cause = file.status == FileAccess::ReadResult::Refused ? file.problem
        : QFileInfo(path).isDir()                                     ? Text::tr("это папка")
                                                                      : Text::tr("нет прав на чтение");
    throw SleeveError(Text::tr("Не удалось прочитать «%1»: %2.").arg(label(path), cause));
}

void writeFile(const QString &path, const QByteArray &content)
{
    // The folder made is that of the path followLinks gives, which need not be the folder named in
    // `path`.
    const QString folder = QFileInfo(FileAccess::followLinks(path)).absolutePath();
    if (!QDir().mkpath(folder))
        throw SleeveError(Text::tr("Не удалось создать папку «%1».").arg(label(folder)));
    const QString cause = FileAccess::writeFile(path, content);
    if (!cause.isEmpty())
        throw SleeveError(Text::tr("Не удалось записать «%1»: %2.").arg(label(path), cause));
}

// A file that is already gone is an error here too, so callers first make sure that it exists.
void removeFile(const QString &path)
{
    QFile file(path);
    if (!file.remove())
        throw SleeveError(Text::tr("Не удалось удалить «%1»: %2.").arg(label(path), FileError::reason(file)));
}

// Gives nullopt only when there is no record file. Content that does not parse as a JSON object
// yields a Record with no files and `changed` false, so no file on disk is taken for ours.
std::optional<Record> readRecord()
{
    bool exists = false;
    const QByteArray data = readFile(recordPath(), &exists);
    if (!exists)
        return std::nullopt;
    const QJsonObject json = QJsonDocument::fromJson(data).object();
    Record record;
    const QJsonObject files = json.value(QStringLiteral("files")).toObject();
    for (auto it = files.begin(); it != files.end(); ++it)
        record.files.insert(it.key(), it.value().toString().toLatin1());
    const QJsonObject m = json.value(QStringLiteral("mimeapps")).toObject();
    // The lines of the list are raw bytes that need not be valid UTF-8, which a JSON string could
    // not carry unchanged; hence Base64 both ways.
    const auto bytes = [&m](const char *key) {
        return QByteArray::fromBase64(m.value(QLatin1String(key)).toString().toLatin1());
    };
    record.mimeappsExisted = m.value(QStringLiteral("existed")).toBool(true);
    record.mimeapps.changed = m.value(QStringLiteral("changed")).toBool();
    record.mimeapps.groupAdded = m.value(QStringLiteral("groupAdded")).toBool();
    record.mimeapps.lineEndAdded = m.value(QStringLiteral("lineEndAdded")).toBool();
    record.mimeapps.lineAdded = m.value(QStringLiteral("lineAdded")).toBool();
    record.mimeapps.originalLine = bytes("originalLine");
    record.mimeapps.writtenLine = bytes("writtenLine");
    return record;
}

void writeRecord(const Record &record)
{
    QJsonObject files;
    for (auto it = record.files.begin(); it != record.files.end(); ++it)
        files.insert(it.key(), QString::fromLatin1(it.value()));
    // `text` is left out of the record: it is the whole list, needed only while registering. A
    // record read back therefore has it empty.
    const DesktopFiles::MimeappsChange &c = record.mimeapps;
    QJsonObject m{
        {QStringLiteral("existed"), record.mimeappsExisted},
        {QStringLiteral("changed"), c.changed},
        {QStringLiteral("groupAdded"), c.groupAdded},
        {QStringLiteral("lineEndAdded"), c.lineEndAdded},
        {QStringLiteral("lineAdded"), c.lineAdded},
        {QStringLiteral("originalLine"), QString::fromLatin1(c.originalLine.toBase64())},
        {QStringLiteral("writtenLine"), QString::fromLatin1(c.writtenLine.toBase64())},
    };
    writeFile(recordPath(), QJsonDocument(QJsonObject{{QStringLiteral("files"), files}, {QStringLiteral("mimeapps"), m}})
                                .toJson());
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
        // What the tools complain about reaches the program's own error stream, while their normal
        // output is dropped.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, {folder});
        // The caller waits here, up to 60 seconds for a running tool. The second wait lets the
        // killed process end before the QProcess object is destroyed. The exit code is not looked
        // at.
        if (process.waitForStarted() && !process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
        }
    }
}

} // namespace

void FileAssociation::checkProgramPath(const QString &programPath)
{
    const QString problem = DesktopFiles::programPathProblem(programPath);
    // An empty path gets a message of its own, since the other one would quote nothing.
    if (!problem.isEmpty() && programPath.isEmpty())
        throw SleeveError(Text::tr("Программу нельзя зарегистрировать: %1.").arg(problem));
    if (!problem.isEmpty())
        throw SleeveError(Text::tr("Программу по пути «%1» нельзя зарегистрировать: %2.")
                              .arg(label(programPath), problem));
}

void FileAssociation::registerProgram(const QString &programPath, const QString &iconFile) const
{
    checkProgramPath(programPath);
    QFile icon(iconFile);
    if (!FileAccess::readProblem(iconFile, FileAccess::SettingsLimit).isEmpty() || !icon.open(QIODevice::ReadOnly))
        throw SleeveError(Text::tr("Не удалось прочитать значок «%1».").arg(label(iconFile)));
    // Read into memory before anything is written, so an unreadable icon leaves nothing to take
    // back.
    const QByteArray iconData = icon.readAll();

    const std::optional<Record> earlier = readRecord();
    Record record;
    const QString mimeapps = mimeappsListPath();
    bool mimeappsExisted = false;
    const QByteArray oldList = readFile(mimeapps, &mimeappsExisted);
    record.mimeappsExisted = mimeappsExisted;
    record.mimeapps = DesktopFiles::withDefaultApplication(oldList, DesktopFiles::MimeType, DesktopFiles::DesktopId);
    if (earlier && earlier->mimeapps.changed) {
        // Registered before: what the user had then is what unregistering gives back.
        const DesktopFiles::MimeappsChange &first = earlier->mimeapps;
        record.mimeappsExisted = earlier->mimeappsExisted;
        // The program is still the default, so the first edit is carried over whole. With `text`
        // set to the present list, the comparison before writing finds no difference and the list
        // is left alone.
        if (!record.mimeapps.changed) {
            record.mimeapps = first;
            record.mimeapps.text = oldList;
        } else {
            // The list was edited again, for example because the user had put another program
            // first. What either call added stays marked as added: if the first brought the group
            // and this one only changed the line, `groupAdded` remains true. `writtenLine` stays
            // as this call made it.
            record.mimeapps.groupAdded |= first.groupAdded;
            record.mimeapps.lineEndAdded |= first.lineEndAdded;
            record.mimeapps.lineAdded |= first.lineAdded;
            // The line the user had before the first registration wins over the one found now,
            // which may already name this program.
            if (!first.lineAdded)
                record.mimeapps.originalLine = first.originalLine;
        }
    }

    struct Written {
        QString path;
        QByteArray content;
        bool shared; // a name that an installation may hold too
    };
    const Written files[] = {
        {mimePackagePath(), DesktopFiles::mimePackage(), false},
        {iconPath(), iconData, true},
        {desktopEntryPath(), DesktopFiles::desktopEntry(programPath, iconPath()), false},
    };
    QStringList created;
    bool listWritten = false;
    try {
        for (const Written &file : files) {
            bool exists = false;
            const QByteArray present = readFile(file.path, &exists);
            // A path the record does not know gives an empty value, which no 64-digit hash equals,
            // so such a file is not ours.
            const bool ours = earlier && earlier->files.value(file.path) == hashOf(present);
            if (exists && !ours && (present == file.content || file.shared))
                continue; // someone else's file: neither replaced nor ever removed
            // A file that already holds the right content is not rewritten, yet it still goes into
            // the new record below, because that replaces the earlier one whole.
            if (!exists || present != file.content)
                writeFile(file.path, file.content);
            // Only files that were absent are noted, so undoing a failed call does not delete one
            // that was there before it.
            if (!exists)
                created.append(file.path);
            record.files.insert(file.path, hashOf(file.content));
        }
        // Comes after the desktop entry is in place, so the list does not name an entry still to
        // be written.
        if (record.mimeapps.text != oldList) {
            writeFile(mimeapps, record.mimeapps.text);
            listWritten = true;
        }
        writeRecord(record);
    } catch (const SleeveError &e) {
        // Half an association would leave a type nobody opens: take back the
        // files this call brought and the edit of the list.
        for (const QString &path : created)
            QFile::remove(path);
        // The FileAccess function returns its error as text, where the local writeFile would throw
        // and lose the first error. This way both causes can go into one message.
        const QString notRestored = listWritten ? FileAccess::writeFile(mimeapps, oldList) : QString();
        if (!notRestored.isEmpty())
            throw SleeveError(e.message() + QLatin1Char(' ')
                              + Text::tr("Прежний список «%1» не восстановлен: %2.").arg(label(mimeapps), notRestored));
        throw;
    }
    refreshCaches();
}

void FileAssociation::unregisterProgram() const
{
    const std::optional<Record> record = readRecord();
    bool removed = false;
    const QString mimeapps = mimeappsListPath();
    bool listExists = false;
    const QByteArray oldList = readFile(mimeapps, &listExists);
    // Without a record the null pointer limits the edit to taking the desktop id out of the type's
    // line.
    const QByteArray newList = DesktopFiles::withoutDefaultApplication(
        oldList, DesktopFiles::MimeType, DesktopFiles::DesktopId, record ? &record->mimeapps : nullptr);
    if (newList != oldList) {
        // A list the user had stays, however little is left in it.
        if (newList.isEmpty() && record && !record->mimeappsExisted)
            removeFile(mimeapps);
        else
            writeFile(mimeapps, newList);
        removed = true;
    }
    if (record) {
        for (auto it = record->files.begin(); it != record->files.end(); ++it) {
            bool exists = false;
            const QByteArray present = readFile(it.key(), &exists);
            // Changed since, or put there by someone else: not ours to take.
            if (!exists || hashOf(present) != it.value())
                continue;
            removeFile(it.key());
            removed = true;
        }
        // Removed last: if a removal above throws, the record is still there for another try,
        // which skips the files already gone.
        removeFile(recordPath());
    } else {
        // Registered by a version that kept no record: only the type's package
        // is known to be ours for sure.
        bool exists = false;
        // `exists` is tested second because readFile sets it while the left side is evaluated.
        if (readFile(mimePackagePath(), &exists) == DesktopFiles::mimePackage() && exists) {
            removeFile(mimePackagePath());
            removed = true;
        }
    }
    // When nothing was registered, no tool is started.
    if (removed)
        refreshCaches();
}
