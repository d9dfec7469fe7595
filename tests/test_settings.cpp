// The settings window: the template document in the store, the association of
// ".tnl" documents with the program on a freedesktop desktop, and the window's
// place and button states.

#include "printing/paper.h"
#include "settings/desktopfiles.h"
#include "settings/fileassociation.h"
#include "settings/inifile.h"
#include "settings/registrystore.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"
#include "testsupport.h"
#include "app/settingswindow.h"
#include "app/mainwindow.h"
#include "app/sheetview.h"
#include "settings/windowplacement.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The program as it starts, with the settings window's controls at hand.
struct Program : ProgramWindows {
    // The settings window belongs to the main window and lives as long as it does, shown or not.
    // Tests may therefore reach its controls before the first opening, and what a control holds
    // carries over from one opening to the next.
    SettingsWindow &window() { return *main.settingsWindow(); }
    template <typename T> T *control(const char *name) { return findControl<T>(&window(), name); }
    void openSettings() { main.findChild<QAction *>(QStringLiteral("N4"))->trigger(); }
    void click(const char *name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    // A click on the box or circle itself: the rest of a wide control is no target.
    void clickIndicator(QAbstractButton *button)
    {
        // The point is 6 pixels in from the left edge and halfway down, so a box 20 high is hit at
        // (6, 10). A click without a point would land in the middle of the control, on the text or
        // on the empty space after it.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
};

// Every file below `folder` with its content.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // The map is sorted by path, so two snapshots compare equal whatever order the file system
    // lists them in. Folders leave no entry: a tree of empty folders gives an empty map, which the
    // tests read as "nothing written".
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, readFile(path));
    }
    return files;
}

} // namespace

// Each test, and each row of a test with data, runs between init() and cleanup(). It gets an empty
// store and fresh XDG folders, and builds the program itself once the files it needs are in place,
// because the store is read while the program starts. A restart is played by putting a second
// Program into m_program.
class SettingsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order they are declared, but initTestCase() comes before
    // them all wherever it stands. A slot ending in _data supplies the rows for the slot of the
    // same name without the ending.
    void oneSettingsFolder_data();
    void oneSettingsFolder();
    void initTestCase();
    void init();
    void cleanup();

    void centring_data();
    void centring();
    void windowCentredOnMainWindow_data();
    void windowCentredOnMainWindow();

    void firstStartWithoutStoredTemplate();
    void otherTemplateStoredAndShownAtNextStart();
    void defaultTemplateStoresEmptyValue();
    void cancelWritesNothing();
    void storedTemplateOfWrongType();
    void fitSwitchStoredAndFollowedAtOnce();
    void paperChoiceStored();
    void storedFitOfWrongValue_data();
    void storedFitOfWrongValue();

    void registerAssociation_data();
    void registerAssociation();
    void registeredProgramIsTheDesktopsDefault();
    void unregisterRemovesExactlyWhatWasWritten_data();
    void unregisterRemovesExactlyWhatWasWritten();
    void unregisterWhenNothingIsRegistered();
    void failedWriteKeepsButtonStates_data();
    void failedWriteKeepsButtonStates();

    void execArgument_data();
    void execArgument();
    void desktopEntryPassesValidation();

private:
    // The paths below are worked out from m_home at each call, so they are valid only after init()
    // has made the folder, and they differ from test to test.
    QString dataHome() const { return m_home->path() + QStringLiteral("/data"); }
    QString configHome() const { return m_home->path() + QStringLiteral("/config"); }
    QString desktopEntry() const { return dataHome() + QStringLiteral("/applications/tarnisol-tnlfile.desktop"); }
    QString mimePackage() const { return dataHome() + QStringLiteral("/mime/packages/tarnisol-tnlfile.xml"); }
    QString mimeIcon() const
    {
        return dataHome() + QStringLiteral("/icons/hicolor/scalable/mimetypes/application-x-tarnisol-sleeve.svg");
    }
    QString mimeappsList() const { return configHome() + QStringLiteral("/mimeapps.list"); }
    QString xdgMimeDefault() const;

    // The store's file, the same for the whole run, unlike the folders under m_home. It stays
    // empty in the child run of oneSettingsFolder(), where initTestCase() returns early.
    QString m_storePath;
    QTemporaryDir m_systemDirs;
    // Replaced by init() for each test, which also deletes the folder of the test before.
    std::unique_ptr<QTemporaryDir> m_home;
    // Declared after m_home so that it is destroyed first: the windows must not outlive the
    // folders they work in.
    std::unique_ptr<Program> m_program;
};

