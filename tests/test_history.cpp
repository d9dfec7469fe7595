// Undo and redo: every command that changes the sleeve is one step, undo gives
// back the sleeve from before it exactly, redo the sleeve after it, and the
// modified mark follows the last open, New or save.
#include "testsupport.h"

#include "commands/sleevecommands.h"
#include "commands/sleevehistory.h"
#include "sheet/sleeve.h"
#include "sheet/sleeveerror.h"
#include "sheet/sleevejson.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

class TestHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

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

private:
    QString expand(const QString &word) const;
    QJsonObject readDump(const QString &name) const;

    QTemporaryDir m_dir;
};

namespace {

// Everything but what tells whether undo and redo are possible.
QJsonObject sleeveOf(QJsonObject dump)
{
    dump.remove(QStringLiteral("canUndo"));
    dump.remove(QStringLiteral("canRedo"));
    return dump;
}

void writeText(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

void TestHistory::initTestCase()
{
    isolateSettings();
    QVERIFY(m_dir.isValid());
    writeText(m_dir.filePath("list.txt"), "Диск 1\nЛучшее\nПервая\nВторая\n");
    QDir(m_dir.path()).mkpath("music/CD1");
    for (const char *name : {"music/a.mp3", "music/b.mp3", "music/CD1/c.mp3"})
        writeText(m_dir.filePath(name), "x");
}

QString TestHistory::expand(const QString &word) const
{
    QString w = word;
    w.replace(QStringLiteral("{dir}"), m_dir.path());
    w.replace(QStringLiteral("{data}"), QStringLiteral(TARNISOL_TEST_DATA));
    return w;
}

QJsonObject TestHistory::readDump(const QString &name) const
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void TestHistory::batchStepIsUndone_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("command");

    const QStringList none;
    QTest::newRow("rows grow") << none << QStringList{"rows", "30"};
    QTest::newRow("rows to 104") << QStringList{"edit", "{dir}/list.txt", "rows", "30"}
                                 << QStringList{"rows", "104"};
    QTest::newRow("rows shrink") << QStringList{"rows", "40", "setca", "on"} << QStringList{"rows", "25"};
    QTest::newRow("up") << none << QStringList{"up"};
    QTest::newRow("down") << QStringList{"rows", "30"} << QStringList{"down"};
    QTest::newRow("grid on") << none << QStringList{"setca", "on"};
    QTest::newRow("grid off") << QStringList{"setca", "on", "rows", "30"} << QStringList{"setca", "off"};
    QTest::newRow("cut-out hidden") << none << QStringList{"wyr2", "on"};
    QTest::newRow("align") << QStringList{"select", "3", "4", "5", "20"} << QStringList{"align", "right"};
    QTest::newRow("font") << QStringList{"select", "3", "3", "5", "3"}
                          << QStringList{"font", "Liberation Serif", "16", "bold", "italic"};
    QTest::newRow("playlist") << none << QStringList{"m3u", "{data}/import/mixed.m3u"};
    QTest::newRow("drop") << QStringList{"edit", "{dir}/list.txt"}
                          << QStringList{"drop", "2", "/home/u/one.mp3", "/home/u/Two"};
    QTest::newRow("list editor") << none << QStringList{"edit", "{dir}/list.txt"};
    QTest::newRow("scan") << QStringList{"rows", "26"} << QStringList{"scan", "{dir}/music", "mp3", "2", "replace-both"};
    QTest::newRow("menu new") << QStringList{"edit", "{dir}/list.txt"} << QStringList{"clear"};
    QTest::newRow("after open") << QStringList{"open", "{data}/documents/saved-25.tnl"} << QStringList{"rows", "31"};
}

void TestHistory::batchStepIsUndone()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, command);

    QStringList args;
    for (const QString &w : setup + QStringList{"dump", "before.json"} + command
                              + QStringList{"dump", "after.json", "undo", "dump", "undone.json", "redo", "dump",
                                            "redone.json"})
        args << expand(w);
    const BatchResult r = runBatch(args, m_dir.path());
    QVERIFY2(r.exitCode == 0, r.err.constData());

    const QJsonObject before = readDump("before.json"), after = readDump("after.json");
    const QJsonObject undone = readDump("undone.json"), redone = readDump("redone.json");
    QVERIFY(!before.isEmpty() && !redone.isEmpty());
    QCOMPARE(after["documentModified"].toInt(), 1);
    QVERIFY(sleeveOf(after) != sleeveOf(before));
    QVERIFY(after["canUndo"].toBool());
    QVERIFY(!after["canRedo"].toBool());
    // Every cell, height, object, switch, the row count and the selection, and
    // the modified mark as it stood before.
    QCOMPARE(sleeveOf(undone), sleeveOf(before));
    QCOMPARE(undone["canUndo"].toBool(), before["canUndo"].toBool());
    QVERIFY(undone["canRedo"].toBool());
    QCOMPARE(sleeveOf(redone), sleeveOf(after));
    QVERIFY(redone["canUndo"].toBool());
    QVERIFY(!redone["canRedo"].toBool());
}

