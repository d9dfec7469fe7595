// One language at a time: the interface is Russian or English as the system's
// locale or the settings choose, every window and dialog (Qt's own included)
// speaks only that language with no caption cut off, tarnisol-batch follows the
// same choice, and system errors are told in the program's own words.

#include "app/helppage.h"
#include "app/helpwindow.h"
#include "app/mainwindow.h"
#include "app/settingswindow.h"
#include "settings/interfacelanguage.h"
#include "settings/registrystore.h"
#include "sheet/sleeve.h"
#include "testsupport.h"
#include "windowtour.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QTranslator>

#include <unistd.h>

namespace {

// Latin words a Russian window may show: names, file types, paper sizes, and
// what the program has always said in English.
const QStringList LatinNames{
    "Tarnisol", "PDF", "pdf", "m3u", "m3u8", "tnl", "Tnl", "CUE", "cue", "OK", "E-mail", "Playlist", "Winamp", "playlist",
    "v2", "English", "tarnisol", "example", "org", "dpi", "pls", "xspf", "Windows", "Latin", "CD", "DVD", "Letter",
    "flac", "ogg"};

// Gives the text as a control draws it: "&File" becomes "File" and "A && B" becomes "A & B". Used
// for measuring widths and for menu texts.
QString withoutAccelerator(QString text)
{
    // The doubled sign is parked as a control character first. If single signs were removed
    // straight away, both halves of "&&" would go and the visible "&" would be lost.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// A line feed does not start a new line for horizontalAdvance(), so each line is measured by
// itself and the widest counts. An empty text gives 0.
int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// A text shown by a control, and the room it has there (0: not measured).
struct Caption {
    QString text;
    // Pixels: a width for most controls, but a height for a wrapped label.
    int room = 0;
    // Measured along the same axis as the room, and compared with it only when the room is above
    // 0.
    int needed = 0;
};

// What a control shows of its own, the user's data (edits, lists, the font
// and folder a dialog shows) left out.
QVector<Caption> captionsOf(QWidget *w)
{
    // An empty list is a normal result, for a control of no kind handled below and without a tool
    // tip.
    QVector<Caption> shown;
    const QFontMetrics metrics = w->fontMetrics();
    QStyle *style = w->style();
    // Every kind of control can have a tool tip, so this stands outside the chain of cases. It is
    // checked for language only, as no room is given.
    if (!w->toolTip().isEmpty())
        shown.append({w->toolTip()});
    if (auto *label = qobject_cast<QLabel *>(w)) {
        QString text = label->text();
        // Markup has to go before the checks: tag names would count as English words and widen the
        // text. For AutoText the same Qt function that the label relies on decides whether it is
        // markup.
        if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        // A label treats "&" as a shortcut mark only when it has a buddy; otherwise the sign is
        // drawn and must stay in the measured text.
        if (label->buddy())
            text = withoutAccelerator(text);
        // An empty label has nothing to measure, but its tool tip, if any, is already in the list.
        if (text.isEmpty())
            return shown;
        // The margin counts on both sides, the indent once: 100 pixels with a margin of 2 and an
        // indent of 8 leave 88. This serves unwrapped labels; a wrapped one is judged by the
        // height it needs at its present width.
        const int room = label->contentsRect().width() - 2 * label->margin() - label->indent();
        // A wrapped caption may lose the last pixel row of its last line: leading, no ink.
        if (label->wordWrap())
            shown.append({text, label->contentsRect().height() + 1, label->heightForWidth(label->width())});
        else
            shown.append({text, room, widestLine(metrics, text)});
    } else if (auto *radio = qobject_cast<QRadioButton *>(w)) {
        // The round mark and the gap after it come out of the control's width before the caption
        // gets any.
        const int indicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w)
            + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
        // The caption is stored as set, but measured without its shortcut mark, which takes up no
        // width.
        shown.append({radio->text(), radio->contentsRect().width() - indicator,
                      metrics.horizontalAdvance(withoutAccelerator(radio->text()))});
    } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
        // Same sum as for radio buttons, but styles keep separate metrics for the square mark and
        // its gap.
        const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
            + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
        shown.append({check->text(), check->contentsRect().width() - indicator,
                      metrics.horizontalAdvance(withoutAccelerator(check->text()))});
    } else if (auto *button = qobject_cast<QPushButton *>(w)) {
        if (!button->text().isEmpty()) {
            QStyleOptionButton option;
            // The style works from the option, not the widget, so size, state and font must be
            // copied into it before asking for the contents area.
            option.initFrom(button);
            // An icon takes its width plus a gap of 4 pixels, so one 16 pixels wide leaves the
            // caption 20 less.
            const int iconRoom = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            shown.append({button->text(), style->subElementRect(QStyle::SE_PushButtonContents, &option, w).width() - iconRoom,
                          metrics.horizontalAdvance(withoutAccelerator(button->text()))});
        }
    } else if (auto *tool = qobject_cast<QToolButton *>(w)) {
        // Picture buttons show their text only when they have no picture.
        if (tool->icon().isNull() || tool->toolButtonStyle() != Qt::ToolButtonIconOnly)
            shown.append({tool->text()});
    } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
        // The title may use the full width of the box; no frame or corner is deducted.
        shown.append({group->title(), group->width(), metrics.horizontalAdvance(withoutAccelerator(group->title()))});
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        // An editable box shows what is typed in it; the others their choice.
        if (!combo->isEditable() && combo->objectName() != QLatin1String("lookInCombo")) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            // Only the edit field counts as room: the arrow button lies outside it.
            const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            // All items are measured, not just the current one, since any of them can become the
            // shown choice.
            for (int i = 0; i < combo->count(); ++i)
                shown.append({combo->itemText(i), field.width(), metrics.horizontalAdvance(combo->itemText(i))});
        }
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        // Typed text is the user's; the hint in an empty edit is the program's own.
        if (!edit->placeholderText().isEmpty())
            shown.append({edit->placeholderText()});
    } else if (auto *header = qobject_cast<QHeaderView *>(w)) {
        // A header without a model has no captions to ask for, and hidden sections show none.
        if (header->model())
            for (int i = 0; i < header->count(); ++i)
                if (!header->isSectionHidden(i))
                    shown.append({header->model()->headerData(i, header->orientation()).toString()});
    } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
        // A closed menu is not visible to its window, so problemsIn() would pass over it as a
        // widget. Its texts are reached through the bar's actions instead.
        for (QAction *top : bar->actions()) {
            shown.append({withoutAccelerator(top->text())});
            if (QMenu *menu = top->menu())
                for (QAction *item : menu->actions())
                    if (item->isVisible()) {
                        shown.append({withoutAccelerator(item->text())});
                        // Goes one submenu deep, leaving out hidden items at both levels.
                        if (QMenu *sub = item->menu())
                            for (QAction *subItem : sub->actions())
                                if (subItem->isVisible())
                                    shown.append({withoutAccelerator(subItem->text()), 0});
                    }
        }
    }
    return shown;
}

