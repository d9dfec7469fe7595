// The list editor "Редактирование" and its clear dialog "Очистка": filling
// from the sheet and writing back, the move buttons, the clears, dropped
// files, the window's layout and geometry, and the batch step edit.
#include "settings/inifile.h"
#include "lists/listeditormodel.h"
#include "sheet/rowcountchange.h"
#include "sheet/envelopelayout.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"
#include "testsupport.h"
#include "app/listeditorwindow.h"
#include "app/clearlistdialog.h"
#include "app/scannerwindow.h"
#include "app/mainwindow.h"
#include "app/sheetview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// column and k count from 1, as the sheet's slots do: slotText(2, 6) is "Трек 2.6" and slotText(2,
// 7) is empty.
QString slotText(int column, int k)
{
    // Every seventh slot empty: empty slots must come back empty too.
    return k % 7 == 0 ? QString() : QStringLiteral("Трек %1.%2").arg(column).arg(k);
}

// Lays the sheet out for N, through the row count change where a sleeve can
// have N rows; past that the sheet is only made long enough, which is all
// the editor needs besides the text of `rows`.
void prepareSheet(Sleeve &sleeve, int n)
{
    // The count goes into the rows text first because ChangeRowCount is handed nothing but the
    // sleeve and has to find the new N there.
    sleeve.setRowsText(QString::number(n));
    if (n <= SleeveMap::MaxRowCount)
        ChangeRowCount(sleeve);
    else
        sleeve.sheet().SetMaxRow(SleeveMap::maxRowFor(n));
    // Row 3 holds the two headers, in columns 3 and 5, and the slots start right below them in the
    // same columns. Slot k of column i is the cell (k + 3, 2 * i + 1), so for N = 25 the 52 slots
    // of a column take rows 4 to 55.
    sleeve.sheet().SetCellText(3, 3, QStringLiteral("Диск 7"));
    sleeve.sheet().SetCellText(3, 5, QStringLiteral("Сборник"));
    for (int i = 1; i <= 2; ++i)
        for (int k = 1; k <= SleeveMap::slotsPerColumn(n); ++k)
            sleeve.sheet().SetCellText(k + 3, 2 * i + 1, slotText(i, k));
}

QStringList sheetTexts(const Sheet &sheet)
{
    // The texts are flattened row by row over the whole sheet, not just the slots, so comparing
    // two such lists also catches a stray write outside the slots or a sheet that changed its
    // size.
    QStringList texts;
    for (int r = 1; r <= sheet.MaxRow(); ++r)
        for (int c = 1; c <= sheet.MaxCol(); ++c)
            texts.append(sheet.CellText(r, c));
    return texts;
}

// A full list for N = 25 in list order: e0 at (0, 0) to e103 at (1, 51).
QStringList numberedList(int places)
{
    QStringList list;
    for (int p = 0; p < places; ++p)
        list.append(QStringLiteral("e%1").arg(p));
    return list;
}

// Writes a list in list order, down the first column and then down the second, for the row count
// the sleeve has now.
void fillSlots(Sleeve &sleeve, const QStringList &list)
{
    // With m = 52, place 51 is row 55 of column 3 and place 52 is row 4 of column 5.
    // QStringList::value gives an empty string past the end, so a short list empties the remaining
    // slots.
    const int m = SleeveMap::slotsPerColumn(sleeve.rowCount());
    for (int p = 0; p < 2 * m; ++p)
        sleeve.sheet().SetCellText(p % m + 4, 2 * (p / m) + 3, list.value(p));
}

// Typing as a user does, key by key; Cyrillic letters too, which keyClicks refuses.
void typeText(QWidget *w, const QString &text)
{
    // The key code is a dummy. A line edit inserts the text an event carries, so one event with
    // that text is enough for each character.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// The text a control shows, whichever property holds it. Other kinds of widget give an empty
// string, which is what the controls table lists for panels and the grid.
QString controlText(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (auto *box = qobject_cast<const QGroupBox *>(w))
        return box->title();
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    return QString();
}

} // namespace

// Drives the real windows through mouse, key and drop events and then looks at the sheet, the
// editor's model or the settings file. The program is built anew for each test and each data row,
// so a row can rely on the starting state and leaves no sheet contents to the next one.
class ListsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWindows> m_program;

    // make_unique builds the new windows before the assignment would destroy old ones, so a test
    // that restarts the program calls endProgram() first. Otherwise two programs would exist for a
    // moment, and the new one would start before the old one had ended.
    void startProgram() { m_program = std::make_unique<ProgramWindows>(); }
    // Leaves m_program null, so the helpers below must not be used until startProgram() runs
    // again. A second call does nothing, which lets cleanup() follow a test that ended the program
    // itself.
    void endProgram() { m_program.reset(); }
    // Asked for afresh at each use, since a pointer kept across a restart would point at a
    // destroyed window.
    ListEditorWindow *editor() const { return m_program->main.listEditor(); }
    QTableView *grid() const { return editor()->findChild<QTableView *>(QStringLiteral("files")); }
    QPushButton *button(QWidget *window, const char *name) const { return findControl<QPushButton>(window, name); }
    // The window is a parameter because object names repeat between windows: "Button1" is "ОК" in
    // the editor but "Очистить список" in the clear dialog.
    void click(QWidget *window, const char *name) { QTest::mouseClick(button(window, name), Qt::LeftButton); }
    // The main window is disabled while the editor is open, and a disabled window takes no clicks,
    // so a test closes the editor before it opens it again.
    void openEditor() { QTest::mouseClick(m_program->main.findChild<QToolButton *>(QStringLiteral("ToolButton4")), Qt::LeftButton); }
    // Takes the column first, as the editor's model does with its places, while QModelIndex wants
    // the row first.
    void clickCell(int column, int row)
    {
        const QModelIndex index = grid()->model()->index(row, column);
        // A cell scrolled out of sight has its visual rectangle outside the viewport, where the
        // click would miss it, so the scrolling has to come before the rectangle is asked for.
        grid()->scrollTo(index);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(index).center());
    }
    // Plays a drop from a file manager on the middle of the editor. The paths need not exist on
    // disk, since they travel as URLs.
    void drop(const QStringList &paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls.append(QUrl::fromLocalFile(p));
        mime.setUrls(urls);
        const QPoint at = editor()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(editor(), &enter);
        // Sent by hand, the drop would arrive even if the editor had refused the drag, whereas a
        // real one would not; hence the check. QVERIFY returns from this helper alone, so after a
        // failure the calling test still runs on.
        QVERIFY(enter.isAccepted());
        QDropEvent dropEvent(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(editor(), &dropEvent);
    }

private slots:
    // Qt Test runs this once, before the first init(), so the settings are taken care of before
    // the first program windows are built.
    void initTestCase() { isolateSettings(); }
    // Runs before each test function and again before each of its data rows.
    void init() { startProgram(); }
    void cleanup() { endProgram(); }

    void okWithoutChangeKeepsTheSheet_data();
    void okWithoutChangeKeepsTheSheet();
    void editsReachTheSheetOnlyWithOk();
    void editorsTakeACellsLongestText();
    void openingNeedsSlotsOnTheSheet_data();
    void openingNeedsSlotsOnTheSheet();
    void moveButtons_data();
    void moveButtons();
    void moveButtonsUseTheTopLeftOfASelection();
    void pasteLines_data();
    void pasteLines();
    void clearDialog_data();
    void clearDialog();
    void drops_data();
    void drops();
    void droppedNames_data();
    void droppedNames();
    void layoutFollowsTheSize_data();
    void layoutFollowsTheSize();
    void geometryInTheSettingsFile();
    void controls_data();
    void controls();
    void batchEdit();
    void batchEditFailures();
};

