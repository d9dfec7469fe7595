// Playlist import and files dropped on the main window: what lands in which
// slot, what is refused, and that nothing is half done.
#include "app/settingswindow.h"
#include "app/sheetview.h"
#include "commands/listgrowth.h"
#include "commands/sleevecommands.h"
#include "commands/sleevehistory.h"
#include "settings/registrystore.h"
#include "documents/filedrop.h"
#include "documents/playlistimport.h"
#include "sheet/layout.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"
#include "testsupport.h"
#include "app/mainwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QCheckBox>
#include <QJsonArray>
#include <QMenu>
#include <QLineEdit>
#include <QContextMenuEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// "row:col:text" names a slot and what it holds.
struct SlotText {
    // Rows count from 1 at the top of the sheet and the list's slots begin at row 4, so row - 4 is
    // the index of a slot within its column. Rows 1 to 3 lie above the list; a test here keeps a
    // header text in row 3.
    int row;
    // The list runs down column 3 and goes on in column 5. With n rows, each of the two has 2 * n
    // + 2 slots, so 25 rows give rows 4 to 55 and 104 slots in all.
    int col;
    QString text;
};

// A description needs at least two colons' worth of fields up to the column, since parts[0] and
// parts[1] are read without a check. toInt gives 0 for text that is no number, so a typing slip in
// a table turns up as row or column 0.
QVector<SlotText> parseSlots(const QStringList &descriptions)
{
    QVector<SlotText> result;
    for (const QString &description : descriptions) {
        const QStringList parts = description.split(QLatin1Char(':'));
        // Everything after the second colon is joined again, so a text may hold colons itself:
        // "5:3:C:\dir\x.mp3" gives row 5, column 3 and "C:\dir\x.mp3". "5:3:" gives an empty text.
        result.append({parts[0].toInt(), parts[1].toInt(), parts.mid(2).join(QLatin1Char(':'))});
    }
    return result;
}

// Writes straight into the sheet, past the import and drop code, so the start of a test does not
// depend on what it tests. The trailing underscore keeps the parameter clear of Qt's slots
// keyword, which is a macro.
void fillSlots(Sleeve &sleeve, const QVector<SlotText> &slots_)
{
    for (const SlotText &s : slots_)
        sleeve.sheet().SetCellText(s.row, s.col, s.text);
}

// What the slot texts must be after `changes` are written over `before`.
QStringList expectedTexts(const Sleeve &sleeve, QStringList before, const QVector<SlotText> &changes)
{
    // The count has to be the one `before` was taken with, because it decides where column 5
    // begins in the list of texts.
    const int n = sleeve.rowCount();
    // The texts run down column 3 first and then down column 5. With 25 rows, "21:5:p.mp3" lands
    // at 52 + 21 - 4 = 69, and "4:3:a.mp3" at index 0.
    for (const SlotText &s : changes)
        before[(s.col == 5 ? 2 * n + 2 : 0) + s.row - 4] = s.text;
    // `before` was passed by value, so the caller's list stays as it was and can be compared
    // again.
    return before;
}

QByteArray playlistBytes(const QStringList &lines)
{
    // The lines are encoded as windows-1251, so Cyrillic titles become one byte per letter and the
    // reader has to decode them as such. A character outside that code page would not survive; the
    // UTF-8 cases use files of their own.
    QStringEncoder encoder("windows-1251");
    // CR LF stands between the lines and after the last one. An empty `lines` would therefore
    // still give a line break, which is why the empty-file case passes a bare QByteArray instead.
    return encoder(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// A playlist of `count` entries titled "Track 1", "Track 2", ... with lengths 1, 2, ...
QStringList numberedPlaylist(int count)
{
    // The header sits at index 0, so entry i has its #EXTINF line at index 2 * i - 1 and its file
    // name at 2 * i. Tests that damage one chosen entry count on this order.
    QStringList lines{QStringLiteral("#EXTM3U")};
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("#EXTINF:%1,Track %1").arg(i) << QStringLiteral("track%1.mp3").arg(i);
    return lines;
}

// The slot text expected for entry i of numberedPlaylist, whose length in seconds equals its
// number. Minutes are not padded and seconds take two digits: entry 5 is "Track 5 - 0:05" and
// entry 104 is "Track 104 - 1:44".
QString numberedSlot(int i)
{
    return QStringLiteral("Track %1 - %2:%3").arg(i).arg(i / 60).arg(i % 60, 2, 10, QLatin1Char('0'));
}

// Output that is not valid JSON, or has no "cells", gives an empty array rather than an error;
// dumpedText then answers "<missing>" and the comparison fails there.
QJsonArray dumpedCells(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object().value(QStringLiteral("cells")).toArray();
}

QString dumpedText(const QJsonArray &cells, int row, int col)
{
    // A linear search by position, because the dump is a flat list of cells and not a grid.
    for (const QJsonValue &v : cells) {
        const QJsonObject c = v.toObject();
        if (c.value(QStringLiteral("row")).toInt() == row && c.value(QStringLiteral("col")).toInt() == col)
            return c.value(QStringLiteral("text")).toString();
    }
    // A marker of its own keeps a cell absent from the dump apart from one that is there with an
    // empty text. Comparing with QString() thus also demands that the cell is listed.
    return QStringLiteral("<missing>");
}

} // namespace

class TestImport : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the tests and before their _data functions, several of which
    // already write files into m_dir while building their rows.
    void initTestCase();

    void trackText_data();
    void trackText();
    void sixtyEntriesAtN25();
    void moreEntriesThanSlotsAreNotRead();
    void otherLinesAreSkipped();
    void headerOnlyChangesNothing();
    void refusedHeader_data();
    void refusedHeader();
    void brokenEntryChangesNothing_data();
    void brokenEntryChangesNothing();
    void utf8Playlist_data();
    void utf8Playlist();
    void unopenableFileChangesNothing();

    void drop_data();
    void drop();
    void unusableRowCount_data();
    void unusableRowCount();

    void menuImportsThroughDialog();
    void menuShowsRefusedHeaderBox();
    void realDropOnTheSheet();

    void growToHoldTheList_data();
    void growToHoldTheList();
    void growIsOneUndoStep();
    void importReplacesTheList_data();
    void importReplacesTheList();
    void grownRowsInTheListsStyle_data();
    void grownRowsInTheListsStyle();
    void namesOnOneLineFromEveryReader_data();
    void namesOnOneLineFromEveryReader();
    void shrinkSaysWhatItRemoves();
    void fitRowCount_data();
    void fitRowCount();
    void batchGrowAndWarnings_data();
    void batchGrowAndWarnings();
    void windowAsksToGrow();
    void cutoutNamesInTheStatusBar();

    void batchImportAndDrop();
    void batchFailures_data();
    void batchFailures();

private:
    // Shared by all tests and removed with the object. Several tests write the same name, such as
    // grow.m3u, and each writes it right before use. missing.m3u must not be created by anyone:
    // two tests need it to be absent.
    QTemporaryDir m_dir;
};

void TestImport::initTestCase()
{
    // Comes first so that nothing a later test stores, such as the answer to the grow question, is
    // written before the settings are isolated. The isolation is set up once, so the tests share
    // one set of settings.
    isolateSettings();
    QVERIFY(m_dir.isValid());
}

// --- playlists ---

void TestImport::trackText_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("slot");
    QTest::newRow("245") << "#EXTINF:245,Title" << "Title - 4:05";
    QTest::newRow("59") << "#EXTINF:59,Title" << "Title - 0:59";
    QTest::newRow("1234") << "#EXTINF:1234,Title" << "Title - 20:34";
    QTest::newRow("61") << "#EXTINF:61,Title" << "Title - 1:01";
    QTest::newRow("60") << "#EXTINF:60,Title" << "Title - 1:00";
    QTest::newRow("3600") << "#EXTINF:3600,Title" << "Title - 60:00";
    // A negative length means no length is known, so neither the time nor the " - " before it is
    // written.
    QTest::newRow("stream -1") << "#EXTINF:-1,Радио" << "Радио";
    QTest::newRow("-61") << "#EXTINF:-61,Back" << "Back";
    // The length ends at the first comma and the rest is title, however many commas it holds.
    QTest::newRow("commas in title") << "#EXTINF:7,Bach, J. S., Suite 1" << "Bach, J. S., Suite 1 - 0:07";
    // Minutes are not carried over into hours: 123456 s is 2057 * 60 + 36, hence 2057:36. The
    // dashes of the title stay as they are.
    QTest::newRow("dash in title") << "#EXTINF:123456,Кино - Звезда - live" << "Кино - Звезда - live - 2057:36";
    // Placeholders in a title must come through as plain text. Building the slot text with chained
    // QString::arg calls could put the minutes or seconds in place of the title's own %1 and %2.
    QTest::newRow("percent signs") << "#EXTINF:90,100% %1 %2" << "100% %1 %2 - 1:30";
    // An empty title still gets separator and time, so the slot starts with a blank.
    QTest::newRow("empty title") << "#EXTINF:5," << " - 0:05";
    QTest::newRow("blanks before length") << "#EXTINF:  75,T" << "T - 1:15";
    // A length may also be written in hexadecimal after a dollar sign: $3C is 60 s and so 1:00.
    QTest::newRow("hex length") << "#EXTINF:$3C,T" << "T - 1:00";
}

