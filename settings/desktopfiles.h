#pragma once

#include <QByteArray>
#include <QString>

// The texts that make a freedesktop desktop open ".tnl" documents with the
// program: the shared-mime-info package, the desktop entry and the edits of
// mimeapps.list. Only texts here; FileAssociation puts them on disk.
namespace DesktopFiles {

// The type of sleeve documents.
inline const QString MimeType = QStringLiteral("application/x-tarnisol-sleeve");
// The desktop entry that opens them (its file name is its id).
inline const QString DesktopId = QStringLiteral("tarnisol-tnlfile.desktop");

// One argument of an Exec line: as it is when it needs no quoting, else in
// double quotes with ", `, $ and \ escaped; a literal % is doubled and the
// string escapes of the desktop entry format (\\, \n, \t, \r) come on top.
QString execArgument(const QString &argument);

// Why `programPath` cannot go into a desktop entry (it must be text in UTF-8,
// with no control characters); empty when it can.
[[nodiscard]] QString programPathProblem(const QString &programPath);

// The Exec value that starts `programPath` with the document's path. GLib
// looks up the first argument before it expands field codes, so a program
// whose path holds "%" is started through /bin/sh.
QString execLine(const QString &programPath);

// The shared-mime-info package: the type with its glob "*.tnl".
QByteArray mimePackage();

// The desktop entry that starts `programPath` with the document's path.
QByteArray desktopEntry(const QString &programPath, const QString &iconPath);

// What registration did to mimeapps.list, kept so that unregistering takes
// back exactly that and no more.
struct MimeappsChange {
    QByteArray text;           // the list after the change
    bool changed = false;      // false: the program was the default already
    bool groupAdded = false;   // "[Default Applications]" added at the end
    bool lineEndAdded = false; // ... after the line end the last line lacked
    bool lineAdded = false;    // the type's line is new; else `originalLine` was changed
    QByteArray originalLine;   // the type's line as the user had it
    QByteArray writtenLine;    // the type's line as registration left it
};

// mimeapps.list with `desktopId` first among the default applications of
// `mimeType`. Every other line stays as it was.
MimeappsChange withDefaultApplication(const QByteArray &mimeappsList, const QString &mimeType,
                                      const QString &desktopId);
// The reverse of `change`: the type's line given back as the user had it, or
// dropped when registration added it; the group dropped when registration
// added it and it holds nothing any more. A line changed since keeps the
// change, losing only `desktopId`. Without a record (`change` null) only
// `desktopId` is taken out of the type's line. Every other line stays.
QByteArray withoutDefaultApplication(const QByteArray &mimeappsList, const QString &mimeType,
                                     const QString &desktopId, const MimeappsChange *change);

} // namespace DesktopFiles
