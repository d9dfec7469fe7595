/*
 * Holds two header texts and a grid of slot texts between a sleeve's sheet and a Qt table view.
 * loadFromSleeve() copies the texts out of the sheet, the editing methods then change this copy
 * alone, and writeToSleeve() puts it back. The texts lie in one flat vector, column after column,
 * so a place is column * rows per column + row, and moves, shifts and appends run from the foot of
 * one column into the head of the next. A paste goes through the undo history as one command, and
 * loading a sleeve empties that history.
 */
#include "lists/listeditormodel.h"

#include "sheet/layout.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"
#include "documents/slotnames.h"
#include "documents/slotorder.h"

#include <QRegularExpression>

#include <utility>

namespace {

// The editor reads and writes the sheet through its active cell, as the user would.
QString activeText(Sheet &sheet, const CellPlace &cell)
{
    sheet.SetActiveCell(cell.row, cell.col);
    return sheet.Text();
}

void setActiveText(Sheet &sheet, const CellPlace &cell, const QString &text)
{
    sheet.SetActiveCell(cell.row, cell.col);
    sheet.SetText(text);
}

} // namespace

ListEditorModel::ListEditorModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_entries.resize(ColumnCount * m_rowsPerColumn);
}

// Empties the grid as well as resizing it: old places would mean other cells under a new row
// count. At least one row remains, even for 0 or a negative count.
void ListEditorModel::setRowsPerColumn(int rows)
{
    beginResetModel();
    m_rowsPerColumn = std::max(rows, 1);
    m_entries = QVector<QString>(m_columnCount * m_rowsPerColumn);
    endResetModel();
}

void ListEditorModel::setEntryAt(int place, const QString &text)
{
    // The grid holds what the slots will: one line each, as scanned file
    // names and typed or pasted text alike reach it here.
    const QString line = SlotNames::oneLine(text);
    // Compared after oneLine(), so a text that comes down to what the place already holds sends no
    // change to the views.
    if (m_entries[place] == line)
        return;
    m_entries[place] = line;
    entriesChanged(place, place);
}

void ListEditorModel::setHeader1(const QString &text)
{
    if (text == m_header1)
        return;
    m_header1 = text;
    emit headersChanged();
}

void ListEditorModel::setHeader2(const QString &text)
{
    if (text == m_header2)
        return;
    m_header2 = text;
    emit headersChanged();
}

namespace {

// One paste: the places it wrote, with what they held before and after.
class GridPaste : public QUndoCommand
{
public:
    struct Change {
        int place;
        QString before, after;
    };
    GridPaste(ListEditorModel &model, QVector<Change> changes) : m_model(model), m_changes(std::move(changes)) {}
    void redo() override
    {
        for (const Change &c : qAsConst(m_changes))
            m_model.setEntryAt(c.place, c.after);
    }
    // A paste writes a place at most once, so the order of restoring does not matter.
    void undo() override
    {
        for (const Change &c : qAsConst(m_changes))
            m_model.setEntryAt(c.place, c.before);
    }

private:
    ListEditorModel &m_model;
    QVector<Change> m_changes;
};

// Never gives an empty list: an empty text is one empty line. One closing break is dropped, so
// "a\n" is one line, while "a\n\n" is two, the second empty.
QStringList pastedLines(const QString &text)
{
    // "\r\n" stands first so that a pair counts as one break; "\r" tried before it would add an
    // empty line between every two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    // Copied lines end in a break of their own.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

bool ListEditorModel::pastesAsLines(const QString &text) const
{
    return pastedLines(text).size() > 1 || (m_columnCount > 1 && text.contains(QLatin1Char('\t')));
}

// False means nothing was changed; true means the text was taken, even if part of it did not fit.
bool ListEditorModel::pasteText(int place, const QString &text)
{
    if (!pastesAsLines(text) || place < 0 || place >= placeCount())
        return false;
    const QStringList lines = pastedLines(text);
    const bool block = m_columnCount > 1 && text.contains(QLatin1Char('\t'));
    const ListPlace at = placeAt(place);
    QVector<GridPaste::Change> changes;
    // Counts every piece of the text, fitting or not. "a\tb\nc\td" pasted into the last of two
    // columns, with a row to spare below, wants 4 and writes 2, so 2 of 4 are reported left out.
    int wanted = 0;
    auto change = [&](int to, const QString &line) {
        changes.append({to, m_entries[to], SlotNames::oneLine(line)});
    };
    for (int i = 0; i < lines.size(); ++i) {
        // Plain lines follow the places: with 10 rows and two columns, three lines pasted at place
        // 9 fill 9, 10 and 11.
        if (!block) {
            ++wanted;
            if (place + i < placeCount())
                change(place + i, lines[i]);
            continue;
        }
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size(); ++j) {
            ++wanted;
            // A block keeps its shape: cells past the right or lower edge are left out, not
            // wrapped into the next column.
            if (at.row + i < m_rowsPerColumn && at.column + j < m_columnCount)
                change(placeIndex(at.column + j, at.row + i), cells[j]);
        }
    }
    // Pushing runs redo() at once, and that is what writes the texts; until here they were only
    // collected.
    if (!changes.isEmpty())
        m_history.push(new GridPaste(*this, changes));
    if (changes.size() < wanted)
        reportLeftOut(wanted - int(changes.size()), wanted);
    return true;
}

// Everything is read into locals before the reset begins, so an exception on the way leaves the
// model as it was. Reading moves the sheet's active cell.
void ListEditorModel::loadFromSleeve(Sleeve &sleeve)
{
    Sheet &sheet = sleeve.sheet();
    const Layout &layout = sleeve.layout();
    const int n = sleeve.rowCount();
    // A count below 1, typed into `rows` and not applied, leaves the grid no rows.
    if (n < 1)
        throw SleeveError(notLaidOutMessage(n));
    SlotOrder::checkOnSheet(sheet, n, layout);

    const QString header1 = activeText(sheet, layout.header1);
    const QString header2 = activeText(sheet, layout.header2);

    const int m = layout.slotsPerColumn(n);
    const int columns = int(layout.listColumns.size());
    QVector<QString> entries(columns * m);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < m; ++r)
            entries[c * m + r] = activeText(sheet, layout.slot(c, r));