void ListsTest::okWithoutChangeKeepsTheSheet_data()
{
    // The opener is matched by its text in the test, where anything but the first three names
    // counts as a right click.
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("opener");
    QTest::newRow("25, toolbar") << 25 << "toolbar";
    QTest::newRow("30, menu") << 30 << "menu";
    QTest::newRow("30, double click") << 30 << "double click";
    QTest::newRow("104, right click") << 104 << "right click";
    // Past 126 the slots of a column no longer fit a byte; all of them still travel.
    QTest::newRow("127, toolbar") << 127 << "toolbar";
}

void ListsTest::okWithoutChangeKeepsTheSheet()
{
    QFETCH(int, n);
    QFETCH(QString, opener);
    prepareSheet(m_program->sleeve, n);
    // Taken after the sheet is prepared and before the editor opens, so the comparison at the end
    // covers both the reading and the writing back.
    const QStringList before = sheetTexts(m_program->sleeve.sheet());

    // In a scroll area the mouse events belong to the viewport, so the clicks go there and not to
    // the view itself.
    QWidget *sheetViewport = m_program->main.sheetView()->viewport();
    if (opener == "toolbar")
        openEditor();
    else if (opener == "menu")
        m_program->main.findChild<QAction *>(QStringLiteral("N14"))->trigger();
    else if (opener == "double click")
        QTest::mouseDClick(sheetViewport, Qt::LeftButton, {}, QPoint(40, 40));
    else
        QTest::mouseClick(sheetViewport, Qt::RightButton, {}, QPoint(40, 40));

    QVERIFY(editor()->isVisible());
    // The editor keeps the user out of the main window by disabling it, so each way of closing has
    // to enable it again.
    QVERIFY(!m_program->main.isEnabled());
    // Worked out here instead of asking SleeveMap, so that the model's size is checked against an
    // independent number: 52 for N = 25, 256 for N = 127.
    const int m = 2 * n + 2;
    QCOMPARE(grid()->model()->rowCount(), m);
    QCOMPARE(grid()->model()->columnCount(), 2);
    QCOMPARE(editor()->findChild<QLineEdit *>(QStringLiteral("number"))->text(), QStringLiteral("Диск 7"));
    QCOMPARE(editor()->findChild<QLineEdit *>(QStringLiteral("title"))->text(), QStringLiteral("Сборник"));
    // The first and last places show that the grid has the right ends; the comparison after "ОК"
    // covers the places between. For N = 104 the last slot is 210, a multiple of 7, so there the
    // grid has to show an empty text.
    for (int c = 0; c < 2; ++c) {
        QCOMPARE(grid()->model()->index(0, c).data().toString(), slotText(c + 1, 1));
        QCOMPARE(grid()->model()->index(m - 1, c).data().toString(), slotText(c + 1, m));
    }

    click(editor(), "Button1");
    QVERIFY(!editor()->isVisible());
    QVERIFY(m_program->main.isEnabled());
    QCOMPARE(sheetTexts(m_program->sleeve.sheet()), before);
    // "ОК" marks the document as modified even when the texts written are the same as before.
    QCOMPARE(m_program->sleeve.documentModified(), quint8(1));
    // Back in the main window, header 1 is selected again.
    QCOMPARE(m_program->sleeve.sheet().ActiveRow(), 3);
    QCOMPARE(m_program->sleeve.sheet().ActiveCol(), 3);
}

void ListsTest::editorsTakeACellsLongestText()
{
    // A heading longer than a line edit takes by default (32,767) goes
    // through the editor whole; a cell editor stops where a cell does.
    prepareSheet(m_program->sleeve, 25);
    // A reference to the program's own sheet, so the comparison at the end sees what "ОК" wrote.
    Sheet &sheet = m_program->sleeve.sheet();
    const QString heading(40000, QChar(u'Д'));
    // Exactly as long as a cell may be, so one more character is already too many.
    const QString longest(int(Sheet::MaxTextLength), QChar(u'a'));
    sheet.SetCellText(3, 3, heading);
    sheet.SetCellText(4, 3, longest);
    const QStringList before = sheetTexts(sheet);
    openEditor();
    QCOMPARE(editor()->findChild<QLineEdit *>(QStringLiteral("number"))->text().size(), heading.size());

    const QModelIndex first = grid()->model()->index(0, 0);
    grid()->setCurrentIndex(first);
    grid()->edit(first);
    auto *cellEditor = grid()->findChild<QLineEdit *>();
    QVERIFY(cellEditor);
    // A cell editor opens with its text selected, and typing would replace it. Moving to the end
    // without marking drops the selection, so "bc" is an attempt to append.
    cellEditor->end(false);
    QTest::keyClicks(cellEditor, QStringLiteral("bc"));
    // Both letters are refused because the text is already at its limit.
    QCOMPARE(cellEditor->text(), longest);
    // Return commits the cell and closes its editor, so the full-length text goes through the
    // model before "ОК" writes it to the sheet.
    QTest::keyClick(cellEditor, Qt::Key_Return);

    click(editor(), "Button1");
    QCOMPARE(sheetTexts(sheet), before);
}

