#pragma once

#include "documents/filedrop.h"
#include "documents/playerplaylist.h"

#include <QString>
#include <QStringList>
#include <functional>

class Sheet;
class Sleeve;
struct Layout;

// Where a command puts the names it brings: an import from the first slot on,
// a drop after the last filled one.
enum class NamePlacement { FromFirstSlot, AfterLastFilled };

// How many names fit where a command puts them, at the row count the sleeve
// has and at the smallest row count that would hold them all.
struct ListGrowth {
    int names = 0;         // M
    int rowCount = 0;      // the row count the sleeve is laid out for
    int places = 0;        // S: the places the names have at that row count
    int grownRowCount = 0; // K: the smallest row count that holds them, at most the layout's largest
    int grownPlaces = 0;   // the places they have at K
    int underCutoutGrown = 0; // L: the names the shown cut-out would cut away at K

    int leftOut() const { return names > places ? names - places : 0; }
    int leftOutGrown() const { return names > grownPlaces ? names - grownPlaces : 0; }
    // Names are left out, and more rows would take at least some of them.
    bool canGrow() const { return leftOut() > 0 && grownRowCount > rowCount; }
};

// The places `names` names have on the sleeve laid out for `n` rows and on a
// grown one. The slots keep their numbers when rows are added (each column
// grows at its end), so a drop after a name in the first column also gains
// the second column's new slots.
ListGrowth planListGrowth(const Sheet &sheet, const Layout &layout, int n, int names, NamePlacement where);

// The user's answer to "Увеличить число строк …?": true for "Увеличить".
using GrowQuestion = std::function<bool(const ListGrowth &)>;

// Before a command fills the list: when its names do not all fit and more
// rows would help, asks `grow`; on "Увеличить" lays the sleeve out for K as
// the row count box does, and the new slots take the font, alignment and wrap
// of their column's first slot: they are rows of the list, not the box's
// empty rows. Returns how many names will still be left out.
int makeRoomForNames(Sleeve &sleeve, int names, NamePlacement where, const GrowQuestion &grow);

// "Подогнать число строк под список": the smallest row count at which every
// filled slot keeps its slot, never below the layout's smallest row count;
// the sleeve's own count when no smaller one would do.
int fittedRowCount(const Sheet &sheet, const Layout &layout, int n);
// Lays the sleeve out for fittedRowCount as the row count box does; false
// when nothing would change.
bool fitRowCountToList(Sleeve &sleeve);

// What the window asks and what it and the batch tool say afterwards.
QString growQuestionText(const ListGrowth &growth);
QString leftOutMessage(int leftOut, int names);
// An import replaced a longer list: its names after the import's last track are gone.
QString removedNamesMessage(int removed);

// The commands that bring names from outside, each with its question.
// What fails changes nothing: a row count grown for it is taken back. An
// import replaces the list: when it reads at least one track, the slots after
// its last track are emptied (texts only, styles kept); one that reads none
// changes nothing. A drop appends after the last filled slot.
struct NamesBrought {
    bool opened = true; // false: the file could not be opened, nothing changed
    int names = 0;
    int leftOut = 0;
    int removed = 0; // names of the list before that the import emptied
};
NamesBrought importPlaylistGrowing(Sleeve &sleeve, const QString &path, const GrowQuestion &grow);
NamesBrought importPlayerPlaylistGrowing(Sleeve &sleeve, const QString &path, bool tagTitles,
                                         const GrowQuestion &grow, const MusicReading &reading = {});
NamesBrought importCueGrowing(Sleeve &sleeve, const QString &path, const GrowQuestion &grow,
                              const MusicReading &reading = {});
NamesBrought dropFilesGrowing(Sleeve &sleeve, const QStringList &paths, bool tagTitles, const GrowQuestion &grow,
                              const NameLister &listNames = {});