void TestHistory::batchNewStepClearsRedo()
{
    const BatchResult r = runBatch({"rows", "30", "wyr2", "on", "undo", "setca", "on", "dump", "a.json", "redo",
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
    const BatchResult r = runBatch({"rows", "30", "save", "saved.tnl", "dump", "saved.json", "setca", "on", "dump",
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
    QCOMPARE(readDump("further.json")["rows"].toString(), QStringLiteral("25"));
    QCOMPARE(readDump("again.json")["documentModified"].toInt(), 0);
}

void TestHistory::batchNothingToUndo()
{
    const BatchResult r = runBatch({"undo", "redo", "select", "3", "4", "3", "4", "undo", "dump"});
    QCOMPARE(r.exitCode, 0);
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
    const BatchResult r = runBatch({"rows", "30", "open", doc, "dump", "opened.json", "undo", "dump", "undone.json",
                                    "setca", "on", "new", "dump", "new.json"},
                                   m_dir.path());
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QJsonObject opened = readDump("opened.json");
    QVERIFY(!opened["canUndo"].toBool());
    QCOMPARE(opened["documentModified"].toInt(), 0);
    QCOMPARE(readDump("undone.json"), opened);
    const QJsonObject fresh = readDump("new.json");
    QVERIFY(!fresh["canUndo"].toBool() && !fresh["canRedo"].toBool());
    QCOMPARE(fresh["documentModified"].toInt(), 0);

    // A failed open keeps the history as it was.
    const BatchResult failed = runBatch({"--keep-going", "rows", "30", "open", m_dir.filePath("missing.tnl"), "dump"});
    QCOMPARE(failed.exitCode, 1);
    const QJsonObject kept = QJsonDocument::fromJson(failed.out).object();
    QVERIFY(kept["canUndo"].toBool());
    QCOMPARE(kept["documentModified"].toInt(), 1);
}

void TestHistory::commandThatChangesNothingLeavesNoStep()
{
    Sleeve sleeve;
    SleeveHistory history(sleeve);
    // The arrows at their lower end, the grid switch to the state it has.
    QVERIFY(!history.record(SleeveStep::RowCount, [&] { SleeveCommands::stepUpDown(sleeve, -1); }));
    QVERIFY(!history.record(SleeveStep::ListGrid, [&] { sleeve.setListGridShown(false); }));
    QVERIFY(!history.canUndo());
    QCOMPARE(sleeve.documentModified(), quint8(0));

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
    history.undo();
    QCOMPARE(sleeveToJson(sleeve), before);

    // A refused row count changes nothing and leaves no step.
    QVERIFY_THROWS_EXCEPTION(SleeveError, history.record(SleeveStep::RowCount, [&] {
        sleeve.setRowsText(QStringLiteral("2x"));
        SleeveCommands::rowCountInput(sleeve);
    }));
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
    sleeve.setRowsText(QStringLiteral("30"));
    QVERIFY(history.record(SleeveStep::RowCount, [&] { SleeveCommands::rowCountInput(sleeve); }));
    const QJsonObject after = sleeveToJson(sleeve);
    history.undo();
    QCOMPARE(sleeve.rowsText(), QStringLiteral("25"));
    QCOMPARE(sleeveToJson(sleeve), before);
    history.redo();
    QCOMPARE(sleeveToJson(sleeve), after);
}

void TestHistory::historyKeepsItsLimit()
{
    Sleeve sleeve;
    SleeveHistory history(sleeve);
    for (int i = 0; i <= SleeveHistory::Limit + 5; ++i)
        history.record(SleeveStep::Cutout, [&] { sleeve.setCutoutHidden(!sleeve.cutoutHidden()); });
    QCOMPARE(history.count(), SleeveHistory::Limit);
    while (history.canUndo())
        history.undo();
    // The oldest steps are forgotten, and the start with them: the sleeve
    // never comes back to a state known to be saved.
    QCOMPARE(sleeve.documentModified(), quint8(1));
}

QTEST_MAIN(TestHistory)
#include "test_history.moc"
