#pragma once

#include "commands/listgrowth.h"
#include "commands/sleevehistory.h"
#include "app/settingswindow.h"
#include "documents/coverart.h"
#include "lists/scannersettings.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class AboutWindow;
class CalibrationWindow;
class ClearListDialog;
class HelpWindow;
class CollectionWindow;
class ListEditorWindow;
class ScannerWindow;
class SettingsWindow;
class SheetView;
class Sleeve;
class QAction;
class QLabel;
class QMenu;
struct Layout;
namespace Ui {
class MainWindow;
}

// The main window: the sleeve's sheet under its toolbar and menu. It shows the
// sleeve model and hands every command to it; what it owns are the questions
// and the dialogs. doc/controls.md maps the historic control names to the
// objects and slots here. Printing and export are in mainwindowprinting.cpp,
// the picture's commands in mainwindowpicture.cpp.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // `startDocument` is the first command-line argument, empty when none was given.
    explicit MainWindow(Sleeve &sleeve, const QString &startDocument = QString(), QWidget *parent = nullptr);
    ~MainWindow() override;

    Sleeve &sleeve() { return m_sleeve; }
    SleeveHistory &history() { return m_history; }
    SheetView *sheetView() const { return m_sheetView; }
    const QString &startDocument() const { return m_startDocument; }

    // A warning box with OK and Cancel; true for OK.
    bool confirm(const QString &text, const QString &caption);

    // What the other windows would do at start (the stored fit applies to the
    // sheet); the windows themselves are made when they are first wanted,
    // once each, and kept hidden between openings.
    void createSecondaryWindows();
    AboutWindow *aboutWindow();
    HelpWindow *helpWindow();
    // "Калибровка принтера", made when first wanted.
    CalibrationWindow *calibrationWindow();
    CollectionWindow *collectionWindow();
    SettingsWindow *settingsWindow();
    ListEditorWindow *listEditor();
    ScannerWindow *scanner();
    ClearListDialog *clearDialog();

public slots:
    void newSleeve();
    // "Файл" → "Создать" → a layout: asks first when the sleeve is modified.
    void newLayoutSleeve(const Layout &layout);
    // The sleeve's own switches: spine text read from top to bottom, the small hole.
    void setSpineReadsDown(bool down);
    void setSmallHole(bool small);
    // "Лист наклеек...": plain paper or a sheet of labels, and its first label.
    void chooseStock();
    void clearSleeve();
    void openDocument();
    // "Сохранить": into the sleeve's own document when it has one it may
    // write (opened or saved before; never the template, never a file opened
    // read-only), else as "Сохранить как...". True when the sleeve was saved.
    bool saveDocument();
    // "Сохранить как...": always asks for the file.
    bool saveDocumentAs();
    void importPlaylistWithDialog();
    void importPlayerPlaylistWithDialog();
    void importCueWithDialog();
    void exportPdf();
    void printWithoutDialog();
    void printWithDialog();
    void printPreview();
    void editList();
    void alignLeft();
    void alignCenter();
    void alignRight();
    void formatCells();
    void applyViewScale();
    // Ctrl+wheel, Ctrl+plus and Ctrl+minus: the next value of the scale box
    // up (+1) or down (-1); Ctrl+0: 100 %.
    void stepViewScale(int direction);
    void showNormalScale();
    void applyRowCount();
    void applyRowCountArrows();
    void fitRowCount();
    void showListGrid();
    void hideCutout();
    void showSettings();
    void showCollection();
    void showHelp();
    void showAbout();
    void showCalibration();
    void undo();
    void redo();
    // The menu "Картинка" and the picture's own menu on the sheet.
    void choosePicture();
    void pictureFromMusic();
    void fitPicture();
    void fillPicture();
    void removePicture();
    void movePicture(const QRectF &rect);
    // An entry of "Последние документы".
    void openRecentDocument(const QString &path);

    // Prints the print area, on the default printer or after the print dialog.
    void PrintSheet(bool withDialog);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setUpToolbar();
    // "Создать" with one entry for each layout, and the case's switches.
    void setUpLayoutMenus();
    void connectCommands();
    void restorePlacement();
    void savePlacement();
    void openStartDocument();
    // Every return to the main window selects the header 1 cell.
    void selectFirstHeading();
    void showSleeveControls();
    void showHistory();
    void showDocumentTitle();
    void showRecentDocuments();
    void showPictureState();
    // A picture command as one step; then the warning when it prints coarsely.
    void runPictureStep(SleeveStep step, const std::function<void()> &command);
    // An image file dropped on the selected picture takes its place.
    bool dropOnPicture(QDropEvent *event, const QStringList &paths);
    // Runs a command as one undo step.
    bool runStep(SleeveStep step, const std::function<void()> &command);
    // A row count change as one step; names a smaller count removed are told.
    void runRowCountStep(const std::function<void()> &command);
    // An import or a drop: one undo step with the row count it grows, the
    // grow question asked as the settings say, what stays out in the status bar.
    bool bringNames(SleeveStep step, const std::function<NamesBrought(const GrowQuestion &)> &command);
    // "Увеличить число строк …?"; true for "Увеличить".
    bool askToGrow(const ListGrowth &growth);
    // "Подогнать число строк под список" is enabled while it would change something.
    void showRowCountFit();
    void showRowsMenu(const QPoint &pos);
    // What a print or an export says: `done`, and the names the cut-out will cut.
    void showPrinted(const QString &done);
    // What opening a document had to tell (a sheet of labels this machine lacks).
    void showOpenNotice(const QString &notice);
    // The close question, asked only when there is something to lose.
    bool confirmLosingChanges();
    // "Все несохраненные данные будут потеряны" with OK, "Сохранить" and
    // Cancel: true to go on (after a save that worked, for "Сохранить").
    bool confirmLosingData();
    // After an open or a save: the title names the file and it heads the recent documents.
    void takeDocumentPath(const QString &path);
    void documentOpened(const QString &path);
    void documentSaved(const QString &path);
    QString proposedFileName() const;

    std::unique_ptr<Ui::MainWindow> ui;
    Sleeve &m_sleeve;
    SleeveHistory m_history{m_sleeve};
    SheetView *m_sheetView = nullptr;
    QLabel *m_layoutShown = nullptr; // the status bar's name of the layout
    QAction *m_spineDown = nullptr;
    QAction *m_smallHole = nullptr;
    QAction *m_stock = nullptr;
    QString m_startDocument;
    QString m_documentPath; // last opened or saved; empty for a new sleeve
    bool m_documentReadOnly = false; // the document could not be written when it was opened
    bool m_shown = false;
    bool m_inRowCountInput = false;
    QString m_saveDialogName; // the save dialog keeps the last name used
    // What the settings window shows, read once at start (with the start
    // document, or when the program starts its windows).
    std::optional<SettingsWindow::Stored> m_storedSettings;
    bool m_windowsStarted = false; // createSecondaryWindows has run
    // "Названия из тегов": the scanner's switch, which drops on the sheet follow too.
    ScannerSettings m_scannerSettings;
    // What the last scan, drop or CUE sheet brought: "Обложка из музыки" takes its cover.
    MusicSource m_music;

    // Windows of their own, not children: disabling the main window must not
    // disable them. Destroyed in the reverse order of their creation.
    std::unique_ptr<AboutWindow> m_about;
    std::unique_ptr<HelpWindow> m_help;
    std::unique_ptr<CalibrationWindow> m_calibration;
    std::unique_ptr<SettingsWindow> m_settings;
    std::unique_ptr<ListEditorWindow> m_listEditor;
    std::unique_ptr<CollectionWindow> m_collection;
};
