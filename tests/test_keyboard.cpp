// Working the windows with the keyboard alone: Esc closes the secondary
// windows without a change, Enter confirms them; undo and redo, Tab and
// Ctrl+V work wherever the focus is.
#include "sheet/sleeve.h"
#include "testsupport.h"
#include "app/listeditorwindow.h"
#include "app/aboutwindow.h"
#include "app/settingswindow.h"
#include "app/scannerwindow.h"
#include "app/mainwindow.h"
#include "app/sheetview.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QTableView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Drives the program's windows with simulated keys and clicks, then checks both the widgets and
// the sleeve behind them. Each test builds its own ProgramWindows, so neither sheet text nor focus
// carries over to the next, and opens windows through the main window's actions, with controls
// found by object name. Tests with a _data companion run once per row of its table, which QFETCH
// reads. Tests that send keys to whatever has the focus first wait for the window to become
// active, because the focus widget is not settled before that.
class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so the isolation is in place before any
    // ProgramWindows is built.
    void initTestCase() { isolateSettings(); }
    void listEditorEscAndEnter();
    void settingsAndAboutCloseWithEsc();
    void scannerClosesWithEscWhenIdle();
    void undoAndRedoWhereverTheFocusIs_data();
    void undoAndRedoWhereverTheFocusIs();
    void tabLeavesTheListGrid_data();
    void tabLeavesTheListGrid();
    void pasteAfterArrowKeys();
    void pasteLinesIntoTheGrid_data();
    void pasteLinesIntoTheGrid();
};

void TestKeyboard::listEditorEscAndEnter()
{
    ProgramWindows program;
    MainWindow &w = program.main;
    ListEditorWindow *editor = w.listEditor();
    QVERIFY(editor);

    w.findChild<QAction *>("N14")->trigger();
    QVERIFY(editor->isVisible());
    // The main window is disabled while the editor is open; closing the editor, by whichever key,
    // has to enable it again.
    QVERIFY(!w.isEnabled());
    // The editor is hidden and shown again rather than rebuilt, so this pointer serves all three
    // rounds below.
    auto *number = editor->findChild<QLineEdit *>("number");
    number->setFocus();
    QTest::keyClicks(number, "Typed");
    QTest::keyClick(number, Qt::Key_Escape);
    QVERIFY(!editor->isVisible());
    QVERIFY(w.isEnabled());
    // This is the cell that receives the number after Enter further down, so its being empty shows
    // that Esc dropped the typed text.
    QCOMPARE(program.sleeve.sheet().CellText(3, 3), QString());

    w.findChild<QAction *>("N14")->trigger();
    number->setFocus();
    // Whatever the field holds on reopening is replaced, so the cell must end up with exactly the
    // typed word and no remainder around it.
    number->selectAll();
    QTest::keyClicks(number, "Typed");
    QTest::keyClick(number, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    QCOMPARE(program.sleeve.sheet().CellText(3, 3), QStringLiteral("Typed"));
    QCOMPARE(program.sleeve.documentModified(), quint8(1));

    // Enter on a focused button presses that button, not "ОК".
    w.findChild<QAction *>("N14")->trigger();
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, "Other");
    auto *cancel = editor->findChild<QPushButton *>("cancel");
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    // Had Enter confirmed the window here, the cell would hold "Other"; it keeps the text of the
    // round before.
    QCOMPARE(program.sleeve.sheet().CellText(3, 3), QStringLiteral("Typed"));
}

void TestKeyboard::settingsAndAboutCloseWithEsc()
{
    ProgramWindows program;
    MainWindow &w = program.main;
    w.findChild<QAction *>("N4")->trigger();
    QVERIFY(w.settingsWindow()->isVisible());
    QTest::keyClick(w.settingsWindow(), Qt::Key_Escape);
    QVERIFY(!w.settingsWindow()->isVisible());
    // The next action is triggered on the main window, which must have come back to life first.
    QVERIFY(w.isEnabled());

    w.findChild<QAction *>("N16")->trigger();
    QVERIFY(w.aboutWindow()->isVisible());
    QTest::keyClick(w.aboutWindow(), Qt::Key_Escape);
    QVERIFY(!w.aboutWindow()->isVisible());
    QVERIFY(w.isEnabled());
}