void SettingsTest::initTestCase()
{
    // A run that only says where the settings go (oneSettingsFolder) keeps the folder it was given.
    if (qEnvironmentVariableIsSet("TARNISOL_SETTINGS_FOLDER_CHILD"))
        return;
    // This has to come before the first RegistryStore, because the place asked for first is the
    // one the store keeps. The other way round, the tests would write to the user's own settings.
    isolateSettings();
    // The store keeps the place it was given first; the association follows
    // the XDG folders each test sets.
    m_storePath = RegistryStore().location();
    // Nothing installed on this machine may answer for the user's folders.
    qputenv("XDG_DATA_DIRS", m_systemDirs.path().toUtf8());
    // The folder is empty, so a default program can come only from what a test writes below
    // m_home. The desktop's name is fixed as well, because xdg-mime goes by it when it chooses
    // where to look.
    qputenv("XDG_CONFIG_DIRS", m_systemDirs.path().toUtf8());
    qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
}

void SettingsTest::init()
{
    // The store's place does not change between tests, so its file has to be removed for the next
    // one to begin as a first start.
    QFile::remove(m_storePath);
    m_home = std::make_unique<QTemporaryDir>();
    // The two folders are made here and not left to the program, so m_home has to be set first.
    // The variables set afterwards reach child processes such as xdg-mime too.
    QDir().mkpath(dataHome());
    QDir().mkpath(configHome());
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
}

void SettingsTest::cleanup()
{
    // This runs after a failed check as well, so no window of one test is still open when the next
    // one starts.
    m_program.reset();
}

QString SettingsTest::xdgMimeDefault() const
{
    // The child inherits the XDG variables set by init(), so it answers for the test's folders. No
    // default gives an empty string. A query that cannot start or takes over a minute gives a text
    // equal to neither an empty string nor the desktop id, so the comparison fails and shows why.
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), DesktopFiles::MimeType});
    if (!query.waitForFinished(60000))
        return QStringLiteral("(xdg-mime did not finish)");
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

// --- place ---

void SettingsTest::centring_data()
{
    // The rows pin down the rounding: the exact centre is worked out in halves, and a half goes to
    // the even neighbour, so 296.5 becomes 296 but 297.5 becomes 298. Plain integer division or
    // rounding halves up would fail at least one row.
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("expected");
    // 101 + 385.5 - 190 = 296.5 and 50 + 290 - 130 = 210.
    QTest::newRow("settings, left half to even") << QRect(101, 50, 771, 580) << QSize(380, 260) << QPoint(296, 210);
    // 100 + 385 - 183 = 302 and 50 + 290 - 109.5 = 230.5.
    QTest::newRow("about, top half down to even") << QRect(100, 50, 770, 580) << QSize(366, 219) << QPoint(302, 230);
    // 51 + 290 - 109.5 = 231.5.
    QTest::newRow("about, top half up to even") << QRect(100, 51, 770, 580) << QSize(366, 219) << QPoint(302, 232);
    // 102 + 385.5 - 190 = 297.5 and 50 + 290.5 - 130 = 210.5.
    QTest::newRow("settings, both halves") << QRect(102, 50, 771, 581) << QSize(380, 260) << QPoint(298, 210);
    // -400 + 150.5 - 190 = -439.5, which goes to the even -440, and -20 + 50 - 130 = -100. A place
    // off the screen is kept as it is and not pushed back into view.
    QTest::newRow("left of the screen") << QRect(-400, -20, 301, 100) << QSize(380, 260) << QPoint(-440, -100);
}

void SettingsTest::centring()
{
    QFETCH(QRect, main);
    QFETCH(QSize, window);
    QFETCH(QPoint, expected);
    QCOMPARE(centredOn(main, window), expected);
}

void SettingsTest::windowCentredOnMainWindow_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QPoint>("expected");
    // 101 + 385.5 - 190 = 296.5 and 50 + 290 - 145 = 195 (the window is 290 high).
    QTest::newRow("left 101, width 771") << QRect(101, 50, 771, 580) << QPoint(296, 195);
    // 52 + 290.5 - 145 = 197.5.
    QTest::newRow("top half up to even") << QRect(100, 52, 770, 581) << QPoint(295, 198);
}

void SettingsTest::windowCentredOnMainWindow()
{
    QFETCH(QRect, main);
    QFETCH(QPoint, expected);
    m_program = std::make_unique<Program>();
    Program &p = *m_program;
    // The size of the frame is known only once the window system has shown the window. Measured
    // earlier, the frame could count as nothing and the outer size would come out wrong.
    QVERIFY(QTest::qWaitForWindowExposed(&p.main));
    // Outer sizes are what count: the frame is added to the inner size.
    const QSize frame = p.main.frameGeometry().size() - p.main.size();
    // resize() sets the inner size while move() places the corner of the frame, so the frame is
    // taken off the size but not off the position.
    p.main.resize(main.size() - frame);
    p.main.move(main.topLeft());
    // Checks the starting point itself, so that a window manager which places windows its own way
    // fails here and not in the centring below.
    QCOMPARE(p.main.frameGeometry(), main);

    p.openSettings();
    QVERIFY(p.window().isVisible());
    QVERIFY(!p.main.isEnabled());
    QCOMPARE(p.window().frameGeometry().size(), SettingsWindow::OuterSize);
    QCOMPARE(p.window().frameGeometry().topLeft(), expected);

    // At the next showing the window is centred on where the main window is then.
    p.click("Button3");
    QVERIFY(p.main.isEnabled());
    // Both steps are even on purpose: 296.5 + 40 = 336.5 still goes down to 336, which is 296 +
    // 40. An odd step would turn the rounding round, as 296.5 + 41 = 337.5 goes up to 338, and the
    // expected point could no longer just be shifted.
    p.main.move(main.topLeft() + QPoint(40, 30));
    p.openSettings();
    QCOMPARE(p.window().frameGeometry().topLeft(), expected + QPoint(40, 30));
}

