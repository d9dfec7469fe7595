// The main window: its controls, geometry and the close question.
#include "app/sheetview.h"
#include "documents/documentfile.h"
#include "settings/registrystore.h"
#include "sheet/sheetpicture.h"
#include "sheet/layout.h"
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
#include <QImage>
#include <QScrollBar>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QPushButton>
#include <QtTest>

// Drives a MainWindow over a Sleeve through QtTest, finding controls and actions by object name
// and then checking the Sleeve, the widgets or the files on disk. Modal dialogs would block the
// test, so a ModalAnswers is set up before the command that opens them and is asked afterwards
// whether its answers were used. The save and open tests write a recognisable heading with
// setHeading() and read it back with headingIn(), which shows whose content reached which file.
// The windows share one settings file, which init() removes so that a test does not inherit the
// geometry left by the one before.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }
    // QtTest calls this before each test function and again before each data row, so every row
    // starts as a first run.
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
    void saveInPlace();
    void templateIsNeverSavedOver();
    void questionsOfferSave_data();
    void questionsOfferSave();
    void cancelledOrFailedSaveKeepsTheWindow();
    void zoomByWheelAndKeys();
    void pictureFrameShowsWhatIsDrawn();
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
    // "[*]" is Qt's place for the modified mark. windowTitle() returns it unreplaced, so it
    // belongs to the expected text.
    QCOMPARE(w.windowTitle(), QStringLiteral("Без имени[*] — Tarnisol"));
    auto *button = w.findChild<QToolButton *>(name);
    QVERIFY(button);
    QCOMPARE(button->toolTip(), hint);
    QVERIFY(!button->icon().isNull());

    auto *mas = w.findChild<QComboBox *>("mas");
    QVERIFY(mas && mas->isEditable());
    QCOMPARE(mas->currentText(), QStringLiteral("100%"));
    // zoomByWheelAndKeys() leans on this list: its ends, 400% and 10%, are where zooming stops,
    // and 20 steps are enough to cross its 14 entries.
    QCOMPARE(mas->count(), 14);
    QCOMPARE(mas->itemText(0), QStringLiteral("400%"));
    QCOMPARE(mas->itemText(13), QStringLiteral("10%"));
    QCOMPARE(mas->toolTip(), QStringLiteral("Масштаб"));
    QCOMPARE(w.findChild<QLineEdit *>("rows")->text(), QStringLiteral("25"));
    auto *upDown = w.findChild<UpDownArrows *>("UpDown1");
    QCOMPARE(upDown->position(), 25);
    QCOMPARE(upDown->minimum(), 25);
    // The arrows' range ends at 100, yet the rows field itself takes more: oneCommandOnePaint()
    // types 104 into it.
    QCOMPARE(upDown->maximum(), 100);
    auto *wyr2 = w.findChild<QCheckBox *>("wyr2");
    QCOMPARE(wyr2->text(), QStringLiteral("НЕотображать вырез"));
    QVERIFY(!wyr2->isChecked());
    auto *setca = w.findChild<QCheckBox *>("setca");
    QCOMPARE(setca->text(), QStringLiteral("Отображать сетку"));
    QVERIFY(!setca->isChecked());
    QCOMPARE(w.findChild<QToolButton *>("SpeedButton1")->text(), QStringLiteral("A"));
    QVERIFY(w.findChild<SheetView *>("F1Book1"));
    // Protection is already on once the window is constructed, before it is shown.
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
    // The two leading spaces are part of the title, and the comparison is exact.
    QCOMPARE(w.findChild<QMenu *>("N7")->title(), QStringLiteral("  Экспорт"));
    QCOMPARE(w.findChild<QMenu *>("N2")->title(), QStringLiteral("Сервис"));
    QCOMPARE(w.findChild<QMenu *>("N3")->title(), QStringLiteral("Справка"));
}