void ListsTest::editsReachTheSheetOnlyWithOk()
{
    prepareSheet(m_program->sleeve, 25);
    const QStringList before = sheetTexts(m_program->sleeve.sheet());
    // The editor window lives as long as the program and is merely shown and hidden, so this
    // pointer holds for the whole test.
    auto *number = editor()->findChild<QLineEdit *>(QStringLiteral("number"));

    openEditor();
    number->selectAll();
    typeText(number, QStringLiteral("Новый диск"));
    click(editor(), "cancel");
    QVERIFY(!editor()->isVisible());
    QVERIFY(m_program->main.isEnabled());
    QCOMPARE(sheetTexts(m_program->sleeve.sheet()), before);
    // Neither preparing the sheet nor a cancelled edit marks the document, in contrast to "ОК",
    // which sets the mark to 1.
    QCOMPARE(m_program->sleeve.documentModified(), quint8(0));

    // The next opening shows the sheet again, not what was typed.
    openEditor();
    QCOMPARE(number->text(), QStringLiteral("Диск 7"));
    number->selectAll();
    typeText(number, QStringLiteral("Новый диск"));
    // Row 6 of the second column is slot 7, which prepareSheet left empty. On the sheet it is row
    // 6 + 4 = 10, column 2 * 1 + 3 = 5, the cell checked below.
    clickCell(1, 6);
    QTest::keyClick(grid(), Qt::Key_F2);
    // Item views make their cell editors children of the viewport, so the search starts there and
    // cannot pick up the window's header fields.
    auto *cellEditor = grid()->viewport()->findChild<QLineEdit *>();
    QVERIFY(cellEditor);
    cellEditor->selectAll();
    typeText(cellEditor, QStringLiteral("Седьмой"));
    // "ОК" straight from the open cell: what was typed there goes along.
    click(editor(), "Button1");
    QCOMPARE(m_program->sleeve.sheet().CellText(3, 3), QStringLiteral("Новый диск"));
    QCOMPARE(m_program->sleeve.sheet().CellText(10, 5), QStringLiteral("Седьмой"));
    QCOMPARE(m_program->sleeve.sheet().CellText(3, 5), QStringLiteral("Сборник"));

    // The close box closes without writing, as "Отмена" does.
    openEditor();
    number->selectAll();
    typeText(number, QStringLiteral("Не тот"));
    editor()->close();
    QVERIFY(m_program->main.isEnabled());
    QCOMPARE(m_program->sleeve.sheet().CellText(3, 3), QStringLiteral("Новый диск"));
}

void ListsTest::openingNeedsSlotsOnTheSheet_data()
{
    // For 30 rows the editor would need 2 * 30 + 2 = 62 slots per column, but the sheet is still
    // laid out for the old count; for -5 there are no slots at all.
    QTest::addColumn<QString>("rows");
    QTest::newRow("more rows than the sheet has") << "30";
    QTest::newRow("a count below 1") << "-5";
}

void ListsTest::openingNeedsSlotsOnTheSheet()
{
    // Typed into `rows` but not applied: the toolbar button leaves the focus there.
    QFETCH(QString, rows);
    auto *rowsEdit = m_program->main.findChild<QLineEdit *>(QStringLiteral("rows"));
    rowsEdit->selectAll();
    QTest::keyClicks(rowsEdit, rows);
    // The sleeve's rows text follows the typing at once, while the sheet's layout stays as it was.
    // This mismatch is the state under test.
    QCOMPARE(m_program->sleeve.rowsText(), rows);
    ModalAnswers answers;
    // The answer has to be set before the click, because the message box holds up openEditor()
    // until someone closes it.
    answers.box(QMessageBox::Ok);
    openEditor();
    // value(0) gives an empty text if no box came up, so the check fails cleanly instead of
    // reading past the end. The message must name the count that was typed.
    QVERIFY(answers.shown.value(0).contains(rows));
    QVERIFY(!editor()->isVisible());
    QVERIFY(m_program->main.isEnabled());
}

