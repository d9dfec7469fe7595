#pragma once

#include <QString>
#include <QStringList>

class Sleeve;

// The way every name a reader finds reaches the list's slots: playlists,
// CUE sheets, tags, dropped files and the collection all write through here,
// so a slot always holds one line of text, whatever the file held.
namespace SlotNames {

// The text a name takes in a slot: each line break, tab or other control
// character (a percent-decoded "%0A", a tag of two lines) becomes a space.
QString oneLine(const QString &name);

// Writes the names, each as oneLine gives it, into the slots from index
// `first` on (in slot order, at the row count the sleeve is laid out for),
// as many as there are slots; texts only. Returns how many went in.
int put(Sleeve &sleeve, int first, const QStringList &names);

// Empties the slots from index `first` on, texts only: what an import leaves
// of the list before it. Returns how many of them held a name.
int clearFrom(Sleeve &sleeve, int first);

// The slots that hold a name, at the row count the sheet is laid out for.
int filledCount(const Sleeve &sleeve);

} // namespace SlotNames