void TestMainWindow::firstRunGeometry()
{
    // Without this precondition a stored size or position could stand in for the defaults checked
    // below.
    QVERIFY(!QFile::exists(IniFile::defaultPath()));
    {
        // The inner block destroys the window before the settings file is read, because the
        // geometry is expected there only after the window has gone.
        Sleeve sleeve;
        MainWindow w(sleeve);
        w.show();
        // The frame's position is dependable only once the window system has shown the window, so
        // geometry is compared after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.frameGeometry().topLeft(), QPoint(20, 20));
        QCOMPARE(w.size(), QSize(655, 450));
        w.resize(700, 500);
        w.move(40, 30);
        // Lets the pending resize and move events arrive before the window is destroyed and its
        // geometry stored.
        QApplication::processEvents();
    }
    // Written at the end of the run.
    const IniFile ini(IniFile::defaultPath());
    // The default of 0 differs from each expected value, so a missing key fails the comparison.
    QCOMPARE(ini.readInteger("Size F1", "Width", 0), 700);
    QCOMPARE(ini.readInteger("Size F1", "Height", 0), 500);
    QCOMPARE(ini.readInteger("Position F1", "X", 0), 40);
    QCOMPARE(ini.readInteger("Position F1", "Y", 0), 30);
    // Reads the raw bytes, since IniFile would hide them: the size section comes first, Width
    // leads it, and lines end in CR LF.
    QVERIFY(readFile(IniFile::defaultPath()).startsWith("[Size F1]\r\nWidth=700\r\n"));
}

void TestMainWindow::storedGeometryIsConstrained()
{
    IniFile ini(IniFile::defaultPath());
    // 500 x 300 lies below the minimum of 655 x 450, so the size is raised to that minimum while
    // the stored position 77, 88 is kept as it is.
    ini.setInteger("Size F1", "Width", 500);
    ini.setInteger("Size F1", "Height", 300);
    ini.setInteger("Position F1", "X", 77);
    ini.setInteger("Position F1", "Y", 88);
    // The values must be on disk before the window below is built, because this IniFile object is
    // not handed to it.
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
    // The window grows from 655 to 900, and the sheet view takes the whole gain of 245.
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
    // Separators and other unnamed widgets are passed over, which leaves the controls that can be
    // named in a failure message.
    for (QAction *action : toolbar->actions())
        if (QWidget *control = toolbar->widgetForAction(action); control && !control->objectName().isEmpty())
            controls.append(control);
    // Also keeps the loops below from passing on an empty or shortened list.
    QCOMPARE(controls.size(), 14);
    for (QWidget *control : controls) {
        QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
        // geometry() is given in the parent's coordinates, so it can be compared with the
        // toolbar's own rect().
        QVERIFY2(toolbar->rect().contains(control->geometry()), qPrintable(control->objectName()));
        for (QWidget *other : controls)
            QVERIFY(other == control || !other->geometry().intersects(control->geometry()));
        // The size hint includes the caption, so a box narrower than its hint would cut the text.
        if (auto *box = qobject_cast<QCheckBox *>(control))
            QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->objectName()));
    }
    // This is the name Qt itself gives the toolbar's overflow button, which shows when some action
    // does not fit.
    for (QWidget *arrow : toolbar->findChildren<QWidget *>(QStringLiteral("qt_toolbar_ext_button")))
        QVERIFY(!arrow->isVisible());

    // And it works from there: the format dialog opens.
    bool opened = false;
    ModalAnswers answers;
    // Runs while the dialog is open inside the click below. Rejecting the dialog ends its event
    // loop; without that, mouseClick() would not return.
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
    // NoButton stands for "no question expected": closeQuestion() then queues no answer and
    // expects no text to have been shown.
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
    // value(0) gives an empty string when nothing was shown, so this one line checks both the
    // question's text and, for the unmodified row, that no box came up.
    QCOMPARE(answers.shown.value(0), modified ? QStringLiteral("Все несохраненные данные будут потеряны") : QString());
}

namespace {

// Shortcuts work only in the active window, so it is activated first, and the key goes to the
// sheet view as it would while a user is working there. A failing QVERIFY here records the failure
// but leaves only this helper; the calling test goes on.
void pressInWindow(MainWindow &w, int key, Qt::KeyboardModifiers modifiers)
{
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(w.sheetView(), Qt::Key(key), modifiers);
}

// Opens the file into a fresh Sleeve, so the result comes from the disk and not from the window
// under test. A file that cannot be opened gives a text of its own, which keeps it apart from a
// document with an empty heading.
QString headingIn(const QString &document)
{
    Sleeve read;
    if (!OpenDocument(read, document))
        return QStringLiteral("(not opened)");
    // The cell is taken from the layout of the sleeve just read, after opening, and not from that
    // of the caller.
    return read.sheet().CellText(read.layout().header1.row, read.layout().header1.col);
}

// Sets the modified flag by hand after the cell, so the commands under test find unsaved changes
// to ask about.
void setHeading(Sleeve &sleeve, const QString &text)
{
    sleeve.sheet().SetCellText(sleeve.layout().header1.row, sleeve.layout().header1.col, text);
    sleeve.setDocumentModified(1);
}

// Writes a document without a window or any dialog. Both confirmations are answered yes, and
// chooseSaveFile() can return an empty name because the path is passed in directly.
bool writeDocumentForTest(Sleeve &sleeve, const QString &path)
{
    struct Yes : DocumentQuestions {
        QString chooseSaveFile(const QString &) override { return {}; }
        bool confirmOverwrite(const QString &) override { return true; }
        bool confirmLosingCharacters(int) override { return true; }
    } yes;
    return writeDocument(sleeve, path, yes);
}

// Runs `command` and tells whether any dialog or box came up (it is closed unanswered).
bool askedDuring(const std::function<void()> &command)
{
    bool asked = false;
    ModalAnswers answers;
    // Closing the window lets a blocked command return, so an unexpected dialog fails the caller's
    // check instead of hanging the test.
    answers.then([&](QWidget *window) {
        asked = true;
        window->close();
    });
    command();
    return asked;
}

} // namespace

