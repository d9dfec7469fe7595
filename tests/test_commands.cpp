// The main window's commands, driven through its controls.
#include "app/commandrunner.h"
#include "app/offthread.h"
#include "app/sheetview.h"
#include "app/formatdialog.h"
#include "commands/sleevecommands.h"
#include "documents/documentfile.h"
#include "files/sleeveerror.h"
#include "settings/registrystore.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"
#include "sheet/sleevejson.h"
#include "app/updownarrows.h"
#include "testsupport.h"
#include "app/mainwindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

// Clicks, types and triggers actions in a MainWindow, then checks the Sleeve and Sheet behind it;
// one test goes through the batch tool instead. A test creates the sleeve first and hands it to
// the window, which works on that same object, so results can be read straight from the sleeve.
// Where a command opens a modal window, the answers are queued in a ModalAnswers before the
// command starts, because control comes back to the test after the modal window has closed. The
// template path kept by RegistryStore outlives a single test, so tests that set it clear it again.
class TestCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void alignmentButtons_data();
    void alignmentButtons();
    void viewScaleFromTheList();
    void switchesThroughTheirBoxes();
    void formatDialogAppliesToSelection();
    void formatDialogCancelChangesNothing();
    void formatDialogOnMixedSelection_data();
    void formatDialogOnMixedSelection();
    void menuNewClearsTextsOnly();
    void failureOffThreadIsShown_data();
    void failureOffThreadIsShown();
    void printWithoutPrinterSaysSo();
    void previewWithoutPrinter();
    void rowCountTyped_data();
    void rowCountTyped();
    void enterRunsTheChangeHarmlesslyTwice();
    void leavingRowsRunsTheChange();
    void arrowsStopAtTheirEnds();
    void toolbarNew_data();
    void toolbarNew();
    void toolbarNewOpensTheTemplateNotTheArgument();
    void batchNewSaysTheTemplateDidNotOpen();
    void menuNewClearsEveryRowOfALongSleeve();

private:
    // Finds a control by its object name and type at any depth in the window. A missing control
    // ends the whole run with its name in the message, so callers can use the result without a
    // null check.
    template <typename T> T *child(MainWindow &w, const char *name)
    {
        T *c = w.findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
};

// Qt Test runs this once before the other slots, so the settings and the print environment are in
// place before the first MainWindow exists.
void TestCommands::initTestCase()
{
    isolateSettings();
    // No print server: there is no printer at all.
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
}

void TestCommands::alignmentButtons_data()
{
    // The code is the horizontal alignment value stored in the cell after the click.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");
    QTest::newRow("left") << "ToolButton6" << 2;
    QTest::newRow("centre") << "ToolButton7" << 3;
    QTest::newRow("right") << "ToolButton8" << 4;
}

// Sets an alignment that differs from the expected one in three fields, presses one button and
// checks that horizontal, wrap and vertical were all written to the selected block and nowhere
// below it.
void TestCommands::alignmentButtons()
{
    QFETCH(QString, button);
    QFETCH(int, code);
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    Sheet &sheet = sleeve.sheet();
    // SelectRange takes column, row, column, row: this is columns 3 to 5 of rows 5 to 6. A
    // CellRange is written the other way round, row first.
    SelectRange(sheet, 3, 5, 5, 6);
    // Horizontal 1, no wrap, vertical 3. Without this step the "left" case would prove nothing,
    // since untouched cells already hold {2, true, 2, 0}, which is exactly what the left button
    // writes.
    sheet.SetCellAlignment(1, false, 3, 0);
    QTest::mouseClick(w.findChild<QToolButton *>(button), Qt::LeftButton);
    for (int r = 5; r <= 6; ++r)
        for (int c = 3; c <= 5; ++c)
            QCOMPARE(sheet.cell(r, c).align, (CellAlignment{qint16(code), true, 2, 0}));
    // Row 7 lies just under the selection and must keep the alignment the sleeve started with.
    QCOMPARE(sheet.cell(7, 3).align, (CellAlignment{2, true, 2, 0}));
    // Called without an argument this reads the protection state. The command has to leave the
    // sheet protected, whatever it did to write to the cells.
    QVERIFY(sheet.EnableProtection());
}