void TestImport::trackText()
{
    QFETCH(QString, entry);
    QFETCH(QString, slot);
    Sleeve sleeve;
    // The slot after the first is filled beforehand to show that importPlaylist writes as many
    // slots as there are entries and leaves the rest alone. importPlaylistGrowing differs here: it
    // empties the remaining slots.
    sleeve.sheet().SetCellText(5, 3, QStringLiteral("keep"));
    const QString path =
        writeFile(m_dir.filePath(QStringLiteral("one.m3u")), playlistBytes({QStringLiteral("#EXTM3U"), entry}));
    QVERIFY(importPlaylist(sleeve, path));
    QCOMPARE(sleeve.sheet().CellText(4, 3), slot);
    QCOMPARE(sleeve.sheet().CellText(5, 3), QStringLiteral("keep"));
}

void TestImport::sixtyEntriesAtN25()
{
    Sleeve sleeve;
    // Starts from a marked document so that the last check can tell that the import leaves the
    // mark alone rather than clearing it.
    sleeve.setDocumentModified(1);
    sleeve.sheet().SetCellText(3, 3, QStringLiteral("Header"));
    // Fills all 52 slots of column 5, so that both the overwritten part and the untouched rest of
    // it can be seen afterwards.
    for (int row = 4; row <= 55; ++row)
        sleeve.sheet().SetCellText(row, 5, QStringLiteral("old %1").arg(row));
    const QString path = writeFile(m_dir.filePath(QStringLiteral("sixty.m3u")), playlistBytes(numberedPlaylist(60)));

    QVERIFY(importPlaylist(sleeve, path));
    // Entries 1 to 52 fill column 3 from row 4 to row 55, which is the slot number plus 3.
    for (int i = 1; i <= 52; ++i)
        QCOMPARE(sleeve.sheet().CellText(i + 3, 3), numberedSlot(i));
    // Entry 53 is the first of column 5, at 53 - 49 = row 4; entry 60 ends at row 11. From row 12
    // on the old texts have to be there still.
    for (int i = 53; i <= 60; ++i)
        QCOMPARE(sleeve.sheet().CellText(i - 49, 5), numberedSlot(i));
    for (int row = 12; row <= 55; ++row)
        QCOMPARE(sleeve.sheet().CellText(row, 5), QStringLiteral("old %1").arg(row));
    QCOMPARE(sleeve.sheet().CellText(3, 3), QStringLiteral("Header"));
    // Writing to the sheet must not leave it unprotected. The same check closes the failing cases
    // too, where an early exit could skip switching protection on again.
    QVERIFY(sleeve.sheet().EnableProtection());
    QCOMPARE(sleeve.documentModified(), quint8(1));
}

void TestImport::moreEntriesThanSlotsAreNotRead()
{
    // 104 slots at N = 25; entry 105 could not even be read, and need not be.
    QStringList lines = numberedPlaylist(110);
    // Index 2 * 105 - 1 = 209 is where entry 105 begins, so the broken line becomes the 105th
    // entry and the real one moves behind it. Had the reader gone on past slot 104, the import
    // would have thrown.
    lines.insert(2 * 105 - 1, QStringLiteral("#EXTINF:broken,Never read"));
    Sleeve sleeve;
    const QString path = writeFile(m_dir.filePath(QStringLiteral("long.m3u")), playlistBytes(lines));
    QVERIFY(importPlaylist(sleeve, path));
    QStringList expected;
    for (int i = 1; i <= 104; ++i)
        expected << numberedSlot(i);
    QCOMPARE(slotTexts(sleeve), expected);
    // Row 56 is the first below the list at 25 rows, so a loop running one slot too far would show
    // up here in either column.
    QCOMPARE(sleeve.sheet().CellText(56, 3), QString());
    QCOMPARE(sleeve.sheet().CellText(56, 5), QString());
}

void TestImport::otherLinesAreSkipped()
{
    Sleeve sleeve;
    QVERIFY(importPlaylist(sleeve, testData(QStringLiteral("import/mixed.m3u"))));
    QCOMPARE(sleeve.sheet().CellText(4, 3), QStringLiteral("Кино - Группа крови - 1:01"));
    QCOMPARE(sleeve.sheet().CellText(5, 3), QStringLiteral("Час тишины - 60:00"));
    // Nothing after the Ctrl-Z.
    QCOMPARE(sleeve.sheet().CellText(6, 3), QString());
}

void TestImport::headerOnlyChangesNothing()
{
    Sleeve sleeve;
    sleeve.sheet().SetCellText(4, 3, QStringLiteral("stays"));
    const QStringList before = slotTexts(sleeve);
    // A playlist without entries counts as read: the result is true and no error is raised,
    // although nothing is written.
    QVERIFY(importPlaylist(sleeve, testData(QStringLiteral("import/header-only.m3u"))));
    QCOMPARE(slotTexts(sleeve), before);
    QVERIFY(sleeve.sheet().EnableProtection());
}

void TestImport::refusedHeader_data()
{
    // The header line has to match exactly. Blanks on either side, lower case, a missing header
    // and an empty file are all refused in the same way.
    QTest::addColumn<QString>("path");
    QTest::newRow("trailing space") << testData(QStringLiteral("import/header-trailing-space.m3u"));
    QTest::newRow("lower case") << writeFile(m_dir.filePath(QStringLiteral("lower.m3u")),
                                             playlistBytes({"#extm3u", "#EXTINF:1,T"}));
    QTest::newRow("leading space") << writeFile(m_dir.filePath(QStringLiteral("lead.m3u")),
                                                playlistBytes({" #EXTM3U", "#EXTINF:1,T"}));
    QTest::newRow("plain m3u") << writeFile(m_dir.filePath(QStringLiteral("plain.m3u")), playlistBytes({"a.mp3", "b.mp3"}));
    QTest::newRow("empty file") << writeFile(m_dir.filePath(QStringLiteral("empty.m3u")), QByteArray());
}

void TestImport::refusedHeader()
{
    QFETCH(QString, path);
    Sleeve sleeve;
    sleeve.sheet().SetCellText(4, 3, QStringLiteral("stays"));
    const QStringList before = slotTexts(sleeve);
    // QFAIL returns from the test, so it is reached only when no exception came. An exception of
    // another type is not caught here and ends the test as a failure as well.
    try {
        (void)importPlaylist(sleeve, path); // throws
        QFAIL("the header was taken");
    } catch (const PlaylistHeaderError &e) {
        QCOMPARE(e.message(), QStringLiteral("Заголовок файла не соответствует playlisty Winampa"));
    }
    // The header is judged before any slot is written, so a refusal leaves the list as it was.
    QCOMPARE(slotTexts(sleeve), before);
    QVERIFY(sleeve.sheet().EnableProtection());
}

void TestImport::brokenEntryChangesNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    // Line numbers in the messages count from 1 and include the header and the lines that are not
    // entries, as an editor would show them.
    QTest::newRow("length not a number")
        << testData(QStringLiteral("import/bad-length.m3u"))
        << "Плейлист «bad-length.m3u», строка 6: длительность трека «4 min» не является целым числом.";
    QTest::newRow("no comma after the length")
        << testData(QStringLiteral("import/no-comma.m3u"))
        << "Плейлист «no-comma.m3u», строка 4: после длительности трека нет запятой.";
    QTest::newRow("empty length")
        << writeFile(m_dir.filePath(QStringLiteral("empty-length.m3u")), playlistBytes({"#EXTM3U", "#EXTINF:5,A", "#EXTINF:,B"}))
        << "Плейлист «empty-length.m3u», строка 3: длительность трека «» не является целым числом.";
    // 2147483648 is one more than a 32-bit int can hold. It is refused with the words used for
    // text that is no number, not wrapped to a negative length, which would have passed as an
    // unknown one.
    QTest::newRow("length too large")
        << writeFile(m_dir.filePath(QStringLiteral("huge.m3u")), playlistBytes({"#EXTM3U", "#EXTINF:2147483648,A"}))
        << "Плейлист «huge.m3u», строка 2: длительность трека «2147483648» не является целым числом.";
}

void TestImport::brokenEntryChangesNothing()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    Sleeve sleeve;
    sleeve.sheet().SetCellText(4, 3, QStringLiteral("first slot"));
    sleeve.sheet().SetCellText(5, 3, QStringLiteral("second slot"));
    const QStringList before = slotTexts(sleeve);
    // PlaylistHeaderError has its own handler ahead of SleeveError, so a wrongly refused header is
    // reported as that and not as a message that differs.
    try {
        (void)importPlaylist(sleeve, path); // throws
        QFAIL("the broken entry was taken");
    } catch (const PlaylistHeaderError &) {
        QFAIL("the header was refused");
    } catch (const SleeveError &e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(slotTexts(sleeve), before);
    QVERIFY(sleeve.sheet().EnableProtection());
}

void TestImport::utf8Playlist_data()
{
    QTest::addColumn<QString>("path");
    // Both files must give the same texts: the byte-order mark is not required for UTF-8, and
    // where it is present it must not spoil the match of the header line.
    QTest::newRow("with byte-order mark") << testData(QStringLiteral("import/utf8-bom.m3u8"));
    QTest::newRow("without byte-order mark") << testData(QStringLiteral("import/utf8.m3u8"));
}