// --- template ---

void SettingsTest::firstStartWithoutStoredTemplate()
{
    // init() has removed the store, so what is checked here are the program's own defaults. Both
    // association buttons start enabled although nothing is registered: their states follow the
    // clicks, not what is on the disk.
    m_program = std::make_unique<Program>();
    Program &p = *m_program;
    p.openSettings();
    QCOMPARE(p.window().windowTitle(), QStringLiteral("Параметры"));
    QCOMPARE(p.control<QLineEdit>("Edit1")->text(), QString());
    QVERIFY(!p.control<QLineEdit>("Edit1")->isEnabled());
    QVERIFY(p.control<QRadioButton>("RadioButton1")->isChecked());
    QVERIFY(!p.control<QRadioButton>("RadioButton2")->isChecked());
    QVERIFY(!p.control<QPushButton>("Button4")->isEnabled());
    QVERIFY(p.control<QCheckBox>("tnl")->isChecked());
    QVERIFY(p.control<QPushButton>("Button1")->isEnabled());
    QVERIFY(p.control<QPushButton>("Button2")->isEnabled());
    QCOMPARE(RegistryStore().templatePath(), QString());
}

void SettingsTest::otherTemplateStoredAndShownAtNextStart()
{
    const QString chosen = m_home->filePath(QStringLiteral("Шаблоны/мой конверт.tnl"));
    // The chooser below refers to this variable, so changing it decides what the next "dialog"
    // returns. Empty stands for a cancelled one.
    QString answer;
    m_program = std::make_unique<Program>();
    {
        Program &p = *m_program;
        int asked = 0;
        p.window().setFileChooser([&](QWidget *parent, const QString &filter) {
            ++asked;
            // QCOMPARE leaves the function with a bare return when it fails, which does not
            // compile in a function returning a QString. The inner lambda returns nothing, so it
            // can hold the checks, and the answer is returned even if one of them fails.
            [&] {
                QCOMPARE(parent, &p.window());
                QCOMPARE(filter, QStringLiteral("Tnl (*.tnl)"));
            }();
            return answer;
        });
        p.openSettings();
        p.clickIndicator(p.control<QRadioButton>("RadioButton2"));
        QVERIFY(p.control<QRadioButton>("RadioButton2")->isChecked());
        QVERIFY(p.control<QPushButton>("Button4")->isEnabled());

        // A cancelled dialog leaves the path as it was.
        p.click("Button4");
        QCOMPARE(asked, 1);
        QCOMPARE(p.control<QLineEdit>("Edit1")->text(), QString());

        answer = chosen;
        p.click("Button4");
        QCOMPARE(p.control<QLineEdit>("Edit1")->text(), QDir::toNativeSeparators(chosen));
        // The field stays disabled even with another template chosen, so the path can be changed
        // through the dialog but not typed.
        QVERIFY(!p.control<QLineEdit>("Edit1")->isEnabled());

        p.click("ok");
        QVERIFY(!p.window().isVisible());
        QVERIFY(p.main.isEnabled());
        QCOMPARE(RegistryStore().templatePath(), QDir::toNativeSeparators(chosen));
    }

    // The new program is built before the old one is destroyed, so for a moment both exist. What
    // it finds in the store while starting was written by "ОК", not when the first program ended.
    m_program = std::make_unique<Program>();
    Program &next = *m_program;
    next.openSettings();
    QVERIFY(next.control<QRadioButton>("RadioButton2")->isChecked());
    QVERIFY(next.control<QPushButton>("Button4")->isEnabled());
    QCOMPARE(next.control<QLineEdit>("Edit1")->text(), QDir::toNativeSeparators(chosen));
}

void SettingsTest::defaultTemplateStoresEmptyValue()
{
    RegistryStore().setTemplatePath(QStringLiteral("/somewhere/template.tnl"));
    m_program = std::make_unique<Program>();
    Program &p = *m_program;
    p.openSettings();
    QVERIFY(p.control<QRadioButton>("RadioButton2")->isChecked());

    p.clickIndicator(p.control<QRadioButton>("RadioButton1"));
    QCOMPARE(p.control<QLineEdit>("Edit1")->text(), QString());
    QVERIFY(!p.control<QPushButton>("Button4")->isEnabled());
    p.click("ok");

    QVERIFY(!p.window().isVisible());
    // Written as an empty string, not left out.
    QSettings store(m_storePath, QSettings::IniFormat);
    // templatePath() gives an empty string both for a missing key and for an empty value, so the
    // file has to be asked directly to tell them apart.
    QVERIFY(store.contains(RegistryStore::TemplateKey));
    QCOMPARE(store.value(RegistryStore::TemplateKey), QVariant(QString()));
    QCOMPARE(RegistryStore().templatePath(), QString());
}