void TestCommands::viewScaleFromTheList()
{
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The box is editable, so there are two ways in: typing in its line edit and choosing from its
    // list. Only the second may change the scale.
    auto *mas = child<QComboBox>(w, "mas");
    // Typed text does nothing until an entry is chosen.
    mas->lineEdit()->selectAll();
    QTest::keyClicks(mas->lineEdit(), "60%");
    QCOMPARE(int(sleeve.sheet().ViewScale()), 100);
    mas->showPopup();
    QAbstractItemView *view = mas->view();
    // The popup may appear a little after showPopup() returns, so its visibility is polled before
    // the click is aimed.
    QTRY_VERIFY(view->isVisible());
    const QModelIndex index = view->model()->index(8, 0); // "75%"
    // The ninth entry may lie outside the visible part of the list; without scrolling, the centre
    // of its rectangle could fall outside the viewport and the click would miss.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QTRY_COMPARE(int(sleeve.sheet().ViewScale()), 75);
    QCOMPARE(mas->currentText(), QStringLiteral("75%"));
}

void TestCommands::switchesThroughTheirBoxes()
{
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    Sheet &sheet = sleeve.sheet();
    auto *setca = child<QCheckBox>(w, "setca");
    // Aimed at the tick square near the left edge. The default position is the centre of the
    // widget, which can lie beyond the box and its label, where a QCheckBox ignores clicks.
    QTest::mouseClick(setca, Qt::LeftButton, {}, QPoint(6, setca->height() / 2));
    QVERIFY(sleeve.listGridShown());
    QCOMPARE(sheet.cell(10, 3).border.bottom, BorderStyle::Thin);
    // Row 28 gets the fold line style instead of the thin grid line.
    QCOMPARE(sheet.cell(28, 4).border.bottom, BorderStyle::FoldLine);
    QVERIFY(sheet.EnableProtection());
    QTest::mouseClick(setca, Qt::LeftButton, {}, QPoint(6, setca->height() / 2));
    QVERIFY(!sleeve.listGridShown());
    QCOMPARE(sheet.cell(10, 3).border.bottom, BorderStyle::None);
    // Row 55 is the last slot row of a 25-row sleeve, and its bottom line stays when the grid is
    // switched off; row 10, in the middle of the list, loses its line.
    QCOMPARE(sheet.cell(55, 3).border.bottom, BorderStyle::Thin);

    auto *wyr2 = child<QCheckBox>(w, "wyr2");
    QTest::mouseClick(wyr2, Qt::LeftButton, {}, QPoint(6, wyr2->height() / 2));
    // Ticking this box hides the three drawing objects 9, 3 and 11 together, and unticking it
    // shows them again.
    for (int id : {9, 3, 11})
        QVERIFY(!sheet.object(id)->visible);
    QTest::mouseClick(wyr2, Qt::LeftButton, {}, QPoint(6, wyr2->height() / 2));
    for (int id : {9, 3, 11})
        QVERIFY(sheet.object(id)->visible);
    // A switch set from the model shows in its box.
    sleeve.setCutoutHidden(true);
    QVERIFY(wyr2->isChecked());
}