// Climbs from the parent up to the window and looks for an item view on the way, since widgets
// inside one show data. A header is let through although it sits in a view, because its section
// titles are captions. A view itself is judged by its ancestors only.
bool insideUserData(QWidget *w, QWidget *window)
{
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView *>(p) && !qobject_cast<QHeaderView *>(w))
            return true;
    return false;
}

// "Имя: problem" for every text of the window that is in the wrong language
// or does not fit its control.
QStringList problemsIn(QWidget *window, InterfaceLanguage language)
{
    // Static, so both patterns are compiled once and serve all windows.
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    // A word has at least two letters and may contain hyphens: "E-mail" is one match, a lone "x"
    // none.
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z][A-Za-z-]*[A-Za-z]"));
    QStringList problems;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // findChildren() leaves out the window itself, whose own tool tip or text counts too.
    widgets.prepend(window);
    QVector<std::pair<QWidget *, Caption>> all{{window, Caption{window->windowTitle()}}};
    for (QWidget *w : widgets)
        if (w == window || (w->isVisibleTo(window) && !insideUserData(w, window)))
            for (const Caption &caption : captionsOf(w))
                all.append({w, caption});
    for (const auto &[w, caption] : all) {
        // Unnamed controls are reported by class name, so that a problem can still be traced.
        const QString where = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                        : w->objectName();
        if (language == InterfaceLanguage::English) {
            // Languages are named in their own tongue, so that anyone finds theirs.
            if (caption.text.contains(cyrillic) && !(w->objectName() == "language" && caption.text == "Русский"))
                problems << QStringLiteral("%1: Cyrillic in “%2”").arg(where, caption.text);
        } else {
            // The two languages are tested differently: English text may hold no Cyrillic letter
            // at all, while Russian text may hold Latin words from the list. The match is by whole
            // word and case, which is why "PDF" and "pdf" are both listed.
            auto words = latinWord.globalMatch(caption.text);
            while (words.hasNext()) {
                const QString word = words.next().captured();
                if (!LatinNames.contains(word))
                    problems << QStringLiteral("%1: English “%2” in “%3”").arg(where, word, caption.text);
            }
        }
        // A caption that needs 120 pixels and has 100 is reported, one that needs exactly 100 is
        // not. Room 0 means unmeasured and never fails.
        if (caption.room > 0 && caption.needed > caption.room)
            problems << QStringLiteral("%1: “%2” needs %3 px, has %4").arg(where, caption.text).arg(caption.needed)
                            .arg(caption.room);
    }
    // A control placed beside a group box (a form's controls are often its
    // siblings) lies wholly inside its frame or wholly outside, never on its line.
    for (const QGroupBox *group : window->findChildren<QGroupBox *>()) {
        if (!group->isVisibleTo(window) || !group->parentWidget())
            continue;
        // The group and its siblings share a parent, so their geometries are in the same
        // coordinates and can be compared directly.
        const QRect frame = group->geometry();
        for (const QWidget *w : group->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // A child that is a window of its own has its geometry in screen coordinates, which
            // would mean nothing here.
            if (w == group || !w->isVisibleTo(window) || w->isWindow())
                continue;
            const QRect r = w->geometry();
            // Shrinking the frame by 2 pixels keeps controls off its line. For a frame of 100x50
            // at 0,0 the inside is 96x46 at 2,2: a control starting at x=1 is reported, one at x=2
            // that fits is fine, and one wholly outside does not intersect.
            if (r.intersects(frame) && !frame.adjusted(2, 2, -2, -2).contains(r))
                problems << QStringLiteral("%1: lies on the frame of %2 (%3,%4 %5x%6 against %7,%8 %9x%10)")
                                .arg(w->objectName(), group->objectName())
                                .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                                .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
        }
    }
    return problems;
}