void SettingsTest::cancelWritesNothing()
{
    RegistryStore().setTemplatePath(QStringLiteral("/somewhere/template.tnl"));
    // The file is compared byte for byte, so even writing the same values again in another form
    // would count as a change.
    const QByteArray stored = readFile(m_storePath);
    m_program = std::make_unique<Program>();
    Program &p = *m_program;
    p.openSettings();
    p.clickIndicator(p.control<QRadioButton>("RadioButton1"));
    p.click("Button3");

    QVERIFY(!p.window().isVisible());
    QVERIFY(p.main.isEnabled());
    QCOMPARE(readFile(m_storePath), stored);

    // Nothing is reset either: the next opening shows the emptied path, and a
    // later "ОК" stores it.
    p.openSettings();
    QVERIFY(p.control<QRadioButton>("RadioButton1")->isChecked());
    QCOMPARE(p.control<QLineEdit>("Edit1")->text(), QString());
    // Closing the window by its frame has to act like the cancel button: the main window is
    // enabled again and nothing is stored.
    p.window().close();
    QVERIFY(p.main.isEnabled());
    QCOMPARE(readFile(m_storePath), stored);

    p.openSettings();
    p.click("ok");
    QCOMPARE(RegistryStore().templatePath(), QString());
}

void SettingsTest::storedTemplateOfWrongType()
{
    {
        QSettings store(m_storePath, QSettings::IniFormat);
        // A QSize is stored as a typed value and not as plain text, so the key is there but cannot
        // be read as a path. The block around it makes the QSettings write its file before the
        // program starts.
        store.setValue(RegistryStore::TemplateKey, QSize(3, 4));
    }
    // The watcher has to be there before the program, because the message comes up while the
    // program is being built, and a modal box with nobody to close it would hold the test for
    // good.
    auto watch = std::make_unique<ModalAnswers>();
    watch->closeEveryBox();
    m_program = std::make_unique<Program>();
    Program &p = *m_program;
    // The start-up reading of the main window may say so too.
    const QStringList texts = watch->shown;
    watch.reset();
    QVERIFY2(!texts.filter(RegistryStore::TemplateKey).isEmpty(), qPrintable(texts.join('\n')));
    // The window is there all the same, as at a first start.
    p.openSettings();
    QVERIFY(p.window().isVisible());
    QCOMPARE(p.control<QLineEdit>("Edit1")->text(), QString());
    QVERIFY(p.control<QRadioButton>("RadioButton1")->isChecked());
}

// --- fitting text to its cell ---

void SettingsTest::fitSwitchStoredAndFollowedAtOnce()
{
    m_program = std::make_unique<Program>();
    {
        Program &p = *m_program;
        Sheet &sheet = p.sleeve.sheet();
        // A name too long for its slot: fitted it shrinks, unfitted it is cut off.
        sheet.SetCellText(4, 3, QStringLiteral("Трек 001 — очень длинное название, которое не помещается"));
        QVERIFY(sheet.fitText());
        // Kept to compare with the picture after "ОК". The same text on the same sheet must then
        // look different, which shows that the view was repainted and not just the switch changed.
        const QImage fitted = p.main.sheetView()->viewport()->grab().toImage();

        p.openSettings();
        auto *box = p.control<QCheckBox>("fitText");
        QCOMPARE(box->text(), QStringLiteral("Уменьшать шрифт, чтобы текст помещался в ячейку"));
        QVERIFY(box->isChecked());
        // The box sits inside the window, clear of the buttons below it.
        QVERIFY(p.window().rect().contains(box->geometry()));
        QVERIFY(box->geometry().bottom() < p.control<QPushButton>("ok")->geometry().top());
        // The box must be at least as wide as it asks to be, or the end of its long text would be
        // cut off.
        QVERIFY(box->sizeHint().width() <= box->width());

        // Cancelled, nothing is stored or changed.
        p.clickIndicator(box);
        QVERIFY(!box->isChecked());
        p.click("Button3");
        QVERIFY(sheet.fitText());
        QVERIFY(!QSettings(m_storePath, QSettings::IniFormat).contains(RegistryStore::FitTextKey));

        // "ОК" stores it, and the sheet on screen follows at once.
        p.openSettings();
        // The cancelled click is still in the box, as the window is not reset, so "ОК" stores
        // "off" without another click.
        QVERIFY(!box->isChecked());
        p.click("ok");
        QVERIFY(!sheet.fitText());
        QCOMPARE(QSettings(m_storePath, QSettings::IniFormat).value(RegistryStore::FitTextKey).toString(),
                 QStringLiteral("0"));
        QVERIFY(!RegistryStore().fitText());
        QVERIFY(p.main.sheetView()->viewport()->grab().toImage() != fitted);
    }

    // The next start takes it from the store.
    m_program = std::make_unique<Program>();
    // Checked before the settings window is opened, so the sheet must have had its setting from
    // the start of the program.
    QVERIFY(!m_program->sleeve.sheet().fitText());
    m_program->openSettings();
    QVERIFY(!m_program->control<QCheckBox>("fitText")->isChecked());
    m_program->clickIndicator(m_program->control<QCheckBox>("fitText"));
    m_program->click("ok");
    QVERIFY(m_program->sleeve.sheet().fitText());
    QVERIFY(RegistryStore().fitText());
}

