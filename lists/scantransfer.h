#pragma once

#include <QSet>
#include <QStringList>

class ListEditorModel;

// "Передать": how the scanner's result lines go into the list editor's grid.
struct ScanTransfer {
    bool addAll = true;       // "Добавить все": every line, not only the selected ones
    bool append = true;       // "Дописывать": after the last filled entry, else in place of all
    bool bothColumns = false; // "Передать в оба столбца": on into the second column
    QSet<int> selected;       // the lines selected in the result list
};

// The counter "Общее количество" is a field the user may type into: a text
// that is no whole number is refused with a message.
int scanCounterValue(const QString &counterText);
// The number of lines to pass: a count above the lines found passes all of
// them, and nothing is passed for a count below 1.
int scanTransferCount(const QString &counterText, int lineCount);

// Passes lines 0 to count-1 into the grid. A line that is not passed (not
// selected) still takes its place, which keeps its old entry. Lines that do
// not fit the column, or both columns, are dropped, and the grid tells how
// many (ListEditorModel::namesLeftOut). Returns false when
// nothing was done: no lines to pass, or appending to a full list.
bool transferScanLines(ListEditorModel &grid, const QStringList &lines, int count, const ScanTransfer &options);