// Undoes a language installation by finding the translators among the application's children; one
// with another parent would stay. findChildren() returns a list of its own, so deleting during the
// loop does not disturb it.
void removeTranslations()
{
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    // Part of the same reset: the next test starts from a default locale that does not depend on
    // the one before.
    QLocale::setDefault(QLocale::c());
}

// Sets an environment variable for as long as the object lives and puts the old state back at the
// end of the scope, also when a failed check returns early.
struct Environment {
    QByteArray name;
    QByteArray saved;
    // Kept apart from the value because qgetenv() gives an empty array both for an unset variable
    // and for one set to nothing.
    bool wasSet;
    Environment(const char *variable, const QByteArray &value)
        : name(variable), saved(qgetenv(variable)), wasSet(qEnvironmentVariableIsSet(variable))
    {
        // The old value was read in the initialiser list, before this line overwrites it.
        qputenv(variable, value);
    }
    // A variable that did not exist before is removed again rather than left behind empty.
    ~Environment()
    {
        if (wasSet)
            qputenv(name, saved);
        else
            qunsetenv(name);
    }
};

} // namespace

// The tests share two things: the settings file at storePath(), and the application's translators
// with the default locale. cleanup() resets both, so each test and data row starts without a
// stored choice and their order does not matter. Some tests work on windows in this process,
// others run tarnisol-batch as a separate process and compare its error output.
class LanguageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void languageOfTheSystem_data();
    void languageOfTheSystem();
    void storedChoice();
    void everyWindowInOneLanguage_data();
    void everyWindowInOneLanguage();
    void settingsWindowStoresTheChoice();
    void helpPageInTheInterfaceLanguage();
    void batchFollowsTheChoice_data();
    void batchFollowsTheChoice();
    void systemErrorsInOurWords_data();
    void systemErrorsInOurWords();
    void fullAndReadOnlyDisks_data();
    void fullAndReadOnlyDisks();

