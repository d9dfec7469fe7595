// Working the windows with the keyboard alone: Esc closes the secondary
// windows without a change, Enter confirms them.
#include "sheet/sleeve.h"
#include "testsupport.h"
#include "app/listeditorwindow.h"
#include "app/aboutwindow.h"
#include "app/settingswindow.h"
#include "app/scannerwindow.h"
#include "app/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }
    void listEditorEscAndEnter();
    void settingsAndAboutCloseWithEsc();
    void scannerClosesWithEscWhenIdle();
};

void TestKeyboard::listEditorEscAndEnter()
{
    ProgramWindows program;
    MainWindow &w = program.main;
    ListEditorWindow *editor = w.listEditor();
    QVERIFY(editor);

    w.findChild<QAction *>("N14")->trigger();
    QVERIFY(editor->isVisible());
    QVERIFY(!w.isEnabled());
    auto *number = editor->findChild<QLineEdit *>("number");
    number->setFocus();
    QTest::keyClicks(number, "Typed");
    QTest::keyClick(number, Qt::Key_Escape);
    QVERIFY(!editor->isVisible());
    QVERIFY(w.isEnabled());
    QCOMPARE(program.sleeve.sheet().CellText(3, 3), QString());

    w.findChild<QAction *>("N14")->trigger();
    number->setFocus();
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
    QVERIFY(w.listEditor()->isVisible());
    QVERIFY(w.listEditor()->isEnabled());
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