void TestImport::utf8Playlist()
{
    QFETCH(QString, path);
    Sleeve sleeve;
    QVERIFY(importPlaylist(sleeve, path));
    QCOMPARE(sleeve.sheet().CellText(4, 3), QStringLiteral("Ёлка — «Прованс» - 4:05"));
    QCOMPARE(sleeve.sheet().CellText(5, 3), QStringLiteral("Zoë ♫ - 0:59"));
}

void TestImport::unopenableFileChangesNothing()
{
    Sleeve sleeve;
    sleeve.sheet().SetCellText(4, 3, QStringLiteral("stays"));
    const QStringList before = slotTexts(sleeve);
    // A file that cannot be opened is told by the result false and not by an exception, unlike a
    // refused header or a broken entry. A path that names a folder counts as such a file.
    QVERIFY(!importPlaylist(sleeve, m_dir.filePath(QStringLiteral("missing.m3u"))));
    QVERIFY(!importPlaylist(sleeve, m_dir.path()));
    QCOMPARE(slotTexts(sleeve), before);
    QVERIFY(sleeve.sheet().EnableProtection());
}

// --- drops ---

void TestImport::drop_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("filled");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("written");

    QTest::newRow("three files on an empty list")
        << "25" << QStringList() << QStringList{"/music/a.mp3", "/music/sub/b.mp3", "c.mp3"}
        << QStringList{"4:3:a.mp3", "5:3:b.mp3", "6:3:c.mp3"};
    // Dropped names go in after the last filled slot, so an empty list takes them from row 4 of
    // column 3 and one name there moves them to row 5.
    QTest::newRow("after the first slot")
        << "25" << QStringList{"4:3:one"} << QStringList{"/x/two.mp3"} << QStringList{"5:3:two.mp3"};
    // Only the last slot of column 3 is filled. The 51 empty ones above it are passed over, and
    // the next slot is the first of column 5.
    QTest::newRow("column 3 full, on into column 5")
        << "25" << QStringList{"55:3:last"} << QStringList{"/x/next.mp3"} << QStringList{"4:5:next.mp3"};
    QTest::newRow("after the last filled, gaps stay")
        << "25" << QStringList{"10:3:early", "20:5:late"} << QStringList{"/x/p.mp3", "/x/q.mp3"}
        << QStringList{"21:5:p.mp3", "22:5:q.mp3"};
    // After row 54 of column 5 one slot is left. The first path gets it, the other two are dropped
    // without an error, and the returned count is 1.
    QTest::newRow("one slot left of three")
        << "25" << QStringList{"54:5:almost"} << QStringList{"/x/1.mp3", "/x/2.mp3", "/x/3.mp3"}
        << QStringList{"55:5:1.mp3"};
    QTest::newRow("full list") << "25" << QStringList{"55:5:end"} << QStringList{"/x/none.mp3"} << QStringList();
    // A slot that holds a single blank is not empty, so the next name goes below it.
    QTest::newRow("a space is filled") << "25" << QStringList{"12:3: "} << QStringList{"/x/a"}
                                       << QStringList{"13:3:a"};
    // The root has no name after its last slash, yet it takes up a slot: an empty text is written
    // to row 5, it counts towards the returned 3, and the next file goes to row 6.
    QTest::newRow("folder and root")
        << "25" << QStringList() << QStringList{"/home/user/Музыка", "/", "/x/after.mp3"}
        << QStringList{"4:3:Музыка", "5:3:", "6:3:after.mp3"};
    // Backslashes are ordinary characters in a name, so a Windows-style path is kept whole.
    // "5:3:C:\dir\x.mp3" also relies on parseSlots putting the colon back.
    QTest::newRow("only the last slash counts")
        << "25" << QStringList() << QStringList{"/tmp/back\\slash.mp3", "C:\\dir\\x.mp3"}
        << QStringList{"4:3:back\\slash.mp3", "5:3:C:\\dir\\x.mp3"};
    // 26 is merely typed, not applied, yet the list is taken to have 2 * 26 + 2 = 54 slots per
    // column, ending at row 57. With 25 rows, row 57 would not be a slot at all.
    QTest::newRow("row count read from rows")
        << "26" << QStringList{"57:3:end of column 3"} << QStringList{"/x/a"} << QStringList{"4:5:a"};
}

void TestImport::drop()
{
    QFETCH(QString, rows);
    QFETCH(QStringList, filled);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, written);
    Sleeve sleeve;
    sleeve.setRowsText(rows);
    fillSlots(sleeve, parseSlots(filled));
    const QStringList before = slotTexts(sleeve);

    // The result counts the slots written, not the paths given, so a drop that does not fit
    // entirely can be told from one that does.
    QCOMPARE(dropFiles(sleeve, paths), written.size());
    QCOMPARE(slotTexts(sleeve), expectedTexts(sleeve, before, parseSlots(written)));
    QVERIFY(sleeve.sheet().EnableProtection());
    // A drop does not mark the document as modified by itself.
    QCOMPARE(sleeve.documentModified(), quint8(0));
}

void TestImport::unusableRowCount_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a number") << "abc" << "'abc' is not a valid integer value";
    // 40 rows need slots down to row 85, while a sheet laid out for 25 ends at row 59. Writing
    // there is refused until the new count has been applied.
    QTest::newRow("typed, not applied")
        << "40" << "Лист не размечен под количество строк 40: сначала примените его.";
    // Here 2 * rows + 2 no longer fits into an int, so a check that worked out the last slot
    // without care would overflow. The refusal has to read just like the one for 40.
    QTest::newRow("far too large")
        << "2147483647" << "Лист не размечен под количество строк 2147483647: сначала примените его.";
}

void TestImport::unusableRowCount()
{
    QFETCH(QString, rows);
    QFETCH(QString, message);
    const QString playlist = writeFile(m_dir.filePath(QStringLiteral("rows.m3u")), playlistBytes(numberedPlaylist(3)));
    // Import and drop have to refuse the count with the same message. Each pass has a sleeve of
    // its own, so the first cannot affect the second.
    for (bool isDrop : {false, true}) {
        Sleeve sleeve;
        sleeve.sheet().SetCellText(4, 3, QStringLiteral("stays"));
        sleeve.setRowsText(rows);
        try {
            if (isDrop)
                dropFiles(sleeve, {QStringLiteral("/x/a.mp3")});
            else
                (void)importPlaylist(sleeve, playlist); // throws
            QFAIL("the row count was taken");
        } catch (const SleeveError &e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(sleeve.sheet().CellText(4, 3), QStringLiteral("stays"));
        QCOMPARE(sleeve.sheet().CellText(5, 3), QString());
        QVERIFY(sleeve.sheet().EnableProtection());
    }
}

// --- the main window ---

void TestImport::menuImportsThroughDialog()
{
    // The sleeve is declared before the window that holds a reference to it, so it is destroyed
    // after the window.
    Sleeve sleeve;
    MainWindow window(sleeve);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *item = window.findChild<QAction *>(QStringLiteral("Playlistm3u1"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("Playlist (*.m3u)"));

    // Cancelled: nothing happens.
    bool seen = false;
    {
        // The answers have to be in place before the action is triggered, because trigger does not
        // return until the modal dialog has been closed.
        ModalAnswers answers;
        answers.then([&](QWidget *modal) {
            seen = qobject_cast<QFileDialog *>(modal) != nullptr;
            static_cast<QDialog *>(modal)->reject();
        });
        item->trigger();
    }
    // The flag shows that a file dialog really came up. Without it, an action that does nothing
    // would pass for a cancelled one.
    QVERIFY(seen);
    QCOMPARE(sleeve.sheet().CellText(4, 3), QString());

    QStringList filters;
    {
        ModalAnswers answers;
        answers.then([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            filters = dialog->nameFilters();
            chooseInFileDialog(dialog, testData(QStringLiteral("import/mixed.m3u")));
        });
        item->trigger();
        // Guards against a handler that did not run: the checks inside it would then have been
        // skipped in silence.
        QVERIFY(answers.allGiven());
    }
    QCOMPARE(filters, QStringList{QStringLiteral("Winamp playlist(*.m3u *.m3u8)")});
    QCOMPARE(sleeve.sheet().CellText(4, 3), QStringLiteral("Кино - Группа крови - 1:01"));
    QVERIFY(sleeve.sheet().EnableProtection());
}

void TestImport::menuShowsRefusedHeaderBox()
{
    Sleeve sleeve;
    sleeve.sheet().SetCellText(4, 3, QStringLiteral("stays"));
    MainWindow window(sleeve);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The box's details are copied out and compared after it has closed. A failed check inside the
    // handler returns from the handler alone, which would leave the box open and the test waiting.
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    ModalAnswers answers;
    // Two modal windows follow each other: the file dialog, answered with the path, and then the
    // message box. The order of the answers is the order in which the windows appear.
    answers.file(testData(QStringLiteral("import/header-trailing-space.m3u"))).then([&](QWidget *box) {
        auto *message = qobject_cast<QMessageBox *>(box);
        QVERIFY(message);
        caption = message->windowTitle();
        text = message->text();
        icon = message->icon();
        buttons = message->standardButtons();
        message->button(QMessageBox::Ok)->click();
    });
    window.findChild<QAction *>(QStringLiteral("Playlistm3u1"))->trigger();
    QVERIFY(answers.allGiven());
    QCOMPARE(caption, QStringLiteral("Ошибка"));
    QCOMPARE(text, QStringLiteral("Заголовок файла не соответствует playlisty Winampa"));
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(sleeve.sheet().CellText(4, 3), QStringLiteral("stays"));
    QVERIFY(sleeve.sheet().EnableProtection());
}

void TestImport::realDropOnTheSheet()
{
    Sleeve sleeve;
    sleeve.sheet().SetCellText(4, 3, QStringLiteral("first"));
    MainWindow window(sleeve);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The native window exists once the widget has been shown, so this comes after the wait for
    // exposure.
    QWindow *handle = window.windowHandle();
    QVERIFY(handle);
    // Through the window, as the platform delivers it: Qt finds the widget under
    // the point (the sheet) and hands the drop to the first one that takes drops.
    const QPoint onSheet = window.sheetView()->mapTo(&window, window.sheetView()->rect().center());

    QMimeData web;
    // A drag that carries nothing but a web address has no file to list, so it is turned away on
    // entering.
    web.setUrls({QUrl(QStringLiteral("https://example.com/song.mp3"))});
    QDragEnterEvent refused(onSheet, Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &refused);
    QVERIFY(!refused.isAccepted());
    // Ends the refused drag, so that the next enter event starts a new one.
    QDragLeaveEvent leave;
    QApplication::sendEvent(handle, &leave);

    QMimeData files;
    // Web address and files are mixed: one local file among the addresses is enough for the drag
    // to be accepted, and the web one is then skipped without using up a slot. The folder's
    // trailing slash must not make its name empty.
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/music/Альбом/01 - Intro.mp3")),
                   QUrl(QStringLiteral("https://example.com/skip.mp3")),
                   QUrl(QStringLiteral("file:///music/Folder/")),
                   QUrl(QStringLiteral("file:///"))});
    QDragEnterEvent enter(onSheet, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(onSheet), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &dropped);
    QVERIFY(dropped.isAccepted());

    QCOMPARE(sleeve.sheet().CellText(4, 3), QStringLiteral("first"));
    // The skipped address leaves no gap: the file is at row 5 and the folder right below it at row
    // 6.
    QCOMPARE(sleeve.sheet().CellText(5, 3), QStringLiteral("01 - Intro.mp3"));
    QCOMPARE(sleeve.sheet().CellText(6, 3), QStringLiteral("Folder"));
    QCOMPARE(sleeve.sheet().CellText(7, 3), QString()); // the root's empty name
    QVERIFY(sleeve.sheet().EnableProtection());

    // Each drop looks for the last filled slot afresh: the root's empty slot is free again.
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/music/next.mp3"))});
    QDragEnterEvent again(onSheet, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &again);
    QDropEvent droppedAgain(QPointF(onSheet), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &droppedAgain);
    QCOMPARE(sleeve.sheet().CellText(7, 3), QStringLiteral("next.mp3"));
}