private:
    // Asked of RegistryStore on each call, so tests that write raw values reach the same file the
    // program reads.
    QString storePath() const { return RegistryStore().location(); }
};

void LanguageTest::initTestCase()
{
    // Has to come before any use of storePath(), since cleanup() deletes the file found there.
    isolateSettings();
}

void LanguageTest::cleanup()
{
    removeTranslations();
    // Runs after every data row, passed or failed. A test that stored nothing has no file to
    // delete, and the false result is ignored.
    QFile::remove(storePath());
}

void LanguageTest::languageOfTheSystem_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("expected");
    // With the system's choice, English locales of any country give English and all the others
    // here, "C" among them, give Russian.
    const int system = int(InterfaceLanguage::System), ru = int(InterfaceLanguage::Russian),
              en = int(InterfaceLanguage::English);
    QTest::newRow("en_US") << "en_US" << system << en;
    QTest::newRow("en_GB") << "en_GB" << system << en;
    QTest::newRow("en_IN") << "en_IN" << system << en;
    QTest::newRow("ru_RU") << "ru_RU" << system << ru;
    QTest::newRow("de_DE") << "de_DE" << system << ru;
    QTest::newRow("uk_UA") << "uk_UA" << system << ru;
    QTest::newRow("C") << "C" << system << ru;
    // In the last two rows the choice and the locale disagree, and the explicit choice wins.
    QTest::newRow("English chosen under ru_RU") << "ru_RU" << en << en;
    QTest::newRow("Russian chosen under en_US") << "en_US" << ru << ru;
}

void LanguageTest::languageOfTheSystem()
{
    QFETCH(QString, locale);
    QFETCH(int, choice);
    QFETCH(int, expected);
    const QLocale system = locale == "C" ? QLocale::c() : QLocale(locale);
    // The locale is handed in as an argument, so the outcome does not depend on the machine the
    // test runs on.
    QCOMPARE(int(InterfaceLanguages::effective(InterfaceLanguage(choice), system)), expected);
}

void LanguageTest::storedChoice()
{
    RegistryStore store;
    // Nothing is stored yet, which has to read as the system's language.
    QCOMPARE(store.interfaceLanguage(), InterfaceLanguage::System);
    store.setInterfaceLanguage(InterfaceLanguage::English);
    // Read past RegistryStore on purpose: a round trip through the class alone would not notice a
    // change of the stored form, and files already written would stop being understood.
    QCOMPARE(QSettings(storePath(), QSettings::IniFormat).value(RegistryStore::LanguageKey).toString(),
             QStringLiteral("en"));
    // A fresh store has to read the value back, not just the object that set it.
    QCOMPARE(RegistryStore().interfaceLanguage(), InterfaceLanguage::English);
    // A value of another version, or typed by hand, is the system's language.
    QSettings(storePath(), QSettings::IniFormat).setValue(RegistryStore::LanguageKey, "fr");
    QCOMPARE(RegistryStore().interfaceLanguage(), InterfaceLanguage::System);
}