void ListsTest::moveButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("place");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("current"); // -1: nothing moved, the selection stays

    // A place is column * m + row, with m = 52 slots per column for N = 25. The places run from 0
    // to 103, and 51 and 52 are neighbours although they lie in different columns.
    const int m = 52;
    const int last = 2 * m - 1;
    const QStringList list = numberedList(2 * m);
    auto swapped = [&](int a, int b) {
        QStringList l = list;
        l.swapItemsAt(a, b);
        return l;
    };
    auto shiftedUp = [&](int p) { // the entry before p is lost, the last place empties
        // With p = 5, e4 goes, e5 to e103 move to places 4 to 102 and place 103 becomes empty. The
        // appended empty entry keeps the length at 104. There must be a place before p, so this is
        // not used for place 0.
        QStringList l = list;
        l.removeAt(p - 1);
        l.append(QString());
        return l;
    };
    auto shiftedDown = [&](int p) { // p empties, the last entry is lost
        // With p = 51, e51 moves over to place 52 at the top of the second column, place 51 is
        // empty and e103 drops off the end.
        QStringList l = list;
        l.insert(p, QString());
        l.removeLast();
        return l;
    };

    // The first place has no neighbour above, so the list stays as it is. The same holds for
    // "вниз" at the last place.
    QTest::newRow("вверх at the first place") << "BitBtn2" << 0 << list << -1;
    QTest::newRow("вверх at the last place") << "BitBtn2" << last << swapped(last, last - 1) << last - 1;
    QTest::newRow("вверх from (1, 0) to (0, M-1)") << "BitBtn2" << m << swapped(m, m - 1) << m - 1;
    QTest::newRow("вниз at the first place") << "BitBtn3" << 0 << swapped(0, 1) << 1;
    QTest::newRow("вниз at the last place") << "BitBtn3" << last << list << -1;
    QTest::newRow("вниз from (0, M-1) to (1, 0)") << "BitBtn3" << m - 1 << swapped(m - 1, m) << m;
    // Shifting up overwrites the entry before the place; at the first place there is none, so
    // nothing moves.
    QTest::newRow("все вверх at the first place") << "BitBtn1" << 0 << list << -1;
    QTest::newRow("все вверх at (0, 5)") << "BitBtn1" << 5 << shiftedUp(5) << 4;
    QTest::newRow("все вверх from (1, 0)") << "BitBtn1" << m << shiftedUp(m) << m - 1;
    QTest::newRow("все вверх at the last place") << "BitBtn1" << last << shiftedUp(last) << last - 1;
    QTest::newRow("все вниз at the first place") << "BitBtn4" << 0 << shiftedDown(0) << 1;
    QTest::newRow("все вниз from (0, M-1)") << "BitBtn4" << m - 1 << shiftedDown(m - 1) << m;
    // Not shiftedDown(last), which would empty place 103 and lose e103: at the last place the
    // button has to leave the list alone.
    QTest::newRow("все вниз at the last place") << "BitBtn4" << last << list << -1;
}

void ListsTest::moveButtons()
{
    // The fetched variable hides the member function button() inside this test, so the button is
    // reached through click(), which still calls the member.
    QFETCH(QString, button);
    QFETCH(int, place);
    QFETCH(QStringList, expected);
    QFETCH(int, current);
    const int m = 52;
    // The slots are filled before the editor opens, since it reads the sheet on opening. The row
    // count is not set here, so the places rely on a fresh program having N = 25.
    fillSlots(m_program->sleeve, numberedList(2 * m));
    openEditor();
    clickCell(place / m, place % m);
    click(editor(), button.toLatin1().constData());

    QCOMPARE(editor()->model().entries(), expected);
    // After a move the selection follows the entry that was moved; with nothing moved it stays on
    // the clicked place.
    const int expectedCurrent = current < 0 ? place : current;
    const QModelIndex currentIndex = grid()->currentIndex();
    QCOMPARE(currentIndex.column() * m + currentIndex.row(), expectedCurrent);
    QCOMPARE(grid()->selectionModel()->selectedIndexes().size(), 1);
    // The click on a button must not keep the focus from the grid once something has moved, so the
    // keyboard works on the moved entry.
    if (current >= 0)
        QCOMPARE(editor()->focusWidget(), grid());
    // The sheet waits for "ОК".
    QCOMPARE(m_program->sleeve.sheet().CellText(4, 3), QStringLiteral("e0"));
}

using Places = QMap<int, QString>;

void ListsTest::pasteLines_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Places>("expected"); // the places that change
    QTest::addColumn<int>("leftOut");
    const int m = 52;
    Places twelve;
    QString lines;
    // Track i goes to place 1 + i, so the twelve lines fill places 2 to 13. The text ends in a
    // line break, which must not count as a thirteenth, empty line: that would clear place 14.
    for (int i = 1; i <= 12; ++i) {
        twelve.insert(1 + i, QStringLiteral("Кино - Трек %1 - 0:02").arg(i));
        lines += QStringLiteral("Кино - Трек %1 - 0:02\n").arg(i);
    }
    QTest::newRow("twelve copied lines from place 2") << 2 << lines << twelve << 0;
    QTest::newRow("CRLF, no last break, an empty line kept")
        << 0 << "a\r\n\r\nc" << Places{{0, "a"}, {1, ""}, {2, "c"}} << 0;
    QTest::newRow("down the first column into the second")
        << m - 1 << "a\nb\nc" << Places{{m - 1, "a"}, {m, "b"}, {m + 1, "c"}} << 0;
    // Place 103 takes "a"; "b" and "c" have nowhere to go and are counted as left out. Pasting
    // does not wrap round to the start.
    QTest::newRow("past the last place") << 2 * m - 1 << "a\nb\nc" << Places{{2 * m - 1, "a"}} << 2;
    // A tab leads to the same row of the other column, so "b" lands at 52 + 3 = 55 and the next
    // line goes on at place 4.
    QTest::newRow("tabs: rows and the two columns")
        << 3 << "a\tb\nc\td\n" << Places{{3, "a"}, {m + 3, "b"}, {4, "c"}, {m + 4, "d"}} << 0;
    QTest::newRow("one line with a tab") << 0 << "a\tb" << Places{{0, "a"}, {m, "b"}} << 0;
    // Place 52 is already in the second column, so "b" would need a third one and counts as left
    // out, while "c" still goes into the next row.
    QTest::newRow("tabs from the second column: no third")
        << m << "a\tb\nc" << Places{{m, "a"}, {m + 1, "c"}} << 1;
    // "a" and "b" fill row 51 of both columns. Unlike plain lines, a table does not run on from
    // the first column into the second, so "c" and "d" are left out.
    QTest::newRow("tabs past the last row")
        << m - 1 << "a\tb\nc\td" << Places{{m - 1, "a"}, {2 * m - 1, "b"}} << 2;
    // Without a break or a tab pasteText declines the text. An empty map of places stands for
    // that: it returns false, changes nothing and adds no step.
    QTest::newRow("one line is the cell's own text") << 0 << "just one" << Places{} << 0;
}