void SettingsTest::paperChoiceStored()
{
    m_program = std::make_unique<Program>();
    {
        Program &p = *m_program;
        p.openSettings();
        auto *paper = p.control<QComboBox>("paper");
        QCOMPARE(p.control<QLabel>("paperLabel")->text(), QStringLiteral("Бумага"));
        QCOMPARE(paper->currentText(), QStringLiteral("Как у принтера"));
        // The order matters to the two key presses below: they go from entry 0, the printer's own
        // paper, to entry 2, "Letter".
        QCOMPARE(paper->count(), 3);
        QVERIFY(p.window().rect().contains(paper->geometry()));
        // Chosen from the keyboard: two steps down to "Letter", then "ОК".
        paper->setFocus();
        QTest::keyClick(paper, Qt::Key_Down);
        QTest::keyClick(paper, Qt::Key_Down);
        QCOMPARE(paper->currentText(), QStringLiteral("Letter"));
        p.click("ok");
        // The store holds a fixed word, not the shown text or the place in the list, so entries
        // can be renamed or moved without changing what a stored choice means.
        QCOMPARE(QSettings(m_storePath, QSettings::IniFormat).value(RegistryStore::PaperKey).toString(),
                 QStringLiteral("letter"));
        // Exports and prints take it from there.
        QCOMPARE(choosePaper(storedPaperChoice(RegistryStore())).id(), QPageSize::Letter);
    }
    m_program = std::make_unique<Program>();
    m_program->openSettings();
    QCOMPARE(m_program->control<QComboBox>("paper")->currentText(), QStringLiteral("Letter"));
}

void SettingsTest::storedFitOfWrongValue_data()
{
    QTest::addColumn<QVariant>("value");
    // None of these is a valid switch value. An empty one counts as wrong too, unlike the
    // template, where empty means the default. The program has to name the key in a message and go
    // on with fitting switched on.
    QTest::newRow("two") << QVariant(2);
    QTest::newRow("word") << QVariant(QStringLiteral("да"));
    QTest::newRow("empty") << QVariant(QString());
}

void SettingsTest::storedFitOfWrongValue()
{
    QFETCH(QVariant, value);
    // The temporary QSettings is destroyed at the end of this statement, which writes the file in
    // time for the program to read it.
    QSettings(m_storePath, QSettings::IniFormat).setValue(RegistryStore::FitTextKey, value);
    auto watch = std::make_unique<ModalAnswers>();
    watch->closeEveryBox();
    m_program = std::make_unique<Program>();
    const QStringList texts = watch->shown;
    watch.reset();
    QVERIFY2(!texts.filter(RegistryStore::FitTextKey).isEmpty(), qPrintable(texts.join('\n')));
    // The program goes on as at a first start: text is fitted.
    QVERIFY(m_program->sleeve.sheet().fitText());
    m_program->openSettings();
    QVERIFY(m_program->control<QCheckBox>("fitText")->isChecked());
}

// --- association ---

void SettingsTest::registerAssociation_data()
{
    QTest::addColumn<bool>("tnl");
    QTest::newRow("tnl checked") << true;
    QTest::newRow("tnl unchecked") << false;
}