void LanguageTest::everyWindowInOneLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Russian") << int(InterfaceLanguage::Russian);
    QTest::newRow("English") << int(InterfaceLanguage::English);
}

void LanguageTest::everyWindowInOneLanguage()
{
    QFETCH(int, language);
    // Installed before the windows are built, so that their captions are made in this language.
    QCOMPARE(int(InterfaceLanguages::install(InterfaceLanguage(language))), language);
    ProgramWindows program;
    MainWindow &window = program.main;
    // Widths are compared below, so the window must be on screen with its layout done.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The toolbar's check boxes are as wide as their captions: no gap after a short one.
    for (const char *name : {"wyr2", "setca"}) {
        const QCheckBox *box = findControl<QCheckBox>(&window, name);
        // Equality catches both faults: a wider box leaves a gap, a narrower one cuts its caption.
        QCOMPARE(box->width(), box->sizeHint().width());
    }
    // problemsIn() judges the alphabet and the fit, not the wording, so a few captions are
    // compared literally.
    if (InterfaceLanguage(language) == InterfaceLanguage::English) {
        QCOMPARE(findControl<QMenu>(&window, "N7")->title(), QStringLiteral("Import and export"));
        SettingsWindow *settings = window.settingsWindow();
        QCOMPARE(findControl<QComboBox>(settings, "language")->itemText(0), QStringLiteral("System default"));
    }

    QStringList visited, problems;
    // The callback runs while each window is shown. It gathers problems instead of failing, so one
    // run reports all windows together.
    visitEveryWindow(window, [&](const QString &name, QWidget *shown) {
        visited << name;
        for (const QString &problem : problemsIn(shown, InterfaceLanguage(language)))
            problems << name + QStringLiteral(", ") + problem;
    });
    // The full list in its order is required: a window left out of the tour would otherwise count
    // as free of problems.
    QCOMPARE(visited, QStringList({"main", "open-dialog", "save-dialog", "picture-dialog", "format-dialog", "print-preview",
                                   "question-box", "error-box", "list-editor", "clear-dialog", "scanner",
                                   "folder-dialog", "settings", "calibration", "about", "collection"}));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void LanguageTest::settingsWindowStoresTheChoice()
{
    {
        // The inner block ends the first program before the second one starts, which stands for a
        // restart.
        ProgramWindows program;
        SettingsWindow &settings = *program.main.settingsWindow();
        program.main.showSettings();
        auto *language = findControl<QComboBox>(&settings, "language");
        QCOMPARE(language->currentText(), QStringLiteral("Как в системе"));
        QCOMPARE(findControl<QLabel>(&settings, "languageLabel")->text(), QStringLiteral("Язык интерфейса"));
        // Index 2 is English, as the stored value below confirms; index 0 is the system's
        // language.
        language->setCurrentIndex(2);
        ModalAnswers answers;
        // The answer is prepared before the click, because a modal message box would hold up the
        // test inside mouseClick().
        answers.box(QMessageBox::Ok);
        QTest::mouseClick(findControl<QPushButton>(&settings, "ok"), Qt::LeftButton);
        QVERIFY(answers.allGiven());
        QCOMPARE(answers.shown, QStringList{"Язык интерфейса сменится при следующем запуске программы."});
        // The choice is written at once, even though it shows only after a restart.
        QCOMPARE(RegistryStore().interfaceLanguage(), InterfaceLanguage::English);
        // The running interface stays as it started.
        QCOMPARE(findControl<QPushButton>(&settings, "Button3")->text(), QStringLiteral("Отмена"));
    }
    // The next start shows the stored choice; an unchanged choice asks nothing.
    ProgramWindows program;
    SettingsWindow &settings = *program.main.settingsWindow();
    program.main.showSettings();
    QCOMPARE(findControl<QComboBox>(&settings, "language")->currentText(), QStringLiteral("English"));
    QTest::mouseClick(findControl<QPushButton>(&settings, "ok"), Qt::LeftButton);
    // No answer is prepared this time, so a question box here would keep the window from simply
    // closing.
    QVERIFY(!settings.isVisible());
}

void LanguageTest::helpPageInTheInterfaceLanguage()
{
    // Declared before the environment object and so destroyed after it: the variable no longer
    // names the folder when the folder goes.
    QTemporaryDir data;
    const Environment dataDirs("XDG_DATA_DIRS", data.path().toUtf8());
    const QString folder = data.filePath("tarnisol/Help");
    QVERIFY(QDir().mkpath(folder));
    // Bare pages are enough, as the test looks at which file is chosen and not at what it says.
    for (const char *name : {"help.html", "help.en.html"})
        writeFile(QDir(folder).filePath(QLatin1String(name)), "<html></html>");
    InterfaceLanguages::install(InterfaceLanguage::Russian);
    QCOMPARE(HelpPage::locate(), QDir(folder).filePath("help.html"));
    // The lookup follows the installed language at each call, without a restart.
    InterfaceLanguages::install(InterfaceLanguage::English);
    QCOMPARE(HelpPage::locate(), QDir(folder).filePath("help.en.html"));
    // The window's help shows the page of its language.
    {
        ProgramWindows program;
        program.main.findChild<QAction *>("N6")->trigger();
        HelpWindow *help = program.main.helpWindow();
        QVERIFY(help->isVisible());
        QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
        // The window must take the same page that locate() gave above, in the form of a local file
        // URL.
        QCOMPARE(help->browser()->source(), QUrl::fromLocalFile(QDir(folder).filePath("help.en.html")));
        QCOMPARE(findControl<QPushButton>(help, "OpenInBrowser")->text(), QStringLiteral("Open in browser"));
        help->close();
    }
    // Without an English page the Russian one still helps.
    QFile::remove(QDir(folder).filePath("help.en.html"));
    // English is still installed at this point; only its page is gone.
    QCOMPARE(HelpPage::locate(), QDir(folder).filePath("help.html"));
}

void LanguageTest::batchFollowsTheChoice_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray ru = "tarnisol-batch: step 1 (rows): Количество строк должно быть целым числом от 25 до 104, а не «x».\n";
    const QByteArray en = "tarnisol-batch: step 1 (rows): The row count must be a whole number from 25 to 104, not “x”.\n";
    // An empty second column means that no choice is written at all. The "system" row stores that
    // word explicitly, and both must follow the locale.
    QTest::newRow("C") << QByteArray("C.UTF-8") << QString() << ru;
    QTest::newRow("ru_RU") << QByteArray("ru_RU.UTF-8") << QString() << ru;
    QTest::newRow("en_US") << QByteArray("en_US.UTF-8") << QString() << en;
    QTest::newRow("en_GB, as the system") << QByteArray("en_GB.UTF-8") << QString("system") << en;
    QTest::newRow("en_US, Russian chosen") << QByteArray("en_US.UTF-8") << QString("ru") << ru;
    QTest::newRow("C, English chosen") << QByteArray("C.UTF-8") << QString("en") << en;
}

