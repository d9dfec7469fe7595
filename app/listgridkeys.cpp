#include "app/listgridkeys.h"

#include "lists/listeditormodel.h"
#include "sheet/sheet.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace {

// Tab, Shift+Tab (Backtab), with or without Ctrl: +1 forward, -1 back, 0 for any other key.
int tabDirection(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier);
    if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier))
        return -1;
    if (key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier)
        return 1;
    return 0;
}

} // namespace

ListGridKeys::ListGridKeys(QTableView *grid) : QStyledItemDelegate(grid), m_grid(grid)
{
    // Qt's views move from cell to cell with Tab unless told otherwise.
    grid->setTabKeyNavigation(false);
    grid->setItemDelegate(this);
    grid->installEventFilter(this);
}

QWidget *ListGridKeys::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setMaxLength(int(Sheet::MaxTextLength));
    return editor;
}

void ListGridKeys::leaveGrid(bool forward)
{
    // The next control in the window's tab order that takes the focus by Tab.
    QWidget *next = m_grid;
    for (;;) {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        if (!next || next == m_grid)
            return;
        if (m_grid->isAncestorOf(next) || next->window() != m_grid->window())
            continue;
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled())
            break;
    }
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool ListGridKeys::eventFilter(QObject *watched, QEvent *event)
{
    // The grid itself is watched for its keys only; the delegate's own
    // handling is for the cell editors.
    if (event->type() != QEvent::KeyPress)
        return watched == m_grid ? false : QStyledItemDelegate::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (const int direction = tabDirection(key)) {
        // From a cell editor: its text goes into the grid first.
        if (auto *editor = qobject_cast<QWidget *>(watched); editor && watched != m_grid) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
        leaveGrid(direction > 0);
        return true;
    }
    auto *model = qobject_cast<ListEditorModel *>(m_grid->model());
    const QModelIndex current = m_grid->currentIndex();
    if (model && current.isValid() && key->matches(QKeySequence::Paste)) {
        const QString text = QGuiApplication::clipboard()->text();
        if (model->pastesAsLines(text)) {
            // From a cell editor: what it holds goes in first, then the lines over it.
            if (auto *editor = qobject_cast<QWidget *>(watched); editor && watched != m_grid) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
            model->pasteText(model->placeIndex(current.column(), current.row()), text);
            return true;
        }
    }
    if (model && watched == m_grid && (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))) {
        if (key->matches(QKeySequence::Undo))
            model->editHistory().undo();
        else
            model->editHistory().redo();
        return true;
    }
    if (watched == m_grid && key->matches(QKeySequence::Paste) && m_grid->currentIndex().isValid()) {
        m_grid->edit(m_grid->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (editor && m_grid->isAncestorOf(editor)) {
            editor->selectAll();
            editor->paste();
            return true;
        }
    }
    return watched == m_grid ? false : QStyledItemDelegate::eventFilter(watched, event);
}
