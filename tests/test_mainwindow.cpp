// The main window: its controls, geometry and the close question.
#include "app/sheetview.h"
#include "settings/inifile.h"
#include "sheet/sleeve.h"
#include "testsupport.h"
#include "app/listeditorwindow.h"
#include "app/mainwindow.h"
#include "app/updownarrows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QPushButton>
#include <QtTest>

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }
    void init() { QFile::remove(IniFile::defaultPath()); }
    void controls_data();
    void controls();
    void menuItems_data();
    void menuItems();
    void firstRunGeometry();
    void storedGeometryIsConstrained();
    void toolbarWholeAtMinimumSize();
    void closeQuestion_data();
    void closeQuestion();
    void sheetSelectionByMouse();
    void oneCommandOnePaint_data();
    void oneCommandOnePaint();
};

void TestMainWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::newRow("new") << "ToolButton2" << "Новый";
    QTest::newRow("open") << "ToolButton1" << "Открыть файл";
    QTest::newRow("save") << "ToolButton3" << "Сохранить в файл";
    QTest::newRow("edit") << "ToolButton4" << "Редактировать";
    QTest::newRow("print") << "ToolButton5" << "Печать";
    QTest::newRow("left") << "ToolButton6" << "";
    QTest::newRow("centre") << "ToolButton7" << "";
    QTest::newRow("right") << "ToolButton8" << "";
}

void TestMainWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, hint);
    Sleeve sleeve;
    MainWindow w(sleeve);
    QCOMPARE(w.windowTitle(), QStringLiteral("Без имени[*] — Tarnisol"));
    auto *button = w.findChild<QToolButton *>(name);
    QVERIFY(button);
    QCOMPARE(button->toolTip(), hint);
    QVERIFY(!button->icon().isNull());

    auto *mas = w.findChild<QComboBox *>("mas");
    QVERIFY(mas && mas->isEditable());
    QCOMPARE(mas->currentText(), QStringLiteral("100%"));
    QCOMPARE(mas->count(), 14);
    QCOMPARE(mas->itemText(0), QStringLiteral("400%"));
    QCOMPARE(mas->itemText(13), QStringLiteral("10%"));
    QCOMPARE(mas->toolTip(), QStringLiteral("Масштаб"));
    QCOMPARE(w.findChild<QLineEdit *>("rows")->text(), QStringLiteral("25"));
    auto *upDown = w.findChild<UpDownArrows *>("UpDown1");
    QCOMPARE(upDown->position(), 25);
    QCOMPARE(upDown->minimum(), 25);
    QCOMPARE(upDown->maximum(), 100);
    auto *wyr2 = w.findChild<QCheckBox *>("wyr2");
    QCOMPARE(wyr2->text(), QStringLiteral("НЕотображать вырез"));
    QVERIFY(!wyr2->isChecked());
    auto *setca = w.findChild<QCheckBox *>("setca");
    QCOMPARE(setca->text(), QStringLiteral("Отображать сетку"));
    QVERIFY(!setca->isChecked());
    QCOMPARE(w.findChild<QToolButton *>("SpeedButton1")->text(), QStringLiteral("A"));
    QVERIFY(w.findChild<SheetView *>("F1Book1"));
    QVERIFY(sleeve.sheet().EnableProtection());
}

void TestMainWindow::menuItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("N9") << "N9" << "Новый";
    QTest::newRow("N10") << "N10" << "Открыть";
    QTest::newRow("N5") << "N5" << "Сохранить файл...";
    QTest::newRow("m3u") << "Playlistm3u1" << "Playlist (*.m3u)";
    QTest::newRow("N8") << "N8" << "Печать...";
    QTest::newRow("N14") << "N14" << "Изменить";
    QTest::newRow("N15") << "N15" << "Выход";
    QTest::newRow("N4") << "N4" << "Параметры";
    QTest::newRow("N6") << "N6" << "Помошь";
    QTest::newRow("N16") << "N16" << "О программе";
}