void LanguageTest::batchFollowsTheChoice()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, stored);
    QFETCH(QByteArray, expected);
    if (!stored.isEmpty())
        QSettings(storePath(), QSettings::IniFormat).setValue(RegistryStore::LanguageKey, stored);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LANG and the other LC_ variables, so the row's locale holds whatever the
    // machine has set. Only the child's environment is changed.
    env.insert("LC_ALL", QString::fromLatin1(locale));
    // "x" is not a number, so the very first step fails and its message shows the language in use.
    const ProgramRun r = runProgram(QStringLiteral(TARNISOL_BATCH), {"rows", "x"}, env);
    QCOMPARE(r.exitCode, 1);
    // Compared as raw bytes and as a whole, so the UTF-8 encoding, the closing line feed and the
    // absence of further output are checked too.
    QCOMPARE(r.err, expected);
}

void LanguageTest::systemErrorsInOurWords_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");
    // The folder "missing" is never created, so the save fails on the path. "%1" stands for the
    // full path, filled in by the test.
    QTest::newRow("no folder, Russian") << "ru" << "missing/x.tnl" << "Не удалось сохранить документ «%1»: нет такого файла или папки.";
    QTest::newRow("no folder, English") << "en" << "missing/x.tnl" << "Cannot save the document “%1”: no such file or folder.";
    QTest::newRow("a folder, Russian") << "ru" << "folder.tnl" << "Не удалось сохранить документ «%1»: это не обычный файл, а папка.";
    QTest::newRow("a folder, English") << "en" << "folder.tnl" << "Cannot save the document “%1”: it is not a regular file but a folder.";
    QTest::newRow("picture into a folder, English") << "en" << "folder.png" << "Cannot write the file “%1”: it is not a regular file but a folder.";
}

