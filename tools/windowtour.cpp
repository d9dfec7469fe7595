/*
 * Walks the main window through its dialogs and secondary windows, handing each to a callback
 * under a fixed name. Windows whose opening call returns at once are visited directly after a
 * short spell of event processing. Modal dialogs block their opener, so a timer started beforehand
 * finds, visits and dismisses them from inside the dialog's own event loop. State changed to
 * provoke a message box is put back afterwards, so the order of the steps matters.
 */
#include "windowtour.h"

#include "app/aboutwindow.h"
#include "app/calibrationwindow.h"
#include "app/clearlistdialog.h"
#include "app/collectionwindow.h"
#include "app/helppage.h"
#include "app/helpwindow.h"
#include "app/listeditorwindow.h"
#include "app/mainwindow.h"
#include "app/scannerwindow.h"
#include "app/settingswindow.h"
#include "sheet/sleeve.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

// Keeps the event loop turning instead of sleeping, so that paints and timers still run. The 20 is
// a cap in milliseconds on one pass, so the wait can slightly overrun 150.
void settle()
{
    QElapsedTimer shown;
    shown.start();
    // Long enough for the print preview to draw its page.
    while (shown.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void visitShown(const QString &name, QWidget *window, const WindowVisitor &visit)
{
    settle();
    visit(name, window);
}

// `open` runs a modal dialog; it is visited once it is up, then cancelled.
void visitModal(const QString &name, const std::function<void()> &open, const WindowVisitor &visit)
{
    // A modal already up must not be taken for the new one. QPointer turns null if that widget is
    // destroyed meanwhile.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // Keeps polling until a new, visible modal appears. After 10 seconds it goes on
        // regardless: with no new modal the visit is skipped, while one still hidden is visited as
        // it is.
        if ((!modal || modal == before || !modal->isVisible()) && waited.elapsed() < 10000)
            return;
        // Must precede the visit: settle() processes events, and a running timer would fire again
        // and visit the same dialog twice.
        poll.stop();
        if (!modal || modal == before)
            return;
        visitShown(name, modal, visit);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
    // Started before open(), which does not return until the dialog ends. The lambda's references
    // to locals hold because poll is destroyed on leaving this function.
    poll.start(10);
    open();
    poll.stop();
}

} // namespace

void visitEveryWindow(MainWindow &window, const WindowVisitor &visit)
{
    visitShown(QStringLiteral("main"), &window, visit);
    visitModal(QStringLiteral("open-dialog"), [&] { window.findChild<QAction *>(QStringLiteral("N10"))->trigger(); },
               visit);
    visitModal(QStringLiteral("save-dialog"), [&] { window.findChild<QAction *>(QStringLiteral("N5"))->trigger(); },
               visit);
    visitModal(QStringLiteral("picture-dialog"),
               [&] { window.findChild<QAction *>(QStringLiteral("PictureFromFile"))->trigger(); }, visit);
    visitModal(QStringLiteral("format-dialog"), [&] { window.formatCells(); }, visit);
    // The sheets of labels are the disc label's: the chooser opens on it only.
    visitModal(QStringLiteral("stock-dialog"), [&] { window.findChild<QAction *>(QStringLiteral("StockSheet"))->trigger(); },
               visit);
    visitModal(QStringLiteral("print-preview"), [&] { window.printPreview(); }, visit);

    // The flag is raised so that closing has something to ask about, then restored to its earlier
    // value.
    const quint8 modified = window.sleeve().documentModified();
    window.sleeve().setDocumentModified(1);
    visitModal(QStringLiteral("question-box"), [&] { window.close(); }, visit);
    window.sleeve().setDocumentModified(modified);

    auto *rows = window.findChild<QLineEdit *>(QStringLiteral("rows"));
    const QString rowsText = rows->text();
    // "x" is no number, and it goes into both the field and the sleeve; both get the saved text
    // back below.
    rows->setText(QStringLiteral("x"));
    window.sleeve().setRowsText(QStringLiteral("x"));
    visitModal(QStringLiteral("error-box"), [&] { window.applyRowCount(); }, visit);
    rows->setText(rowsText);
    window.sleeve().setRowsText(rowsText);

    ListEditorWindow *editor = window.listEditor();
    window.editList();
    visitShown(QStringLiteral("list-editor"), editor, visit);
    editor->showClearDialog();
    visitShown(QStringLiteral("clear-dialog"), window.clearDialog(), visit);
    window.clearDialog()->cancel();
    editor->showScanner();
    visitShown(QStringLiteral("scanner"), window.scanner(), visit);
    visitModal(QStringLiteral("folder-dialog"), [&] { window.scanner()->browseFolder(); }, visit);
    window.scanner()->closeOrStop();
    editor->cancel();

    window.showSettings();
    visitShown(QStringLiteral("settings"), window.settingsWindow(), visit);
    window.settingsWindow()->cancel();
    window.showCalibration();
    visitShown(QStringLiteral("calibration"), window.calibrationWindow(), visit);
    window.calibrationWindow()->closeWindow();
    window.showAbout();
    visitShown(QStringLiteral("about"), window.aboutWindow(), visit);
    window.aboutWindow()->closeWindow();
    window.showCollection();
    visitShown(QStringLiteral("collection"), window.collectionWindow(), visit);
    window.collectionWindow()->close();
    // The help window where a page is there to show.
    const QString helpPage = HelpPage::locate();
    // Without a page, `visit` is never called with "help".
    if (!helpPage.isEmpty()) {
        window.helpWindow()->showPage(helpPage);
        visitShown(QStringLiteral("help"), window.helpWindow(), visit);
        window.helpWindow()->close();
    }
    settle();
}