void ListsTest::pasteLines()
{
    // A paste of copied lines fills places from the current one, one line
    // each, as spreadsheets do, and is one step the editor takes back.
    QFETCH(int, place);
    QFETCH(QString, text);
    QFETCH(Places, expected);
    QFETCH(int, leftOut);
    // The model is tested by itself, without the editor window. Its default size has to be 104
    // places, the size the table's places are worked out for.
    ListEditorModel model;
    QStringList before = numberedList(model.placeCount());
    // Filling the model this way must not add steps to its history, since the count checked below
    // is 1 at most.
    for (int p = 0; p < model.placeCount(); ++p)
        model.setEntryAt(p, before[p]);
    // Stays 0 when the signal does not come, so a paste that fits may either stay silent or report
    // 0.
    int told = 0;
    connect(&model, &ListEditorModel::namesLeftOut, this, [&](int out, int) { told = out; });
    QCOMPARE(model.pasteText(place, text), !expected.isEmpty());
    QStringList after = before;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        after[it.key()] = it.value();
    QCOMPARE(model.entries(), after);
    QCOMPARE(told, leftOut);
    QCOMPARE(model.editHistory().count(), expected.isEmpty() ? 0 : 1);
    // One undo has to bring back the whole paste, however many places it filled. Where nothing was
    // pasted there is no step, and before and after are the same list.
    model.editHistory().undo();
    QCOMPARE(model.entries(), before);
    model.editHistory().redo();
    QCOMPARE(model.entries(), after);
}

void ListsTest::moveButtonsUseTheTopLeftOfASelection()
{
    fillSlots(m_program->sleeve, numberedList(104));
    openEditor();
    auto *model = grid()->model();
    // A range dragged from (1, 5) up to (0, 3): the move acts on (0, 3).
    grid()->selectionModel()->setCurrentIndex(model->index(5, 1), QItemSelectionModel::ClearAndSelect);
    // The selection covers six cells, rows 3 to 5 of both columns, with the current cell at the
    // bottom right. Current cell and top left differ on purpose, so the test tells which of them
    // the button uses.
    grid()->selectionModel()->select(QItemSelection(model->index(3, 0), model->index(5, 1)),
                                     QItemSelectionModel::Select);
    click(editor(), "BitBtn3");
    QCOMPARE(editor()->model().entry(0, 3), QStringLiteral("e4"));
    QCOMPARE(editor()->model().entry(0, 4), QStringLiteral("e3"));
    QCOMPARE(grid()->currentIndex(), model->index(4, 0));
    // The six selected cells shrink to the one entry that moved, now at (0, 4).
    QCOMPARE(grid()->selectionModel()->selectedIndexes(), QModelIndexList{model->index(4, 0)});
}

void ListsTest::clearDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("headersCleared");
    QTest::addColumn<bool>("listCleared");
    QTest::newRow("Очистить все") << "OKBtn2" << true << true;
    QTest::newRow("Очистить список") << "Button1" << false << true;
    QTest::newRow("Отмена") << "CancelBtn" << false << false;
    // An empty button name stands for the Escape key.
    QTest::newRow("Esc") << "" << false << false;
}

void ListsTest::clearDialog()
{
    QFETCH(QString, button);
    QFETCH(bool, headersCleared);
    QFETCH(bool, listCleared);
    prepareSheet(m_program->sleeve, 25);
    const QStringList before = sheetTexts(m_program->sleeve.sheet());
    openEditor();
    // Kept to check that "Отмена" and Esc leave the editor's list as it was.
    const QStringList entries = editor()->model().entries();

    click(editor(), "clear");
    ClearListDialog *dialog = m_program->main.clearDialog();
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    // Not modal: the editor can still be used.
    QVERIFY(!dialog->isModal());
    // This holds for the editor too: it blocks the main window by disabling it, not by being
    // modal, so the dialog and the editor can be used side by side.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(editor()->isEnabled());

    if (button.isEmpty())
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        click(dialog, button.toLatin1().constData());
    QVERIFY(!dialog->isVisible());
    QVERIFY(editor()->isVisible());
    auto *number = editor()->findChild<QLineEdit *>(QStringLiteral("number"));
    auto *title = editor()->findChild<QLineEdit *>(QStringLiteral("title"));
    QCOMPARE(number->text().isEmpty(), headersCleared);
    QCOMPARE(title->text().isEmpty(), headersCleared);
    QCOMPARE(editor()->model().entries(), listCleared ? QStringList(104, QString()) : entries);
    // The clear has emptied the editor's fields alone; up to here the sheet still has its old
    // texts.
    QCOMPARE(sheetTexts(m_program->sleeve.sheet()), before);

    // Only "ОК" takes the clear to the sheet.
    click(editor(), "Button1");
    QCOMPARE(m_program->sleeve.sheet().CellText(3, 3).isEmpty(), headersCleared);
    // Cell (4, 3) is slot 1, which prepareSheet fills, so an empty text there can only come from
    // the clear.
    QCOMPARE(m_program->sleeve.sheet().CellText(4, 3).isEmpty(), listCleared);
}

void ListsTest::drops_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("dropped");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("note"); // what the editor says of the names left out
    const int places = 104;
    const QStringList empty(places, QString());
    // Takes the list by value, so the base lists stay unchanged for the rows that follow.
    auto with = [](QStringList l, const QList<QPair<int, QString>> &entries) {
        for (const auto &e : entries)
            l[e.first] = e.second;
        return l;
    };
    QStringList firstColumn = empty;
    for (int p = 0; p < 52; ++p)
        firstColumn[p] = QStringLiteral("x%1").arg(p);

    // Dropped names go behind the last entry that has a text, or to place 0 when the list is
    // empty.
    QTest::newRow("empty list") << empty << 2 << with(empty, {{0, "f0.mp3"}, {1, "f1.mp3"}}) << QString();
    // The first column is full up to place 51, so the names go on at 52, the top of the second
    // column.
    QTest::newRow("after the first column") << firstColumn << 3
                                            << with(firstColumn, {{52, "f0.mp3"}, {53, "f1.mp3"}, {54, "f2.mp3"}})
                                            << QString();
    // The last text is at place 10, so the name goes to 11. Places 1 to 9 are free but stay empty.
    QTest::newRow("gaps stay") << with(empty, {{0, "a"}, {10, "b"}}) << 1
                               << with(empty, {{0, "a"}, {10, "b"}, {11, "f0.mp3"}}) << QString();
    // Behind place 101 there is room at 102 and 103. Two of the five names fit, and the note gives
    // the other three.
    QTest::newRow("two places left") << with(empty, {{101, "z"}}) << 5
                                     << with(empty, {{101, "z"}, {102, "f0.mp3"}, {103, "f1.mp3"}})
                                     << QStringLiteral("Не поместились 3 из 5 названий.");
    QTest::newRow("full list") << numberedList(places) << 2 << numberedList(places)
                               << QStringLiteral("Не поместились 2 из 2 названий.");
    // One text at the last place is enough to keep names out, although the 103 places before it
    // are free.
    QTest::newRow("last place filled") << with(empty, {{103, "z"}}) << 1 << with(empty, {{103, "z"}})
                                       << QStringLiteral("Не поместились 1 из 1 названий.");
}