void TestMainWindow::menuItems()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    Sleeve sleeve;
    MainWindow w(sleeve);
    auto *action = w.findChild<QAction *>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(w.findChild<QMenu *>("N1")->title(), QStringLiteral("Файл"));
    QCOMPARE(w.findChild<QMenu *>("N7")->title(), QStringLiteral("  Экспорт"));
    QCOMPARE(w.findChild<QMenu *>("N2")->title(), QStringLiteral("Сервис"));
    QCOMPARE(w.findChild<QMenu *>("N3")->title(), QStringLiteral("Справка"));
}

void TestMainWindow::firstRunGeometry()
{
    QVERIFY(!QFile::exists(IniFile::defaultPath()));
    {
        Sleeve sleeve;
        MainWindow w(sleeve);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.frameGeometry().topLeft(), QPoint(20, 20));
        QCOMPARE(w.size(), QSize(655, 450));
        w.resize(700, 500);
        w.move(40, 30);
        QApplication::processEvents();
    }
    // Written at the end of the run.
    const IniFile ini(IniFile::defaultPath());
    QCOMPARE(ini.readInteger("Size F1", "Width", 0), 700);
    QCOMPARE(ini.readInteger("Size F1", "Height", 0), 500);
    QCOMPARE(ini.readInteger("Position F1", "X", 0), 40);
    QCOMPARE(ini.readInteger("Position F1", "Y", 0), 30);
    QVERIFY(readFile(IniFile::defaultPath()).startsWith("[Size F1]\r\nWidth=700\r\n"));
}

void TestMainWindow::storedGeometryIsConstrained()
{
    IniFile ini(IniFile::defaultPath());
    ini.setInteger("Size F1", "Width", 500);
    ini.setInteger("Size F1", "Height", 300);
    ini.setInteger("Position F1", "X", 77);
    ini.setInteger("Position F1", "Y", 88);
    QVERIFY(ini.save());
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), QSize(655, 450));
    QCOMPARE(w.frameGeometry().topLeft(), QPoint(77, 88));
    // The sheet follows the window.
    const int before = w.sheetView()->width();
    w.resize(900, 700);
    QApplication::processEvents();
    QCOMPARE(w.sheetView()->width(), before + 245);
}

void TestMainWindow::toolbarWholeAtMinimumSize()
{
    // At 655 x 450 every control of the toolbar shows, the "A" button too,
    // none over another and every caption whole: nothing behind an overflow arrow.
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.resize(655, 450);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), QSize(655, 450));
    auto *toolbar = w.findChild<QToolBar *>("menu");
    QVector<QWidget *> controls;
    for (QAction *action : toolbar->actions())
        if (QWidget *control = toolbar->widgetForAction(action); control && !control->objectName().isEmpty())
            controls.append(control);
    QCOMPARE(controls.size(), 14);
    for (QWidget *control : controls) {
        QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
        QVERIFY2(toolbar->rect().contains(control->geometry()), qPrintable(control->objectName()));
        for (QWidget *other : controls)
            QVERIFY(other == control || !other->geometry().intersects(control->geometry()));
        if (auto *box = qobject_cast<QCheckBox *>(control))
            QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->objectName()));
    }
    for (QWidget *arrow : toolbar->findChildren<QWidget *>(QStringLiteral("qt_toolbar_ext_button")))
        QVERIFY(!arrow->isVisible());

    // And it works from there: the format dialog opens.
    bool opened = false;
    ModalAnswers answers;
    answers.then([&](QWidget *dialog) {
        opened = dialog->objectName() == QLatin1String("FormatDialog");
        static_cast<QDialog *>(dialog)->reject();
    });
    QTest::mouseClick(w.findChild<QToolButton *>("SpeedButton1"), Qt::LeftButton);
    QVERIFY(opened);
}

void TestMainWindow::closeQuestion_data()
{
    QTest::addColumn<int>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("unmodified") << 0 << int(QMessageBox::NoButton) << true;
    QTest::newRow("modified, cancel") << 1 << int(QMessageBox::Cancel) << false;
    QTest::newRow("modified, ok") << 1 << int(QMessageBox::Ok) << true;
}