void SettingsTest::registerAssociation()
{
    QFETCH(bool, tnl);
    m_program = std::make_unique<Program>();
    Program &p = *m_program;
    p.openSettings();
    QCheckBox *box = p.control<QCheckBox>("tnl");
    // The box is checked in a new window, so the click happens only in the "unchecked" row.
    if (box->isChecked() != tnl)
        p.clickIndicator(box);
    QCOMPARE(box->isChecked(), tnl);

    p.click("Button1");

    const QString program = QCoreApplication::applicationFilePath();
    // The folder is stored in both rows, with or without the association, and ends in a separator:
    // a program /a/b/prog gives "/a/b/".
    QCOMPARE(RegistryStore().installDir(), QDir::toNativeSeparators(QFileInfo(program).absolutePath() + "/"));
    QVERIFY(!p.control<QPushButton>("Button1")->isEnabled());
    QVERIFY(p.control<QPushButton>("Button2")->isEnabled());
    QVERIFY(p.window().isVisible());

    if (!tnl) {
        QVERIFY(snapshot(dataHome()).isEmpty());
        QVERIFY(snapshot(configHome()).isEmpty());
    } else {
        const QByteArray package = readFile(mimePackage());
        QVERIFY(package.contains("<mime-type type=\"application/x-tarnisol-sleeve\">"));
        QVERIFY(package.contains("<glob pattern=\"*.tnl\"/>"));

        const QList<QByteArray> entry = readFile(desktopEntry()).split('\n');
        // value(0) gives an empty array instead of failing on an empty list, so a missing entry
        // shows up as a plain mismatch.
        QCOMPARE(entry.value(0), QByteArray("[Desktop Entry]"));
        QVERIFY(entry.contains("Type=Application"));
        // "%f" stands outside the quoted program path. The desktop replaces it with the opened
        // file, which it would not do reliably inside quotes.
        QVERIFY(entry.contains("Exec=" + DesktopFiles::execArgument(program).toUtf8() + " %f"));
        QVERIFY(entry.contains("MimeType=application/x-tarnisol-sleeve;"));
        QVERIFY(entry.contains("Icon=" + mimeIcon().toUtf8()));

        QFile icon(QStringLiteral(":/icons/tarnisol.svg"));
        QVERIFY(icon.open(QIODevice::ReadOnly));
        QCOMPARE(readFile(mimeIcon()), icon.readAll());

        QCOMPARE(readFile(mimeappsList()),
                 QByteArray("[Default Applications]\napplication/x-tarnisol-sleeve=tarnisol-tnlfile.desktop;\n"));

        // The caches are made by the desktop's own tools, so they are checked only where those are
        // installed. The line in globs2 begins with a weight, which the comparison leaves open.
        if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
            QVERIFY(readFile(dataHome() + "/mime/globs2").contains("application/x-tarnisol-sleeve:*.tnl"));
        if (!QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty())
            QVERIFY(readFile(dataHome() + "/applications/mimeinfo.cache")
                        .contains("application/x-tarnisol-sleeve=tarnisol-tnlfile.desktop;"));
    }

    // "Зарегистрировать" is enabled again at the next opening; the other
    // button keeps its state.
    p.click("Button3");
    p.openSettings();
    QVERIFY(p.control<QPushButton>("Button1")->isEnabled());
    QVERIFY(p.control<QPushButton>("Button2")->isEnabled());
}

void SettingsTest::registeredProgramIsTheDesktopsDefault()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        QSKIP("xdg-mime is not installed (Debian package xdg-utils); scripts/test.sh installs it");
    m_program = std::make_unique<Program>();
    Program &p = *m_program;
    p.openSettings();
    // Makes sure that nothing answers for the type beforehand. Otherwise the check after
    // registering could pass on somebody else's entry.
    QCOMPARE(xdgMimeDefault(), QString());

    p.click("Button1");
    QCOMPARE(xdgMimeDefault(), DesktopFiles::DesktopId);

    p.click("Button2");
    QCOMPARE(xdgMimeDefault(), QString());
}

void SettingsTest::unregisterRemovesExactlyWhatWasWritten_data()
{
    // The bytes of the file have to come back exactly after registering and unregistering:
    // comments, blanks, line ends and a missing final line end included.
    QTest::addColumn<QByteArray>("before"); // mimeapps.list; empty: no such file
    QTest::addColumn<QByteArray>("entry");  // the line of the type once registered
    const QByteArray ours("application/x-tarnisol-sleeve=tarnisol-tnlfile.desktop;");
    QTest::newRow("no mimeapps.list") << QByteArray() << ours;
    QTest::newRow("other groups only")
        << QByteArray("# my choices\n[Added Associations]\ntext/plain=gedit.desktop;\n") << ours;
    QTest::newRow("other defaults")
        << QByteArray("[Default Applications]\ntext/plain=gedit.desktop;\n\n[Added Associations]\nimage/png=eog.desktop;\n")
        << ours;
    // Our id goes in straight after the "=", and the rest of the line stays as it was: "... =" +
    // "tarnisol-tnlfile.desktop;" + " other.desktop". Taking that piece out again restores the old
    // line with its blanks, and the other program is the default once more.
    QTest::newRow("another program was the default")
        << QByteArray("[Default Applications]\napplication/x-tarnisol-sleeve = other.desktop\ntext/plain=gedit.desktop;\n")
        << QByteArray("application/x-tarnisol-sleeve =tarnisol-tnlfile.desktop; other.desktop");
    // Splitting at "\n" would leave a "\r" on a line ended by CRLF. Our line is expected without
    // one, so it does not take over the line ends of the file.
    QTest::newRow("CRLF, no final line end") << QByteArray("[Default Applications]\r\ntext/plain=gedit.desktop;") << ours;
}