void ListsTest::drops()
{
    QFETCH(QStringList, list);
    QFETCH(int, dropped);
    QFETCH(QStringList, expected);
    fillSlots(m_program->sleeve, list);
    openEditor();
    QStringList paths;
    // The files do not exist. The expected entries show that the folder is dropped and the
    // extension stays.
    for (int i = 0; i < dropped; ++i)
        paths.append(QStringLiteral("/музыка/альбом/f%1.mp3").arg(i));
    drop(paths);
    QCOMPARE(editor()->model().entries(), expected);
    // The grid stays laid out for the row count: it says what stayed out,
    // until the editor opens again.
    auto *note = editor()->findChild<QLabel *>(QStringLiteral("leftOutNote"));
    // QTEST takes the expected text from the "note" column itself, so that column is not fetched
    // above.
    QTEST(note->text(), "note");
    click(editor(), "cancel");
    openEditor();
    QCOMPARE(note->text(), QString());
}

void ListsTest::droppedNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("file") << "/home/ира/Музыка/01 Песня.mp3" << "01 Песня.mp3";
    QTest::newRow("folder") << "/home/ира/Музыка" << "Музыка";
    QTest::newRow("root") << "/" << "";
    QTest::newRow("folder given with a closing slash") << "/home/ира/Музыка/" << "Музыка";
}

void ListsTest::droppedNames()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    openEditor();
    // The second path shows that the first takes up one place whatever its name is: for "/" the
    // name is empty, yet "after" still goes to place 1.
    drop({path, QStringLiteral("/tmp/after")});
    QCOMPARE(editor()->model().entry(0, 0), name);
    QCOMPARE(editor()->model().entry(0, 1), QStringLiteral("after"));
}

void ListsTest::layoutFollowsTheSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("fil1");
    QTest::addColumn<QRect>("files");
    QTest::addColumn<int>("columnWidth");
    QTest::addColumn<int>("panelLeft");
    QTest::addColumn<int>("editWidth");
    QTest::addColumn<int>("label5Left");
    // Widths and heights do not follow one formula through all three rows: "fil1" is 133 narrower
    // and 112 lower than the window at 630 x 450 and 800 x 600, but 134 and 107 at the design
    // size. So a row cannot be worked out from its neighbours. The panel's left edge and the
    // edits' width do keep a fixed distance, 127 and 102 pixels less than the window's width.
    QTest::newRow("design size") << QSize(655, 500) << QRect(4, 64, 521, 393) << QRect(3, 32, 511, 353) << 244 << 528
                                 << 553 << 288;
    QTest::newRow("minimum size") << QSize(630, 450) << QRect(4, 64, 497, 338) << QRect(3, 32, 487, 296) << 231
                                  << 503 << 528 << 273;
    QTest::newRow("800 x 600") << QSize(800, 600) << QRect(4, 64, 667, 488) << QRect(3, 32, 657, 446) << 316 << 673
                               << 698 << 358;
}

void ListsTest::layoutFollowsTheSize()
{
    QFETCH(QSize, size);
    openEditor();
    // Resizing to the size a window already has changes nothing, so without this step a row could
    // pass on the layout the editor opened with.
    editor()->resize(800, 700); // away from the size under test first
    editor()->resize(size);
    // Catches a size the window refused or corrected, such as one below its minimum, before the
    // geometry checks could mislead.
    QCOMPARE(editor()->size(), size);
    QTEST(editor()->findChild<QWidget *>(QStringLiteral("fil1"))->geometry(), "fil1");
    QTEST(grid()->geometry(), "files");
    QTEST(grid()->horizontalHeader()->defaultSectionSize(), "columnWidth");
    // The default section size alone would not show a column that has a width of its own, so the
    // second column is measured as well.
    QTEST(grid()->columnWidth(1), "columnWidth");
    QTEST(editor()->findChild<QWidget *>(QStringLiteral("Panel1"))->x(), "panelLeft");
    QTEST(editor()->findChild<QWidget *>(QStringLiteral("number"))->width(), "editWidth");
    QTEST(editor()->findChild<QWidget *>(QStringLiteral("title"))->width(), "editWidth");
    QTEST(editor()->findChild<QWidget *>(QStringLiteral("Label5"))->x(), "label5Left");
}

