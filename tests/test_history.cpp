// Undo and redo: every command that changes the sleeve is one step, undo gives
// back the sleeve from before it exactly, redo the sleeve after it, and the
// modified mark follows the last open, New or save.
#include "testsupport.h"

#include "app/mainwindow.h"
#include "app/listeditorwindow.h"
#include "app/sheetview.h"
#include "app/updownarrows.h"
#include "commands/sleevecommands.h"
#include "commands/sleevehistory.h"
#include "settings/inifile.h"
#include "settings/registrystore.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"
#include "sheet/sleevejson.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

// Exercises undo and redo at three levels: whole batch runs that dump the sleeve as JSON, a
// SleeveHistory driven directly on a Sleeve, and the main window worked with mouse, key and drop
// events. The step tests take the sleeve's JSON before a command, after it, after undo and after
// redo, and compare whole objects, so a field that undo misses shows up without a check of its
// own. The tests share one temporary directory, filled by initTestCase, and the stored settings.
// What one test leaves in the settings reaches the next, so tests that depend on the recent
// documents clear them first.
class TestHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    // Qt Test calls the slot with the _data ending first and then runs the test of the same name
    // once for each row it added. The two names must stay paired.
    void batchStepIsUndone_data();
    void batchStepIsUndone();
    void batchNewStepClearsRedo();
    void batchUndoToSavedState();
    void batchNothingToUndo();
    void batchOpenAndNewStartAfresh();

    void commandThatChangesNothingLeavesNoStep();
    void failedCommandKeepsWhatItDid();
    void undoGivesBackTheTypedRowCount();
    void historyKeepsItsLimit();

    void windowStepIsUndone_data();
    void windowStepIsUndone();
    void windowUndoToSavedState();
    void inputWaitsWhileMusicIsRead();
    void windowAsksBeforeReplacingChanges_data();
    void windowAsksBeforeReplacingChanges();
    void recentDocumentsKeepEightNewestFirst();
    void windowRecentDocuments();
    void windowTitleOfTheStartDocument_data();
    void windowTitleOfTheStartDocument();

private:
    // Rows in the data tables are written before their paths are known to the test, so they carry
    // {dir} and {data} as placeholders that are filled in when the arguments are built.
    QString expand(const QString &word) const;
    QJsonObject readDump(const QString &name) const;

    // Holds the input files, the dumps and the saved documents of the tests. QTemporaryDir deletes
    // it with its contents when the test object goes.
    QTemporaryDir m_dir;
};

namespace {

// Everything but what tells whether undo and redo are possible.
QJsonObject sleeveOf(QJsonObject dump)
{
    // These two flags have to differ between states that are otherwise equal: before the first
    // step canRedo is false, after undoing it canRedo is true. The parameter is a copy, so the
    // caller's dump keeps them and can still be asked. documentModified stays in and is compared.
    dump.remove(QStringLiteral("canUndo"));
    dump.remove(QStringLiteral("canRedo"));
    return dump;
}


} // namespace

// Runs once before the tests. A failed check here makes Qt Test skip them, which is wanted, since
// they read the files written below.
void TestHistory::initTestCase()
{
    isolateSettings();
    QVERIFY(m_dir.isValid());
    writeFile(m_dir.filePath("list.txt"), "Диск 1\nЛучшее\nПервая\nВторая\n");
    // A one-letter body is enough, as the tests that use these files go by their names. CD1 puts
    // one of them a folder deeper, for the folder scan and for dropping a folder.
    for (const char *name : {"music/a.mp3", "music/b.mp3", "music/CD1/c.mp3"})
        writeFile(m_dir.filePath(name), "x");
    // Two tracks, the second starting at one minute. The x.flac named here is not created by the
    // test; only the sheet's text is there to import.
    writeFile(m_dir.filePath("disc.cue"), "PERFORMER \"Artist\"\nTITLE \"Disc\"\nFILE \"x.flac\" WAVE\n"
                                          "  TRACK 01 AUDIO\n    TITLE \"One\"\n    INDEX 01 00:00:00\n"
                                          "  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 01 01:00:00\n");
}

QString TestHistory::expand(const QString &word) const
{
    QString w = word;
    w.replace(QStringLiteral("{dir}"), m_dir.path());
    // The macro must expand to a string literal, because QStringLiteral builds its data at compile
    // time and takes no variable.
    w.replace(QStringLiteral("{data}"), QStringLiteral(TARNISOL_TEST_DATA));
    return w;
}

// Reads a dump back from m_dir, so the run that wrote it under a relative name must have been
// given m_dir.path(). Text that is no JSON object comes back as an empty object, not as an error.
QJsonObject TestHistory::readDump(const QString &name) const
{
    return QJsonDocument::fromJson(readFile(m_dir.filePath(name))).object();
}

