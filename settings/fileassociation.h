#pragma once

#include <QString>

// The association of ".tnl" documents with the program for the current user,
// so that opening one from the file manager starts the program with its path.
// On a freedesktop desktop: a MIME type with its glob, a desktop entry, an icon
// and the default application in mimeapps.list, under the user's XDG folders.
// On Windows: the keys ".tnl" and "tnlfile" under HKEY_CURRENT_USER\Software\Classes.
class FileAssociation
{
public:
    // Throws SleeveError when `programPath` cannot be written into the
    // association as it is (not UTF-8, control characters): nothing is written then.
    static void checkProgramPath(const QString &programPath);

    // Makes `programPath` the program that opens ".tnl" documents, their icon
    // the picture in `iconFile`. Throws SleeveError when something cannot be
    // written; what the call had written by then is taken away again.
    void registerProgram(const QString &programPath, const QString &iconFile) const;

    // Takes away what registerProgram wrote and only that, and only where it is
    // still as written (a record of it is kept beside the files); a list of
    // default applications the user had is never deleted. Nothing registered
    // is no error. Throws SleeveError when something cannot be removed.
    void unregisterProgram() const;
};
