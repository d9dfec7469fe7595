#pragma once

#include <QObject>
#include <QStyledItemDelegate>

class QTableView;

// The keys of the list editor's grid beyond what Qt's item views do:
// - Tab and Shift+Tab leave the grid for the next or previous control, also
//   from an open cell editor (which commits its text), and so do Ctrl+Tab and
//   Ctrl+Shift+Tab; the arrow keys move from cell to cell;
// - Ctrl+V on a cell reached with the arrow keys opens its editor and pastes
//   the clipboard's text into it, as if the editor had been open all along;
//   copied lines (or cells separated by tabs) fill the places from the cell
//   on instead, as ListEditorModel::pasteText says, also from an open editor;
// - Ctrl+Z and Ctrl+Shift+Z (Ctrl+Y) on the grid take back and redo such a paste.
// A cell editor takes as long a text as a sheet's cell holds, and no longer.
class ListGridKeys : public QStyledItemDelegate
{
public:
    explicit ListGridKeys(QTableView *grid);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leaveGrid(bool forward);

    QTableView *m_grid;
};