// The setup words run before the first dump, so their steps are not the one being tested. They
// also make sure that the command has something to change, since the test demands a difference
// between before and after.
void TestHistory::batchStepIsUndone_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("command");

    const QStringList none;
    QTest::newRow("rows grow") << none << QStringList{"rows", "30"};
    QTest::newRow("rows to 104") << QStringList{"edit", "{dir}/list.txt", "rows", "30"}
                                 << QStringList{"rows", "104"};
    // A new sleeve has 25 rows, so it is grown to 40 first; "rows 25" on a fresh one would change
    // nothing and leave no step.
    QTest::newRow("rows shrink") << QStringList{"rows", "40", "setca", "on"} << QStringList{"rows", "25"};
    QTest::newRow("up") << none << QStringList{"up"};
    // The arrows of a new sleeve stand at their lower end, so without the 30 rows there would be
    // no step down to take.
    QTest::newRow("down") << QStringList{"rows", "30"} << QStringList{"down"};
    QTest::newRow("grid on") << none << QStringList{"setca", "on"};
    QTest::newRow("grid off") << QStringList{"setca", "on", "rows", "30"} << QStringList{"setca", "off"};
    QTest::newRow("cut-out hidden") << none << QStringList{"wyr2", "on"};
    // Column comes before row in these words: "select 3 4 3 4" in batchNothingToUndo gives
    // startRow 4. Selecting is no step itself, so the undo that follows hits the alignment.
    QTest::newRow("align") << QStringList{"select", "3", "4", "5", "20"} << QStringList{"align", "right"};
    QTest::newRow("font") << QStringList{"select", "3", "3", "5", "3"}
                          << QStringList{"font", "Liberation Serif", "16", "bold", "italic"};
    QTest::newRow("playlist") << none << QStringList{"m3u", "{data}/import/mixed.m3u"};
    QTest::newRow("CUE sheet") << QStringList{"edit", "{dir}/list.txt"} << QStringList{"cue", "{dir}/disc.cue"};
    QTest::newRow("drop") << QStringList{"edit", "{dir}/list.txt"}
                          << QStringList{"drop", "2", "/home/u/one.mp3", "/home/u/Two"};
    QTest::newRow("list editor") << none << QStringList{"edit", "{dir}/list.txt"};
    QTest::newRow("scan") << QStringList{"rows", "26"} << QStringList{"scan", "{dir}/music", "mp3", "2", "replace-both"};
    // The list is loaded first so that the clearing has texts to take away.
    QTest::newRow("menu new") << QStringList{"edit", "{dir}/list.txt"} << QStringList{"clear"};
    // Opening starts the history afresh, so here undo must lead back to an unmodified document
    // with nothing further to undo, although the run had a command before the step.
    QTest::newRow("after open") << QStringList{"open", "{data}/documents/saved-25.tnl"} << QStringList{"rows", "31"};
}

void TestHistory::batchStepIsUndone()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, command);

    QStringList args;
    // All words go into one run, because a new run starts with an empty history. The order is
    // setup, dump, command, dump, undo, dump, redo, dump, which gives one file for each of the
    // four states.
    for (const QString &w : setup + QStringList{"dump", "before.json"} + command
                              + QStringList{"dump", "after.json", "undo", "dump", "undone.json", "redo", "dump",
                                            "redone.json"})
        args << expand(w);
    const ProgramRun r = runBatch(args, m_dir.path());
    QVERIFY2(r.exitCode == 0, r.err.constData());

    const QJsonObject before = readDump("before.json"), after = readDump("after.json");
    const QJsonObject undone = readDump("undone.json"), redone = readDump("redone.json");
    // An unreadable dump is an empty object, and two empty objects compare equal. This keeps the
    // comparisons below from passing on nothing.
    QVERIFY(!before.isEmpty() && !redone.isEmpty());
    QCOMPARE(after["documentModified"].toInt(), 1);
    QVERIFY(sleeveOf(after) != sleeveOf(before));
    QVERIFY(after["canUndo"].toBool());
    QVERIFY(!after["canRedo"].toBool());
    // Every cell, height, object, switch, the row count and the selection, and
    // the modified mark as it stood before.
    QCOMPARE(sleeveOf(undone), sleeveOf(before));
    // Compared with the state before, not with false: after a setup such as "rows 30" there is
    // still a step to take back, while with an empty setup there is none.
    QCOMPARE(undone["canUndo"].toBool(), before["canUndo"].toBool());
    QVERIFY(undone["canRedo"].toBool());
    QCOMPARE(sleeveOf(redone), sleeveOf(after));
    QVERIFY(redone["canUndo"].toBool());
    QVERIFY(!redone["canRedo"].toBool());
}

void TestHistory::batchNewStepClearsRedo()
{
    // The sleeve goes to 30 rows, cut-out hidden, cut-out shown again, grid on. The grid step
    // takes the place of the undone cut-out step, so the history holds rows and grid, and the two
    // undos at the end reach the start.
    const ProgramRun r = runBatch({"rows", "30", "wyr2", "on", "undo", "setca", "on", "dump", "a.json", "redo",
                                    "dump", "b.json", "undo", "undo", "dump", "c.json"},
                                   m_dir.path());
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QJsonObject a = readDump("a.json"), b = readDump("b.json"), c = readDump("c.json");
    QVERIFY(!a["canRedo"].toBool());
    QVERIFY(!a["wyr2"].toBool());
    QVERIFY(a["setca"].toBool());
    // Redo with nothing to redo changes nothing.
    QCOMPARE(b, a);
    // Two steps back lead to the start: the cut-out step is gone.
    QCOMPARE(c["rows"].toString(), QStringLiteral("25"));
    QVERIFY(!c["setca"].toBool() && !c["wyr2"].toBool());
    QVERIFY(!c["canUndo"].toBool());
    QCOMPARE(c["documentModified"].toInt(), 0);
}