// --- tarnisol-batch ---

void TestImport::growToHoldTheList_data()
{
    QTest::addColumn<int>("filled");  // names already in column 3 from its first slot
    QTest::addColumn<int>("names");   // names the command brings
    QTest::addColumn<bool>("drop");   // a drop, else a playlist import
    QTest::addColumn<bool>("grow");   // the answer
    QTest::addColumn<int>("places");  // S in the question
    QTest::addColumn<int>("k");       // K in the question
    QTest::addColumn<int>("rows");    // the row count afterwards
    QTest::addColumn<int>("leftOut");
    QTest::addColumn<int>("underCutout"); // L in the question: names on the grown list's last three slots of a column
    // The question counts all 104 slots because an import starts at the first one. 28 rows would
    // hold 2 * 58 = 116 names and 29 hold 2 * 60 = 120, so 29 is the least that will do. With both
    // columns full, the last three slots of each make 6.
    QTest::newRow("120 at 25 rows, grown") << 0 << 120 << false << true << 104 << 29 << 29 << 0 << 6;
    // A refusal is no failure: the first 104 names go in, 16 are left out and the row count stays.
    // The question itself is the same as in the case above.
    QTest::newRow("120 at 25 rows, left as it is") << 0 << 120 << false << false << 104 << 29 << 25 << 16 << 6;
    // Growth stops at 104 rows, that is 2 * 210 = 420 slots, so 80 of the 500 names stay out even
    // after a yes.
    QTest::newRow("more than the longest sleeve holds") << 0 << 500 << false << true << 104 << 104 << 104 << 80 << 6;
    // Exactly as many names as slots. This is the border at which the question must not come yet.
    QTest::newRow("fits: no question") << 0 << 104 << false << true << 104 << 25 << 25 << 0 << 0;
    // After 50 names in the first column its 2 slots and the whole second
    // column are free; grown, the first column gains slots too. At 27 rows
    // the first column's last three and one of the second's are filled.
    QTest::newRow("drop after the first column's names") << 50 << 60 << true << true << 54 << 27 << 27 << 0 << 4;
    // With 27 rows, column 3 has 56 slots, 4 of them free, and column 5 another 56: just the 60
    // needed. The answer is no, so the 52 slots of column 5 take what they can and 8 names stay
    // out.
    QTest::newRow("drop onto a full column, kept") << 52 << 60 << true << false << 52 << 27 << 25 << 8 << 6;
}

void TestImport::growToHoldTheList()
{
    QFETCH(int, filled);
    QFETCH(int, names);
    QFETCH(bool, drop);
    QFETCH(bool, grow);
    Sleeve sleeve;
    for (int i = 1; i <= filled; ++i)
        sleeve.sheet().SetCellText(3 + i, 3, QStringLiteral("old %1").arg(i));
    // Keeps each question put, so that the test can check both that it was asked once and what
    // numbers it was given.
    QVector<ListGrowth> asked;
    const GrowQuestion answer = [&](const ListGrowth &g) {
        asked.append(g);
        return grow;
    };
    NamesBrought brought;
    QStringList brings;
    if (drop) {
        QStringList paths;
        for (int i = 1; i <= names; ++i)
            paths << QStringLiteral("/music/%1.mp3").arg(i, 3, 10, QLatin1Char('0'));
        // The expected names come from droppedName itself, so this test is about order and number.
        // How a name is taken from a path is checked by the drop table.
        for (const QString &p : paths)
            brings << droppedName(p);
        brought = dropFilesGrowing(sleeve, paths, false, answer);
    } else {
        for (int i = 1; i <= names; ++i)
            brings << numberedSlot(i);
        const QString path = writeFile(m_dir.filePath(QStringLiteral("grow.m3u")), playlistBytes(numberedPlaylist(names)));
        brought = importPlaylistGrowing(sleeve, path, answer);
    }
    QTEST(brought.leftOut, "leftOut");
    QCOMPARE(brought.names, names);
    QTEST(sleeve.rowCount(), "rows");
    // Both counts have to agree: rowCount follows the text of the row count box, previousRowCount
    // the count the sheet is laid out for. If they differed, the growth would have been typed but
    // not carried out.
    QTEST(sleeve.previousRowCount(), "rows");
    // An import of up to 104 names fits a 25-row sleeve and may not ask. Both drop cases of the
    // table bring more names than there are free slots, so they fall into the other branch.
    if (names <= 104 && !drop) {
        QVERIFY(asked.isEmpty());
    } else {
        QCOMPARE(asked.size(), 1);
        QTEST(asked[0].places, "places");
        QTEST(asked[0].grownRowCount, "k");
        const QString question = growQuestionText(asked[0]);
        QVERIFY2(question.startsWith(QStringLiteral("Названий: %1, мест в списке: %2. Увеличить число строк до %3")
                                         .arg(names).arg(asked[0].places).arg(asked[0].grownRowCount)),
                 qPrintable(question));
        QTEST(asked[0].underCutoutGrown, "underCutout");
        const QString underCutout = QStringLiteral(" Под вырезом окажутся названия: %1.").arg(asked[0].underCutoutGrown);
        QVERIFY2(question.endsWith(underCutout), qPrintable(question));
        // The promise that all names will fit may stand in the question only when it is true. With
        // 500 names 80 are still left out after growing, so the wording has to differ.
        QCOMPARE(question.endsWith(QStringLiteral("чтобы поместились все?") + underCutout), asked[0].leftOutGrown() == 0);
        // With the cut-out hidden, nothing is cut away and the question says nothing of it.
        sleeve.setCutoutHidden(true);
        // 1000 names are more than the longest sleeve's 420 slots, so the last three of each
        // column would be filled. The 0 therefore comes from the hidden cut-out and not from empty
        // slots.
        QCOMPARE(planListGrowth(sleeve.sheet(), sleeve.layout(), sleeve.previousRowCount(), 1000,
                                NamePlacement::FromFirstSlot).underCutoutGrown, 0);
    }
    // Every name that went in, in order, where the command puts them.
    QStringList expected;
    for (int i = 1; i <= filled; ++i)
        expected << QStringLiteral("old %1").arg(i);
    expected += brings.mid(0, names - brought.leftOut);
    QStringList got = slotTexts(sleeve);
    // Empty slots are taken out and the sequence alone is compared, so the same check serves the
    // grown list and the one left as it was.
    got.removeAll(QString());
    QCOMPARE(got, expected);
    QVERIFY(sleeve.sheet().EnableProtection());
}