void ListsTest::geometryInTheSettingsFile()
{
    // The program started by init() has to end before the file is removed, as ending it can write
    // the file again.
    endProgram();
    const QString iniPath = IniFile::defaultPath();
    QFile::remove(iniPath);

    // First run: the defaults 100 x 100 give way to the minimum size.
    startProgram();
    QCOMPARE(editor()->size(), QSize(630, 450));
    // Within the 800 x 600 screen: a window that would leave it is kept on it.
    m_program->main.move(20, 10);
    m_program->main.resize(700, 560);
    openEditor();
    // Both rectangles include the window frame, and the halves are rounded down by integer
    // division; the first showing centres the editor on the main window.
    const QRect owner = m_program->main.frameGeometry();
    const QRect placed = editor()->frameGeometry();
    QCOMPARE(placed.x(), owner.x() + (owner.width() - placed.width()) / 2);
    QCOMPARE(placed.y(), owner.y() + (owner.height() - placed.height()) / 2);
    // Later showings leave it where the user put it.
    editor()->move(5, 6);
    editor()->resize(700, 520);
    // Closing with "Отмена" discards edits to the list but not the window's new place and size.
    click(editor(), "cancel");
    openEditor();
    QCOMPARE(editor()->frameGeometry().topLeft(), QPoint(5, 6));
    click(editor(), "cancel");
    endProgram();

    // Read after the program has ended, when the geometry must be in the file. The editor was
    // already hidden by then, so its place and size have to survive that.
    const IniFile ini(iniPath);
    QCOMPARE(ini.readInteger(QStringLiteral("Size F2"), QStringLiteral("Width"), 0), 700);
    QCOMPARE(ini.readInteger(QStringLiteral("Size F2"), QStringLiteral("Height"), 0), 520);
    QCOMPARE(ini.readInteger(QStringLiteral("Position F2"), QStringLiteral("X"), 0), 5);
    QCOMPARE(ini.readInteger(QStringLiteral("Position F2"), QStringLiteral("Y"), 0), 6);

    // The size carries over to the next run; a stored size below the minimum does not.
    startProgram();
    QCOMPARE(editor()->size(), QSize(700, 520));
    // Ended before the file is edited by hand, so that a running program cannot write its own size
    // over the 300 set below.
    endProgram();
    IniFile stored(iniPath);
    stored.setInteger(QStringLiteral("Size F2"), QStringLiteral("Width"), 300);
    QVERIFY(stored.save());
    startProgram();
    // Width and height are limited separately: the stored 300 is raised to 630, while the stored
    // height of 520 is kept.
    QCOMPARE(editor()->size(), QSize(630, 520));
}

void ListsTest::controls_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    // Adds one data row named after window and control, such as "editor Label1", so a failure says
    // which control is off. The rectangle is relative to the control's parent: {4, 8, 37, 37} lies
    // inside its group box, not in the window.
    auto row = [](const char *window, const char *name, QRect place, const char *text, const char *hint = "") {
        QTest::newRow((QByteArray(window) + " " + name).constData())
            << QString(window) << QString(name) << place << QString::fromUtf8(text) << QString::fromUtf8(hint);
    };
    // The editor's rows hold for the design size of 655 x 500, which the test sets before it
    // measures.
    row("editor", "Label1", {4, 4, 77, 21}, "Заголовок 1");
    row("editor", "Label2", {4, 28, 77, 21}, "Заголовок 2");
    row("editor", "number", {88, 5, 553, 21}, "");
    row("editor", "title", {88, 27, 553, 21}, "");
    row("editor", "fil1", {4, 64, 521, 393}, "Список файлов");
    row("editor", "Label3", {8, 16, 241, 17}, "Наименование ");
    row("editor", "Label5", {288, 16, 161, 17}, "Наименование/комментарий");
    row("editor", "files", {3, 32, 511, 353}, "");
    row("editor", "Panel1", {528, 60, 117, 389}, "");
    row("editor", "clear", {4, 5, 105, 40}, "Очистить");
    row("editor", "scan", {4, 49, 105, 40}, "Сканировать");
    row("editor", "GroupBox1", {14, 89, 43, 85}, "");
    // The four move buttons have no caption, so the tooltip is the one place where their function
    // is spelled out.
    row("editor", "BitBtn2", {4, 8, 37, 37}, "", "вверх");
    row("editor", "BitBtn3", {4, 44, 37, 37}, "", "вниз");
    row("editor", "GroupBox2", {57, 89, 43, 85}, "");
    row("editor", "BitBtn1", {4, 8, 35, 37}, "", "все вверх");
    row("editor", "BitBtn4", {4, 44, 35, 37}, "", "все вниз");
    row("editor", "cancel", {4, 253, 105, 40}, "Отмена");
    row("editor", "Button1", {4, 297, 105, 40}, "ОК");
    row("clear dialog", "Label1", {64, 16, 150, 17}, "Способ очистки");
    row("clear dialog", "OKBtn2", {8, 45, 90, 25}, "Очистить все");
    row("clear dialog", "Button1", {104, 45, 97, 25}, "Очистить список");
    row("clear dialog", "CancelBtn", {207, 45, 75, 25}, "Отмена");
    // The right column makes room for "Названия из тегов" under "Дописывать":
    // the three switches closer together, everything below 16 pixels lower.
    // "Кодировка 8-битных тегов" takes a line under the result list.
    row("scanner", "filelist", {4, 4, 313, 513}, "");
    row("scanner", "TagEncodingLabel", {4, 524, 153, 21}, "Кодировка 8-битных тегов");
    row("scanner", "tagEncoding", {160, 524, 157, 22}, "");
    row("scanner", "Label4", {56, 552, 105, 21}, "Общее количество:");
    row("scanner", "kol", {160, 552, 157, 21}, "0");
    row("scanner", "Label3", {320, 4, 141, 25}, "Уровень сканирования директорий");
    row("scanner", "ur", {328, 40, 113, 21}, "1");
    row("scanner", "UpDown1", {444, 36, 21, 25}, "");
    row("scanner", "GroupBox1", {324, 68, 137, 85}, "Файлы");
    row("scanner", "hidden", {8, 16, 97, 25}, "Скрытые");
    row("scanner", "sys", {8, 36, 97, 25}, "Системные");
    row("scanner", "read", {8, 56, 97, 25}, "Только чтение");
    row("scanner", "all", {324, 160, 137, 25}, "Добавить все");
    row("scanner", "sort", {324, 184, 137, 25}, "Дописывать");
    row("scanner", "tags", {324, 208, 137, 25}, "Названия из тегов");
    row("scanner", "Button2", {324, 240, 137, 29}, "Очистить");
    row("scanner", "GroupBox2", {324, 276, 137, 149}, "");
    row("scanner", "Label1", {8, 12, 121, 21}, "Расширение(без точки)");
    // The mask starts as "*", and its tooltip is compared word for word, so a change to the help
    // text has to be made here too.
    row("scanner", "mask", {8, 32, 121, 21}, "*",
        "Окончание имени файла, любой длины и в любом регистре: flac, ogg. Несколько масок через «;», «,» или "
        "пробел: ogg;flac. Маска с «-» впереди исключает: flac -концерт.flac. «*» — все файлы, пустая маска — ни одного.");
    row("scanner", "Label2", {8, 60, 121, 21}, "Путь");
    row("scanner", "path2", {8, 80, 121, 21}, "");
    row("scanner", "Button1", {12, 108, 113, 29}, "Обзор");
    row("scanner", "two", {324, 432, 145, 21}, "Передать в оба столбца");
    row("scanner", "go", {324, 460, 137, 33}, "Начать ...");
    row("scanner", "Button3", {324, 500, 137, 33}, "Передать");
    row("scanner", "close2", {324, 540, 137, 33}, "Закрыть");
}