void TestMainWindow::saveInPlace()
{
    QTemporaryDir dir;
    const QString first = dir.filePath("first.tnl");
    const QString second = dir.filePath("second.tnl");
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // A sleeve without a document asks where to save it.
    setHeading(sleeve, QStringLiteral("Один"));
    {
        ModalAnswers answers;
        answers.file(first);
        w.findChild<QAction *>("N5")->trigger();
        QVERIFY(answers.allGiven());
    }
    QCOMPARE(headingIn(first), QStringLiteral("Один"));
    QCOMPARE(w.windowTitle(), QStringLiteral("first.tnl[*] — Tarnisol"));

    // Saved once, the toolbar, the menu and Ctrl+S write that file again without a dialog.
    setHeading(sleeve, QStringLiteral("Два"));
    QVERIFY(!askedDuring([&] { QTest::mouseClick(w.findChild<QToolButton *>("ToolButton3"), Qt::LeftButton); }));
    QCOMPARE(headingIn(first), QStringLiteral("Два"));
    // The save has cleared the flag that setHeading() raised.
    QCOMPARE(sleeve.documentModified(), quint8(0));
    setHeading(sleeve, QStringLiteral("Три"));
    QVERIFY(!askedDuring([&] { pressInWindow(w, Qt::Key_S, Qt::ControlModifier); }));
    QCOMPARE(headingIn(first), QStringLiteral("Три"));

    // "Сохранить как..." always asks, offering the document's own name; then that file is the sleeve's.
    {
        ModalAnswers answers;
        answers.file(second);
        pressInWindow(w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(answers.allGiven());
        // For a file dialog, `shown` holds the name it offered: the current document's, not the
        // one answered.
        QCOMPARE(answers.shown, QStringList{"first.tnl"});
    }
    setHeading(sleeve, QStringLiteral("Четыре"));
    QVERIFY(!askedDuring([&] { w.findChild<QAction *>("N5")->trigger(); }));
    QCOMPARE(headingIn(second), QStringLiteral("Четыре"));
    // Each heading differs, so the last one written to a file can be told. The first file still
    // holds the text from Ctrl+S, which shows that saving moved to the second file after
    // "Сохранить как...".
    QCOMPARE(headingIn(first), QStringLiteral("Три"));

    // A document opened from disk saves in place too.
    Sleeve other;
    // A second sleeve and window, so the file that the first window remembers cannot help here.
    MainWindow opened(other);
    opened.show();
    QVERIFY(QTest::qWaitForWindowExposed(&opened));
    {
        ModalAnswers answers;
        answers.file(first);
        opened.findChild<QAction *>("N10")->trigger();
        QVERIFY(answers.allGiven());
    }
    setHeading(other, QStringLiteral("Пять"));
    QVERIFY(!askedDuring([&] { opened.findChild<QAction *>("N5")->trigger(); }));
    QCOMPARE(headingIn(first), QStringLiteral("Пять"));
}

void TestMainWindow::templateIsNeverSavedOver()
{
    QTemporaryDir dir;
    const QString templateFile = dir.filePath("template.tnl");
    {
        Sleeve made;
        setHeading(made, QStringLiteral("Шаблон"));
        QVERIFY(writeDocumentForTest(made, templateFile));
    }
    // Taken before any window has seen the template, for a byte by byte comparison later;
    // comparing headings would miss other changes.
    const QByteArray stored = readFile(templateFile);
    // Has to be set before ProgramWindows is built, as the template is loaded at start.
    RegistryStore().setTemplatePath(templateFile);
    // A failing QCOMPARE returns from the test at once, so only a guard clears the path on every
    // way out and keeps it from the tests that follow.
    const auto forget = qScopeGuard([] { RegistryStore().setTemplatePath(QString()); });

    // Loaded at start, or opened by hand: "Сохранить" asks for a file of the user's own.
    ProgramWindows started;
    QCOMPARE(headingIn(templateFile), QStringLiteral("Шаблон"));
    // The first pass takes the template as loaded at start, the second opens it by hand.
    for (int opened = 0; opened < 2; ++opened) {
        if (opened) {
            ModalAnswers answers;
            // The first pass left the sleeve modified, so the question comes before the file
            // dialog: Ok lets the changes go, then the template is chosen.
            answers.box(QMessageBox::Ok).file(templateFile);
            started.main.findChild<QAction *>("N10")->trigger();
            QVERIFY(answers.allGiven());
        }
        setHeading(started.sleeve, QStringLiteral("Мой диск"));
        ModalAnswers answers;
        // An empty name cancels the dialog. allGiven() then proves that the dialog was really
        // shown, although the sleeve came from a file.
        answers.file(QString());
        started.main.findChild<QAction *>("N5")->trigger();
        QVERIFY(answers.allGiven());
        QCOMPARE(readFile(templateFile), stored);
        // A cancelled save must leave the changes marked as unsaved.
        QCOMPARE(started.sleeve.documentModified(), quint8(1));
    }
}

void TestMainWindow::questionsOfferSave_data()
{
    // Holds an object name, which may belong to a menu action or to a toolbar button.
    QTest::addColumn<QString>("command");
    QTest::newRow("close") << "N15";
    QTest::newRow("open") << "N10";
    QTest::newRow("new") << "ToolButton2";
    QTest::newRow("create") << "Create_jewel";
}

void TestMainWindow::questionsOfferSave()
{
    // "Сохранить" in the question saves the sleeve, then the command goes on.
    QFETCH(QString, command);
    QTemporaryDir dir;
    const QString mine = dir.filePath("mine.tnl");
    const QString another = dir.filePath("another.tnl");
    {
        Sleeve made;
        setHeading(made, QStringLiteral("Другой"));
        QVERIFY(writeDocumentForTest(made, another));
    }
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    {
        ModalAnswers answers;
        answers.file(mine);
        // Gives the sleeve a file of its own, so that "Сохранить" in the question writes there and
        // needs no file dialog.
        w.findChild<QAction *>("SaveAs")->trigger();
        QVERIFY(answers.allGiven());
    }
    setHeading(sleeve, QStringLiteral("Несохранённое"));
    ModalAnswers answers;
    answers.box(QMessageBox::Save);
    // Opening is the one command here that asks for a file after the question. Answers are queued
    // in the order the dialogs appear.
    if (command == QLatin1String("N10"))
        answers.file(another);
    // Tries the name as an action first and falls back to a button.
    if (QAction *action = w.findChild<QAction *>(command))
        action->trigger();
    else
        QTest::mouseClick(w.findChild<QToolButton *>(command), Qt::LeftButton);
    QVERIFY(answers.allGiven());
    QCOMPARE(answers.shown.value(0), QStringLiteral("Все несохраненные данные будут потеряны"));
    // The changes are in the file although the command has since closed the window or replaced the
    // sheet, so the save ran before the command.
    QCOMPARE(headingIn(mine), QStringLiteral("Несохранённое"));
    // Read after the command, through the layout that is current by then.
    const QString heading = sleeve.sheet().CellText(sleeve.layout().header1.row, sleeve.layout().header1.col);
    if (command == QLatin1String("N15"))
        QVERIFY(!w.isVisible());
    else if (command == QLatin1String("N10"))
        QCOMPARE(heading, QStringLiteral("Другой"));
    else if (command == QLatin1String("ToolButton2"))
        QCOMPARE(heading, QString());
    else
        QCOMPARE(sleeve.layout().name, QStringLiteral("jewel"));
}

void TestMainWindow::cancelledOrFailedSaveKeepsTheWindow()
{
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    setHeading(sleeve, QStringLiteral("Не потерять"));
    // The save dialog cancelled.
    {
        ModalAnswers answers;
        // This sleeve has no file yet, so choosing to save leads on to a file dialog, which is
        // cancelled here.
        answers.box(QMessageBox::Save).file(QString());
        w.findChild<QAction *>("N15")->trigger();
        QVERIFY(answers.allGiven());
    }
    QVERIFY(w.isVisible());
    // The save failing: its message, and the window stays.
    sleeve.setRowsText(QStringLiteral("2x"));
    {
        ModalAnswers answers;
        answers.box(QMessageBox::Save).box(QMessageBox::Ok);
        w.findChild<QAction *>("N15")->trigger();
        QVERIFY(answers.allGiven());
        QCOMPARE(answers.shown.value(1), QStringLiteral("'2x' is not a valid integer value"));
    }
    QVERIFY(w.isVisible());
    QCOMPARE(sleeve.documentModified(), quint8(1));
    QCOMPARE(sleeve.sheet().CellText(sleeve.layout().header1.row, sleeve.layout().header1.col),
             QStringLiteral("Не потерять"));
    // No answers are queued from here on, so the sleeve is left unmodified before the window is
    // destroyed.
    sleeve.setDocumentModified(0);
}

void TestMainWindow::zoomByWheelAndKeys()
{
    Sleeve sleeve;
    MainWindow w(sleeve);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *mas = w.findChild<QComboBox *>("mas");
    QWidget *viewport = w.sheetView()->viewport();
    // Sends a wheel event straight to the viewport, so its effect can be read as soon as the call
    // returns. Qt counts in eighths of a degree, and 120 is one notch of a usual wheel.
    auto wheel = [&](int angle, Qt::KeyboardModifiers modifiers) {
        const QPointF at(viewport->rect().center());
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    // Pairs the sheet's scale with the text in the box, so a comparison fails if the two drift
    // apart.
    auto scale = [&] { return std::make_pair(int(sleeve.sheet().ViewScale()), mas->currentText()); };

    wheel(120, Qt::ControlModifier);
    QCOMPARE(scale(), std::make_pair(125, QStringLiteral("125%")));
    // A touchpad's small pieces add up to one step.
    wheel(-60, Qt::ControlModifier);
    QCOMPARE(scale().first, 125);
    wheel(-60, Qt::ControlModifier);
    QCOMPARE(scale().first, 100);
    // The wheel alone scrolls.
    wheel(-120, Qt::NoModifier);
    QCOMPARE(scale().first, 100);

    pressInWindow(w, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(scale(), std::make_pair(125, QStringLiteral("125%")));
    // On many keyboards plus is the shifted equals key, so Ctrl with the unshifted key zooms in as
    // well.
    pressInWindow(w, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(scale().first, 150);
    // Steps follow the box's list and not a fixed percentage: four steps down from 150 pass 125,
    // 100 and one more entry before reaching 60.
    for (int i = 0; i < 4; ++i)
        pressInWindow(w, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(scale(), std::make_pair(60, QStringLiteral("60%")));
    pressInWindow(w, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(scale(), std::make_pair(100, QStringLiteral("100%")));
    // The ends of the box's list stay where they are.
    for (int i = 0; i < 20; ++i)
        wheel(120, Qt::ControlModifier);
    QCOMPARE(scale().first, 400);
    for (int i = 0; i < 20; ++i)
        pressInWindow(w, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(scale(), std::make_pair(10, QStringLiteral("10%")));
}

void TestMainWindow::pictureFrameShowsWhatIsDrawn()
{
    // A wide picture that fills the envelope's back is cut at the place's
    // edges; its frame and handles stop there too, short of the fold.
    QTemporaryDir dir;
    QImage wide(800, 100, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    const QString file = dir.filePath("wide.png");
    QVERIFY(wide.save(file));
    ProgramWindows program;
    MainWindow &w = program.main;
    w.resize(1200, 1000);
    {
        ModalAnswers answers;
        answers.file(file);
        w.findChild<QAction *>("PictureFromFile")->trigger();
        QVERIFY(answers.allGiven());
    }
    w.findChild<QAction *>("PictureFill")->trigger();
    // Moved half its width to the right, over the fold.
    const QRectF filled = w.sleeve().sheet().picture()->rect;
    // The frame should now be half the place wide. With a place from 0 to 200 and a centred
    // picture from -300 to 500, the move by 400 gives 100 to 900; cut at 200, that leaves 100.
    w.movePicture(filled.translated(filled.width() / 2, 0));
    const SheetPicture picture = *w.sleeve().sheet().picture();
    // Makes sure the picture really hangs over the place's edge, since otherwise there would be no
    // cut to check.
    QVERIFY(picture.rect.right() > picture.placeRect.right() + 100);
    SheetView *view = w.sheetView();
    view->setPictureSelected(true);
    const double scale = view->scale();
    const QRectF frame = view->pictureViewportRect();
    QCOMPARE(qRound(frame.width()), qRound(picture.placeRect.width() / 2 * scale));
    // Only the width is cut, so the frame keeps the picture's full height.
    QCOMPARE(qRound(frame.height()), qRound(picture.rect.height() * scale));

    // On screen: the frame's colour only within the place (and its handles' half width).
    view->verticalScrollBar()->setValue(int(frame.top()) - 20 + view->verticalScrollBar()->value());
    // Viewport coordinates shift with scrolling, so the rectangle is asked for again.
    const QRectF shown = view->pictureViewportRect();
    const QImage screen = view->viewport()->grab().toImage();
    // Grows to the bounding box of the pixels that have exactly the frame's colour. It stays empty
    // if none is found, which the check below the loop catches.
    QRect ink;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (screen.pixelColor(x, y) == QColor(0x22, 0x44, 0x99))
                ink |= QRect(x, y, 1, 1);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.left() >= shown.left() - 5 && ink.right() <= shown.right() + 5,
             qPrintable(QStringLiteral("frame ink %1..%2, place %3..%4")
                            .arg(ink.left()).arg(ink.right()).arg(shown.left()).arg(shown.right())));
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
    // Built by hand so that it carries the held left button, which tells a drag from mere
    // hovering.
    QMouseEvent move(QEvent::MouseMove, b, vp->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, b);
    QCOMPARE(sleeve.sheet().selectedRange(), (CellRange{5, 3, 7, 5}));
    QTest::keyClick(book, Qt::Key_Down);
    // An arrow key drops the range and moves on from the cell where the drag began: row 5 becomes
    // 6, column 3 stays.
    QCOMPARE(sleeve.sheet().selectedRange(), (CellRange{6, 3, 6, 3}));

    // Attached after the drag, so it counts just the double click and the right click, one request
    // each.
    QSignalSpy spy(book, &SheetView::listEditRequested);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, a);
    // The list editor opens over the window; its "Отмена" gives the window back.
    QVERIFY(w.listEditor()->isVisible());
    QTest::mouseClick(findControl<QPushButton>(w.listEditor(), "cancel"), Qt::LeftButton);
    QTest::mouseClick(vp, Qt::RightButton, {}, b);
    QCOMPARE(spy.count(), 2);
}

namespace {

// Counts the paint events of the object it is installed on. Returning false passes each event on,
// so the viewport still paints as usual.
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
    // This row needs 104 rows to begin with, which the test sets up before it starts counting.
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
    // 2 * (2 * 104 + 2) gives 420 track lines.
    for (int k = 1; k <= 2 * (2 * 104 + 2); ++k)
        names += "Трек " + QByteArray::number(k) + "\n";
    const QString document = dir.filePath(QStringLiteral("full.tnl"));
    // The document is made by a batch run before the window exists, so preparing it adds no paints
    // to the count.
    QCOMPARE(runBatch({"rows", "104", "edit", writeFile(dir.filePath("names.txt"), names), "save", document}).exitCode, 0);

    ProgramWindows program;
    MainWindow &w = program.main;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *rows = findControl<QLineEdit>(&w, "rows");
    if (command == QLatin1String("shrink")) {
        typeIntoRows(rows, QStringLiteral("104"));
        QTest::keyClick(rows, Qt::Key_Enter);
    }
    // Works off the events left over from showing and preparing the window before the counter is
    // attached.
    QCoreApplication::processEvents();

    PaintCounter counter;
    // In a scroll area the content is painted on the viewport, so the filter goes there and not on
    // the view itself.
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
    // The row count is already right when the command returns; only the painting is still to come.
    QCOMPARE(program.sleeve.previousRowCount(), rowsAfter);
    // Paint events arrive through the event loop, so this waits for the first one. It stops as
    // soon as the count is 1 and would miss a second paint, hence the pause and the repeated check
    // below.
    QTRY_COMPARE(counter.paints, 1);
    // Nothing more is on its way.
    QTest::qWait(100);
    QCOMPARE(counter.paints, 1);
}

// Supplies main() with a QApplication. The moc output is included after it because a Q_OBJECT
// class defined in a .cpp file needs it there.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