void TestHistory::batchUndoToSavedState()
{
    // The mark should go 0 after the save, 1 with the grid on, 0 after one undo, 1 after the
    // second, which goes back past the save to 25 rows, and 0 again after the redo to 30.
    const ProgramRun r = runBatch({"rows", "30", "save", "saved.tnl", "dump", "saved.json", "setca", "on", "dump",
                                    "changed.json", "undo", "dump", "back.json", "undo", "dump", "further.json",
                                    "redo", "dump", "again.json"},
                                   m_dir.path());
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(readDump("saved.json")["documentModified"].toInt(), 0);
    QCOMPARE(readDump("changed.json")["documentModified"].toInt(), 1);
    QCOMPARE(sleeveOf(readDump("back.json")), sleeveOf(readDump("saved.json")));
    QCOMPARE(readDump("back.json")["documentModified"].toInt(), 0);
    // Before the save is as modified as after it.
    QCOMPARE(readDump("further.json")["documentModified"].toInt(), 1);
    // Shows that the second undo really went past the save: saving leaves the earlier steps in the
    // history.
    QCOMPARE(readDump("further.json")["rows"].toString(), QStringLiteral("25"));
    QCOMPARE(readDump("again.json")["documentModified"].toInt(), 0);
}

void TestHistory::batchNothingToUndo()
{
    // The last "dump" has no file name, so its JSON goes to standard output and is read from
    // r.out. Nothing is written to a file, so no directory is passed.
    const ProgramRun r = runBatch({"undo", "redo", "select", "3", "4", "3", "4", "undo", "dump"});
    QCOMPARE(r.exitCode, 0);
    // Undo and redo with no step to take are quiet: the exit code stays 0 and there is no message.
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(o["canUndo"].toBool(), false);
    QCOMPARE(o["canRedo"].toBool(), false);
    QCOMPARE(o["documentModified"].toInt(), 0);
    // A selection is no change to take back.
    QCOMPARE(o["selection"].toObject()["startRow"].toInt(), 4);
}

void TestHistory::batchOpenAndNewStartAfresh()
{
    const QString doc = expand("{data}/documents/saved-25.tnl");
    // "rows 30" is there so that open has a step to forget; the undo after it must not bring the
    // old 30 rows into the opened document. "setca on" does the same service for new.
    const ProgramRun r = runBatch({"rows", "30", "open", doc, "dump", "opened.json", "undo", "dump", "undone.json",
                                    "setca", "on", "new", "dump", "new.json"},
                                   m_dir.path());
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QJsonObject opened = readDump("opened.json");
    QVERIFY(!opened["canUndo"].toBool());
    QCOMPARE(opened["documentModified"].toInt(), 0);
    // Whole dumps are compared here, canUndo and canRedo included, because the undo found no step
    // and may not even leave a redo behind.
    QCOMPARE(readDump("undone.json"), opened);
    const QJsonObject fresh = readDump("new.json");
    QVERIFY(!fresh["canUndo"].toBool() && !fresh["canRedo"].toBool());
    QCOMPARE(fresh["documentModified"].toInt(), 0);

    // A failed open keeps the history as it was.
    const ProgramRun failed = runBatch({"--keep-going", "rows", "30", "open", m_dir.filePath("missing.tnl"), "dump"});
    QCOMPARE(failed.exitCode, 1);
    const QJsonObject kept = QJsonDocument::fromJson(failed.out).object();
    QVERIFY(kept["canUndo"].toBool());
    QCOMPARE(kept["documentModified"].toInt(), 1);
}

// record runs the command it is given and returns whether a step was kept. A command without
// effect must return false, add nothing to the count and leave the modified mark alone.
void TestHistory::commandThatChangesNothingLeavesNoStep()
{
    Sleeve sleeve;
    SleeveHistory history(sleeve);
    // The arrows at their lower end, the grid switch to the state it has.
    QVERIFY(!history.record(SleeveStep::RowCount, [&] { SleeveCommands::stepUpDown(sleeve, -1); }));
    QVERIFY(!history.record(SleeveStep::ListGrid, [&] { sleeve.setListGridShown(false); }));
    QVERIFY(!history.canUndo());
    // Checked apart from canUndo, since a record that marked the document first and compared later
    // would still leave the mark at 1.
    QCOMPARE(sleeve.documentModified(), quint8(0));

    // Types the text and runs the change inside one record, as one step: rowCountInput takes its
    // number from the text set just before.
    const auto typeRows = [&](const QString &text) {
        return history.record(SleeveStep::RowCount, [&] {
            sleeve.setRowsText(text);
            SleeveCommands::rowCountInput(sleeve);
        });
    };
    QVERIFY(typeRows(QStringLiteral("30")));
    // Enter, then the focus leaving `rows`: the same count twice is one step.
    QVERIFY(!typeRows(QStringLiteral("30")));
    QCOMPARE(history.count(), 1);
    QCOMPARE(history.undoText(), QStringLiteral("изменение количества строк"));
    QCOMPARE(sleeve.documentModified(), quint8(1));
}

// A command that throws halfway has already changed the sleeve. record passes the exception on but
// keeps the change as a step, so the user can take back the part that was done.
void TestHistory::failedCommandKeepsWhatItDid()
{
    Sleeve sleeve;
    SleeveHistory history(sleeve);
    const QJsonObject before = sleeveToJson(sleeve);
    QVERIFY_THROWS_EXCEPTION(SleeveError, history.record(SleeveStep::ListEdit, [&] {
        sleeve.sheet().SetCellText(4, 3, QStringLiteral("first"));
        throw SleeveError(QStringLiteral("halfway"));
    }));
    QCOMPARE(sleeve.sheet().CellText(4, 3), QStringLiteral("first"));
    QVERIFY(history.canUndo());
    QCOMPARE(sleeve.documentModified(), quint8(1));
    // The undo also clears the mark, since the JSON compared next was taken while the document was
    // unmodified.
    history.undo();
    QCOMPARE(sleeveToJson(sleeve), before);

    // A refused row count changes nothing and leaves no step.
    QVERIFY_THROWS_EXCEPTION(SleeveError, history.record(SleeveStep::RowCount, [&] {
        sleeve.setRowsText(QStringLiteral("2x"));
        SleeveCommands::rowCountInput(sleeve);
    }));
    // The count is still 1 although nothing can be undone: the list step taken back above stays
    // counted, waiting for redo. The refused command neither added to it nor threw it away.
    QCOMPARE(history.count(), 1);
    QVERIFY(!history.canUndo());
    QCOMPARE(sleeveToJson(sleeve), before);
}