void ListsTest::controls()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    // The casts give the branches one common type, which the conditional operator needs. A window
    // name other than the first two means the clear dialog.
    QWidget *w = window == "editor" ? static_cast<QWidget *>(editor())
        : window == "scanner"       ? static_cast<QWidget *>(m_program->main.scanner())
                                    : static_cast<QWidget *>(m_program->main.clearDialog());
    // The editor lays itself out by its size and does not start at the design size, so it is
    // brought to the size the table was written for.
    if (window == "editor")
        w->resize(655, 500);
    // Searched from the chosen window, because names such as "Label1" and "Button1" occur in more
    // than one of them.
    QWidget *control = w->findChild<QWidget *>(name);
    QVERIFY(control);
    QTEST(control->geometry(), "place");
    QTEST(controlText(control), "text");
    QTEST(control->toolTip(), "hint");
}

void ListsTest::batchEdit()
{
    QTemporaryDir dir;
    // A byte order mark and CRLF line ends, as editors on Windows write them.
    const QString list = writeFile(dir.filePath(QStringLiteral("list.txt")),
                                   "\xEF\xBB\xBF"
                                   "Диск 1\r\nЛучшее\r\nПервая\r\n\r\nТретья\r\n");

    const ProgramRun r = runBatch({QStringLiteral("edit"), list, QStringLiteral("dump")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    const QJsonObject state = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(state.value(QStringLiteral("documentModified")).toInt(), 1);
    QMap<QPair<int, int>, QString> texts;
    // Empty cells are skipped, so comparing the whole map below also proves that no other cell
    // received a text.
    for (const QJsonValue &cell : state.value(QStringLiteral("cells")).toArray()) {
        const QJsonObject c = cell.toObject();
        if (!c.value(QStringLiteral("text")).toString().isEmpty())
            texts[{c.value(QStringLiteral("row")).toInt(), c.value(QStringLiteral("col")).toInt()}] =
                c.value(QStringLiteral("text")).toString();
    }
    // The first two lines of the list are the headers, the rest are entries. The fourth line is
    // empty and still takes its slot, so row 5 is missing here and "Третья" stands in row 6. The
    // byte order mark must not show up in "Диск 1", and the last line break adds no entry.
    const QMap<QPair<int, int>, QString> expected{{{3, 3}, QStringLiteral("Диск 1")},
                                                   {{3, 5}, QStringLiteral("Лучшее")},
                                                   {{4, 3}, QStringLiteral("Первая")},
                                                   {{6, 3}, QStringLiteral("Третья")}};
    QCOMPARE(texts, expected);

    // An entry for the second column's first slot is line 2 + 52 + 1; what runs past the list is reported.
    QStringList lines{QStringLiteral("h1"), QStringLiteral("h2")};
    // Two entries more than the 2 * 52 = 104 places: n0 to n103 fit, n104 and n105 do not.
    for (int p = 0; p < 106; ++p)
        lines.append(QStringLiteral("n%1").arg(p));
    writeFile(list, lines.join('\n').toUtf8());
    const ProgramRun full = runBatch({QStringLiteral("edit"), list, QStringLiteral("dump")});
    // Entries that do not fit are a warning, not an error: the run goes on to the dump and ends
    // with 0.
    QCOMPARE(full.exitCode, 0);
    QVERIFY(full.err.startsWith("tarnisol-batch: step 1 (edit): warning: "));
    QVERIFY(full.err.contains(": 2"));
    const QJsonArray cells = QJsonDocument::fromJson(full.out).object().value(QStringLiteral("cells")).toArray();
    // n52 has to open the second column at (4, 5) and n103 has to close it at (55, 5), the last
    // slot.
    for (const QJsonValue &cell : cells) {
        const QJsonObject c = cell.toObject();
        if (c.value(QStringLiteral("row")).toInt() == 4 && c.value(QStringLiteral("col")).toInt() == 5)
            QCOMPARE(c.value(QStringLiteral("text")).toString(), QStringLiteral("n52"));
        if (c.value(QStringLiteral("row")).toInt() == 55 && c.value(QStringLiteral("col")).toInt() == 5)
            QCOMPARE(c.value(QStringLiteral("text")).toString(), QStringLiteral("n103"));
    }
}

void ListsTest::batchEditFailures()
{
    QTemporaryDir dir;
    const ProgramRun missing = runBatch({QStringLiteral("edit"), dir.filePath(QStringLiteral("нет.txt"))});
    // A step that fails while running ends with exit code 1, and the message names the step by
    // number and command.
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(missing.err.startsWith("tarnisol-batch: step 1 (edit): "));

    // The single byte E9 is "é" in Latin-1 but not valid UTF-8, where it would need continuation
    // bytes after it.
    const QString latin1 = writeFile(dir.filePath(QStringLiteral("latin1.txt")), "Caf\xE9\n");
    const ProgramRun wrongCode = runBatch({QStringLiteral("edit"), latin1, QStringLiteral("dump")});
    QCOMPARE(wrongCode.exitCode, 1);
    // The failed edit stops the run before the dump, so no half-done state is printed.
    QVERIFY(wrongCode.out.isEmpty());

    // A missing argument gives 2, which tells a wrong command line apart from a step that failed.
    QCOMPARE(runBatch({QStringLiteral("edit")}).exitCode, 2);
}

// Builds a QApplication before the tests run, as the windows need one. The moc file is included
// below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(ListsTest)
#include "test_lists.moc"