// Opens the format dialog on a block, changes size, italic and horizontal alignment in it, and
// checks that the block took them, that the family stayed and that the row below was left alone.
void TestCommands::formatDialogAppliesToSelection()
{
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    Sheet &sheet = sleeve.sheet();
    SelectRange(sheet, 3, 4, 5, 5);
    // Set inside the answer. A dialog that never opens would run none of the checks in there, and
    // this flag is what turns that into a failure.
    bool seen = false;
    ModalAnswers answers;
    answers.then([&](QWidget *modal) {
        auto *dialog = qobject_cast<FormatDialog *>(modal);
        QVERIFY(dialog);
        seen = true;
        // It shows the active cell's values.
        QCOMPARE(dialog->findChild<QFontComboBox *>("family")->currentText(), QStringLiteral("Times New Roman"));
        QCOMPARE(dialog->findChild<QDoubleSpinBox *>("size")->value(), 11.0);
        auto *size = dialog->findChild<QDoubleSpinBox *>("size");
        // Selecting first makes the typed digits replace the 11 that is shown rather than join it.
        size->selectAll();
        QTest::keyClicks(size, "14");
        QTest::mouseClick(dialog->findChild<QCheckBox *>("italic"), Qt::LeftButton, {}, QPoint(6, 6));
        // The list index is one less than the stored code: index 3 becomes alignment 4, checked
        // below.
        dialog->findChild<QComboBox *>("horizontal")->setCurrentIndex(3);
        // Return accepts the dialog, so the click that opened it can finish.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    QTest::mouseClick(child<QToolButton>(w, "SpeedButton1"), Qt::LeftButton);
    QVERIFY(seen);
    for (int r = 4; r <= 5; ++r) {
        for (int c = 3; c <= 5; ++c) {
            const Cell &cell = sheet.cell(r, c);
            QCOMPARE(cell.font.name, QStringLiteral("Times New Roman"));
            // Font sizes are stored in twentieths of a point: 14 * 20 = 280.
            QCOMPARE(int(cell.font.size), 280);
            QVERIFY(cell.font.italic);
            QCOMPARE(int(cell.align.horizontal), 4);
        }
    }
    QVERIFY(!sheet.cell(6, 3).font.italic);
    QVERIFY(sheet.EnableProtection());
}

// Ticks bold and leaves with Escape; neither the font nor the sheet's protection may have changed
// afterwards.
void TestCommands::formatDialogCancelChangesNothing()
{
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    ModalAnswers answers;
    answers.then([](QWidget *dialog) {
        QTest::mouseClick(dialog->findChild<QCheckBox *>("bold"), Qt::LeftButton, {}, QPoint(6, 6));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(child<QToolButton>(w, "SpeedButton1"), Qt::LeftButton);
    QVERIFY(answers.allGiven());
    QVERIFY(!sleeve.sheet().cell(3, 3).font.bold);
    QVERIFY(sleeve.sheet().EnableProtection());
}

// In each row only the lists for the named action differ from the starting values, so a dialog
// that writes back more than the user touched fails in the columns next to it.
void TestCommands::formatDialogOnMixedSelection_data()
{
    // Two slots: (4, 3) as the sleeve starts, Times New Roman 11, left, wrapped;
    // (5, 3) Arial 14 bold, centred, not wrapped. Expected: each slot's family,
    // size, bold, horizontal alignment and wrap afterwards.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("family");
    QTest::addColumn<QList<int>>("size");
    QTest::addColumn<QList<bool>>("bold");
    QTest::addColumn<QList<int>>("horizontal");
    QTest::addColumn<QList<bool>>("wrap");
    const QStringList families{"Times New Roman", "Arial"};
    QTest::newRow("font only") << "family" << QStringList{"Liberation Serif", "Liberation Serif"}
                               << QList<int>{220, 280} << QList<bool>{false, true} << QList<int>{2, 3}
                               << QList<bool>{true, false};
    // 9 points are 9 * 20 = 180; the untouched sizes are 11 * 20 = 220 and 14 * 20 = 280.
    QTest::newRow("size only") << "size" << families << QList<int>{180, 180} << QList<bool>{false, true}
                               << QList<int>{2, 3} << QList<bool>{true, false};
    QTest::newRow("bold only") << "bold" << families << QList<int>{220, 280} << QList<bool>{true, true}
                               << QList<int>{2, 3} << QList<bool>{true, false};
    QTest::newRow("alignment only") << "horizontal" << families << QList<int>{220, 280}
                                    << QList<bool>{false, true} << QList<int>{4, 4} << QList<bool>{true, false};
    QTest::newRow("wrap only") << "wrap" << families << QList<int>{220, 280} << QList<bool>{false, true}
                               << QList<int>{2, 3} << QList<bool>{true, true};
    QTest::newRow("nothing") << "" << families << QList<int>{220, 280} << QList<bool>{false, true}
                             << QList<int>{2, 3} << QList<bool>{true, false};
}

// Selects two slots with different formats, changes at most one property in the dialog and presses
// OK. Properties left undecided must stay different in the two slots.
void TestCommands::formatDialogOnMixedSelection()
{
    QFETCH(QString, action);
    QFETCH(QStringList, family);
    QFETCH(QList<int>, size);
    QFETCH(QList<bool>, bold);
    QFETCH(QList<int>, horizontal);
    QFETCH(QList<bool>, wrap);
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    Sheet &sheet = sleeve.sheet();
    // Column 3, row 5 alone, so that the next two calls format the second slot and leave the first
    // as it started.
    SelectRange(sheet, 3, 5, 3, 5);
    sheet.SetCellFont(QStringLiteral("Arial"), 14, true, false, false, false, 0, false, false);
    sheet.SetCellAlignment(3, false, 2, 0);
    // Now both slots, rows 4 and 5 of column 3; this is the selection the dialog opens on.
    SelectRange(sheet, 3, 4, 3, 5);

    bool seen = false;
    ModalAnswers answers;
    answers.then([&](QWidget *dialog) {
        seen = true;
        auto *familyBox = dialog->findChild<QFontComboBox *>("family");
        auto *sizeBox = dialog->findChild<QDoubleSpinBox *>("size");
        auto *boldBox = dialog->findChild<QCheckBox *>("bold");
        auto *horizontalBox = dialog->findChild<QComboBox *>("horizontal");
        auto *wrapBox = dialog->findChild<QCheckBox *>("wrap");
        // What the two slots do not share shows undecided; what they share, as it is.
        QCOMPARE(familyBox->currentText(), QString());
        QCOMPARE(sizeBox->text().trimmed(), QString());
        QCOMPARE(boldBox->checkState(), Qt::PartiallyChecked);
        QCOMPARE(dialog->findChild<QCheckBox *>("italic")->checkState(), Qt::Unchecked);
        QCOMPARE(horizontalBox->currentIndex(), -1);
        // Both slots have vertical code 2, and the list index is one less.
        QCOMPARE(dialog->findChild<QComboBox *>("vertical")->currentIndex(), 1);
        QCOMPARE(wrapBox->checkState(), Qt::PartiallyChecked);

        if (action == "family") {
            familyBox->lineEdit()->setFocus();
            // The edit starts empty because the families differ, so the typed name becomes the
            // whole text without selecting anything first.
            QTest::keyClicks(familyBox->lineEdit(), "Liberation Serif");
        } else if (action == "size") {
            sizeBox->setFocus();
            sizeBox->selectAll();
            QTest::keyClicks(sizeBox, "9");
        } else if (action == "bold") {
            // Undecided, then ticked.
            QTest::mouseClick(boldBox, Qt::LeftButton, {}, QPoint(6, boldBox->height() / 2));
            QCOMPARE(boldBox->checkState(), Qt::Checked);
        } else if (action == "horizontal") {
            horizontalBox->setFocus();
            // End jumps to the last entry, index 3, which is stored as code 4.
            QTest::keyClick(horizontalBox, Qt::Key_End);
            QCOMPARE(horizontalBox->currentIndex(), 3);
        } else if (action == "wrap") {
            QTest::mouseClick(wrapBox, Qt::LeftButton, {}, QPoint(6, wrapBox->height() / 2));
            QCOMPARE(wrapBox->checkState(), Qt::Checked);
        }
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        // OK is pressed for the "nothing" row too, which shows that accepting undecided fields
        // writes nothing to the cells.
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(child<QToolButton>(w, "SpeedButton1"), Qt::LeftButton);
    QVERIFY(seen);
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the slot in row 4 and index 1 the slot in row 5, the order in which the data
        // lists are written.
        const Cell &cell = sheet.cell(4 + i, 3);
        QCOMPARE(cell.font.name, family[i]);
        QCOMPARE(int(cell.font.size), size[i]);
        QCOMPARE(cell.font.bold, bold[i]);
        QCOMPARE(int(cell.align.horizontal), horizontal[i]);
        QCOMPARE(cell.align.wrap, wrap[i]);
        QCOMPARE(int(cell.align.vertical), 2);
        QVERIFY(!cell.font.italic);
    }
    QVERIFY(sheet.EnableProtection());
}

// The menu's New empties the texts and keeps fonts and selection, unlike the toolbar's New, which
// toolbarNew() shows resetting the slot formats as well.
void TestCommands::menuNewClearsTextsOnly()
{
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    Sheet &sheet = sleeve.sheet();
    // 59 is the full height of a 25-row sheet: 2 * 25 + 9.
    for (int r = 1; r <= 59; ++r)
        sheet.SetCellText(r, 3, QStringLiteral("x"));
    SelectRange(sheet, 3, 10, 3, 10);
    sheet.SetCellFont(QStringLiteral("Courier New"), 9, true, false, false, false, 0, false, false);
    sleeve.setRowsText(QStringLiteral("25"));
    child<QAction>(w, "N9")->trigger();
    for (int r = 1; r <= 59; ++r)
        QVERIFY(sheet.CellText(r, 3).isEmpty());
    QCOMPARE(sheet.cell(10, 3).font.name, QStringLiteral("Courier New"));
    QCOMPARE(sheet.selectedRange(), (CellRange{10, 3, 10, 3}));
    // Texts are gone: closing now asks first.
    QCOMPARE(sleeve.documentModified(), quint8(1));
}

void TestCommands::failureOffThreadIsShown_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the program's own") << 0 << "Файл «a.mp3» не прочитан.";
    QTest::newRow("std::exception") << 1 << "kaputt";
    // std::bad_alloc is itself a std::exception, yet it must come out with this wording and not
    // with its what() text, so it has to be told apart before the general case.
    QTest::newRow("out of memory") << 2 << "Не хватило памяти.";
    QTest::newRow("anything else") << 3 << "Непредвиденная ошибка.";
}

void TestCommands::failureOffThreadIsShown()
{
    // Whatever the reading thread throws reaches the window's thread and is
    // shown there; the program goes on.
    QFETCH(int, kind);
    QFETCH(QString, shown);
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ModalAnswers answers;
    answers.box(QMessageBox::Ok);
    // runCommand() returns false when the command fails, and by then the message has already been
    // shown and answered.
    const bool ran = runCommand(&w, [&] {
        // The kind is captured by value because this function runs on another thread.
        runOffThread(&w, [kind](const std::atomic_bool &) {
            switch (kind) {
            case 0:
                throw SleeveError(QStringLiteral("Файл «a.mp3» не прочитан."));
            case 1:
                throw std::runtime_error("kaputt");
            case 2:
                throw std::bad_alloc();
            default:
                // An int has no base class and no text, so it reaches the handling for unknown
                // exceptions.
                throw 42;
            }
        });
    });
    QVERIFY(!ran);
    QCOMPARE(answers.shown, QStringList{shown});
    QVERIFY(w.isVisible());
}

// Printing from the toolbar and from the menu each ends in one message of its own: the first
// misses a default printer, the second misses any printer. The status bar must not report a print.
void TestCommands::printWithoutPrinterSaysSo()
{
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    const QString before = w.statusBar()->currentMessage();
    // No dialog opens for the menu's print either: there is nothing to choose.
    ModalAnswers answers;
    // Two boxes are queued, one for each command, and they are used up in that order.
    answers.box(QMessageBox::Ok).box(QMessageBox::Ok);
    QTest::mouseClick(child<QToolButton>(w, "ToolButton5"), Qt::LeftButton);
    child<QAction>(w, "N8")->trigger();
    QVERIFY(answers.allGiven());
    QCOMPARE(answers.shown, QStringList({"Принтер не найден: в системе нет принтера по умолчанию.",
                                         "Принтер не найден: в системе нет ни одного принтера."}));
    QCOMPARE(w.statusBar()->currentMessage(), before);
}

// The preview has to work without a printer: one page on A4 paper. Its print button must then fail
// with the same message as the menu's print.
void TestCommands::previewWithoutPrinter()
{
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    // Stays -1 if the answer gives up early, so the page count check below cannot pass by
    // accident.
    int pages = -1;
    QSizeF paperMm;
    ModalAnswers answers;
    answers.then([&](QWidget *preview) {
        auto *view = preview->findChild<QPrintPreviewWidget *>();
        QVERIFY(view);
        // The preview lays out its pages after it has opened; until then the count is 0.
        QVERIFY(QTest::qWaitFor([&] { return view->pageCount() > 0; }, 5000));
        pages = view->pageCount();
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(preview);
        QVERIFY(dialog);
        paperMm = dialog->printer()->pageLayout().fullRect(QPageLayout::Millimeter).size();
        preview->close();
    });
    child<QAction>(w, "PrintPreview")->trigger();
    QVERIFY(answers.allGiven());
    QCOMPARE(pages, 1);
    // The C locale with no printer: A4.
    QCOMPARE(paperMm.toSize(), QSize(210, 297));

    // The preview's print button prints as "Печать..." does, and says so.
    ModalAnswers printing;
    printing
        .then([](QWidget *preview) {
            QAction *print = nullptr;
            // Qt's own dialog owns this action, so it is found by its label, translated in the
            // same context as the dialog does it; the match then holds in whatever language is
            // loaded.
            for (QAction *action : preview->findChildren<QAction *>())
                if (action->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print"))
                    print = action;
            QVERIFY(print);
            print->trigger();
        })
        .box(QMessageBox::Ok);
    child<QAction>(w, "PrintPreview")->trigger();
    QVERIFY(printing.allGiven());
    // Entry 0 belongs to the preview window and entry 1 to the message box. value() gives an empty
    // string for a missing entry instead of asserting.
    QCOMPARE(printing.shown.value(1), QStringLiteral("Принтер не найден: в системе нет ни одного принтера."));
}

// The columns are the text typed, the text in the box after Return, the row count the sheet is
// then laid out for, and whether a message appears. A count below 25 is raised to 25 silently,
// while one above 104 or unreadable is refused.
void TestCommands::rowCountTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("laidOutFor");
    QTest::addColumn<bool>("message");
    QTest::newRow("30") << "30" << "30" << 30 << false;
    QTest::newRow("below 25") << "10" << "25" << 25 << false;
    QTest::newRow("104") << "104" << "104" << 104 << false;
    // A leading dollar sign marks hexadecimal: $20 is 2 * 16 = 32 rows, so MaxRow() becomes 2 * 32
    // + 9 = 73, while the box keeps the text as typed.
    QTest::newRow("hex") << "$20" << "$20" << 32 << false;
    QTest::newRow("above 104") << "105" << "27" << 27 << true;
    QTest::newRow("letters") << "abc" << "27" << 27 << true;
    QTest::newRow("empty") << "" << "27" << 27 << true;
}

void TestCommands::rowCountTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, laidOutFor);
    QFETCH(bool, message);
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *rows = child<QLineEdit>(w, "rows");
    // Start from a sleeve of 27 rows, the count that a refused text falls back to.
    typeIntoRows(rows, QStringLiteral("27"));
    QTest::keyClick(rows, Qt::Key_Return);
    // Makes sure the start is right; otherwise a refused text could not be seen to fall back to
    // 27.
    QCOMPARE(sleeve.previousRowCount(), 27);

    typeIntoRows(rows, typed);
    // For the empty case there are no characters to type, so a key press has to empty the box.
    if (typed.isEmpty())
        QTest::keyClick(rows, Qt::Key_Backspace);
    ModalAnswers answers;
    // An answer is queued only where a message is due; in the other rows the list of shown
    // messages stays empty, as checked below.
    if (message)
        answers.box(QMessageBox::Ok);
    QTest::keyClick(rows, Qt::Key_Return);
    const QString asked = answers.shown.value(0);
    QCOMPARE(rows->text(), shown);
    QCOMPARE(sleeve.previousRowCount(), laidOutFor);
    QCOMPARE(sleeve.sheet().MaxRow(), 2 * laidOutFor + 9);
    // The arrows end at 100 although typing goes up to 104, so for 104 rows their position is 100.
    QCOMPARE(child<UpDownArrows>(w, "UpDown1")->position(), std::min(laidOutFor, 100));
    QCOMPARE(asked.isEmpty(), !message);
    if (message)
        QVERIFY(asked.contains(QStringLiteral("от 25 до 104")));
    else
        QVERIFY(w.sheetView()->hasFocus());
    QVERIFY(sleeve.sheet().EnableProtection());
    QCOMPARE(sleeve.sheet().selectedRange(), (CellRange{3, 3, 3, 3}));
}

// Pressing Return again on an unchanged count must leave the whole sleeve as it was, entries
// included.
void TestCommands::enterRunsTheChangeHarmlesslyTwice()
{
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    sleeve.sheet().SetCellText(40, 5, QStringLiteral("entry"));
    auto *rows = child<QLineEdit>(w, "rows");
    typeIntoRows(rows, QStringLiteral("31"));
    QTest::keyClick(rows, Qt::Key_Return);
    const QJsonObject once = sleeveToJson(sleeve);
    // The first Return moved the focus to the sheet, so the box needs it back before the second
    // one.
    rows->setFocus();
    QTest::keyClick(rows, Qt::Key_Return);
    QCOMPARE(sleeveToJson(sleeve), once);
    QCOMPARE(sleeve.sheet().CellText(40, 5), QStringLiteral("entry"));
}

// Moving the focus away applies the typed count without Return: 26 rows give 2 * 26 + 9 = 61 sheet
// rows.
void TestCommands::leavingRowsRunsTheChange()
{
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *rows = child<QLineEdit>(w, "rows");
    typeIntoRows(rows, QStringLiteral("26"));
    w.sheetView()->setFocus();
    QCOMPARE(sleeve.previousRowCount(), 26);
    QCOMPARE(sleeve.sheet().MaxRow(), 61);
}

// The arrows stay within 25 to 100: a click down at 25 and a click up at 100 change nothing.
void TestCommands::arrowsStopAtTheirEnds()
{
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *upDown = child<UpDownArrows>(w, "UpDown1");
    QTest::mouseClick(upDown->downButton(), Qt::LeftButton);
    QCOMPARE(sleeve.rowsText(), QStringLiteral("25"));
    QCOMPARE(sleeve.sheet().MaxRow(), 59);
    QTest::mouseClick(upDown->upButton(), Qt::LeftButton);
    QCOMPARE(sleeve.rowsText(), QStringLiteral("26"));
    QCOMPARE(sleeve.previousRowCount(), 26);
    QVERIFY(w.sheetView()->hasFocus());
    auto *rows = child<QLineEdit>(w, "rows");
    typeIntoRows(rows, QStringLiteral("99"));
    // Return applies 99 first, so that the next click starts from there and lands exactly on the
    // upper end.
    QTest::keyClick(rows, Qt::Key_Return);
    QTest::mouseClick(upDown->upButton(), Qt::LeftButton);
    QCOMPARE(sleeve.rowsText(), QStringLiteral("100"));
    QTest::mouseClick(upDown->upButton(), Qt::LeftButton);
    QCOMPARE(sleeve.rowsText(), QStringLiteral("100"));
    QCOMPARE(sleeve.previousRowCount(), 100);
    QVERIFY(sleeve.sheet().EnableProtection());
}

void TestCommands::toolbarNew_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("cancel") << false;
    QTest::newRow("ok") << true;
}

// Fills a 30-row sleeve with texts and a font of its own, then answers the warning of the
// toolbar's New. Cancel must leave the sleeve identical; OK must give an empty 25-row sleeve with
// the slot formats set anew.
void TestCommands::toolbarNew()
{
    QFETCH(bool, confirmed);
    // With no template set, New builds the sleeve itself instead of opening a document.
    RegistryStore().setTemplatePath(QString());
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Sheet &sheet = sleeve.sheet();
    sleeve.setRowsText(QStringLiteral("30"));
    // Setting the text alone does not lay the sheet out; this call applies it.
    SleeveCommands::rowCountInput(sleeve);
    sheet.SetCellText(3, 3, QStringLiteral("Disc"));
    // Row 65 is the last slot row of a 30-row sleeve, 2 * 30 + 5, and does not exist at all once
    // the sheet is back to 59 rows.
    sheet.SetCellText(65, 5, QStringLiteral("last"));
    SelectRange(sheet, 3, 10, 3, 10);
    sheet.SetCellFont(QStringLiteral("Courier New"), 9, true, false, false, false, 0, false, false);
    const QJsonObject before = sleeveToJson(sleeve);

    {
        ModalAnswers answers;
        answers.box(confirmed ? QMessageBox::Ok : QMessageBox::Cancel);
        QTest::mouseClick(child<QToolButton>(w, "ToolButton2"), Qt::LeftButton);
        QCOMPARE(answers.shown, QStringList{QStringLiteral("Все несохраненные данные будут потеряны")});
    }
    if (!confirmed) {
        QCOMPARE(sleeveToJson(sleeve), before);
        return;
    }
    QCOMPARE(child<QLineEdit>(w, "rows")->text(), QStringLiteral("25"));
    QCOMPARE(child<UpDownArrows>(w, "UpDown1")->position(), 25);
    // Laid out for the 25 rows it shows.
    QCOMPARE(sleeve.previousRowCount(), 25);
    QCOMPARE(sheet.MaxRow(), 59);
    for (int r = 1; r <= 59; ++r)
        for (int c = 1; c <= 8; ++c)
            QVERIFY(sheet.CellText(r, c).isEmpty());
    // Rows 4 to 55 are the slots of a 25-row sleeve. They end up Arial 11, centred and unwrapped,
    // which also differs from a newly built Sleeve, whose slots start in Times New Roman, left and
    // wrapped.
    for (int r = 4; r <= 55; ++r) {
        for (int c = 3; c <= 5; ++c) {
            QCOMPARE(sheet.cell(r, c).font.name, QStringLiteral("Arial"));
            QCOMPARE(int(sheet.cell(r, c).font.size), 220);
            QVERIFY(!sheet.cell(r, c).font.bold);
            QCOMPARE(sheet.cell(r, c).align, (CellAlignment{3, false, 2, 0}));
        }
    }
    QCOMPARE(sheet.cell(3, 3).font.name, QStringLiteral("Times New Roman"));
    QCOMPARE(sheet.selectedRange(), (CellRange{3, 3, 3, 3}));

    // Ctrl+N is the toolbar's New too.
    w.activateWindow();
    // Keyboard shortcuts work in the active window, so the key is sent after activation is
    // confirmed.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    ModalAnswers answers;
    answers.box(QMessageBox::Cancel);
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(answers.shown, QStringList{QStringLiteral("Все несохраненные данные будут потеряны")});
}

void TestCommands::batchNewSaysTheTemplateDidNotOpen()
{
    // The window passes over a template that is gone without a word; the
    // batch tool's step fails, naming it, with the sleeve made new all the same.
    QTemporaryDir dir;
    const QString gone = dir.filePath("gone.tnl");
    RegistryStore().setTemplatePath(gone);
    // A failing QCOMPARE returns from the test at once; the guard clears the path on that way out
    // too.
    auto noTemplate = qScopeGuard([] { RegistryStore().setTemplatePath(QString()); });
    // --keep-going lets "dump" run after "new" has failed. Its output shows 25 rows where 40 were
    // set, so the sleeve was made new in spite of the error.
    const ProgramRun r = runBatch({"--keep-going", "rows", "40", "new", "dump"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(QString::fromUtf8(r.err).trimmed(),
             "tarnisol-batch: step 2 (new): Не удалось открыть шаблон «" + gone + "».");
    QCOMPARE(QJsonDocument::fromJson(r.out).object()["rows"].toString(), QStringLiteral("25"));
}

// A window started with a document as its argument must still open the template on New, not that
// document again.
void TestCommands::toolbarNewOpensTheTemplateNotTheArgument()
{
    QTemporaryDir dir;
    // Agrees to every question, so that writing the two documents cannot be held up.
    struct Yes : DocumentQuestions {
        QString path;
        QString chooseSaveFile(const QString &) override { return path; }
        bool confirmOverwrite(const QString &) override { return true; }
        bool confirmLosingCharacters(int) override { return true; }
    };
    auto makeDocument = [&](const QString &name, const QString &header) {
        Sleeve s;
        s.sheet().SetCellText(3, 3, header);
        Yes yes;
        yes.path = dir.filePath(name);
        QVERIFY(writeDocument(s, yes.path, yes));
    };
    makeDocument("template.tnl", "From the template");
    makeDocument("argument.tnl", "From the argument");
    // Set after both files exist and before the window is built and New is pressed.
    RegistryStore().setTemplatePath(dir.filePath("template.tnl"));
    Sleeve sleeve;
    MainWindow w(sleeve, dir.filePath("argument.tnl"));
    ModalAnswers answers;
    answers.box(QMessageBox::Ok);
    QTest::mouseClick(child<QToolButton>(w, "ToolButton2"), Qt::LeftButton);
    QCOMPARE(sleeve.sheet().CellText(3, 3), QStringLiteral("From the template"));
    RegistryStore().setTemplatePath(QString());
}

// The menu's New has to go by the sheet's real height: 40 rows make 2 * 40 + 9 = 89 sheet rows, 30
// more than the 59 of a 25-row sleeve. The row count itself stays at 40.
void TestCommands::menuNewClearsEveryRowOfALongSleeve()
{
    Sleeve sleeve;
    MainWindow w(sleeve);
    sleeve.setRowsText(QStringLiteral("40"));
    SleeveCommands::rowCountInput(sleeve);
    Sheet &sheet = sleeve.sheet();
    for (int r = 1; r <= sheet.MaxRow(); ++r)
        sheet.SetCellText(r, 5, QStringLiteral("x"));
    child<QAction>(w, "N9")->trigger();
    for (int r = 1; r <= sheet.MaxRow(); ++r)
        QVERIFY2(sheet.CellText(r, 5).isEmpty(), qPrintable(QString::number(r)));
    QCOMPARE(sleeve.rowsText(), QStringLiteral("40"));
}

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