void TestKeyboard::scannerClosesWithEscWhenIdle()
{
    ProgramWindows program;
    MainWindow &w = program.main;
    w.findChild<QAction *>("N14")->trigger();
    QTest::mouseClick(w.listEditor()->findChild<QPushButton *>("scan"), Qt::LeftButton);
    QVERIFY(w.scanner()->isVisible());
    QTest::keyClick(w.scanner(), Qt::Key_Escape);
    QVERIFY(!w.scanner()->isVisible());
    // Esc closes just the topmost window: the list editor beneath stays open and takes input
    // again.
    QVERIFY(w.listEditor()->isVisible());
    QVERIFY(w.listEditor()->isEnabled());
}

void TestKeyboard::undoAndRedoWhereverTheFocusIs_data()
{
    // "mas" and "rows" are object names as well as keys for the branches in the test; "sheet"
    // falls through to the last branch.
    QTest::addColumn<QString>("focus");
    QTest::newRow("zoom box, after choosing a zoom") << "mas";
    QTest::newRow("row count box") << "rows";
    QTest::newRow("sheet") << "sheet";
}

void TestKeyboard::undoAndRedoWhereverTheFocusIs()
{
    // Ctrl+Z and Ctrl+Shift+Z undo and redo the sleeve's last step whichever
    // control has the focus: an edit's own undo does not swallow them.
    QFETCH(QString, focus);
    ProgramWindows program;
    MainWindow &w = program.main;
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *grid = w.findChild<QCheckBox *>("setca");
    // A click near the left edge lands on the indicator. The centre of a check box wider than its
    // caption could miss the part that reacts to clicks.
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(5, grid->height() / 2));
    // Showing the grid is the one step that the undo and redo below are expected to act on.
    QVERIFY(program.sleeve.listGridShown());

    QWidget *target = w.sheetView();
    if (focus == "mas") {
        auto *zoom = w.findChild<QComboBox *>("mas");
        QTest::mouseClick(zoom->lineEdit(), Qt::LeftButton);
        // Down picks another zoom after the grid was switched on. Ctrl+Z must still take back the
        // grid, so a zoom change may not count as a step of its own.
        QTest::keyClick(zoom, Qt::Key_Down);
        QCOMPARE(zoom->currentText(), QStringLiteral("75%"));
        target = zoom;
    } else if (focus == "rows") {
        target = w.findChild<QLineEdit *>("rows");
        QTest::mouseClick(target, Qt::LeftButton);
    } else {
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
    // Focus can arrive a little later, hence the retry. For the zoom box it may sit in the inner
    // line edit, so a descendant of the target counts as well.
    QTRY_VERIFY(QApplication::focusWidget() == target || target->isAncestorOf(QApplication::focusWidget()));
    // The key goes to the focused widget, as a real one would, so it has to get past that widget's
    // own key handling.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!program.sleeve.listGridShown());
    // The check box must follow the sleeve; checking the sleeve alone would not notice a stale
    // tick.
    QVERIFY(!grid->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(program.sleeve.listGridShown());
    QVERIFY(grid->isChecked());
}

void TestKeyboard::tabLeavesTheListGrid_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("editing");
    QTest::newRow("Tab") << int(Qt::NoModifier) << false;
    QTest::newRow("Ctrl+Tab") << int(Qt::ControlModifier) << false;
    QTest::newRow("Tab from an open cell editor") << int(Qt::NoModifier) << true;
}

void TestKeyboard::tabLeavesTheListGrid()
{
    // Tab goes on to the buttons after the grid, Shift+Tab back before it;
    // an open cell editor gives its text to the grid first.
    QFETCH(int, modifiers);
    QFETCH(bool, editing);
    ProgramWindows program;
    MainWindow &w = program.main;
    w.findChild<QAction *>("N14")->trigger();
    ListEditorWindow *editor = w.listEditor();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    auto *files = editor->findChild<QTableView *>("files");
    const QRect first = files->visualRect(files->model()->index(0, 0));
    // Item views take mouse events on their viewport, and visualRect() gives viewport coordinates,
    // so the two fit together.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(QApplication::focusWidget(), files);
    if (editing) {
        // The first key opens the cell editor, which takes the rest.
        QTest::keyClick(files, Qt::Key_Down);
        QTest::keyClick(files, Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), "Typed");
        QVERIFY(QApplication::focusWidget() != files && files->isAncestorOf(QApplication::focusWidget()));
    }
    // Depending on the row, this reaches the grid itself or the cell editor inside it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
    QWidget *after = QApplication::focusWidget();
    // Comparing with the grid alone is not enough: focus left in a cell editor would pass, so
    // descendants are ruled out too.
    QVERIFY(after && after != files && !files->isAncestorOf(after));
    QCOMPARE(after->window(), editor);
    // The click chose entry 0 and Down moved to entry 1, where F2 opened the editor; the text
    // belongs there.
    if (editing)
        QCOMPARE(editor->model().entryAt(1), QStringLiteral("Typed"));

    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, first.center());
    // Shift is added to the row's own modifiers, so the Ctrl+Tab row goes back with
    // Ctrl+Shift+Tab.
    QTest::keyClick(files, Qt::Key_Tab, Qt::KeyboardModifiers(modifiers) | Qt::ShiftModifier);
    QVERIFY(QApplication::focusWidget() != files && !files->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(QApplication::focusWidget()->window(), editor);
}