void TestImport::growIsOneUndoStep()
{
    // The import and the row count it grew are taken back, and made again, as one.
    Sleeve sleeve;
    SleeveHistory history(sleeve);
    const QString path = writeFile(m_dir.filePath(QStringLiteral("undo.m3u")), playlistBytes(numberedPlaylist(120)));
    // Taken at 25 rows. It serves both as the state undo must restore and, for the second sleeve
    // below, as the state a failed import must leave.
    const QStringList empty = slotTexts(sleeve);
    history.record(SleeveStep::PlaylistImport, [&] { importPlaylistGrowing(sleeve, path, [](const ListGrowth &) { return true; }); });
    QCOMPARE(history.count(), 1);
    QCOMPARE(sleeve.rowsText(), QStringLiteral("29"));
    const QStringList grown = slotTexts(sleeve);
    history.undo();
    QCOMPARE(sleeve.rowsText(), QStringLiteral("25"));
    // Undo has to bring back the layout as well as the text of the box: the applied count is 25
    // again and the sheet ends at row 59. Restoring the texts alone would leave a 29-row sheet
    // behind.
    QCOMPARE(sleeve.previousRowCount(), 25);
    QCOMPARE(sleeve.sheet().MaxRow(), 59);
    QCOMPARE(slotTexts(sleeve), empty);
    history.redo();
    QCOMPARE(sleeve.rowsText(), QStringLiteral("29"));
    QCOMPARE(slotTexts(sleeve), grown);
    // A row count change after it starts from the grown count.
    history.record(SleeveStep::RowCount, [&] { fitRowCountToList(sleeve); });
    QCOMPARE(sleeve.rowsText(), QStringLiteral("29"));
    sleeve.setRowsText(QStringLiteral("30"));
    history.record(SleeveStep::RowCount, [&] { SleeveCommands::rowCountInput(sleeve); });
    // Takes back the change to 30 alone. The import and its growth belong to an earlier step, so
    // the 120 names have to be in place at 29 rows.
    history.undo();
    QCOMPARE(sleeve.rowsText(), QStringLiteral("29"));
    QCOMPARE(slotTexts(sleeve), grown);

    // A playlist that fails after the sleeve grew for it leaves the sleeve as it was.
    QStringList broken = numberedPlaylist(120);
    // Index 219 is the #EXTINF line of entry 110. It lies past the 104 slots of a 25-row sleeve,
    // so it is read only because the sleeve grows; at entry 50 the failure would say nothing about
    // taking the growth back.
    broken[2 * 110 - 1] = QStringLiteral("#EXTINF:broken,Track");
    const QString brokenPath = writeFile(m_dir.filePath(QStringLiteral("broken.m3u")), playlistBytes(broken));
    Sleeve other;
    QVERIFY_THROWS_EXCEPTION(SleeveError, importPlaylistGrowing(other, brokenPath, [](const ListGrowth &) { return true; }));
    QCOMPARE(other.rowsText(), QStringLiteral("25"));
    QCOMPARE(other.sheet().MaxRow(), 59);
    QCOMPARE(slotTexts(other), empty);
}

void TestImport::importReplacesTheList_data()
{
    QTest::addColumn<QString>("kind"); // m3u, playlist, cue, drop
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("names"); // what the list holds afterwards, from its first slot
    QTest::addColumn<int>("removed");
    const QByteArray threeM3u = playlistBytes({"#EXTM3U", "#EXTINF:61,Один", "1.mp3", "#EXTINF:62,Два", "2.mp3",
                                               "#EXTINF:63,Три", "3.mp3"});
    const QStringList three{"Один - 1:01", "Два - 1:02", "Три - 1:03"};
    // The sleeve starts with 14 old names. Three new ones overwrite the first three, which do not
    // count as removed, so 11 are reported; a list of two gives 12.
    QTest::newRow("m3u") << "m3u" << "three.m3u" << threeM3u << three << 11;
    // The file is named .m3u8 but holds windows-1251 bytes, and the Cyrillic titles must still
    // come out right. The ending of the name cannot decide the encoding alone.
    QTest::newRow("player playlist") << "playlist" << "three.m3u8" << threeM3u << three << 11;
    QTest::newRow("player playlist, PLS")
        << "playlist" << "three.pls"
        << QByteArray("[playlist]\nFile1=a.mp3\nTitle1=A\nLength1=5\nFile2=b.mp3\nTitle2=B\nLength2=6\n"
                      "NumberOfEntries=2\n")
        << QStringList{"A - 0:05", "B - 0:06"} << 12;
    // Lengths come from the distance between the starts of two tracks: 00:00 to 01:00 gives 1:00.
    // The last track has no successor, so it gets no time. The performer at the top of the file
    // goes in front of each title.
    QTest::newRow("CUE")
        << "cue" << "three.cue"
        << QByteArray("PERFORMER \"Кино\"\nFILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nTITLE \"Один\"\nINDEX 01 00:00:00\n"
                      "TRACK 02 AUDIO\nTITLE \"Два\"\nINDEX 01 01:00:00\nTRACK 03 AUDIO\nTITLE \"Три\"\n"
                      "INDEX 01 02:00:00\n")
        << QStringList{"Кино - Один - 1:00", "Кино - Два - 1:00", "Кино - Три"} << 11;
    // No track read: nothing changes.
    QTest::newRow("m3u of no track") << "m3u" << "none.m3u" << playlistBytes({"#EXTM3U", "# just a comment"})
                                     << QStringList() << 0;
}

void TestImport::importReplacesTheList()
{
    // An import onto a sleeve that lists another album leaves none of its
    // names, keeps the slots' styles, says how many went, and is one step.
    QFETCH(QString, kind);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, names);
    QFETCH(int, removed);
    const QString path = writeFile(m_dir.filePath(file), content);
    Sleeve sleeve;
    SleeveHistory history(sleeve);
    QStringList old;
    for (int i = 1; i <= 12; ++i)
        old << QStringLiteral("Старый %1").arg(i);
    // Twelve names in column 3 and two in column 5, so that an import which clears the rest of one
    // column only is found out.
    for (int i = 0; i < old.size(); ++i)
        sleeve.sheet().SetCellText(4 + i, 3, old[i]);
    sleeve.sheet().SetCellText(4, 5, QStringLiteral("Старый 13"));
    sleeve.sheet().SetCellText(5, 5, QStringLiteral("Старый 14"));
    // Column comes before row in SelectRange, whereas cell and CellText take the row first: this
    // selects row 10 of column 3. That slot holds "Старый 7" and is emptied by the three imports
    // that read tracks.
    SelectRange(sleeve.sheet(), 3, 10, 3, 10);
    sleeve.sheet().SetCellFont(QStringLiteral("Arial"), 14, true, true, false, false, 0, false, false);
    // A copy rather than a reference, since the cell itself is changed by the import below.
    const Cell styled = sleeve.sheet().cell(10, 3);
    const QStringList before = slotTexts(sleeve);

    NamesBrought brought;
    // Answers no to growing, though lists this short fit and should not raise the question.
    const GrowQuestion keep = [](const ListGrowth &) { return false; };
    history.record(kind == QLatin1String("cue") ? SleeveStep::CueImport : SleeveStep::PlaylistImport, [&] {
        // Any kind other than "m3u" and "playlist" is read as a CUE sheet, so a new kind in the
        // table needs a branch here and in the choice of step above.
        brought = kind == QLatin1String("m3u")        ? importPlaylistGrowing(sleeve, path, keep)
                : kind == QLatin1String("playlist") ? importPlayerPlaylistGrowing(sleeve, path, false, keep)
                                                    : importCueGrowing(sleeve, path, keep);
    });
    QCOMPARE(brought.removed, removed);
    if (names.isEmpty()) {
        QCOMPARE(slotTexts(sleeve), before);
        // An import that changed nothing must not become a step, or the user would undo once
        // without seeing any effect.
        QCOMPARE(history.count(), 0);
        return;
    }
    QCOMPARE(filledSlots(sleeve), names);
    // The emptied slot keeps its font: the import clears texts and not whole cells.
    QCOMPARE(sleeve.sheet().cell(10, 3).font, styled.font);
    QCOMPARE(sleeve.sheet().cell(10, 3).text, QString());
    QCOMPARE(removedNamesMessage(brought.removed), QStringLiteral("Убраны прежние названия: %1.").arg(removed));
    history.undo();
    QCOMPARE(slotTexts(sleeve), before);
    history.redo();
    QCOMPARE(filledSlots(sleeve), names);

    // A drop still appends after the last filled slot.
    sleeve.sheet().SetCellText(7, 3, QStringLiteral("Старый"));
    // Row 7 is now the last filled slot, so the dropped file goes to row 8. With the two-name
    // playlist this leaves a gap at row 6, which the drop has to leave empty too.
    QCOMPARE(dropFilesGrowing(sleeve, {QStringLiteral("/music/new.mp3")}, false, keep).removed, 0);
    QCOMPARE(sleeve.sheet().CellText(7, 3), QStringLiteral("Старый"));
    QCOMPARE(sleeve.sheet().CellText(8, 3), QStringLiteral("new.mp3"));

    // The batch tool warns with the same sentence.
    const QString list = writeFile(m_dir.filePath(QStringLiteral("old.txt")),
                                   ("H1\nH2\n" + old.join(QLatin1Char('\n'))).toUtf8());
    const ProgramRun run = runBatch({"edit", list, kind, path, "dump"});
    // A warning goes to the error output but does not count as a failure, and the dump is still
    // written.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("tarnisol-batch: step 2 (%1): warning: Убраны прежние названия: %2.\n")
                                             .arg(kind)
                                             .arg(12 - names.size()));
}

