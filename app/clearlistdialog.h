#pragma once

#include <QDialog>
#include <memory>

class ListEditorModel;
namespace Ui {
class ClearListDialog;
}

// "Очистка": the list editor's clear dialog. It stays on top without
// blocking the editor, and clears the editor's grid, never the sheet.
class ClearListDialog : public QDialog
{
    Q_OBJECT
public:
    ClearListDialog(ListEditorModel &model, const QWidget &owner);
    ~ClearListDialog() override;

public slots:
    void clearAll();  // "Очистить все"
    void clearList(); // "Очистить список"
    void cancel();    // "Отмена"; Esc and the close box do the same

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::ClearListDialog> ui;
    ListEditorModel &m_model;
    bool m_shownBefore = false;
};
