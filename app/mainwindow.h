#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

class SheetView;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class Sleeve;
class ListEditorWindow;
class AboutWindow;
class ClearListDialog;
class SettingsWindow;
class ScannerWindow;
class UpDownArrows;

// The main window: the sleeve's sheet under its toolbar and menu. It shows the
// sleeve model and hands every command to it; what it owns are the questions
// and the dialogs.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // `startDocument` is the first command-line argument, empty when none was given.
    explicit MainWindow(Sleeve &sleeve, const QString &startDocument = QString(), QWidget *parent = nullptr);
    ~MainWindow() override;

    Sleeve &sleeve() { return m_sleeve; }
    SheetView *sheetView() const { return F1Book1; }
    const QString &startDocument() const { return m_startDocument; }
    QString settingsFilePath() const;

    // Runs a command; an error it raises is shown in a message box, as the
    // program's general error handler does.
    bool runCommand(const std::function<void()> &command);
    // A warning box with OK and Cancel; true for OK.
    bool confirm(const QString &text, const QString &caption);

    // Secondary windows call these when they close: the main window is enabled
    // again and takes the focus.
    void returnFromSecondaryWindow();

    // The other windows, created once and hidden, after the main window is shown.
    void createSecondaryWindows();
    AboutWindow *aboutWindow() const { return Form3.get(); }
    SettingsWindow *settingsWindow() const { return parametr.get(); }
    ScannerWindow *scanner() const { return scanform.get(); }
    ListEditorWindow *listEditor() const { return Form2.get(); }
    ClearListDialog *clearDialog() const { return OKBottomDlg.get(); }

public slots:
    void selectFirstHeading();

    void newSleeve();
    void openDocumentFromToolbar();
    void saveDocumentFromToolbar();
    void editListFromToolbar();
    void printWithoutDialog();
    void alignLeft();
    void alignCenter();
    void alignRight();
    void applyViewScale();
    void applyRowCount();
    void applyRowCountArrows();
    void hideCutout();
    void showListGrid();
    void formatCells();
    void clearSleeve();
    void openDocumentFromMenu();
    void saveDocumentFromMenu();
    void importPlaylistWithDialog();
    void printWithDialog();
    void editListFromMenu();
    void quit();
    void showSettings();
    void showHelp();
    void showAbout();
    void editList();
    void printPreview();
    void exportPdf();

    // Prints the print area, on the default printer or after the print dialog.
    void PrintSheet(bool withDialog);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void restorePlacement();
    void openStartDocument();
    void savePlacement();
    void buildToolbar();
    void buildMenu();
    void showSleeveControls();
    QString proposedFileName() const;
    QToolButton *addToolButton(const QString &name, const QString &hint, const QString &icon,
                               void (MainWindow::*handler)());
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption, const QString &icon,
                         void (MainWindow::*handler)());

    // Open and Save through their dialogs; menu and toolbar share them.
    void openDocument();
    void saveDocument();

    Sleeve &m_sleeve;
    QString m_startDocument;
    bool m_shown = false;
    bool m_inRowsExit = false;
    QString m_saveDialogName; // the save dialog keeps the last name used

    QToolBar *menu = nullptr;
    SheetView *F1Book1 = nullptr;
    QComboBox *mas = nullptr;
    QLineEdit *rows = nullptr;
    UpDownArrows *UpDown1 = nullptr;
    QCheckBox *wyr2 = nullptr;
    QCheckBox *setca = nullptr;
    QToolButton *SpeedButton1 = nullptr;

    // Windows of their own, not children: disabling the main window must not
    // disable them. Destroyed in the reverse order of their creation.
    std::unique_ptr<AboutWindow> Form3;
    std::unique_ptr<SettingsWindow> parametr;
    std::unique_ptr<ScannerWindow> scanform;
    std::unique_ptr<ListEditorWindow> Form2;
    std::unique_ptr<ClearListDialog> OKBottomDlg;
};