void TestHistory::undoGivesBackTheTypedRowCount()
{
    // In the window `rows` holds what is typed before Enter runs the change.
    Sleeve sleeve;
    SleeveHistory history(sleeve);
    const QJsonObject before = sleeveToJson(sleeve);
    // Set outside record on purpose. A record that took the state as it found it would hold "30"
    // as the text from before, and undo would leave 30 in the field of a 25-row sheet.
    sleeve.setRowsText(QStringLiteral("30"));
    QVERIFY(history.record(SleeveStep::RowCount, [&] { SleeveCommands::rowCountInput(sleeve); }));
    const QJsonObject after = sleeveToJson(sleeve);
    history.undo();
    QCOMPARE(sleeve.rowsText(), QStringLiteral("25"));
    QCOMPARE(sleeveToJson(sleeve), before);
    history.redo();
    QCOMPARE(sleeveToJson(sleeve), after);

    // A count typed and left waiting while another command runs is still
    // not the sheet's count.
    sleeve.setRowsText(QStringLiteral("40"));
    QVERIFY(history.record(SleeveStep::Cutout, [&] { sleeve.setCutoutHidden(true); }));
    // The count now changes from 30 to 40, after the cut-out step was recorded with 40 already
    // waiting in the field. Undoing this step must give the text 30, the sheet's count, and not
    // the waiting 40.
    QVERIFY(history.record(SleeveStep::RowCount, [&] { SleeveCommands::rowCountInput(sleeve); }));
    history.undo();
    QCOMPARE(sleeve.rowsText(), QStringLiteral("30"));
    QCOMPARE(sleeve.sheet().MaxRow(), after["maxRow"].toInt());
}

void TestHistory::historyKeepsItsLimit()
{
    Sleeve sleeve;
    SleeveHistory history(sleeve);
    // The bounds are inclusive, so this records Limit + 6 steps, each a real change because the
    // switch is flipped every time. The six oldest fall out.
    for (int i = 0; i <= SleeveHistory::Limit + 5; ++i)
        history.record(SleeveStep::Cutout, [&] { sleeve.setCutoutHidden(!sleeve.cutoutHidden()); });
    QCOMPARE(history.count(), SleeveHistory::Limit);
    // Ends after the Limit steps still held. The six forgotten flips are an even number, so the
    // cut-out stands as it did at the start, and yet the mark must stay 1.
    while (history.canUndo())
        history.undo();
    // The oldest steps are forgotten, and the start with them: the sleeve
    // never comes back to a state known to be saved.
    QCOMPARE(sleeve.documentModified(), quint8(1));
}

// --- the window ---

