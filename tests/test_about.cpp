// The about window and the help page: their place, the two links, and the main
// window disabled while the about window is up.

#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"
#include "testsupport.h"
#include "app/aboutwindow.h"
#include "app/helpwindow.h"
#include "app/sheetview.h"
#include "app/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QTextBrowser>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <memory>

namespace {

// The program as it starts, with the about window's controls at hand.
struct Program : ProgramWindows {
    AboutWindow &window() { return *main.aboutWindow(); }
    // Actions are found by object name and used without a null test. In these tests "N16" opens
    // the about window and "N6" the help page, so the names must match those in the main window.
    void trigger(const char *item) { main.findChild<QAction *>(QLatin1String(item))->trigger(); }
    template <typename T> T *control(const char *name) { return findControl<T>(&window(), name); }
};

} // namespace


// Returns the first help window among the top-level widgets, hidden or not, or null when there is
// none; the tests therefore check isVisible() as well.
HelpWindow *helpWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *help = qobject_cast<HelpWindow *>(window))
            return help;
    return nullptr;
}

// Each test runs against a fresh Program and data directories of its own, set up by init(). URLs
// meant for the desktop end in m_desktop, so a test can compare what would have been opened.
class AboutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void centredOnMainWindow_data();
    void centredOnMainWindow();
    void closingGivesTheMainWindowBack_data();
    void closingGivesTheMainWindowBack();
    void linksGoToTheDesktop_data();
    void linksGoToTheDesktop();

    void helpPageIsBuiltBesideTheProgram();
    void helpPageMissing();
    void helpPageWithNothingToShowIt();
    void helpPageInstalled();

private:
    // Built by init() and destroyed by cleanup(), so that one test's windows are gone before the
    // next begins.
    std::unique_ptr<Program> m_program;
    std::unique_ptr<QTemporaryDir> m_data;
    // One catcher serves all the tests; init() empties its list, so each test counts from zero.
    UrlCatcher m_desktop;
};

