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

// The shared-mime-info package: the type with its glob "*.tnl".
QByteArray mimePackage();

// The desktop entry that starts `programPath` with the document's path.
QByteArray desktopEntry(const QString &programPath, const QString &iconPath);

// mimeapps.list with `desktopId` first among the default applications of
// `mimeType`. Every other line stays as it was.
QByteArray withDefaultApplication(const QByteArray &mimeappsList, const QString &mimeType,
                                  const QString &desktopId);
// The reverse: `desktopId` taken out of that entry again, the entry dropped when
// nothing is left in it, the group dropped when it holds nothing any more.
// Gives the text unchanged when `desktopId` is not there.
QByteArray withoutDefaultApplication(const QByteArray &mimeappsList, const QString &mimeType,
                                     const QString &desktopId);

} // namespace DesktopFiles