namespace {

// A key pressed in the main window, as the user does once back from a dialog.
void pressInWindow(MainWindow &w, int key, Qt::KeyboardModifiers modifiers)
{
    // Window shortcuts reach the active window only, and after a dialog has closed the main window
    // need not have become active again by itself.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The key goes to the sheet and not to whatever has the focus: a line edit such as `rows`
    // would take Ctrl+Z for its own text undo. A failed check above returns from this helper only,
    // and the test goes on without the key.
    QTest::keyClick(w.sheetView(), Qt::Key(key), modifiers);
}

// Files dropped on the main window's sheet from the file manager.
void dropOnSheet(MainWindow &w, const QStringList &paths)
{
    // Both events merely point to this object. sendEvent returns after the event is handled, so it
    // lives long enough on the stack.
    QMimeData files;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    files.setUrls(urls);
    // The events go to the native window, which looks up the widget under the point, so the middle
    // of the sheet has to be given in the main window's coordinates.
    const QPoint onSheet = w.sheetView()->mapTo(&w, w.sheetView()->rect().center());
    // The enter event must come first: Qt hands a drop to the widget that accepted the drag, and
    // without one the drop is lost.
    QDragEnterEvent enter(onSheet, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.windowHandle(), &enter);
    QDropEvent drop(QPointF(onSheet), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.windowHandle(), &drop);
}

// The list is kept in the settings and outlives a test and its windows, so a test that compares
// the whole list has to start from an empty one.
void clearRecentDocuments()
{
    RegistryStore store;
    for (const QString &path : store.recentDocuments())
        store.removeRecentDocument(path);
}

// A command of the main window, given as words, done as a user does it.
void perform(MainWindow &w, const QString &command, const QString &dir)
{
    // The first word picks the control and the rest are its arguments, so an argument can hold no
    // space. The checks below return from perform alone; a failure is recorded, but the calling
    // test carries on.
    const QStringList words = command.split(QLatin1Char(' '));
    const QString &what = words.first();
    if (what == "rows") {
        auto *rows = findControl<QLineEdit>(&w, "rows");
        rows->setFocus();
        // Selecting everything makes the typed digits replace the old count; otherwise 30 would be
        // added to the 25 already there. The change itself runs on Return.
        rows->selectAll();
        QTest::keyClicks(rows, words.value(1));
        QTest::keyClick(rows, Qt::Key_Return);
    } else if (what == "up" || what == "down") {
        auto *arrows = findControl<UpDownArrows>(&w, "UpDown1");
        QTest::mouseClick(what == "up" ? arrows->upButton() : arrows->downButton(), Qt::LeftButton);
    } else if (what == "setca" || what == "wyr2") {
        // The click is aimed at the box near the left corner. The middle of a wide check box can
        // lie beyond its label, where a click has no effect.
        QTest::mouseClick(findControl<QCheckBox>(&w, qPrintable(what)), Qt::LeftButton, {}, QPoint(6, 6));
    } else if (what == "align") {
        QTest::mouseClick(findControl<QToolButton>(&w, qPrintable(words.value(1))), Qt::LeftButton);
    } else if (what == "select") {
        // A drag over the sheet, from one cell to another.
        QWidget *viewport = w.sheetView()->viewport();
        const QPoint from = w.sheetView()->cellViewportRect(words.value(1).toInt(), words.value(2).toInt()).center();
        const QPoint to = w.sheetView()->cellViewportRect(words.value(3).toInt(), words.value(4).toInt()).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        // Built by hand to say that the left button is held during the move, with no button as its
        // cause. That is how Qt reports a drag, and without the held button it would be a plain
        // move.
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    } else if (what == "font") {
        // The answers are set up before the click, because the click does not return until the
        // modal dialog has been closed. allGiven afterwards catches a dialog that never came.
        ModalAnswers answers;
        answers.then([](QWidget *dialog) {
            auto *size = findControl<QDoubleSpinBox>(dialog, "size");
            size->selectAll();
            QTest::keyClicks(size, "16");
            QTest::mouseClick(findControl<QCheckBox>(dialog, "bold"), Qt::LeftButton, {}, QPoint(6, 6));
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        QTest::mouseClick(findControl<QToolButton>(&w, "SpeedButton1"), Qt::LeftButton);
        QVERIFY(answers.allGiven());
    } else if (what == "m3u") {
        ModalAnswers answers;
        answers.file(testData("import/mixed.m3u"));
        findControl<QAction>(&w, "Playlistm3u1")->trigger();
        QVERIFY(answers.allGiven());
    } else if (what == "cue") {
        ModalAnswers answers;
        answers.file(dir + "/disc.cue");
        findControl<QAction>(&w, "ImportCue")->trigger();
        QVERIFY(answers.allGiven());
    } else if (what == "drop") {
        // One file and one folder, so both kinds of dropped path go through the same step.
        dropOnSheet(w, {dir + "/music/a.mp3", dir + "/music/CD1"});
    } else if (what == "edit") {
        QTest::mouseClick(findControl<QToolButton>(&w, "ToolButton4"), Qt::LeftButton);
        // No ModalAnswers here: the editor does not hold up the click, and it is worked directly
        // once it is seen to be open.
        QWidget *editor = w.listEditor();
        QVERIFY(editor && editor->isVisible());
        auto *number = findControl<QLineEdit>(editor, "number");
        number->setFocus();
        number->selectAll();
        QTest::keyClicks(number, words.value(1, "Disc"));
        QTest::mouseClick(findControl<QPushButton>(editor, "Button1"), Qt::LeftButton);
    } else if (what == "clear") {
        findControl<QAction>(&w, "N9")->trigger();
    } else {
        QFAIL(qPrintable("unknown command " + command));
    }
}

} // namespace

// The step column is the name shown after "Отменить: " and "Повторить: " in the menu. As in the
// batch table, the setup only prepares a sleeve that the command can change.
void TestHistory::windowStepIsUndone_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("step");

    const QStringList none;
    QTest::newRow("rows typed") << none << "rows 30" << "изменение количества строк";
    QTest::newRow("rows shrink") << QStringList{"edit First", "rows 40"} << "rows 25" << "изменение количества строк";
    QTest::newRow("arrow up") << none << "up" << "изменение количества строк";
    QTest::newRow("arrow down") << QStringList{"rows 30"} << "down" << "изменение количества строк";
    QTest::newRow("grid") << QStringList{"rows 27"} << "setca" << "отображение сетки";
    QTest::newRow("cut-out") << none << "wyr2" << "отображение выреза";
    // The words go to cellViewportRect in this order, row before column, the other way round from
    // the batch command's "select 3 4 5 20".
    QTest::newRow("align") << QStringList{"select 4 3 20 5"} << "align ToolButton8" << "выравнивание";
    QTest::newRow("font") << QStringList{"select 3 3 3 5"} << "font" << "изменение формата";
    QTest::newRow("playlist") << none << "m3u" << "импорт плейлиста";
    QTest::newRow("CUE sheet") << QStringList{"edit First"} << "cue" << "импорт CUE";
    QTest::newRow("drop") << QStringList{"edit First"} << "drop" << "добавление файлов";
    QTest::newRow("list editor") << none << "edit Collection" << "изменение списка";
    QTest::newRow("menu new") << QStringList{"m3u"} << "clear" << "очистка текстов";
}

void TestHistory::windowStepIsUndone()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, command);
    QFETCH(QString, step);
    ProgramWindows program;
    Sleeve &sleeve = program.sleeve;
    MainWindow &w = program.main;
    // Clicks, keys and drops are sent to a real window, so it has to be on the screen before the
    // first command.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const QString &c : setup)
        perform(w, c, m_dir.path());
    auto *undo = findControl<QAction>(&w, "Undo");
    auto *redo = findControl<QAction>(&w, "Redo");

    const QJsonObject before = sleeveToJson(sleeve);
    perform(w, command, m_dir.path());
    const QJsonObject after = sleeveToJson(sleeve);
    QVERIFY(after != before);
    QCOMPARE(after["documentModified"].toInt(), 1);
    QVERIFY(w.isWindowModified());
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), "Отменить: " + step);
    QVERIFY(!redo->isEnabled());
    // With nothing to redo the text is the bare word, without colon or step name.
    QCOMPARE(redo->text(), QStringLiteral("Повторить"));

    // The window would ask before closing: Cancel keeps it and the sleeve.
    {
        ModalAnswers answers;
        answers.box(QMessageBox::Cancel);
        // The braces end the life of these answers before the next keys. The list in shown must
        // hold this one question, so a second box would fail the test too.
        pressInWindow(w, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(answers.shown, QStringList{"Все несохраненные данные будут потеряны"});
    }
    QVERIFY(w.isVisible());
    QCOMPARE(sleeveToJson(sleeve), after);

    pressInWindow(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(sleeveToJson(sleeve), before);
    // In rows without setup the mark goes out with the undo. With a setup such as "rows 30" the
    // document was already modified, and the mark has to stay on.
    QCOMPARE(w.isWindowModified(), before["documentModified"].toInt() == 1);
    QCOMPARE(redo->text(), "Повторить: " + step);
    pressInWindow(w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(sleeveToJson(sleeve), after);
    // The menu and the other key do the same.
    undo->trigger();
    QCOMPARE(sleeveToJson(sleeve), before);
    pressInWindow(w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(sleeveToJson(sleeve), after);
    // The controls show the sleeve given back.
    undo->trigger();
    QCOMPARE(findControl<QLineEdit>(&w, "rows")->text(), before["rows"].toString());
    QCOMPARE(findControl<QCheckBox>(&w, "setca")->isChecked(), before["setca"].toBool());
    QCOMPARE(findControl<QCheckBox>(&w, "wyr2")->isChecked(), before["wyr2"].toBool());
    QCOMPARE(findControl<UpDownArrows>(&w, "UpDown1")->position(), before["upDown"].toInt());

    // A new step after an undo: nothing left to redo.
    perform(w, "wyr2", m_dir.path());
    QVERIFY(!redo->isEnabled());
    // Called on the history itself, because a disabled menu entry would not run and so would prove
    // nothing. The cut-out must still be as the click left it.
    w.history().redo();
    QVERIFY(sleeveToJson(sleeve)["wyr2"].toBool() != before["wyr2"].toBool());
}

void TestHistory::windowUndoToSavedState()
{
    clearRecentDocuments();
    ProgramWindows program;
    Sleeve &sleeve = program.sleeve;
    MainWindow &w = program.main;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // windowTitle gives the text as it was set, with Qt's [*] placeholder in it. The star is drawn
    // from isWindowModified, so the two are checked apart.
    QCOMPARE(w.windowTitle(), QStringLiteral("Без имени[*] — Tarnisol"));
    perform(w, "rows 30", m_dir.path());
    QVERIFY(w.isWindowModified());

    const QString target = m_dir.filePath("Мой диск");
    ModalAnswers answers;
    // The name is given without an ending and with a space and Cyrillic letters; the file, the
    // title and the recent list must all have .tnl added.
    answers.file(target);
    QTest::mouseClick(findControl<QToolButton>(&w, "ToolButton3"), Qt::LeftButton);
    QVERIFY(answers.allGiven());
    QVERIFY(QFile::exists(target + ".tnl"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Мой диск.tnl[*] — Tarnisol"));
    QVERIFY(!w.isWindowModified());
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Сохранено: Мой диск.tnl"));
    QCOMPARE(RegistryStore().recentDocuments(), QStringList{target + ".tnl"});
    const QJsonObject saved = sleeveToJson(sleeve);

    perform(w, "wyr2", m_dir.path());
    QVERIFY(w.isWindowModified());
    pressInWindow(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(sleeveToJson(sleeve), saved);
    QVERIFY(!w.isWindowModified());
    // Back where the file stands, closing asks nothing.
    pressInWindow(w, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(w.isWindowModified());
    QCOMPARE(sleeve.rowsText(), QStringLiteral("25"));
    pressInWindow(w, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(!w.isWindowModified());
    findControl<QAction>(&w, "N15")->trigger();
    QVERIFY(!w.isVisible());
}

void TestHistory::inputWaitsWhileMusicIsRead()
{
    // Titles from the tags, and a zero-filled MP3 of 2 GiB (sparse) that holds
    // TagLib for seconds: the drop's reading runs in a thread of its own.
    IniFile ini(IniFile::defaultPath());
    ini.setInteger(QStringLiteral("Scanner"), QStringLiteral("Tags"), 1);
    QVERIFY(ini.save());
    // Puts the setting back even when a check below returns early, so that later tests do not read
    // tags as well.
    auto tagsOff = qScopeGuard([] {
        IniFile after(IniFile::defaultPath());
        after.setInteger(QStringLiteral("Scanner"), QStringLiteral("Tags"), 0);
        QVERIFY(after.save());
    });
    const QString slow = m_dir.filePath(QStringLiteral("slow/zero.mp3"));
    QVERIFY(QDir().mkpath(QFileInfo(slow).path()));
    QFile file(slow);
    // The cast is needed: 2 << 30 is 2147483648, one more than a 32-bit int can hold.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(2) << 30));
    file.close();
    auto removeSlow = qScopeGuard([&] { QFile::remove(slow); });

    ProgramWindows program;
    MainWindow &w = program.main;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Gives the Ctrl+Z below something to take back. If that key got through while the file is
    // read, this alignment would be gone.
    perform(w, "align ToolButton8", m_dir.path());
    const QJsonObject aligned = sleeveToJson(program.sleeve);
    QCOMPARE(w.history().count(), 1);

    // In the first half second, before the progress window is up, and once
    // it is: Ctrl+Z, a click on another alignment, a second drop. None may
    // reach the sleeve while its drop is being read.
    auto meddle = [&] {
        pressInWindow(w, Qt::Key_Z, Qt::ControlModifier);
        perform(w, "align ToolButton6", m_dir.path());
        dropOnSheet(w, {m_dir.filePath("list.txt")});
    };
    bool early = false;
    // Fires from the event loop that runs while the drop is being read. The check returns from the
    // lambda alone, so `early` then stays false and the check after the drop fails as well.
    QTimer::singleShot(100, &w, [&] {
        QVERIFY(!QApplication::activeModalWidget());
        meddle();
        early = true;
    });
    ModalAnswers answers;
    answers.then([&](QWidget *progress) {
        QCOMPARE(progress->objectName(), QStringLiteral("musicProgress"));
        meddle();
        QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
    });
    // Returns only when the drop has been dealt with, both meddlings included, so the checks can
    // follow at once.
    dropOnSheet(w, {slow});
    QVERIFY(answers.allGiven());
    QVERIFY(early);

    // The drop is a step of its own after the alignment, and nothing else happened.
    QCOMPARE(w.history().count(), 2);
    QCOMPARE(w.history().undoText(), QStringLiteral("добавление файлов"));
    // The zero-filled file has no title to offer, so its name is the text. The empty cell below
    // shows that neither dropped list.txt was added.
    QCOMPARE(program.sleeve.sheet().CellText(4, 3), QStringLiteral("zero.mp3"));
    QCOMPARE(program.sleeve.sheet().CellText(5, 3), QString());
    // The same key that was ignored during the reading works again, and it takes back the drop
    // alone.
    pressInWindow(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(sleeveToJson(program.sleeve), aligned);
    QCOMPARE(w.history().undoText(), QStringLiteral("выравнивание"));
    QVERIFY(w.history().canRedo());
}

void TestHistory::windowAsksBeforeReplacingChanges_data()
{
    // The values are object names of buttons and actions, except "recent", which the test turns
    // into the first entry of the recent documents menu.
    QTest::addColumn<QString>("control");
    QTest::newRow("toolbar open") << "ToolButton1";
    QTest::newRow("menu open") << "N10";
    QTest::newRow("recent document") << "recent";
    QTest::newRow("toolbar new") << "ToolButton2";
}

void TestHistory::windowAsksBeforeReplacingChanges()
{
    QFETCH(QString, control);
    const QString document = m_dir.filePath("saved-25.tnl");
    // The rows share m_dir, and QFile::copy refuses to overwrite, so the copy left by the row
    // before has to go first.
    QFile::remove(document);
    QVERIFY(QFile::copy(testData("documents/saved-25.tnl"), document));
    clearRecentDocuments();
    RegistryStore().addRecentDocument(document);

    ProgramWindows program;
    Sleeve &sleeve = program.sleeve;
    MainWindow &w = program.main;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Works the control the row names: the recent entry, else a tool button of that name, else a
    // menu action.
    const auto use = [&] {
        if (control == "recent")
            findControl<QMenu>(&w, "RecentDocuments")->actions().value(0)->trigger();
        else if (auto *button = w.findChild<QToolButton *>(control))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            findControl<QAction>(&w, qPrintable(control))->trigger();
    };
    const bool withDialog = control == "ToolButton1" || control == "N10";
    const bool opens = control != "ToolButton2";

    const QString question = QStringLiteral("Все несохраненные данные будут потеряны");
    // Unmodified, the open dialog comes at once.
    if (withDialog) {
        ModalAnswers answers;
        // An empty name stands for a file dialog that was cancelled. One thing shown means that
        // the dialog came without the question before it.
        answers.file(QString()).closeEveryBox();
        use();
        QVERIFY(answers.allGiven());
        QCOMPARE(answers.shown.size(), 1);
    }

    perform(w, "setca", m_dir.path());
    const QJsonObject changed = sleeveToJson(sleeve);
    {
        ModalAnswers answers;
        answers.box(QMessageBox::Cancel);
        use();
        // Just the question: after Cancel no file dialog may follow, and the sleeve, its history
        // and the mark stay as they were.
        QCOMPARE(answers.shown, QStringList{question});
    }
    QCOMPARE(sleeveToJson(sleeve), changed);
    QVERIFY(w.history().canUndo());
    QVERIFY(w.isWindowModified());

    ModalAnswers answers;
    // The answers are queued in the order they are asked for, first the question and then the file
    // dialog for the two controls that have one.
    answers.box(QMessageBox::Ok);
    if (withDialog)
        answers.file(document);
    use();
    QVERIFY(answers.allGiven());
    QCOMPARE(answers.shown.value(0), question);
    QVERIFY(!w.isWindowModified());
    QVERIFY(!w.history().canUndo());
    QCOMPARE(sleeve.documentModified(), quint8(0));
    QCOMPARE(w.windowTitle(),
             opens ? QStringLiteral("saved-25.tnl[*] — Tarnisol") : QStringLiteral("Без имени[*] — Tarnisol"));
    QCOMPARE(sleeve.sheet().CellText(3, 3), opens ? QStringLiteral("Сборник") : QString());
}

void TestHistory::recentDocumentsKeepEightNewestFirst()
{
    clearRecentDocuments();
    RegistryStore store;
    // After ten additions the list runs from 10 down to 3. Adding 5 again moves it to the front
    // instead of listing it twice, which gives 5, 10, 9, 8, 7, 6, 4, 3.
    for (int i = 1; i <= 10; ++i)
        store.addRecentDocument(QStringLiteral("/discs/%1.tnl").arg(i));
    store.addRecentDocument(QStringLiteral("/discs/5.tnl"));
    QCOMPARE(store.recentDocuments(),
             (QStringList{"/discs/5.tnl", "/discs/10.tnl", "/discs/9.tnl", "/discs/8.tnl", "/discs/7.tnl",
                          "/discs/6.tnl", "/discs/4.tnl", "/discs/3.tnl"}));
    // Names with commas and quotes survive the settings file.
    store.addRecentDocument(QStringLiteral("/discs/a, \"b\".tnl"));
    // Read through a new store, so the name has to come back from what was saved. It is the ninth
    // name and pushes out the oldest, so the list still has eight, and seven after the removal.
    QCOMPARE(RegistryStore().recentDocuments().value(0), QStringLiteral("/discs/a, \"b\".tnl"));
    store.removeRecentDocument(QStringLiteral("/discs/10.tnl"));
    QCOMPARE(store.recentDocuments().size(), 7);
    QVERIFY(!store.recentDocuments().contains(QStringLiteral("/discs/10.tnl")));
}

void TestHistory::windowRecentDocuments()
{
    clearRecentDocuments();
    const QString kept = m_dir.filePath("kept.tnl");
    QFile::remove(kept);
    QVERIFY(QFile::copy(testData("documents/saved-25.tnl"), kept));
    // Only the path is made up; no such file is written. It is added last and is therefore the
    // first entry in the menu.
    const QString gone = m_dir.filePath("gone.tnl");
    RegistryStore().addRecentDocument(kept);
    RegistryStore().addRecentDocument(gone);

    ProgramWindows program;
    Sleeve &sleeve = program.sleeve;
    MainWindow &w = program.main;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *menu = findControl<QMenu>(&w, "RecentDocuments");
    QCOMPARE(menu->title(), QStringLiteral("Последние документы"));
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().value(0)->text(), QDir::toNativeSeparators(gone));

    const QJsonObject before = sleeveToJson(sleeve);
    ModalAnswers answers;
    answers.box(QMessageBox::Ok);
    menu->actions().value(0)->trigger();
    const QString message = answers.shown.value(0);
    QVERIFY2(message.contains(QDir::toNativeSeparators(gone)) && message.contains("не найден"), qPrintable(message));
    QCOMPARE(sleeveToJson(sleeve), before);
    // Choosing a document that is not there takes it off the stored list, and the open window's
    // menu follows at once. The sleeve is not touched.
    QCOMPARE(RegistryStore().recentDocuments(), QStringList{kept});
    QCOMPARE(menu->actions().size(), 1);

    // Opening through the dialog puts the document first.
    const QString other = m_dir.filePath("other.tnl");
    QFile::remove(other);
    QVERIFY(QFile::copy(testData("documents/saved-25.tnl"), other));
    answers.file(other);
    findControl<QAction>(&w, "N10")->trigger();
    QVERIFY(answers.allGiven());
    QCOMPARE(RegistryStore().recentDocuments(), (QStringList{other, kept}));
    QCOMPARE(menu->actions().value(0)->text(), QDir::toNativeSeparators(other));
    // The second entry is now kept.tnl. The document just opened has no changes, so there is no
    // question, and opening moves the entry to the front.
    menu->actions().value(1)->trigger();
    QCOMPARE(w.windowTitle(), QStringLiteral("kept.tnl[*] — Tarnisol"));
    QCOMPARE(RegistryStore().recentDocuments(), (QStringList{kept, other}));
}

void TestHistory::windowTitleOfTheStartDocument_data()
{
    QTest::addColumn<bool>("argument");
    QTest::addColumn<QString>("title");
    QTest::newRow("named on the command line") << true << "start.tnl[*] — Tarnisol";
    QTest::newRow("the template") << false << "Без имени[*] — Tarnisol";
}

// Both rows load the same file and so show the same cell text. What differs is its standing: given
// as an argument it is the user's document, with its name in the title, while as the template it
// only fills an unnamed one.
void TestHistory::windowTitleOfTheStartDocument()
{
    QFETCH(bool, argument);
    QFETCH(QString, title);
    clearRecentDocuments();
    const QString start = m_dir.filePath("start.tnl");
    QFile::remove(start);
    QVERIFY(QFile::copy(testData("documents/saved-25.tnl"), start));
    // Set before the windows are built, because the template is loaded as they start. With an
    // argument it is cleared, so the text can only come from the named file.
    RegistryStore().setTemplatePath(argument ? QString() : start);
    // The template path stays in the settings; left set, it would fill the start document of any
    // later run. The guard clears it also after a failed check.
    auto noTemplate = qScopeGuard([] { RegistryStore().setTemplatePath(QString()); });

    ProgramWindows program(argument ? start : QString());
    QVERIFY(QTest::qWaitForWindowExposed(&program.main));
    QCOMPARE(program.sleeve.sheet().CellText(3, 3), QStringLiteral("Сборник"));
    QCOMPARE(program.main.windowTitle(), title);
    QVERIFY(!program.main.isWindowModified());
    QVERIFY(!program.main.history().canUndo());
    // The template is no document of the user's: it stays out of the list.
    QCOMPARE(RegistryStore().recentDocuments(), argument ? QStringList{start} : QStringList());
}

// Creates the QApplication the window tests need and runs the test slots in the order they are
// declared. The include below brings in the moc output, needed here because the Q_OBJECT class is
// defined in a source file.
QTEST_MAIN(TestHistory)
#include "test_history.moc"
