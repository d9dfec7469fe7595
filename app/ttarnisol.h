#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

class F1Book;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class Sleeve;
class TForm2;
class TForm3;
class TOKBottomDlg;
class Tparametr;
class Tscanform;
class UpDown;

// The main window: the sleeve's sheet under its toolbar and menu. It shows the
// sleeve model and hands every command to it; what it owns are the questions
// and the dialogs.
class TTarnisol : public QMainWindow
{
    Q_OBJECT
public:
    // `startDocument` is the first command-line argument, empty when none was given.
    explicit TTarnisol(Sleeve &sleeve, const QString &startDocument = QString(), QWidget *parent = nullptr);
    ~TTarnisol() override;

    Sleeve &sleeve() { return m_sleeve; }
    F1Book *sheetView() const { return F1Book1; }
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
    TForm3 *aboutWindow() const { return Form3.get(); }
    Tparametr *settingsWindow() const { return parametr.get(); }
    Tscanform *scanner() const { return scanform.get(); }
    TForm2 *listEditor() const { return Form2.get(); }
    TOKBottomDlg *clearDialog() const { return OKBottomDlg.get(); }

public slots:
    void FormActivate();

    void ToolButton2Click();
    void ToolButton1Click();
    void ToolButton3Click();
    void ToolButton4Click();
    void ToolButton5Click();
    void ToolButton6Click();
    void ToolButton7Click();
    void ToolButton8Click();
    void masClick();
    void rowsExit();
    void UpDown1Click();
    void wyr2Click();
    void setcaClick();
    void Button2Click();
    void N9Click();
    void N10Click();
    void N5Click();
    void Playlistm3u1Click();
    void N8Click();
    void N14Click();
    void N15Click();
    void N4Click();
    void N6Click();
    void N16Click();
    void F1Book1RClick();
    void PrintPreviewClick();
    void ExportPdfClick();

    // Prints the print area, on the default printer or after the print dialog.
    void PrintSheet(bool withDialog);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void buildToolbar();
    void buildMenu();
    void showSleeveControls();
    QString proposedFileName() const;
    QToolButton *addToolButton(const QString &name, const QString &hint, const QString &icon,
                               void (TTarnisol::*handler)());
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption, const QString &icon,
                         void (TTarnisol::*handler)());

    // Open and Save through their dialogs; menu and toolbar share them.
    void openWithDialog();
    void saveWithDialog();

    Sleeve &m_sleeve;
    QString m_startDocument;
    bool m_shown = false;
    bool m_inRowsExit = false;
    QString m_saveDialogName; // the save dialog keeps the last name used

    QToolBar *menu = nullptr;
    F1Book *F1Book1 = nullptr;
    QComboBox *mas = nullptr;
    QLineEdit *rows = nullptr;
    UpDown *UpDown1 = nullptr;
    QCheckBox *wyr2 = nullptr;
    QCheckBox *setca = nullptr;
    QToolButton *SpeedButton1 = nullptr;

    // Windows of their own, not children: disabling the main window must not
    // disable them. Destroyed in the reverse order of their creation.
    std::unique_ptr<TForm3> Form3;
    std::unique_ptr<Tparametr> parametr;
    std::unique_ptr<Tscanform> scanform;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TOKBottomDlg> OKBottomDlg;
};