void TestImport::grownRowsInTheListsStyle_data()
{
    QTest::addColumn<QString>("kind"); // m3u or drop
    QTest::newRow("m3u") << "m3u";
    QTest::newRow("drop") << "drop";
}

void TestImport::grownRowsInTheListsStyle()
{
    // The rows an import or a drop grows the list by look like the list: each
    // new slot has its column's first slot's font, alignment and wrap. The
    // row count box's own growth keeps "Arial" 11 centred.
    QFETCH(QString, kind);
    Sleeve sleeve;
    // Copies taken before the growth, so that the new slots are compared with the style the list
    // had then.
    const Cell first3 = sleeve.sheet().cell(4, 3);
    QCOMPARE(first3.font.name, QStringLiteral("Times New Roman"));
    // Column 5 gets a style that differs from column 3's. If the growth styled all new slots after
    // one column, the other would fail the comparison.
    SelectRange(sleeve.sheet(), 5, 4, 5, 4);
    sleeve.sheet().SetCellFont(QStringLiteral("Arial"), 9, false, true, false, false, 0, false, false);
    sleeve.sheet().SetCellAlignment(4, false, 1, 0);
    const Cell first5 = sleeve.sheet().cell(4, 5);
    const GrowQuestion grow = [](const ListGrowth &) { return true; };
    if (kind == QLatin1String("m3u")) {
        const QString path = writeFile(m_dir.filePath(QStringLiteral("grow.m3u")), playlistBytes(numberedPlaylist(120)));
        importPlaylistGrowing(sleeve, path, grow);
    } else {
        QStringList paths;
        for (int i = 1; i <= 120; ++i)
            paths << QStringLiteral("/music/%1.mp3").arg(i);
        dropFilesGrowing(sleeve, paths, false, grow);
    }
    QCOMPARE(sleeve.previousRowCount(), 29);
    // Rows 56 to 63 are the new slots of each column.
    for (int row = 56; row <= 63; ++row) {
        for (const Cell *first : {&first3, &first5}) {
            // The pointer tells which column is meant: each first slot is compared with the cells
            // of its own column.
            const Cell &c = sleeve.sheet().cell(row, first == &first3 ? 3 : 5);
            QCOMPARE(c.font, first->font);
            QCOMPARE(c.align.horizontal, first->align.horizontal);
            QCOMPARE(c.align.vertical, first->align.vertical);
            QCOMPARE(c.align.wrap, first->align.wrap);
            QVERIFY(!c.text.isEmpty());
        }
    }
    QVERIFY(sleeve.sheet().EnableProtection());
    // The selection was put on row 4 above; after the growth it starts at row 3.
    QCOMPARE(sleeve.sheet().SelStartRow(), 3);
    // `rows` grows the list as the row count change does.
    sleeve.setRowsText(QStringLiteral("30"));
    SleeveCommands::rowCountInput(sleeve);
    // Row 64 is the first slot that 30 rows add to 29. It has to differ from the Times New Roman
    // of column 3's first slot, which shows that the two ways of growing style their rows
    // differently.
    QCOMPARE(sleeve.sheet().cell(64, 3).font.name, QStringLiteral("Arial"));
    // The size is stored in twentieths of a point, so 11 points read as 220.
    QCOMPARE(int(sleeve.sheet().cell(64, 3).font.size), 220);
    QCOMPARE(int(sleeve.sheet().cell(64, 3).align.horizontal), 3);
}

void TestImport::namesOnOneLineFromEveryReader_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("slot"); // the first slot's text
    // The escapes are decoded first and cleaned up afterwards: %0A and %09 turn into a line feed
    // and a tab and then into blanks. In the other order the control characters would slip
    // through. The file ending is left off.
    QTest::newRow("URL with %0A") << "playlist" << "url.m3u8"
                                  << QByteArray("http://radio.example/Two%0ALines%09Tab.mp3\n") << "Two Lines Tab";
    // The title uses character references, which an XML reader hands on as real line breaks. The
    // pair of carriage return and line feed has to end up as one blank, not two.
    QTest::newRow("XSPF title of two lines")
        << "playlist" << "list.xspf"
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><playlist version=\"1\" "
                      "xmlns=\"http://xspf.org/ns/0/\"><trackList><track><location>a.mp3</location>"
                      "<title>First&#10;Second&#13;&#10;Third</title></track></trackList></playlist>")
        << "First Second Third";
    QTest::newRow("CUE title with a tab") << "cue" << "tab.cue"
                                          << QByteArray("FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nTITLE \"A\tB\"\n"
                                                        "INDEX 01 00:00:00\n")
                                          << "A B";
    // The break is part of the file name itself. A dropped file keeps its ending, unlike the name
    // made from a URL above.
    QTest::newRow("dropped file named with a line break") << "drop" << "Two\nLines.mp3" << QByteArray("x")
                                                          << "Two Lines.mp3";
}

void TestImport::namesOnOneLineFromEveryReader()
{
    // No slot holds a line break or another control character, whatever the
    // file held: each is a space.
    QFETCH(QString, kind);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, slot);
    const QString path = writeFile(m_dir.filePath(file), content);
    Sleeve sleeve;
    const GrowQuestion keep = [](const ListGrowth &) { return false; };
    // What is neither "playlist" nor "cue" is dropped as a file, and there the path and not the
    // content supplies the name.
    if (kind == QLatin1String("playlist"))
        importPlayerPlaylistGrowing(sleeve, path, false, keep);
    else if (kind == QLatin1String("cue"))
        importCueGrowing(sleeve, path, keep);
    else
        dropFilesGrowing(sleeve, {path}, false, keep);
    QCOMPARE(sleeve.sheet().CellText(4, 3), slot);
}

void TestImport::shrinkSaysWhatItRemoves()
{
    // From 37 rows to 25 the list loses 2 x 24 slots, 46 of them filled: the
    // status bar says so and Ctrl+Z brings them back; growing says nothing.
    Sleeve sleeve;
    MainWindow window(sleeve);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *rows = window.findChild<QLineEdit *>(QStringLiteral("rows"));
    typeIntoRows(rows, QStringLiteral("37"));
    QTest::keyClick(rows, Qt::Key_Return);
    QCOMPARE(sleeve.previousRowCount(), 37);
    // 37 rows have 2 * 76 = 152 slots; the last two are left empty. 25 rows keep 104, so 150 - 104
    // = 46 names go although 48 slots do. The message must count names and not slots.
    for (int i = 0; i < 2 * 76 - 2; ++i) {
        // slotAt turns a running number into a place: with 76 slots per column, 0 is row 4 of
        // column 3 and 76 is row 4 of column 5.
        const CellPlace slot = sleeve.layout().slotAt(37, i);
        sleeve.sheet().SetCellText(slot.row, slot.col, QStringLiteral("Трек %1").arg(i + 1));
    }
    const QStringList before = slotTexts(sleeve);
    // Cleared so that the message checked below can come from this change alone.
    window.statusBar()->clearMessage();
    typeIntoRows(rows, QStringLiteral("25"));
    QTest::keyClick(rows, Qt::Key_Return);
    QCOMPARE(sleeve.previousRowCount(), 25);
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("Уменьшение числа строк убрало названия: 46 (вернуть: Ctrl+Z)."));
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(sleeve.previousRowCount(), 37);
    QCOMPARE(slotTexts(sleeve), before);
    // Cleared again, because growing is expected to leave the bar empty and an old message would
    // hide whether it does.
    window.statusBar()->clearMessage();
    typeIntoRows(rows, QStringLiteral("40"));
    QTest::keyClick(rows, Qt::Key_Return);
    QCOMPARE(sleeve.previousRowCount(), 40);
    QCOMPARE(window.statusBar()->currentMessage(), QString());

    // The batch tool says it as a warning, for `rows` and the arrows alike.
    QStringList lines{"H1", "H2"};
    // 54 names fill column 3 exactly at 26 rows, down to row 57. One step down to 25 cuts the
    // column at row 55, which removes two names.
    for (int i = 1; i <= 54; ++i)
        lines << QStringLiteral("Трек %1").arg(i);
    const QString list = writeFile(m_dir.filePath(QStringLiteral("list.txt")), lines.join(QLatin1Char('\n')).toUtf8());
    // Steps are counted by command and not by argument: rows, edit, down, rows. The last one asks
    // for the 25 rows already reached, so it may not warn again.
    const ProgramRun run = runBatch({"rows", "26", "edit", list, "down", "rows", "25"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("tarnisol-batch: step 3 (down): warning: Уменьшение числа строк "
                                                        "убрало названия: 2 (вернуть: Ctrl+Z).\n"));
}

void TestImport::fitRowCount_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("slots_");
    QTest::addColumn<int>("fitted");
    // 20 names would fit 9 rows, but 25 is the smallest count a sleeve takes.
    QTest::newRow("20 names at 60 rows") << 60 << QStringList{"4:3:a", "23:3:t"} << 25;
    // Row 73 is entry 73 - 3 = 70 of its column. 2 * n + 2 has to reach 70, so n is 34. The longer
    // column decides, even if the other one is empty.
    QTest::newRow("entry 70 of the second column") << 60 << QStringList{"73:5:x"} << 34;
    QTest::newRow("the last slot of a column") << 40 << QStringList{"85:3:x"} << 40;
    QTest::newRow("nothing at all") << 60 << QStringList{} << 25;
    QTest::newRow("already the smallest") << 25 << QStringList{"4:3:a"} << 25;
}

