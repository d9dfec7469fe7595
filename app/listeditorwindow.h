#pragma once

#include "lists/listeditormodel.h"
#include "sheet/sleeve.h"

#include <QWidget>
#include <memory>

class ClearListDialog;
class IniFile;
class ScannerSettings;
class ScannerWindow;
class SleeveHistory;
namespace Ui {
class ListEditorWindow;
}

// The list editor "Редактирование": both headings and the two list columns
// as plain text, away from the sheet. Opening it copies them from the sheet
// and disables its owner, the main window; "ОК" copies them back. The move
// buttons, the clear dialog, dropped files and the scanner change only the
// grid; the editor owns the last two windows and hands them its grid.
class ListEditorWindow : public QWidget
{
    Q_OBJECT
public:
    // Geometry is kept in the settings file `settingsPath`; dropped files and
    // the scanner follow the scanner's `scannerSettings`; "ОК" is one step of `history`.
    ListEditorWindow(Sleeve &sleeve, SleeveHistory &history, const QString &settingsPath,
                     ScannerSettings &scannerSettings, QWidget &owner);
    ~ListEditorWindow() override;

    // Where the editor stands and how large it is, as "Size F2" and "Position F2";
    // the main window writes it with its own place at close, in one save.
    void writePlacementTo(IniFile &ini) const;
    // The same for an editor never made in this run: the place it would have
    // taken from `ini` (the defaults where it holds none).
    static void writeStoredPlacement(IniFile &ini);

    ListEditorModel &model() { return m_model; }
    // Made when first wanted: neither shows anything before it is opened.
    ScannerWindow *scanner();
    ClearListDialog *clearDialog();

    // Filled from the sheet and shown; the main window waits, disabled.
    // Throws SleeveError when `rows` holds no row count the sheet is laid out for.
    void openFromSleeve();

signals:
    // The scanner began to walk `folder`.
    void musicScanned(const QString &folder);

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
    void layOutForSize(int width, int height);
    void layOutGrid(int width, int height);
    void showHeaders();
    // The top-left cell of the grid's selection, in list order.
    int selectedPlace() const;
    void setCurrentPlace(int place);
    void moveEntry(int (ListEditorModel::*step)(int));
    void finishCellEdit();

    std::unique_ptr<Ui::ListEditorWindow> ui;
    Sleeve &m_sleeve;
    SleeveHistory &m_history;
    // The sleeve as the editor found it: undoing "ОК" goes back to it.
    Sleeve::Snapshot m_sleeveAtOpening;
    QString m_settingsPath;
    ScannerSettings &m_scannerSettings;
    QWidget &m_owner;
    ListEditorModel m_model;
    std::unique_ptr<ScannerWindow> m_scanner;
    std::unique_ptr<ClearListDialog> m_clearDialog;
    bool m_shownBefore = false;
};