void LanguageTest::systemErrorsInOurWords()
{
    QFETCH(QString, language);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    // The language comes from the stored choice here, so the rows do not rest on the machine's
    // locale.
    QSettings(storePath(), QSettings::IniFormat).setValue(RegistryStore::LanguageKey, language);
    QTemporaryDir dir;
    // Folders take the names of the files to be written, so opening them for writing has to fail.
    QDir(dir.path()).mkpath("folder.tnl");
    QDir(dir.path()).mkpath("folder.png");
    const QString path = dir.filePath(target);
    // The ending decides the command: ".png" is rendered, anything else saved. The step name in
    // the expected message follows the same rule.
    const ProgramRun r = runBatch({target.endsWith(".png") ? "render" : "save", path});
    QCOMPARE(r.exitCode, 1);
    const QString step = target.endsWith(".png") ? "render" : "save";
    QCOMPARE(QString::fromUtf8(r.err), QStringLiteral("tarnisol-batch: step 1 (%1): ").arg(step)
                                           + expected.arg(QDir::toNativeSeparators(path)) + "\n");
}

void LanguageTest::fullAndReadOnlyDisks_data()
{
    // Passed to mount as they stand, after "-o".
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("expected");
    QTest::newRow("disk full") << "size=16k" << "на диске нет места";
    QTest::newRow("read-only") << "ro,size=16k" << "файловая система доступна только для чтения";
}

void LanguageTest::fullAndReadOnlyDisks()
{
    QFETCH(QString, options);
    QFETCH(QString, expected);
    // Skipping ends the row without a failure, so an ordinary user can still run the whole test.
    if (geteuid() != 0)
        QSKIP("mounting a small tmpfs needs root");
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath("disk");
    QDir().mkpath(mountPoint);
    // execute() returns the exit code, or a negative number when the command crashed or could not
    // be started; each of these leads to the skip.
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", options, "tmpfs", mountPoint}) != 0)
        QSKIP("cannot mount a tmpfs here");
    // A sleeve of 104 rows of long names needs far more than the disk holds.
    QString names;
    // 420 lines of 201 bytes make 84,420 bytes, about five times the 16 KiB of the disk.
    for (int i = 0; i < 420; ++i)
        names += QString(200, QLatin1Char('x')) + QLatin1Char('\n');
    // The list lies beside the mount point, not on the small disk, so only the save meets the
    // limit.
    const QString list = writeFile(dir.filePath("names.txt"), names.toUtf8());
    const QString path = mountPoint + "/disc.tnl";
    // "rows" is step 1, "edit" step 2 and "save" step 3, which is the step the message must name.
    const ProgramRun r = runBatch({"rows", "104", "edit", list, "save", path});
    // Unmounted before the checks: a failing one returns at once and would leave the disk mounted
    // inside the temporary folder.
    QProcess::execute("umount", {mountPoint});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(QString::fromUtf8(r.err),
             QStringLiteral("tarnisol-batch: step 3 (save): Не удалось сохранить документ «%1»: %2.\n").arg(path, expected));
}

QTEST_MAIN(LanguageTest)
#include "test_language.moc"
