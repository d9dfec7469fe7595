#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QUndoStack>
#include <QVector>

class Sleeve;

// A place of the list editor's grid: grid column 0 or 1, row 0 to M-1.
struct ListPlace {
    int column = 0;
    int row = 0;
    bool operator==(const ListPlace &other) const { return column == other.column && row == other.row; }
};

// What the list editor holds: both headings and the grid of two list columns
// of M = 2N+2 entries each. The entries are read as one list of 2M places,
// column 0 from top to bottom, then column 1; place p is (p / M, p % M). The
// grid widget shows this model; the move buttons, dropped files, the clear
// dialog and the scanner all change the model only, and the sheet sees the
// change when "ОК" writes it back.
class ListEditorModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The most list columns a layout has; the disc label has one.
    static constexpr int ColumnCount = 2;
    static constexpr int NoPlace = -1;

    explicit ListEditorModel(QObject *parent = nullptr);

    // M, the entries of one column. Changing it empties the grid.
    int rowsPerColumn() const { return m_rowsPerColumn; }
    void setRowsPerColumn(int rows);
    int placeCount() const { return int(m_entries.size()); }
    int listColumnCount() const { return m_columnCount; }

    ListPlace placeAt(int place) const { return {place / m_rowsPerColumn, place % m_rowsPerColumn}; }
    int placeIndex(int column, int row) const { return column * m_rowsPerColumn + row; }

    QString entry(int column, int row) const { return m_entries.at(placeIndex(column, row)); }
    void setEntry(int column, int row, const QString &text) { setEntryAt(placeIndex(column, row), text); }
    QString entryAt(int place) const { return m_entries.at(place); }
    void setEntryAt(int place, const QString &text);
    // Both columns in list order.
    QStringList entries() const { return QStringList(m_entries.begin(), m_entries.end()); }

    // "Заголовок 1" (`number`) and "Заголовок 2" (`title`).
    QString header1() const { return m_header1; }
    QString header2() const { return m_header2; }
    void setHeader1(const QString &text);
    void setHeader2(const QString &text);

    // Opening the editor: both header cells and every slot of both list
    // columns, for the N that `rows` holds now.
    void loadFromSleeve(Sleeve &sleeve);
    // "ОК": every header and slot of the sheet becomes what the editor holds,
    // empty entries included, and the document is marked modified. Nothing is
    // written when the sheet has no slots for the editor's entries.
    void writeToSleeve(Sleeve &sleeve) const;

    // The four move buttons, acting on the entry at `place`. Each returns the
    // place that becomes the grid's current cell, or NoPlace when the button
    // has nothing to do there.
    int moveUp(int place);      // "вверх": swaps with the entry before
    int moveDown(int place);    // "вниз": swaps with the entry after
    int shiftUp(int place);     // "все вверх": this entry and all after it one place earlier
    int shiftDown(int place);   // "все вниз": this entry and all after it one place later

    // Where names are appended: the place after the last entry that is not
    // empty, place 0 for an empty list, NoPlace when the last place is filled.
    // Gaps before the last filled entry stay gaps.
    int appendStart() const;
    // Writes the names from appendStart() on, as many as fit; returns how many.
    // Names that do not fit are told with namesLeftOut.
    int appendNames(const QStringList &names);
    // A drop or a scan had more names than places: the grid is laid out for
    // the row count while the editor is open, so the rest stay out. Says so.
    void reportLeftOut(int leftOut, int names) { emit namesLeftOut(leftOut, names); }

    // A paste at `place` of text copied from elsewhere, as spreadsheets take
    // it: its lines fill consecutive places from there, one line each; where
    // the grid has two columns and a line holds tabs, the lines go down the
    // rows and their tab-separated parts across the columns. What falls
    // outside the grid is told with namesLeftOut. The paste is one step of
    // editHistory(). Returns false, doing nothing, for a single line without
    // tabs: that is a cell's own text.
    bool pasteText(int place, const QString &text);
    // Whether pasteText would take `text` as lines.
    bool pastesAsLines(const QString &text) const;
    // The editor's pastes, each one step, taken back with undo; opening the
    // editor starts it empty.
    QUndoStack &editHistory() { return m_history; }

    // The clear dialog: "Очистить список" empties both columns, "Очистить все"
    // the headings too.
    void clearList();
    void clearAll();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void headersChanged();
    void namesLeftOut(int leftOut, int names);

private:
    void entriesChanged(int firstPlace, int lastPlace);

    int m_rowsPerColumn = 52;
    int m_columnCount = ColumnCount;
    QVector<QString> m_entries;
    QString m_header1;
    QString m_header2;
    QUndoStack m_history;
};