void TestKeyboard::pasteAfterArrowKeys()
{
    // Moved to a cell with the arrow keys, Ctrl+V puts the clipboard's text
    // into it, as typing would; Enter keeps it.
    ProgramWindows program;
    MainWindow &w = program.main;
    w.findChild<QAction *>("N14")->trigger();
    ListEditorWindow *editor = w.listEditor();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QGuiApplication::clipboard()->setText(QStringLiteral("Pasted name"));
    auto *files = editor->findChild<QTableView *>("files");
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(files->model()->index(0, 0)).center());
    // Two steps down from entry 0 make entry 2 the current one; the entries passed on the way must
    // stay empty.
    QTest::keyClick(files, Qt::Key_Down);
    QTest::keyClick(files, Qt::Key_Down);
    QTest::keyClick(files, Qt::Key_V, Qt::ControlModifier);
    // Return goes to the focus widget because the paste may have opened a cell editor that now
    // holds the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The editor gives its text to the grid as Enter has been handled.
    QTRY_COMPARE(editor->model().entryAt(2), QStringLiteral("Pasted name"));
    QCOMPARE(editor->model().entryAt(0), QString());
    QCOMPARE(editor->model().entryAt(1), QString());
}

void TestKeyboard::pasteLinesIntoTheGrid_data()
{
    QTest::addColumn<bool>("editing"); // Ctrl+V in an open cell editor, else on the grid
    QTest::newRow("on the grid") << false;
    QTest::newRow("in a cell editor") << true;
}

void TestKeyboard::pasteLinesIntoTheGrid()
{
    // Twelve copied lines pasted into a cell fill twelve places from it, each
    // a line; Ctrl+Z on the grid takes the paste back in one step, Ctrl+Shift+Z
    // brings it again; "ОК" puts one line in each slot.
    QFETCH(bool, editing);
    ProgramWindows program;
    MainWindow &w = program.main;
    w.findChild<QAction *>("N14")->trigger();
    ListEditorWindow *editor = w.listEditor();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("Кино - Трек %1 - 0:02").arg(i);
    // Joining puts 11 line feeds between the 12 lines, and the last one closes the twelfth.
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    auto *files = editor->findChild<QTableView *>("files");
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(files->model()->index(0, 0)).center());
    QTest::keyClick(files, Qt::Key_Down);
    if (editing) {
        QTest::keyClick(files, Qt::Key_F2);
        QVERIFY(files->isAncestorOf(QApplication::focusWidget()));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    // One Down from entry 0 starts the paste at entry 1, so the lines take entries 1 to 12, and 0
    // and 13 are the untouched neighbours.
    const QStringList pasted = editor->model().entries().mid(1, 12);
    QCOMPARE(pasted, lines);
    QCOMPARE(editor->model().entryAt(0), QString());
    QCOMPARE(editor->model().entryAt(13), QString());
    QTest::keyClick(files, Qt::Key_Z, Qt::ControlModifier);
    // Entries 0 to 13 are all empty after a single undo; a paste recorded line by line would leave
    // eleven of them filled.
    QCOMPARE(editor->model().entries().mid(0, 14), QStringList(14, QString()));
    QTest::keyClick(files, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor->model().entries().mid(1, 12), lines);
    QTest::mouseClick(editor->findChild<QPushButton *>("Button1"), Qt::LeftButton);
    // Entry 1 goes to sheet row 5 and entry 12 to row 16, all in column 3.
    for (int i = 0; i < 12; ++i)
        QCOMPARE(program.sleeve.sheet().CellText(5 + i, 3), lines[i]);
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