void TestMainWindow::closeQuestion()
{
    QFETCH(int, modified);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    sleeve.setDocumentModified(quint8(modified));
    ModalAnswers answers;
    if (answer != QMessageBox::NoButton)
        answers.box(QMessageBox::StandardButton(answer));
    w.findChild<QAction *>("N15")->trigger();
    QCOMPARE(w.isVisible(), !closes);
    QCOMPARE(answers.shown.value(0), modified ? QStringLiteral("Все несохраненные данные будут потеряны") : QString());
}

void TestMainWindow::sheetSelectionByMouse()
{
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    SheetView *book = w.sheetView();
    QWidget *vp = book->viewport();
    const QPoint a = book->cellViewportRect(5, 3).center();
    const QPoint b = book->cellViewportRect(7, 5).center();
    QTest::mousePress(vp, Qt::LeftButton, {}, a);
    QMouseEvent move(QEvent::MouseMove, b, vp->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, b);
    QCOMPARE(sleeve.sheet().selectedRange(), (CellRange{5, 3, 7, 5}));
    QTest::keyClick(book, Qt::Key_Down);
    QCOMPARE(sleeve.sheet().selectedRange(), (CellRange{6, 3, 6, 3}));

    QSignalSpy spy(book, &SheetView::listEditRequested);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, a);
    // The list editor opens over the window; its "Отмена" gives the window back.
    QVERIFY(w.listEditor()->isVisible());
    QTest::mouseClick(findControl<QPushButton>(w.listEditor(), "cancel"), Qt::LeftButton);
    QTest::mouseClick(vp, Qt::RightButton, {}, b);
    QCOMPARE(spy.count(), 2);
}

namespace {

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        paints += e->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

} // namespace

void TestMainWindow::oneCommandOnePaint_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("rows 25 -> 104") << "grow" << 104;
    QTest::newRow("rows 104 -> 25") << "shrink" << 25;
    QTest::newRow("arrow up") << "arrow" << 26;
    QTest::newRow("open a 104-row document") << "open" << 104;
}

// However many cells a command changes, the sheet is painted once after it.
void TestMainWindow::oneCommandOnePaint()
{
    QFETCH(QString, command);
    QFETCH(int, rowsAfter);
    QTemporaryDir dir;
    QByteArray names = "Сборник\nДиск 1\n";
    for (int k = 1; k <= 2 * (2 * 104 + 2); ++k)
        names += "Трек " + QByteArray::number(k) + "\n";
    const QString document = dir.filePath(QStringLiteral("full.tnl"));
    QCOMPARE(runBatch({"rows", "104", "edit", writeFile(dir.filePath("names.txt"), names), "save", document}).exitCode, 0);

    ProgramWindows program;
    MainWindow &w = program.main;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *rows = findControl<QLineEdit>(&w, "rows");
    if (command == QLatin1String("shrink")) {
        typeIntoRows(rows, QStringLiteral("104"));
        QTest::keyClick(rows, Qt::Key_Enter);
    }
    QCoreApplication::processEvents();

    PaintCounter counter;
    w.sheetView()->viewport()->installEventFilter(&counter);
    ModalAnswers answers;
    if (command == QLatin1String("grow") || command == QLatin1String("shrink")) {
        typeIntoRows(rows, QString::number(rowsAfter));
        QCoreApplication::processEvents();
        counter.paints = 0; // typing is no command
        QTest::keyClick(rows, Qt::Key_Enter);
    } else if (command == QLatin1String("arrow")) {
        QTest::mouseClick(findControl<UpDownArrows>(&w, "UpDown1")->upButton(), Qt::LeftButton);
    } else {
        answers.file(document);
        QTest::mouseClick(findControl<QToolButton>(&w, "ToolButton1"), Qt::LeftButton);
        QVERIFY(answers.allGiven());
    }
    QCOMPARE(program.sleeve.previousRowCount(), rowsAfter);
    QTRY_COMPARE(counter.paints, 1);
    // Nothing more is on its way.
    QTest::qWait(100);
    QCOMPARE(counter.paints, 1);
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