void TestImport::fitRowCount()
{
    QFETCH(int, n);
    QFETCH(QStringList, slots_);
    QFETCH(int, fitted);
    Sleeve sleeve;
    sleeve.setRowsText(QString::number(n));
    // setRowsText merely types the count; this applies it, so that the sheet has the slots the
    // next line fills.
    SleeveCommands::rowCountInput(sleeve);
    fillSlots(sleeve, parseSlots(slots_));
    // fittedRowCount works the count out and changes nothing, so it is asked first.
    // fitRowCountToList then carries it out and returns true only if the count went down.
    QCOMPARE(fittedRowCount(sleeve.sheet(), sleeve.layout(), n), fitted);
    QCOMPARE(fitRowCountToList(sleeve), fitted < n);
    QCOMPARE(sleeve.rowCount(), fitted);
    QCOMPARE(sleeve.previousRowCount(), fitted);
    // Fitting must not move or lose a text. With "73:5:x" the count has to drop from 60 to 34 and
    // row 73 still be the last slot.
    for (const SlotText &s : parseSlots(slots_))
        QCOMPARE(sleeve.sheet().CellText(s.row, s.col), s.text);
}

void TestImport::batchGrowAndWarnings_data()
{
    const QString m3u = m_dir.filePath(QStringLiteral("batch120.m3u"));
    // Written here and not in the test, because the rows below need the path as an argument.
    writeFile(m3u, playlistBytes(numberedPlaylist(120)));
    const QString names = writeFile(m_dir.filePath(QStringLiteral("twenty.txt")),
                                    "A\nB\n" + QByteArray("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20\n"));
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("filled");
    QTest::newRow("left as it is, said") << QStringList{"m3u", m3u, "dump"}
        << QByteArray("tarnisol-batch: step 1 (m3u): warning: Не поместились 16 из 120 названий.\n") << "25" << 104;
    QTest::newRow("grown") << QStringList{"grow", "on", "m3u", m3u, "dump"} << QByteArray() << "29" << 120;
    // A single undo gives 25 rows and an empty list, so the tool also treats the import and its
    // growth as one step.
    QTest::newRow("grown, then undone") << QStringList{"grow", "on", "m3u", m3u, "undo", "dump"} << QByteArray() << "25" << 0;
    QTest::newRow("player playlist, said") << QStringList{"playlist", m3u, "dump"}
        << QByteArray("tarnisol-batch: step 1 (playlist): warning: Не поместились 16 из 120 названий.\n") << "25" << 104;
    QTest::newRow("player playlist, grown") << QStringList{"grow", "on", "playlist", m3u, "dump"} << QByteArray() << "29" << 120;
    QTest::newRow("grow off again") << QStringList{"grow", "on", "grow", "off", "m3u", m3u, "dump"}
        << QByteArray("tarnisol-batch: step 3 (m3u): warning: Не поместились 16 из 120 названий.\n") << "25" << 104;
    // The warning of the second step counts its own names, 2 of 2, and is not added to the 16 of
    // the first.
    QTest::newRow("a drop onto a full list") << QStringList{"m3u", m3u, "drop", "2", "/a/x.mp3", "/a/y.mp3", "dump"}
        << QByteArray("tarnisol-batch: step 1 (m3u): warning: Не поместились 16 из 120 названий.\n"
                      "tarnisol-batch: step 2 (drop): warning: Не поместились 2 из 2 названий.\n") << "25" << 104;
    // This playlist has file entries without titles or lengths, so the count of names left out
    // must not depend on either.
    const QString pls = writeFile(m_dir.filePath(QStringLiteral("batch120.pls")), [] {
        QByteArray text = "[playlist]\n";
        for (int i = 1; i <= 120; ++i)
            text += "File" + QByteArray::number(i) + "=t" + QByteArray::number(i) + ".mp3\n";
        return text + "NumberOfEntries=120\nVersion=2\n";
    }());
    QTest::newRow("a player's playlist, left as it is") << QStringList{"playlist", pls, "dump"}
        << QByteArray("tarnisol-batch: step 1 (playlist): warning: Не поместились 16 из 120 названий.\n") << "25" << 104;
    QTest::newRow("a player's playlist, grown") << QStringList{"grow", "on", "playlist", pls, "dump"} << QByteArray() << "29" << 120;
    QTest::newRow("rows-fit") << QStringList{"rows", "60", "edit", names, "rows-fit", "dump"} << QByteArray() << "25" << 20;
    // Undoing the fit returns to 60 rows and keeps the 20 names, which belong to an earlier step.
    QTest::newRow("rows-fit undone") << QStringList{"rows", "60", "edit", names, "rows-fit", "undo", "dump"} << QByteArray() << "60" << 20;
    // With 29 rows each column has 60 slots. The last three of each, entries 58 to 60 and 118 to
    // 120, lie under the cut-out, and the warning belongs to the render step rather than the
    // import.
    QTest::newRow("the cut-out cuts a name") << QStringList{"grow", "on", "m3u", m3u, "render", m_dir.filePath("cut.png"), "dump"}
        << QByteArray("tarnisol-batch: step 3 (render): warning: Вырез отрежет: «Track 58 - 0:58», «Track 59 - 0:59», "
                      "«Track 60 - 1:00», «Track 118 - 1:58», «Track 119 - 1:59», «Track 120 - 2:00».\n") << "29" << 120;
    QTest::newRow("nothing cut with the cut-out hidden") << QStringList{"grow", "on", "m3u", m3u, "wyr2", "on", "render", m_dir.filePath("cut.png"), "dump"}
        << QByteArray() << "29" << 120;
}

void TestImport::batchGrowAndWarnings()
{
    QFETCH(QStringList, args);
    const ProgramRun r = runBatch(args);
    QTEST(r.err, "err");
    // Exit code 0 holds for all rows, those with warnings included.
    QCOMPARE(r.exitCode, 0);
    const QJsonObject state = QJsonDocument::fromJson(r.out).object();
    QTEST(state.value(QStringLiteral("rows")).toString(), "rows");
    int filled = 0;
    for (const QJsonValue &v : state.value(QStringLiteral("cells")).toArray()) {
        const QJsonObject c = v.toObject();
        // Rows up to 3 hold headings and not names, so they are left out. The condition is a bool
        // and adds 1 or 0.
        filled += c.value(QStringLiteral("row")).toInt() > 3 && !c.value(QStringLiteral("text")).toString().isEmpty();
    }
    QTEST(filled, "filled");
}

