#pragma once

#include "lists/listeditormodel.h"

#include <QWidget>
#include <memory>

class MainWindow;
namespace Ui {
class ListEditorWindow;
}

// The list editor "Редактирование": both headings and the two list columns
// as plain text, away from the sheet. Opening it copies them from the sheet
// and disables the main window; "ОК" copies them back. The move buttons,
// the clear dialog, dropped files and the scanner change only the grid.
class ListEditorWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ListEditorWindow(MainWindow &mainWindow);
    ~ListEditorWindow() override;

    ListEditorModel &model() { return m_model; }

    // Filled from the sheet and shown; the main window waits, disabled.
    // Throws SleeveError when `rows` holds no row count the sheet is laid out for.
    void openFromSleeve();

public slots:
    void accept(); // "ОК"
    void cancel();
    void showClearDialog();
    void showScanner();
    void moveUp(); // "вверх"
    void moveDown(); // "вниз"
    void shiftAllUp(); // "все вверх"
    void shiftAllDown(); // "все вниз"

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void restorePlacement();
    void savePlacement();
    void layOutForSize(int width, int height);
    void showHeaders();
    // The top-left cell of the grid's selection, in list order.
    int selectedPlace() const;
    void setCurrentPlace(int place);
    void moveEntry(int (ListEditorModel::*step)(int));
    void finishCellEdit();

    std::unique_ptr<Ui::ListEditorWindow> ui;
    MainWindow &m_main;
    ListEditorModel m_model;
    bool m_shownBefore = false;
};
