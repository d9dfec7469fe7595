#pragma once

#include "documents/guardedtagfile.h"

#include <QString>
#include <QStringList>

class QMimeData;
class Sleeve;

// The local files and folders of a drop, in the order the drop lists them;
// empty when it carries none.
QStringList droppedLocalPaths(const QMimeData *data);

// The name a dropped file or folder takes in the list: what follows the last
// "/" of its path, so a root "/" gives an empty name (which still takes a slot).
QString droppedName(const QString &path);

// The name a dropped or scanned file takes in the list: its name, or with
// `tagTitles` ("Названия из тегов") the title its audio tags give
// ("Artist - Title - 4:05") when it has any.
QString listedName(const QString &path, bool tagTitles, const GuardedTagFile::Limits &limits = {});
// The listed names of the first `most` paths, in their order.
QStringList listedNames(const QStringList &paths, int most, bool tagTitles, const GuardedTagFile::Limits &limits = {});

// Files and folders dropped on the main window: their names (listedName) go,
// in the order given, into the slots after the last filled one (empty slots
// before it stay empty). Names beyond the last slot are left out; a full list
// takes none. Returns how many names went in.
int dropFiles(Sleeve &sleeve, const QStringList &paths, bool tagTitles = false);
// The same with the names already listed (listedNames, read by the window
// in a thread of its own).
int dropNames(Sleeve &sleeve, const QStringList &names);
// How many names a drop on the sleeve takes now.
int freeSlotsForDrop(const Sleeve &sleeve);