    beginResetModel();
    m_rowsPerColumn = m;
    m_columnCount = columns;
    m_entries = std::move(entries);
    endResetModel();
    // The recorded places and texts belong to the grid just replaced; undoing them would write
    // into the new one.
    m_history.clear();
    setHeader1(header1);
    setHeader2(header2);
}

// Empty entries are written too, so clearing a place here clears its slot.
void ListEditorModel::writeToSleeve(Sleeve &sleeve) const
{
    Sheet &sheet = sleeve.sheet();
    SheetChangeBatch batch(sheet);
    const Layout &layout = sleeve.layout();
    const int n = sleeve.rowCount();
    SlotOrder::checkOnSheet(sheet, n, layout);
    // The grid was filled for the same N: the main window stays disabled
    // while the editor is open.
    const int m = std::min(layout.slotsPerColumn(n), m_rowsPerColumn);

    sleeve.setDocumentModified(1);
    setActiveText(sheet, layout.header1, m_header1);
    setActiveText(sheet, layout.header2, m_header2);
    for (int c = 0; c < std::min<int>(layout.listColumns.size(), m_columnCount); ++c)
        for (int r = 0; r < m; ++r)
            setActiveText(sheet, layout.slot(c, r), entry(c, r));
}

// Returns where the text went, so that a caller can follow it, or NoPlace at the first place,
// where nothing changes.
int ListEditorModel::moveUp(int place)
{
    if (place <= 0)
        return NoPlace;
    std::swap(m_entries[place], m_entries[place - 1]);
    entriesChanged(place - 1, place);
    return place - 1;
}

int ListEditorModel::moveDown(int place)
{
    if (place >= placeCount() - 1)
        return NoPlace;
    std::swap(m_entries[place], m_entries[place + 1]);
    entriesChanged(place, place + 1);
    return place + 1;
}

// Closes up over the place before: its text is lost and the last place falls empty. From a, b, c,
// d, place 2 gives a, c, d and an empty one, and returns 1.
int ListEditorModel::shiftUp(int place)
{
    if (place <= 0)
        return NoPlace;
    const int last = placeCount() - 1;
    // Runs upwards so that each text is moved on before its place is overwritten.
    for (int q = place; q <= last; ++q)
        m_entries[q - 1] = std::move(m_entries[q]);
    m_entries[last] = QString();
    entriesChanged(place - 1, last);
    return place - 1;
}

// Opens an empty place and drops the last text: a, b, c, d at place 1 become a, empty, b, c. The
// returned 2 is where b now stands.
int ListEditorModel::shiftDown(int place)
{
    const int last = placeCount() - 1;
    if (place >= last)
        return NoPlace;
    // Runs from the end for the same reason shiftUp() runs from the front.
    for (int q = last; q > place; --q)
        m_entries[q] = std::move(m_entries[q - 1]);
    m_entries[place] = QString();
    entriesChanged(place, last);
    return place + 1;
}

// The place after the last text; gaps before it are not filled. An empty grid gives 0, a text in
// the last place NoPlace.
int ListEditorModel::appendStart() const
{
    for (int p = placeCount() - 1; p >= 0; --p) {
        if (!m_entries[p].isEmpty())
            return p == placeCount() - 1 ? NoPlace : p + 1;
    }
    return 0;
}

// Returns how many names were written. With 20 places and the last text at 17, five names start at
// 18: two are written and three reported left out.
int ListEditorModel::appendNames(const QStringList &names)
{
    const int start = appendStart();
    if (names.isEmpty())
        return 0;
    const int count = start == NoPlace ? 0 : std::min<int>(names.size(), placeCount() - start);
    if (count < names.size())
        reportLeftOut(int(names.size()) - count, int(names.size()));
    // Must come before the loop: with a full grid `start` is NoPlace, not an index.
    if (count == 0)
        return 0;
    for (int i = 0; i < count; ++i)
        m_entries[start + i] = SlotNames::oneLine(names[i]);
    entriesChanged(start, start + count - 1);
    return count;
}

void ListEditorModel::clearList()
{
    for (QString &e : m_entries)
        e.clear();
    entriesChanged(0, placeCount() - 1);
}

void ListEditorModel::clearAll()
{
    setHeader2(QString());
    setHeader1(QString());
    clearList();
}

// dataChanged() takes a rectangle, its top left corner first. With 10 rows, places 9 to 10 run
// from row 9 of one column to row 0 of the next, which as corners would be upside down.
void ListEditorModel::entriesChanged(int firstPlace, int lastPlace)
{
    const ListPlace first = placeAt(firstPlace);
    const ListPlace last = placeAt(lastPlace);
    // A range that crosses into the second column touches whole columns.
    if (first.column == last.column)
        emit dataChanged(index(first.row, first.column), index(last.row, last.column));
    else
        emit dataChanged(index(0, first.column), index(m_rowsPerColumn - 1, last.column));
}

int ListEditorModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_rowsPerColumn;
}

int ListEditorModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant ListEditorModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return entry(index.column(), index.row());
}

bool ListEditorModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    setEntry(index.column(), index.row(), value.toString());
    return true;
}

Qt::ItemFlags ListEditorModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}
