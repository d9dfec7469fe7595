#pragma once

#include "listeditormodel.h"

#include <QWidget>
#include <memory>

class TTarnisol;
namespace Ui {
class TForm2;
}

// The list editor "Редактирование": both headings and the two list columns
// as plain text, away from the sheet. Opening it copies them from the sheet
// and disables the main window; "ОК" copies them back. The move buttons,
// the clear dialog, dropped files and the scanner change only the grid.
class TForm2 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm2(TTarnisol &mainWindow);
    ~TForm2() override;

    ListEditorModel &model() { return m_model; }

    // Filled from the sheet and shown; the main window waits, disabled.
    // Throws SleeveError when `rows` holds no row count the sheet is laid out for.
    void OpenListEditor();

public slots:
    void Button1Click(); // "ОК"
    void cancelClick();
    void clearClick();
    void scanClick();
    void Button2Click(); // "вверх"
    void Button3Click(); // "вниз"
    void Button4Click(); // "все вверх"
    void Button5Click(); // "все вниз"

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    void FormCanResize(int width, int height);
    void showHeaders();
    // The top-left cell of the grid's selection, in list order.
    int selectedPlace() const;
    void setCurrentPlace(int place);
    void moveEntry(int (ListEditorModel::*step)(int));
    void finishCellEdit();

    std::unique_ptr<Ui::TForm2> ui;
    TTarnisol &m_main;
    ListEditorModel m_model;
    bool m_shownBefore = false;
};