void AboutTest::initTestCase()
{
    isolateSettings();
    // With a handler set, QDesktopServices::openUrl() calls the catcher's "open" slot for these
    // schemes and starts no browser or mail program.
    for (const char *scheme : {"https", "mailto", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_desktop, "open");
}

void AboutTest::cleanupTestCase()
{
    // QDesktopServices holds on to the handler object, so the handlers are taken out while
    // m_desktop still exists.
    for (const char *scheme : {"https", "mailto", "file"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

void AboutTest::init()
{
    // No help page installed on this machine may be found instead.
    m_data = std::make_unique<QTemporaryDir>();
    // Set before the Program is built, so that both its start and later lookups see them. Neither
    // directory is created here; a test that needs an installed page makes the path under "system"
    // itself.
    qputenv("XDG_DATA_HOME", m_data->filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_DATA_DIRS", m_data->filePath(QStringLiteral("system")).toUtf8());
    m_desktop.opened.clear();
    m_program = std::make_unique<Program>();
}

void AboutTest::cleanup()
{
    m_program.reset();
}

void AboutTest::centredOnMainWindow_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QPoint>("expected");
    // 100 + 385 - 183 = 302; 50 + 290 - 109.5 = 230.5 goes to the even 230.
    QTest::newRow("top 50") << QRect(100, 50, 770, 580) << QPoint(302, 230);
    // 51 + 290 - 109.5 = 231.5 goes to the even 232.
    QTest::newRow("top 51") << QRect(100, 51, 770, 580) << QPoint(302, 232);
}

void AboutTest::centredOnMainWindow()
{
    QFETCH(QRect, main);
    QFETCH(QPoint, expected);
    Program &p = *m_program;
    // The size of the window's frame is reliable only once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&p.main));
    // resize() counts without the frame and move() with it, so the frame's share is subtracted
    // from the size alone. The comparison after it makes sure the window manager granted the exact
    // rectangle on which the expected positions are based.
    const QSize frame = p.main.frameGeometry().size() - p.main.size();
    p.main.resize(main.size() - frame);
    p.main.move(main.topLeft());
    QCOMPARE(p.main.frameGeometry(), main);

    p.trigger("N16");
    QVERIFY(p.window().isVisible());
    QCOMPARE(p.window().windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(p.window().frameGeometry().size(), AboutWindow::OuterSize);
    QCOMPARE(p.window().frameGeometry().topLeft(), expected);
    QVERIFY(!p.main.isEnabled());
}

void AboutTest::closingGivesTheMainWindowBack_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("OK") << true;
    QTest::newRow("closed by the window system") << false;
}

void AboutTest::closingGivesTheMainWindowBack()
{
    QFETCH(bool, byButton);
    Program &p = *m_program;
    p.trigger("N16");
    QVERIFY(!p.main.isEnabled());
    // The user had moved on in the sheet before; coming back selects header 1 again.
    SelectRange(p.sleeve.sheet(), 5, 10, 5, 12);

    // Both ways of closing must end in the same state, which is why the checks below do not ask
    // which was used.
    if (byButton)
        QTest::mouseClick(p.control<QPushButton>("OK"), Qt::LeftButton);
    else
        p.window().close();

    QVERIFY(!p.window().isVisible());
    QVERIFY(p.main.isEnabled());
    const Sheet &sheet = p.sleeve.sheet();
    // The order is start column, start row, end column, end row: the single cell at column 3, row
    // 3 must have replaced the range selected above.
    QCOMPARE(QList<int>({sheet.SelStartCol(), sheet.SelStartRow(), sheet.SelEndCol(), sheet.SelEndRow()}),
             QList<int>({3, 3, 3, 3}));

    // And it can be opened again.
    p.trigger("N16");
    QVERIFY(p.window().isVisible());
    QVERIFY(!p.main.isEnabled());
}

void AboutTest::linksGoToTheDesktop_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QUrl>("url");
    // The text on the label and the address it opens differ, so each row carries both; the mail's
    // subject is percent-encoded, with %20 for a blank.
    QTest::newRow("web page") << "Label2" << "tarnisol.example.org" << QUrl("https://tarnisol.example.org/");
    QTest::newRow("mail") << "Label5" << "tarnisol@example.org"
                          << QUrl(QStringLiteral("mailto:tarnisol@example.org?subject=Tarnisol%20версия%203.1%20final"));
}

void AboutTest::linksGoToTheDesktop()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(QUrl, url);
    Program &p = *m_program;
    p.trigger("N16");
    QLabel *link = p.control<QLabel>(qPrintable(label));
    QCOMPARE(link->text(), text);

    // A press alone opens nothing; the click is complete when the button goes up.
    QTest::mousePress(link, Qt::LeftButton);
    QCOMPARE(m_desktop.opened.size(), 0);
    QTest::mouseRelease(link, Qt::LeftButton);

    // Comparing the whole list also catches a link opened twice. Following a link closes the about
    // window, so the main window must be enabled again.
    QCOMPARE(m_desktop.opened, QList<QUrl>{url});
    QVERIFY(!p.window().isVisible());
    QVERIFY(p.main.isEnabled());
    // The comparison above covers the URL as a whole; this one decodes the subject to show the
    // text a mail program would get, Cyrillic and blanks included.
    if (url.scheme() == QLatin1String("mailto"))
        QCOMPARE(QUrlQuery(m_desktop.opened.first()).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Tarnisol версия 3.1 final"));
}

void AboutTest::helpPageIsBuiltBesideTheProgram()
{
    // The page is looked for in Help beside the program's file, not in the data directories.
    // Decoding it as UTF-8 and finding a Russian word shows that the declared charset matches the
    // bytes.
    QFile page(QFileInfo(QStringLiteral(TARNISOL_APP)).dir().filePath(QStringLiteral("Help/help.html")));
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
    const QString html = QString::fromUtf8(page.readAll());
    QVERIFY(html.contains(QLatin1String("<html lang=\"ru\">")));
    QVERIFY(html.contains(QLatin1String("<meta charset=\"utf-8\">")));
    QVERIFY(html.contains(QStringLiteral("Параметры")));
}

void AboutTest::helpPageMissing()
{
    // Says so, and where the page should be.
    Program &p = *m_program;
    // The answer is prepared before the trigger, because a modal box holds up the call until it is
    // closed. allGiven() then shows that the box did appear.
    ModalAnswers answers;
    answers.box(QMessageBox::Ok);
    p.trigger("N6");
    QVERIFY(answers.allGiven());
    QCOMPARE(m_desktop.opened, QList<QUrl>());
    // value(0) yields an empty text when nothing was shown, so the check fails with a message
    // where an index would go out of range.
    QVERIFY2(answers.shown.value(0).contains(QStringLiteral("не найдена"))
                 && answers.shown.value(0).contains(QDir(QCoreApplication::applicationDirPath()).filePath("Help")),
             qPrintable(answers.shown.value(0)));
    QVERIFY(p.main.isEnabled());
}

void AboutTest::helpPageWithNothingToShowIt()
{
    // No browser, no desktop opener: the page opens in the program's own
    // window all the same; only "Открыть в браузере" needs one, and says so.
    const QString installed = m_data->filePath(QStringLiteral("system/tarnisol/Help/help.html"));
    // QFile::copy() does not create directories, so mkpath() runs while the arguments are
    // evaluated; if it fails, the target is empty and the copy fails the check.
    QVERIFY(QFile::copy(QFileInfo(QStringLiteral(TARNISOL_APP)).dir().filePath(QStringLiteral("Help/help.html")),
                        QDir().mkpath(QFileInfo(installed).path()) ? installed : QString()));
    // Without the catcher, a file URL takes the system's own route, and the empty PATH set below
    // leaves no opener to be found there.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    QTemporaryDir emptyPath;
    qputenv("PATH", emptyPath.path().toUtf8());
    qunsetenv("BROWSER");
    // A failed check returns from the test at once, so the guard puts the environment and the
    // handler back on every way out. A BROWSER that was not set stays unset, which is why null is
    // told apart from empty.
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        if (!browser.isNull())
            qputenv("BROWSER", browser);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_desktop, "open");
    });
    // F1 opens it, as the menu's item does.
    QApplication::setActiveWindow(&m_program->main);
    // Shortcuts work only in the active window, so the key must not be sent before the main window
    // has become active.
    QVERIFY(QTest::qWaitForWindowActive(&m_program->main));
    QTest::keyClick(m_program->main.sheetView(), Qt::Key_F1);
    HelpWindow *window = helpWindow();
    QVERIFY(window && window->isVisible());
    QTextBrowser *page = window->browser();
    QCOMPARE(page->source(), QUrl::fromLocalFile(installed));
    QVERIFY(page->toPlainText().contains(QStringLiteral("Калибровка принтера")));
    QVERIFY(m_program->main.isEnabled());

    // A link of the page is followed inside the window, by the keys as by a click.
    page->setFocus();
    // Tab moves to the page's first link and Return follows it; the source then carries the
    // fragment "window", and the empty list shows that the desktop was not asked.
    QTest::keyClick(page, Qt::Key_Tab);
    QTest::keyClick(page, Qt::Key_Return);
    QCOMPARE(page->source().fragment(), QStringLiteral("window"));
    QCOMPARE(m_desktop.opened, QList<QUrl>());

    ModalAnswers answers;
    answers.box(QMessageBox::Ok);
    QTest::mouseClick(findControl<QPushButton>(window, "OpenInBrowser"), Qt::LeftButton);
    QVERIFY(answers.allGiven());
    // The message has to name the page's path as well, so that the user can open it by hand.
    QVERIFY2(answers.shown.value(0).contains(QStringLiteral("браузер")) && answers.shown.value(0).contains(installed),
             qPrintable(answers.shown.value(0)));
    window->close();
}

void AboutTest::helpPageInstalled()
{
    // The installed page in the help window; "Открыть в браузере" hands it to the desktop.
    const QString installed = m_data->filePath(QStringLiteral("system/tarnisol/Help/help.html"));
    // The page must exist before the menu item is triggered, since this test expects it to open
    // without any message box.
    writeFile(installed, "<html lang=\"ru\"><body><h1>Справка</h1></body></html>");

    m_program->trigger("N6");
    HelpWindow *window = helpWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Справка"));
    QCOMPARE(window->browser()->source(), QUrl::fromLocalFile(installed));
    // Showing the page in the program's own window sends nothing to the desktop; the button then
    // accounts for exactly one URL.
    QCOMPARE(m_desktop.opened, QList<QUrl>());
    QTest::mouseClick(findControl<QPushButton>(window, "OpenInBrowser"), Qt::LeftButton);
    QCOMPARE(m_desktop.opened, QList<QUrl>{QUrl::fromLocalFile(installed)});
    window->close();
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(AboutTest)
#include "test_about.moc"