void TestImport::windowAsksToGrow()
{
    Sleeve sleeve;
    MainWindow window(sleeve);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The test needs the question to be switched on when it begins. It switches it off on the way
    // and on again at the end, for the tests that follow in the same settings.
    QVERIFY(RegistryStore().askToGrow());
    const QString path = writeFile(m_dir.filePath(QStringLiteral("window120.m3u")), playlistBytes(numberedPlaylist(120)));
    auto *item = window.findChild<QAction *>(QStringLiteral("Playlistm3u1"));
    auto *fitRows = window.findChild<QAction *>(QStringLiteral("FitRows"));
    // At 25 rows there is nothing to fit, as no smaller count exists.
    QVERIFY(!fitRows->isEnabled());

    // Asked: "Оставить как есть"; the status bar says what stayed out.
    QString question;
    // Makes the handler for one question box. The returned lambda runs after this call is over, so
    // it holds the button text and the flag by value; `question` belongs to the test and outlives
    // both.
    auto answer = [&](const QString &button, bool dontAsk) {
        return [&question, button, dontAsk](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            question = box->text();
            if (dontAsk)
                box->findChild<QCheckBox *>(QStringLiteral("dontAsk"))->setChecked(true);
            // The button is found by its text, so a changed caption leaves the box unanswered
            // instead of pressing another button.
            for (QAbstractButton *b : box->buttons())
                if (b->text() == button)
                    QTest::mouseClick(b, Qt::LeftButton);
        };
    };
    {
        ModalAnswers answers;
        answers.then([&](QWidget *dialog) { chooseInFileDialog(dialog, path); })
            .then(answer(QStringLiteral("Оставить как есть"), false));
        item->trigger();
        QVERIFY(answers.allGiven());
    }
    QCOMPARE(question, QStringLiteral("Названий: 120, мест в списке: 104. Увеличить число строк до 29, чтобы поместились "
                                      "все? Под вырезом окажутся названия: 6."));
    QCOMPARE(sleeve.rowsText(), QStringLiteral("25"));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Не поместились 16 из 120 названий."));

    // "Увеличить" with "Больше не спрашивать": grown, and the answer kept.
    {
        ModalAnswers answers;
        answers.then([&](QWidget *dialog) { chooseInFileDialog(dialog, path); })
            .then(answer(QStringLiteral("Увеличить"), true));
        item->trigger();
        QVERIFY(answers.allGiven());
    }
    QCOMPARE(sleeve.rowsText(), QStringLiteral("29"));
    // Row 63 of column 5 is the very last slot at 29 rows, which shows that all 120 names went in.
    QCOMPARE(sleeve.sheet().CellText(63, 5), numberedSlot(120));
    // Two values are kept: that the question is not to be put again, and the answer to use in its
    // place.
    QVERIFY(!RegistryStore().askToGrow());
    QVERIFY(RegistryStore().growAnswer());
    // The last slot of the 29 rows is filled, so no smaller count would hold the list and the
    // action stays off.
    QVERIFY(!fitRows->isEnabled());
    // One undo step takes back the import and the growth.
    window.findChild<QAction *>(QStringLiteral("Undo"))->trigger();
    QCOMPARE(sleeve.rowsText(), QStringLiteral("25"));
    QCOMPARE(sleeve.sheet().CellText(4, 3), numberedSlot(1)); // the first import stays

    // Not asked again: grown at once.
    {
        ModalAnswers answers;
        // closeEveryBox is there for the failing case: if the question came up after all, it would
        // be closed and not block the test, and the count of windows shown below would report it.
        answers.then([&](QWidget *dialog) { chooseInFileDialog(dialog, path); }).closeEveryBox();
        item->trigger();
        QVERIFY(answers.allGiven());
        QCOMPARE(answers.shown.size(), 1);
    }
    QCOMPARE(sleeve.rowsText(), QStringLiteral("29"));

    // Fewer names at a long sleeve: the row count can be fitted, from the menu.
    window.findChild<QAction *>(QStringLiteral("N9"))->trigger();
    sleeve.sheet().SetCellText(4, 3, QStringLiteral("один"));
    // The name was written straight into the sheet and not through a command, so the action has to
    // judge the list as it now is.
    QVERIFY(fitRows->isEnabled());
    fitRows->trigger();
    QCOMPARE(sleeve.rowsText(), QStringLiteral("25"));
    QVERIFY(!fitRows->isEnabled());

    // The same from the row count box's context menu.
    sleeve.setRowsText(QStringLiteral("40"));
    SleeveCommands::rowCountInput(sleeve);
    QStringList offered;
    QTimer poll;
    // An open menu holds up the code that opened it, so a timer looks for it from within the
    // menu's own event loop. It has to be started before the event is sent.
    connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        // The texts are gathered before anything is triggered, since triggering the entry changes
        // the row count and with it what is enabled.
        for (QAction *action : menu->actions())
            if (action->isEnabled() && !action->isSeparator())
                offered << action->text();
        for (QAction *action : menu->actions())
            if (action->text() == QStringLiteral("Подогнать число строк под список"))
                action->trigger();
        menu->close();
    });
    poll.start(20);
    auto *rows = window.findChild<QLineEdit *>(QStringLiteral("rows"));
    // The event goes straight to the row count box, with a position inside it and the matching
    // global one, where the menu is to open.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), rows->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(rows, &menuEvent);
    QVERIFY2(offered.contains(QStringLiteral("Подогнать число строк под список")), qPrintable(offered.join('|')));
    QCOMPARE(sleeve.rowsText(), QStringLiteral("25"));

    // The settings window turns the question back on.
    window.createSecondaryWindows();
    window.findChild<QAction *>(QStringLiteral("N4"))->trigger();
    SettingsWindow *settings = window.settingsWindow();
    QVERIFY(settings->isVisible());
    auto *askGrow = settings->findChild<QCheckBox *>(QStringLiteral("askGrow"));
    QVERIFY(!askGrow->isChecked());
    // The click is aimed at the left edge, where the tick box is. A check box can be wider than
    // the part that reacts to clicks, so its centre may miss.
    QTest::mouseClick(askGrow, Qt::LeftButton, {}, QPoint(5, askGrow->height() / 2));
    QVERIFY(askGrow->isChecked());
    QTest::mouseClick(settings->findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
    // Checked after "ok" and in a store opened anew, so it is the saved value that counts and not
    // the state of the check box.
    QVERIFY(RegistryStore().askToGrow());
}

void TestImport::cutoutNamesInTheStatusBar()
{
    // The preview names what the shown cut-out will cut away; hidden, it cuts nothing.
    Sleeve sleeve;
    MainWindow window(sleeve);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // At 25 rows the last three slots of a column are rows 53 to 55. Row 54 lies among them and
    // row 52 just above, so the message must name the first text and not the second.
    sleeve.sheet().SetCellText(54, 5, QStringLiteral("Под вырезом"));
    sleeve.sheet().SetCellText(52, 5, QStringLiteral("Над вырезом"));
    // The preview is a modal dialog, so the answer that closes it is set up before the action is
    // triggered. The status bar is read once it is gone.
    auto preview = [&] {
        ModalAnswers answers;
        answers.then([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
        window.findChild<QAction *>(QStringLiteral("PrintPreview"))->trigger();
        QVERIFY(answers.allGiven());
    };
    preview();
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Вырез отрежет: «Под вырезом»."));
    QTest::mouseClick(window.findChild<QCheckBox *>(QStringLiteral("wyr2")), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(sleeve.cutoutHidden());
    preview();
    // The message of the first preview must be gone too; left standing, it would still announce a
    // cut that no longer happens.
    QCOMPARE(window.statusBar()->currentMessage(), QString());
}

void TestImport::batchImportAndDrop()
{
    // COUNT is 3, so the next three arguments are paths even where one reads like a command. The
    // last "dump" alone is a step.
    const ProgramRun r = runBatch({"m3u", testData(QStringLiteral("import/utf8.m3u8")), "drop", "3",
                                    "/music/a.mp3", "dump", "/", "dump"});
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    const QJsonArray cells = dumpedCells(r.out);
    QCOMPARE(dumpedText(cells, 4, 3), QStringLiteral("Ёлка — «Прованс» - 4:05"));
    QCOMPARE(dumpedText(cells, 5, 3), QStringLiteral("Zoë ♫ - 0:59"));
    QCOMPARE(dumpedText(cells, 6, 3), QStringLiteral("a.mp3"));
    QCOMPARE(dumpedText(cells, 7, 3), QStringLiteral("dump")); // a path, not a step: COUNT says so
    // The root's empty name was written to row 8. The cell has to be in the dump with an empty
    // text; a missing one would read "<missing>".
    QCOMPARE(dumpedText(cells, 8, 3), QString());
    QCOMPARE(dumpedText(cells, 9, 3), QString());
    QVERIFY(QJsonDocument::fromJson(r.out).object().value(QStringLiteral("enableProtection")).toBool());

    // A drop onto a full list is no failure.
    const QString full = writeFile(m_dir.filePath(QStringLiteral("full.m3u")), playlistBytes(numberedPlaylist(104)));
    const ProgramRun f = runBatch({"m3u", full, "drop", "1", "/x/extra.mp3", "dump"});
    QCOMPARE(f.exitCode, 0);
    // 104 entries fill the list exactly. The last slot must still hold the last track and not the
    // dropped file.
    QCOMPARE(dumpedText(dumpedCells(f.out), 55, 5), numberedSlot(104));
}

void TestImport::batchFailures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    // Exit code 1 means that a step was carried out and failed, with a message that names it. 2
    // means that the command line itself makes no sense.
    QTest::newRow("refused header")
        << QStringList{"m3u", testData(QStringLiteral("import/header-trailing-space.m3u"))} << 1
        << "tarnisol-batch: step 1 (m3u): Заголовок файла не соответствует playlisty Winampa\n";
    QTest::newRow("broken entry")
        << QStringList{"m3u", testData(QStringLiteral("import/no-comma.m3u"))} << 1
        << "tarnisol-batch: step 1 (m3u): Плейлист «no-comma.m3u», строка 4: после длительности трека нет запятой.\n";
    const QString missing = m_dir.filePath(QStringLiteral("missing.m3u"));
    // The drop succeeds and the second step fails, so the message has to say step 2. It gives the
    // whole path, while the message for a broken entry gives the file name alone.
    QTest::newRow("cannot be opened") << QStringList{"drop", "1", "/a", "m3u", missing} << 1
                                      << "tarnisol-batch: step 2 (m3u): Не удалось открыть плейлист «" + missing + "».\n";
    // For wrong usage the message is left empty, which tells the test to check its beginning and
    // not its wording.
    QTest::newRow("m3u without file") << QStringList{"m3u"} << 2 << QString();
    QTest::newRow("drop, fewer paths than COUNT") << QStringList{"drop", "3", "/a", "/b"} << 2 << QString();
    // COUNT takes one path, and "/b", which is left over, is no step.
    QTest::newRow("drop, more paths than COUNT") << QStringList{"drop", "1", "/a", "/b"} << 2 << QString();
    QTest::newRow("drop, COUNT not a number") << QStringList{"drop", "two", "/a", "/b"} << 2 << QString();
    QTest::newRow("drop, negative COUNT") << QStringList{"drop", "-1"} << 2 << QString();
}

void TestImport::batchFailures()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    const ProgramRun r = runBatch(args);
    QCOMPARE(r.exitCode, exitCode);
    // A failing run prints nothing to the normal output, even if earlier steps went well, so a
    // caller cannot take part of a result for the whole.
    QCOMPARE(r.out, QByteArray());
    if (!error.isEmpty())
        QCOMPARE(QString::fromUtf8(r.err), error);
    else
        QVERIFY(r.err.startsWith("tarnisol-batch: "));
}

// Makes the main function with a QApplication, which the windows here need. The .moc file has to
// be included below because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(TestImport)
#include "test_import.moc"