void SettingsTest::unregisterRemovesExactlyWhatWasWritten()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, entry);
    if (!before.isEmpty())
        writeFile(mimeappsList(), before);
    m_program = std::make_unique<Program>();
    Program &p = *m_program;
    p.openSettings();

    p.click("Button1");
    QVERIFY(readFile(mimeappsList()).split('\n').contains(entry));
    QVERIFY(QFileInfo::exists(desktopEntry()));

    p.click("Button2");
    QVERIFY(p.control<QPushButton>("Button1")->isEnabled());
    QVERIFY(!p.control<QPushButton>("Button2")->isEnabled());
    // A list that registering created must be gone again, not left behind empty, while one that
    // was there before must stay.
    QCOMPARE(QFileInfo::exists(mimeappsList()), !before.isEmpty());
    QCOMPARE(readFile(mimeappsList()), before);
    QVERIFY(!QFileInfo::exists(desktopEntry()));
    QVERIFY(!QFileInfo::exists(mimePackage()));
    QVERIFY(!QFileInfo::exists(mimeIcon()));
    // Not even the desktop's caches know the type any more.
    const auto files = snapshot(dataHome());
    // The caches may still exist once the tools have run, so it is their content that is searched,
    // not whether they are there.
    for (auto it = files.begin(); it != files.end(); ++it) {
        QVERIFY2(!it.value().contains("x-tarnisol-sleeve") && !it.value().contains("tarnisol-tnlfile"),
                 qPrintable(it.key()));
    }
}

void SettingsTest::unregisterWhenNothingIsRegistered()
{
    const QByteArray list("[Default Applications]\ntext/plain=gedit.desktop;\n");
    writeFile(mimeappsList(), list);
    const auto data = snapshot(dataHome());
    const auto config = snapshot(configHome());
    m_program = std::make_unique<Program>();
    Program &p = *m_program;
    p.openSettings();

    // Watches from here on, so the empty list below speaks for the click alone: having nothing to
    // remove is no error. The buttons change as after a real removal.
    ModalAnswers watch;
    watch.closeEveryBox();
    p.click("Button2");

    QCOMPARE(watch.shown, QStringList());
    QCOMPARE(snapshot(dataHome()), data);
    QCOMPARE(snapshot(configHome()), config);
    QVERIFY(p.control<QPushButton>("Button1")->isEnabled());
    QVERIFY(!p.control<QPushButton>("Button2")->isEnabled());
}

void SettingsTest::failedWriteKeepsButtonStates_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("blocked"); // a path made a file or a folder so that writing fails
    QTest::addColumn<bool>("asFolder");
    QTest::newRow("register, mime folder is a file") << "Button1" << "data/mime" << false;
    QTest::newRow("register, config folder is a file") << "Button1" << "config" << false;
    QTest::newRow("unregister, mimeapps.list is a folder") << "Button2" << "config/mimeapps.list" << true;
}

void SettingsTest::failedWriteKeepsButtonStates()
{
    QFETCH(QString, button);
    QFETCH(QString, blocked);
    QFETCH(bool, asFolder);
    const QString path = m_home->filePath(blocked);
    // init() has already made the config folder, and a file cannot take the name of an existing
    // folder. A path that is not there yet is no trouble.
    QDir(path).removeRecursively();
    // The file inside makes the folder and keeps it from being empty, so it can be neither read as
    // a list nor replaced by one.
    if (asFolder)
        writeFile(path + "/inside", "x");
    else
        writeFile(path, "x");

    m_program = std::make_unique<Program>();
    Program &p = *m_program;
    p.openSettings();
    ModalAnswers watch;
    watch.closeEveryBox();
    p.click(qPrintable(button));

    QCOMPARE(watch.shown.size(), 1);
    const QString message = watch.shown.first();
    // The message has to name the place that failed. The path of a file below the blocked one
    // passes as well, since it contains the blocked path.
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    QVERIFY(p.window().isVisible());
    QVERIFY(p.control<QPushButton>("Button1")->isEnabled());
    QVERIFY(p.control<QPushButton>("Button2")->isEnabled());
    // No half association is left behind.
    if (button == QLatin1String("Button1")) {
        QVERIFY(!QFileInfo::exists(mimePackage()));
        QVERIFY(!QFileInfo::exists(mimeIcon()));
        QVERIFY(!QFileInfo(desktopEntry()).isFile());
    }
}

// --- the desktop entry ---

