#pragma once

#include "documents/guardedtagfile.h"

#include <QString>
#include <QStringList>

#include <functional>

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
// Lists the names of the first `most` paths: listedNames, or the window's
// reading of the tags in a thread of its own.
using NameLister = std::function<QStringList(const QStringList &paths, int most)>;
// `makeRoom`, when given, is told the number of names first: it may lay the
// sleeve out for more rows.
int dropFiles(Sleeve &sleeve, const QStringList &paths, bool tagTitles = false,
              const std::function<void(int names)> &makeRoom = {}, const NameLister &listNames = {});
// The same with the names already listed.
int dropNames(Sleeve &sleeve, const QStringList &names);
// How many names a drop on the sleeve takes now.
int freeSlotsForDrop(const Sleeve &sleeve);
