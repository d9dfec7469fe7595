// The main window's commands, driven through its controls.
#include "formatdialog.h"
#include "sheetlayout.h"
#include "sleeve.h"
#include "testsupport.h"
#include "ttarnisol.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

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
    void menuNewClearsTextsOnly();
    void printWithoutPrinterSaysSo();

private:
    template <typename T> T *child(TTarnisol &w, const char *name)
    {
        T *c = w.findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
};

void TestCommands::initTestCase()
{
    isolateSettings();
    // No print server: there is no printer at all.
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
}

void TestCommands::alignmentButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("code");
    QTest::newRow("left") << "ToolButton6" << 2;
    QTest::newRow("centre") << "ToolButton7" << 3;
    QTest::newRow("right") << "ToolButton8" << 4;
}

void TestCommands::alignmentButtons()
{
    QFETCH(QString, button);
    QFETCH(int, code);
    Sleeve sleeve;
    TTarnisol w(sleeve);
    w.show();
    Sheet &sheet = sleeve.sheet();
    SelectRange(sheet, 3, 5, 5, 6);
    sheet.SetCellAlignment(1, false, 3, 0);
    QTest::mouseClick(w.findChild<QToolButton *>(button), Qt::LeftButton);
    for (int r = 5; r <= 6; ++r)
        for (int c = 3; c <= 5; ++c)
            QCOMPARE(sheet.cell(r, c).align, (CellAlignment{qint16(code), true, 2, 0}));
    QCOMPARE(sheet.cell(7, 3).align, (CellAlignment{2, true, 2, 0}));
    QVERIFY(sheet.EnableProtection());
}

void TestCommands::viewScaleFromTheList()
{
    Sleeve sleeve;
    TTarnisol w(sleeve);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *mas = child<QComboBox>(w, "mas");
    // Typed text does nothing until an entry is chosen.
    mas->lineEdit()->selectAll();
    QTest::keyClicks(mas->lineEdit(), "60%");
    QCOMPARE(int(sleeve.sheet().ViewScale()), 100);
    mas->showPopup();
    QAbstractItemView *view = mas->view();
    QTRY_VERIFY(view->isVisible());
    const QModelIndex index = view->model()->index(8, 0); // "75%"
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QTRY_COMPARE(int(sleeve.sheet().ViewScale()), 75);
    QCOMPARE(mas->currentText(), QStringLiteral("75%"));
}

void TestCommands::switchesThroughTheirBoxes()
{
    Sleeve sleeve;
    TTarnisol w(sleeve);
    w.show();
    Sheet &sheet = sleeve.sheet();
    auto *setca = child<QCheckBox>(w, "setca");
    QTest::mouseClick(setca, Qt::LeftButton, {}, QPoint(6, setca->height() / 2));
    QVERIFY(sleeve.setca());
    QCOMPARE(sheet.cell(10, 3).border.bottom, BorderStyle::Thin);
    QCOMPARE(sheet.cell(28, 4).border.bottom, BorderStyle::FoldLine);
    QVERIFY(sheet.EnableProtection());
    QTest::mouseClick(setca, Qt::LeftButton, {}, QPoint(6, setca->height() / 2));
    QVERIFY(!sleeve.setca());
    QCOMPARE(sheet.cell(10, 3).border.bottom, BorderStyle::None);
    QCOMPARE(sheet.cell(55, 3).border.bottom, BorderStyle::Thin);

    auto *wyr2 = child<QCheckBox>(w, "wyr2");
    QTest::mouseClick(wyr2, Qt::LeftButton, {}, QPoint(6, wyr2->height() / 2));
    for (int id : {9, 3, 11})
        QVERIFY(!sheet.object(id)->visible);
    QTest::mouseClick(wyr2, Qt::LeftButton, {}, QPoint(6, wyr2->height() / 2));
    for (int id : {9, 3, 11})
        QVERIFY(sheet.object(id)->visible);
    // A switch set from the model shows in its box.
    sleeve.setWyr2(true);
    QVERIFY(wyr2->isChecked());
}

void TestCommands::formatDialogAppliesToSelection()
{
    Sleeve sleeve;
    TTarnisol w(sleeve);
    w.show();
    Sheet &sheet = sleeve.sheet();
    SelectRange(sheet, 3, 4, 5, 5);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<FormatDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        seen = true;
        // It shows the active cell's values.
        QCOMPARE(dialog->findChild<QFontComboBox *>("family")->currentText(), QStringLiteral("Times New Roman"));
        QCOMPARE(dialog->findChild<QDoubleSpinBox *>("size")->value(), 11.0);
        auto *size = dialog->findChild<QDoubleSpinBox *>("size");
        size->selectAll();
        QTest::keyClicks(size, "14");
        QTest::mouseClick(dialog->findChild<QCheckBox *>("italic"), Qt::LeftButton, {}, QPoint(6, 6));
        dialog->findChild<QComboBox *>("horizontal")->setCurrentIndex(3);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    QTest::mouseClick(child<QToolButton>(w, "SpeedButton1"), Qt::LeftButton);
    QVERIFY(seen);
    for (int r = 4; r <= 5; ++r) {
        for (int c = 3; c <= 5; ++c) {
            const Cell &cell = sheet.cell(r, c);
            QCOMPARE(cell.font.name, QStringLiteral("Times New Roman"));
            QCOMPARE(int(cell.font.size), 280);
            QVERIFY(cell.font.italic);
            QCOMPARE(int(cell.align.horizontal), 4);
        }
    }
    QVERIFY(!sheet.cell(6, 3).font.italic);
    QVERIFY(sheet.EnableProtection());
}

void TestCommands::formatDialogCancelChangesNothing()
{
    Sleeve sleeve;
    TTarnisol w(sleeve);
    w.show();
    QTimer::singleShot(0, [] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            QTest::mouseClick(dialog->findChild<QCheckBox *>("bold"), Qt::LeftButton, {}, QPoint(6, 6));
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    QTest::mouseClick(child<QToolButton>(w, "SpeedButton1"), Qt::LeftButton);
    QVERIFY(!sleeve.sheet().cell(3, 3).font.bold);
    QVERIFY(sleeve.sheet().EnableProtection());
}

void TestCommands::menuNewClearsTextsOnly()
{
    Sleeve sleeve;
    TTarnisol w(sleeve);
    w.show();
    Sheet &sheet = sleeve.sheet();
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
    QCOMPARE(sleeve.documentModified(), quint8(0));
}

void TestCommands::printWithoutPrinterSaysSo()
{
    Sleeve sleeve;
    TTarnisol w(sleeve);
    w.show();
    QTest::mouseClick(child<QToolButton>(w, "ToolButton5"), Qt::LeftButton);
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Принтер не найден: печать невозможна."));
    child<QAction>(w, "N8")->trigger(); // no dialog opens either
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Принтер не найден: печать невозможна."));
}

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