void SettingsTest::execArgument_data()
{
    // Two layers of escaping meet here. Inside quotes, a backslash goes before a double quote,
    // backtick, dollar or backslash; then the entry's string rules double every backslash. So "$"
    // becomes "\$" and then "\\$", and one backslash becomes two and then four. A tab belongs to
    // the second layer alone and stays "\t". "%" is doubled because it starts a field code, but
    // needs no quotes by itself. The literals below double each backslash once more for C++.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("argument");
    QTest::newRow("plain") << "/usr/bin/tarnisol" << "/usr/bin/tarnisol";
    QTest::newRow("blank") << "/opt/Мои программы/tarnisol" << "\"/opt/Мои программы/tarnisol\"";
    QTest::newRow("single quote") << "/opt/it's/tarnisol" << "\"/opt/it's/tarnisol\"";
    QTest::newRow("dollar") << "/opt/a$b/tarnisol" << "\"/opt/a\\\\$b/tarnisol\"";
    QTest::newRow("backslash") << "/opt/a\\b/tarnisol" << "\"/opt/a\\\\\\\\b/tarnisol\"";
    QTest::newRow("double quote") << "/opt/\"x\"/tarnisol" << "\"/opt/\\\\\"x\\\\\"/tarnisol\"";
    QTest::newRow("backtick") << "/opt/`x`/tarnisol" << "\"/opt/\\\\`x\\\\`/tarnisol\"";
    QTest::newRow("percent") << "/opt/100%/tarnisol" << "/opt/100%%/tarnisol";
    QTest::newRow("percent and blank") << "/opt/100 %f/tarnisol" << "\"/opt/100 %%f/tarnisol\"";
    QTest::newRow("tab") << "/opt/a\tb/tarnisol" << "\"/opt/a\\tb/tarnisol\"";
}

void SettingsTest::execArgument()
{
    QFETCH(QString, path);
    QFETCH(QString, argument);
    QCOMPARE(DesktopFiles::execArgument(path), argument);
}

void SettingsTest::desktopEntryPassesValidation()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (Debian package desktop-file-utils)");
    // Called directly and not through the window, which would register the path of this test
    // program. The path given here brings blanks, quotes, a dollar, a percent sign and Cyrillic
    // letters together.
    FileAssociation().registerProgram(QStringLiteral("/opt/Мои \"программы\"/$HOME/100%/tarnisol"),
                                      QStringLiteral(":/icons/tarnisol.svg"));
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {desktopEntry()});
    QVERIFY(validate.waitForFinished(60000));
    const QByteArray output = validate.readAll();
    // The validator can print warnings and still exit with 0, so its output must be empty as well.
    // Both of its channels are merged for that.
    QVERIFY2(validate.exitCode() == 0 && output.trimmed().isEmpty(), output.constData());
}

void SettingsTest::oneSettingsFolder_data()
{
    QTest::addColumn<QByteArray>("oldFile"); // in the doubled folder of earlier installed runs
    // A null array means that no old file is written, which isNull() tells apart from a file that
    // is there but empty.
    QTest::newRow("first run") << QByteArray();
    QTest::newRow("a file in the old folder") << QByteArray("[Size F1]\r\nWidth=700\r\n");
}

// Run from the build tree, as this test is, the program keeps tarnisol.ini
// where the store is, never beside itself. The place is settled once a run,
// so a run of this test program of its own, given the folder, says where.
void SettingsTest::oneSettingsFolder()
{
    if (qEnvironmentVariableIsSet("TARNISOL_SETTINGS_FOLDER_CHILD")) {
        // init() has just pointed this variable at its own folder, so it must be set again before
        // the first question about a path, which settles the answer for the run.
        qputenv("XDG_CONFIG_HOME", qgetenv("TARNISOL_SETTINGS_FOLDER_CHILD"));
        std::printf("%s\n%s\n", qPrintable(IniFile::defaultPath()), qPrintable(RegistryStore().location()));
        return;
    }
    QFETCH(QByteArray, oldFile);
    QTemporaryDir config;
    const QString old = config.filePath("Tarnisol/Tarnisol/tarnisol.ini");
    if (!oldFile.isNull())
        writeFile(old, oldFile);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable both carries the folder and tells the child to take the short branch above, so
    // the child does not start another child. The row named below just limits it to a single pass.
    env.insert("TARNISOL_SETTINGS_FOLDER_CHILD", config.path());
    const ProgramRun r = runProgram(QCoreApplication::applicationFilePath(), {"oneSettingsFolder:first run"}, env);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // The output also holds the lines of the test log. The filter is case-sensitive and keeps the
    // two printed paths, which both contain the folder's name.
    const QStringList places = QString::fromUtf8(r.out).split('\n').filter("Tarnisol");
    // The two places differ only in the case of one letter: the program's ini file first, then the
    // store's file, side by side in one folder.
    QCOMPARE(places, (QStringList{config.filePath("Tarnisol/tarnisol.ini"), config.filePath("Tarnisol/Tarnisol.ini")}));
    QVERIFY(!QFile::exists(QDir(QCoreApplication::applicationDirPath()).filePath("tarnisol.ini")));
    if (!oldFile.isNull()) {
        // Read once and written at the new place; the old file stays.
        QCOMPARE(readFile(places[0]), oldFile);
        QCOMPARE(readFile(old), oldFile);
    }
}

// Makes the application object and runs the slots. The class is defined in this source file, so
// its generated meta-object code has to be included after it.
QTEST_MAIN(SettingsTest)
#include "test_settings.moc"
