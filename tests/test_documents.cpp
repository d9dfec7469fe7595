// Documents: saving the sleeve as a ".tnl" file, opening it again, the start
// document, the main window's open and save commands and the batch steps.
#include "documents/documentfile.h"
#include "app/sheetview.h"
#include "settings/registrystore.h"
#include "sheet/rowcountchange.h"
#include "sheet/sheet.h"
#include "sheet/envelopelayout.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"
#include "sheet/sleevejson.h"
#include "testsupport.h"
#include "app/aboutwindow.h"
#include "app/mainwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

using namespace SleeveMap;

// Path of a stored document in the test data. Tests read these files and copy one, but write their
// own output to the temporary directory.
QString fixture(const QString &name)
{
    return testData(QStringLiteral("documents/") + name);
}

// Fills and formats one cell. Text, font and alignment all go to the current selection, so the
// cell has to be made active first, and it is still active afterwards.
void setCell(Sheet &sheet, int row, int col, const QString &text, const CellFont &font, const CellAlignment &align)
{
    sheet.SetActiveCell(row, col);
    sheet.SetText(text);
    sheet.setSelectionFont(font);
    sheet.SetCellAlignment(align.horizontal, align.wrap, align.vertical, align.orientation);
}

CellFont arial11()
{
    // Changes just the size of a default CellFont; 220 twentieths of a point are 11 points.
    CellFont f;
    f.size = 220;
    return f;
}

// The sleeve of saved-25.tnl.
void fillSavedSleeve(Sleeve &sleeve)
{
    // Touches both headers in row 3, the first slots and the last one, (55, 5), so that both ends
    // of the document carry data. The texts and formats must match the stored file exactly, since
    // the saved bytes are compared with it.
    Sheet &sheet = sleeve.sheet();
    sheet.SetCellText(3, 3, QStringLiteral("Сборник"));
    sheet.SetCellText(3, 5, QStringLiteral("Диск 1"));
    setCell(sheet, 4, 3, QStringLiteral("Track01.mp3"), arial11(), CellAlignment{3, false, 2, 0});
    sheet.SetCellText(5, 3, QStringLiteral("02 - Звезда.mp3"));
    // Starts from the cell's own font, so family and size stay as the sleeve has them and only the
    // style and colour differ.
    CellFont styled = sheet.cell(55, 5).font;
    styled.bold = styled.italic = true;
    styled.color = 255;
    // The asterisk and the backslash must come through saving as ordinary text.
    setCell(sheet, 55, 5, QStringLiteral("a*b\\c"), styled, CellAlignment{4, true, 2, 0});
    sleeve.setListGridShown(true);
}

// Answers as a user would: the chosen name, OK to every question.
class Answers : public DocumentQuestions
{
public:
    QStringList files;         // chosen in turn; none left: cancel
    QList<bool> overwrite;     // answers in turn; none left: OK
    bool losing = true;
    QStringList proposed;      // what the dialog was shown
    QStringList overwriteAsked;
    // Counts texts, not characters: a text that loses two characters adds one.
    QList<int> losingAsked;

    // Notes the proposed name before answering. When the list has run out, the empty string stands
    // for Cancel, which also ends the loop in which a refused overwrite brings the dialog back.
    QString chooseSaveFile(const QString &proposedName) override
    {
        proposed << proposedName;
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    bool confirmOverwrite(const QString &path) override
    {
        overwriteAsked << path;
        return overwrite.isEmpty() ? true : overwrite.takeFirst();
    }
    bool confirmLosingCharacters(int textCount) override
    {
        losingAsked << textCount;
        return losing;
    }
};

// The slots, headers and switches as one value, for comparing two sleeves.
QJsonObject documentState(const Sleeve &sleeve)
{
    // Keeps what a document carries and drops the rest of the dump, such as the selection, which
    // may differ between a saved sleeve and its reopened copy.
    const QJsonObject all = sleeveToJson(sleeve);
    QJsonArray cells;
    // The count the sheet is laid out for, not the text in the box, decides which rows are slots.
    const int n = sleeve.previousRowCount();
    for (const QJsonValue &c : all["cells"].toArray()) {
        const int row = c["row"].toInt(), col = c["col"].toInt();
        // Columns 3 and 5 hold the two lists, with their headers in row 3. For 25 rows the slots
        // end at row 55.
        if ((col == 3 || col == 5) && row >= 3 && row <= lastSlotRow(n))
            cells.append(QJsonObject{{"row", row}, {"col", col}, {"text", c["text"]}, {"font", c["font"]},
                                     {"align", c["align"]}});
    }
    return QJsonObject{{"rows", all["rows"]},   {"setca", all["setca"]}, {"wyr2", all["wyr2"]},
                       {"maxRow", all["maxRow"]}, {"cells", cells}};
}

} // namespace

// Saves sleeves to files, opens them and stored fixtures again, and compares bytes, cells and
// switches. The lower level is tested first through SaveDocument and OpenDocument, with an Answers
// object in place of the user; then the same paths are taken through MainWindow, with ModalAnswers
// for its dialogs, and through the batch tool. Failures come in two kinds that callers must tell
// apart: false for a cancelled save or a file that cannot be opened, and a SleeveError for a
// document or a row count that cannot be used.
class TestDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void saveWritesTheDocumentByteForByte();
    void saveAndOpenRestoreTheSleeve();
    void openLegacyDocument();
    void openTenRowDocument();
    void openEmptyFile();
    void openShortFile();
    void readingRules();
    void unusableDocumentChangesNothing_data();
    void unusableDocumentChangesNothing();
    void fileThatCannotBeOpened();
    void documentNameTest_data();
    void documentNameTest();
    void extensionRule_data();
    void extensionRule();
    void proposedName_data();
    void proposedName();
    void overwriteCancelReturnsToDialog();
    void rowCountConvertedBeforeAnything();
    void failedSaveKeepsTheOldFile();
    void lostCharactersAreAskedAbout();
    void ctrlZInsideATextEndsNothing();
    void startDocument_data();
    void startDocument();
    void windowOpensAndSavesThroughDialogs();
    void windowShowsFailedSave();
    void hiddenOldVersionItem();
    void batchOpenRowsSave();
    void batchFailures_data();
    void batchFailures();

private:
    // One directory for the whole run, so files written by one test are still there for the next.
    // Names such as "missing.tnl", "not-there.tnl" and "never.tnl" must not be written by any
    // test.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

void TestDocuments::initTestCase()
{
    isolateSettings();
    QVERIFY(m_dir.isValid());
}

// Pins the file format: a sleeve filled in code must give the same bytes as the stored document.
void TestDocuments::saveWritesTheDocumentByteForByte()
{
    Sleeve sleeve;
    fillSavedSleeve(sleeve);
    Answers answers;
    // The name has no extension; the file is read back as saved.tnl, so saving added it.
    answers.files << path("saved");
    QVERIFY(SaveDocument(sleeve, answers));

    const QByteArray written = readFile(path("saved.tnl"));
    // 25 rows make 4 * 25 + 9 = 109 lines, each ended by carriage return and line feed. Checked
    // before the full comparison, which would say less about a wrong line ending.
    QCOMPARE(written.count("\r\n"), 109);
    QCOMPARE(written, readFile(fixture("saved-25.tnl")));
    // Afterwards the last slot of column 5 is the active cell and the sheet is protected.
    QCOMPARE(sleeve.sheet().ActiveRow(), 55);
    QCOMPARE(sleeve.sheet().ActiveCol(), 5);
    QVERIFY(sleeve.sheet().EnableProtection());
}

// Gives each slot its own text and a varying format, saves, opens the file in a new sleeve and
// compares the two. Differing neighbours make a shifted or swapped record visible.
void TestDocuments::saveAndOpenRestoreTheSleeve()
{
    Sleeve sleeve;
    sleeve.setRowsText("30");
    // Applies the 30; saving refuses a count that does not match the layout.
    ChangeRowCount(sleeve);
    Sheet &sheet = sleeve.sheet();
    setCell(sheet, 3, 3, QStringLiteral("*Заголовок\\"), arial11(), CellAlignment{3, true, 1, 0});
    for (int col : {3, 5})
        for (int k = 1; k <= slotsPerColumn(30); ++k) {
            // For k = 1 this gives Arial, (8 + 1) * 20 = 180, that is 9 points, and horizontal 2 +
            // 1 = 3 with wrap; for k = 2 it gives Courier New, 10 points, and horizontal 4 without
            // wrap.
            CellFont f = arial11();
            f.name = k % 2 ? QStringLiteral("Arial") : QStringLiteral("Courier New");
            f.size = qint16((8 + k) * 20);
            f.underline = k % 3 == 0;
            // The top bit is set, so the colour is above the range of a signed 32-bit number and
            // must be written and read as unsigned.
            f.color = 0x80000000u + quint32(k);
            // Column 3, k = 7 gives "\3*7\": a backslash at both ends and an asterisk inside, the
            // places where a reader that splits on them would go wrong.
            setCell(sheet, slotRow(k), col, QStringLiteral("\\%1*%2\\").arg(col).arg(k), f,
                    CellAlignment{qint16(2 + k % 3), k % 2 == 1, qint16(1 + k % 3), 0});
        }
    // The two switches get opposite values, so mixing them up would show.
    sleeve.setCutoutHidden(false);
    sleeve.setListGridShown(true);

    Answers answers;
    answers.files << path("roundtrip.tnl");
    QVERIFY(SaveDocument(sleeve, answers));
    // Starts at 25 rows, so opening has to change the layout to 30 before the slots can match.
    Sleeve reopened;
    QVERIFY(OpenDocument(reopened, path("roundtrip.tnl")));
    QCOMPARE(documentState(reopened), documentState(sleeve));
}

void TestDocuments::openLegacyDocument()
{
    Sleeve sleeve;
    // A different value in the box beforehand: the 25 found afterwards must have been put there by
    // opening.
    sleeve.setRowsText("30");
    QVERIFY(OpenDocument(sleeve, fixture("legacy.tnl")));
    const Sheet &sheet = sleeve.sheet();
    QCOMPARE(sleeve.rowsText(), QStringLiteral("25"));
    QCOMPARE(sleeve.upDownPosition(), 25);
    QCOMPARE(sheet.MaxRow(), 59);
    QCOMPARE(sheet.CellText(3, 3), QStringLiteral("Старый диск"));
    // 280 twentieths of a point are 14 points.
    QCOMPARE(sheet.cell(3, 3).font.size, qint16(280));
    QVERIFY(sheet.cell(3, 3).font.bold);
    QCOMPARE(sheet.CellText(3, 5), QStringLiteral("1998"));
    QCOMPARE(sheet.CellText(4, 3), QStringLiteral("Старая 1"));
    QCOMPARE(sheet.cell(4, 3).align, (CellAlignment{3, false, 2, 0}));
    QCOMPARE(sheet.CellText(55, 5), QStringLiteral("Последняя"));
    QVERIFY(sheet.cell(55, 5).font.italic);
    QVERIFY(sleeve.listGridShown());
    QVERIFY(sleeve.cutoutHidden());
    QVERIFY(!sheet.object(3)->visible); // the switch's handler ran
    QVERIFY(sheet.EnableProtection());
}

// A document may have fewer rows than can be typed in the window. The sheet follows the document,
// while the arrows rest at their lower end.
void TestDocuments::openTenRowDocument()
{
    Sleeve sleeve;
    QVERIFY(OpenDocument(sleeve, fixture("rows-10.tnl")));
    const Sheet &sheet = sleeve.sheet();
    QCOMPARE(sleeve.rowsText(), QStringLiteral("10"));
    QCOMPARE(sleeve.previousRowCount(), 10);
    QCOMPARE(sleeve.upDownPosition(), 25); // the arrows stop at 25
    // 2 * 10 + 9 = 29 sheet rows, and 2 * 10 + 2 = 22 slots in each column.
    QCOMPARE(sheet.MaxRow(), 29);
    for (int k = 1; k <= 22; ++k) {
        QCOMPARE(sheet.CellText(slotRow(k), 3), QStringLiteral("Песня %1").arg(k));
        QCOMPARE(sheet.CellText(slotRow(k), 5), QStringLiteral("Song %1").arg(k));
        QCOMPARE(sheet.cell(slotRow(k), 5).align.horizontal, qint16(4));
    }
    QVERIFY(!sleeve.listGridShown());
    QVERIFY(sleeve.cutoutHidden());
    // The print area ends at row 2 * 10 + 6 = 26, three rows before the end of the sheet.
    QCOMPARE(sheet.PrintArea(), (CellRange{1, 1, 26, 6}));
}

// An empty file is still a document: opening succeeds, and each record that is not there counts as
// an empty one. Empty records replace the font and the alignment but leave the texts, and without
// a flags line the switches keep their state.
void TestDocuments::openEmptyFile()
{
    Sleeve sleeve;
    sleeve.sheet().SetCellText(3, 3, QStringLiteral("остаётся"));
    sleeve.sheet().SetCellText(20, 5, QStringLiteral("тоже"));
    sleeve.setCutoutHidden(true);
    QVERIFY(OpenDocument(sleeve, fixture("empty.tnl")));
    const Sheet &sheet = sleeve.sheet();
    QCOMPARE(sleeve.rowsText(), QStringLiteral("25"));
    QCOMPARE(sheet.CellText(3, 3), QStringLiteral("остаётся"));
    QCOMPARE(sheet.CellText(20, 5), QStringLiteral("тоже"));
    // What an empty record leaves in a cell: no family name and a size of 240, which is 12 points.
    CellFont emptyRecordFont;
    emptyRecordFont.name.clear();
    emptyRecordFont.size = 240;
    // The header row, the first slot, one in the middle and the last slot of a 25-row sleeve.
    for (int row : {3, 4, 30, 55}) {
        QCOMPARE(sheet.cell(row, 3).font, emptyRecordFont);
        QCOMPARE(sheet.cell(row, 5).align, (CellAlignment{2, false, 3, 0}));
    }
    QVERIFY(!sleeve.listGridShown());
    QVERIFY(sleeve.cutoutHidden());
}

// A file that ends early: its own records are applied, and the slots after them are treated as in
// an empty file. The grid switch set beforehand stays on because no flags are read.
void TestDocuments::openShortFile()
{
    Sleeve sleeve;
    sleeve.sheet().SetCellText(8, 3, QStringLiteral("старое"));
    sleeve.setListGridShown(true);
    QVERIFY(OpenDocument(sleeve, fixture("short.tnl")));
    const Sheet &sheet = sleeve.sheet();
    QCOMPARE(sheet.CellText(3, 3), QStringLiteral("Коротко"));
    QCOMPARE(sheet.CellText(6, 3), QStringLiteral("Три"));
    QCOMPARE(sheet.cell(6, 3).font.name, QStringLiteral("Times New Roman"));
    // Beyond the data: empty records, texts kept, the empty-record style.
    QCOMPARE(sheet.CellText(8, 3), QStringLiteral("старое"));
    QCOMPARE(sheet.cell(8, 3).font.name, QString());
    QCOMPARE(sheet.cell(8, 3).font.size, qint16(240));
    QVERIFY(sleeve.listGridShown());
    QVERIFY(!sleeve.cutoutHidden());
}

void TestDocuments::readingRules()
{
    // Line feeds only, a carriage return inside a text, a flags line with more
    // after "1_1", and a Ctrl-Z before a second row count and a record.
    Sleeve sleeve;
    QVERIFY(OpenDocument(sleeve, fixture("line-ends.tnl")));
    const Sheet &sheet = sleeve.sheet();
    // The count from the first line; the second count after the Ctrl-Z would have replaced it if
    // reading had gone on.
    QCOMPARE(sleeve.rowsText(), QStringLiteral("2"));
    QCOMPARE(sheet.CellText(3, 3), QStringLiteral("Концы строк"));
    // 2 * 2 + 2 = 6 slots, the full list of a 2-row sleeve.
    for (int k = 1; k <= 6; ++k)
        QCOMPARE(sheet.CellText(slotRow(k), 3), QStringLiteral("Track %1").arg(k));
    QVERIFY(sleeve.listGridShown());
    QVERIFY(sleeve.cutoutHidden());
}

// Lines are counted from 1. The row counts 1 and 105 lie just outside the two ends of the
// permitted range, 2 to 104.
void TestDocuments::unusableDocumentChangesNothing_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: the fixture bad-record.tnl
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("row count no integer") << QByteArray("#2x\r\n") << 1 << "'2x' is not a valid integer value";
    QTest::newRow("row count above 104") << QByteArray("#105\r\n") << 1
                                         << "число строк 105 вне допустимых пределов от 2 до 104";
    QTest::newRow("row count 1") << QByteArray("#1\r\n") << 1 << "число строк 1 вне допустимых пределов от 2 до 104";
    QTest::newRow("record with a bad size") << QByteArray() << 7 << "'abc' is not a valid integer value";
}

// A document with an error must be refused as a whole. The error names the file, the line and the
// reason, and the sleeve stays exactly as it was.
void TestDocuments::unusableDocumentChangesNothing()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, line);
    QFETCH(QString, reason);

    QString file = fixture("bad-record.tnl");
    if (!contents.isEmpty()) {
        file = path("unusable.tnl");
        writeFile(file, contents);
    }
    Sleeve sleeve;
    sleeve.setRowsText("30");
    sleeve.sheet().SetCellText(3, 3, QStringLiteral("как было"));
    sleeve.setListGridShown(true);
    // Taken after the text, the switch and the row count were set, so losing any of them would
    // show in the comparison at the end.
    const QJsonObject before = sleeveToJson(sleeve);
    try {
        (void)OpenDocument(sleeve, file); // throws
        QFAIL("the document was taken");
    } catch (const SleeveError &e) {
        QCOMPARE(e.message(), QStringLiteral("Документ «%1» не открыт, ошибка в строке %2: %3.")
                                  .arg(QDir::toNativeSeparators(file))
                                  .arg(line)
                                  .arg(reason));
    }
    QCOMPARE(sleeveToJson(sleeve), before);
}

// A missing file and a directory both give false, not an exception, and leave the sleeve alone.
// The caller decides what to tell the user.
void TestDocuments::fileThatCannotBeOpened()
{
    Sleeve sleeve;
    sleeve.sheet().SetCellText(3, 3, QStringLiteral("как было"));
    const QJsonObject before = sleeveToJson(sleeve);
    QVERIFY(!OpenDocument(sleeve, path("missing.tnl")));
    QVERIFY(!OpenDocument(sleeve, m_dir.path()));
    QCOMPARE(sleeveToJson(sleeve), before);
}

// The rule looks at the last letters of the name: they must be "tnl" in small letters, with or
// without a dot before them.
void TestDocuments::documentNameTest_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("tnl") << "/music/disc.tnl" << true;
    QTest::newRow("capitals") << "/music/disc.TNL" << false;
    QTest::newRow("mixed") << "/music/disc.Tnl" << false;
    QTest::newRow("no dot needed") << "/music/disctnl" << true;
    QTest::newRow("other") << "/music/disc.m3u" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDocuments::documentNameTest()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(isDocumentName(name), accepted);
}

// A name that already ends in a dot and three letters is kept, even if they are not "tnl";
// otherwise ".tnl" is added. So "disc.tn" becomes "disc.tn.tnl", and a dot in a folder name does
// not count.
void TestDocuments::extensionRule_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no dot") << "/d/disc" << "/d/disc.tnl";
    QTest::newRow("own extension") << "/d/disc.txt" << "/d/disc.txt";
    QTest::newRow("tnl") << "/d/disc.tnl" << "/d/disc.tnl";
    QTest::newRow("dot and two letters") << "/d/disc.tn" << "/d/disc.tn.tnl";
    QTest::newRow("short name") << "/d/ab" << "/d/ab.tnl";
    QTest::newRow("dot in the folder only") << "/d/my.cds/x" << "/d/my.cds/x.tnl";
}

void TestDocuments::extensionRule()
{
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    QCOMPARE(withDocumentExtension(chosen), saved);
}

// The two headers are joined with " - " only when both have text, so a single header gives no
// stray dash.
void TestDocuments::proposedName_data()
{
    QTest::addColumn<QString>("header1");
    QTest::addColumn<QString>("header2");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("header 1 only") << "Сборник" << "" << "Сборник";
    QTest::newRow("header 2 only") << "" << "Диск 2" << "Диск 2";
    QTest::newRow("both") << "Сборник" << "Диск 2" << "Сборник - Диск 2";
    QTest::newRow("neither") << "" << "" << "";
}

void TestDocuments::proposedName()
{
    QFETCH(QString, header1);
    QFETCH(QString, header2);
    QFETCH(QString, proposed);
    Sleeve sleeve;
    sleeve.sheet().SetCellText(3, 3, header1);
    sleeve.sheet().SetCellText(3, 5, header2);
    QCOMPARE(proposedDocumentName(sleeve.sheet(), sleeve.layout()), proposed);
}

// Goes through the three ways a save can meet the overwrite question: refused and then accepted,
// refused and then cancelled in the dialog, and not asked at all.
void TestDocuments::overwriteCancelReturnsToDialog()
{
    const QString existing = path("existing.tnl");
    writeFile(existing, "old");
    Sleeve sleeve;
    sleeve.sheet().SetCellText(3, 3, QStringLiteral("Сборник"));

    // Cancel at the question: the dialog comes back with the name proposed again.
    Answers answers;
    // The same file is chosen twice; the first question is answered with Cancel, the second with
    // OK.
    answers.files << existing << existing;
    answers.overwrite << false << true;
    QVERIFY(SaveDocument(sleeve, answers));
    QCOMPARE(answers.proposed, (QStringList{"Сборник", "Сборник"}));
    QCOMPARE(answers.overwriteAsked.size(), 2);
    // The first line of a document is "#" and the row count.
    QVERIFY(readFile(existing).startsWith("#25\r\n"));

    // Cancel at the question, then at the dialog: nothing is written.
    writeFile(existing, "old");
    Answers cancelled;
    // Only one name is queued, so when the dialog comes back it gets an empty name, which cancels
    // the save.
    cancelled.files << existing;
    cancelled.overwrite << false;
    QVERIFY(!SaveDocument(sleeve, cancelled));
    QCOMPARE(cancelled.proposed.size(), 2);
    QCOMPARE(readFile(existing), QByteArray("old"));

    // A file that is not there is written without a question.
    Answers fresh;
    fresh.files << path("fresh");
    QVERIFY(SaveDocument(sleeve, fresh));
    QVERIFY(fresh.overwriteAsked.isEmpty());
    QVERIFY(QFileInfo::exists(path("fresh.tnl")));
}

// A row count that is unreadable, too high or not yet applied must stop the save before the file
// dialog opens, so no file is touched and no question is asked.
void TestDocuments::rowCountConvertedBeforeAnything()
{
    const QString existing = path("kept.tnl");
    writeFile(existing, "old");
    Sleeve sleeve;
    // "30" is typed but not applied: the sheet is laid out for 25 rows.
    for (const QString &rows : {QStringLiteral("2x"), QStringLiteral("105"), QStringLiteral("30")}) {
        sleeve.setRowsText(rows);
        Answers answers;
        // These answers must stay unused; they are there so that a save which went on too far
        // would leave traces in the files.
        answers.files << existing << path("never");
        QVERIFY_THROWS_EXCEPTION(SleeveError, (void)SaveDocument(sleeve, answers));
        QVERIFY(answers.proposed.isEmpty());
        QCOMPARE(readFile(existing), QByteArray("old"));
        QVERIFY(!QFileInfo::exists(path("never.tnl")));
    }
}

// Makes the write itself fail and checks that the old file survives, that the message gives the
// reason and that nothing else is left behind.
void TestDocuments::failedSaveKeepsTheOldFile()
{
#ifdef Q_OS_UNIX
    // A file size limit makes the write fail even for root.
    const QString existing = path("limited.tnl");
    writeFile(existing, "old");
    Sleeve sleeve;
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default this signal ends the process. Once it is ignored, the write returns an error
    // instead, so it has to be set before the limit.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays, which is what allows an ordinary user
    // to raise the soft one again below.
    limited.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &limited);
    Answers answers;
    answers.files << existing;
    QString message;
    try {
        (void)SaveDocument(sleeve, answers); // throws
    } catch (const SleeveError &e) {
        message = e.message();
    }
    // Both are put back before the first check, because a failing QCOMPARE returns at once and the
    // limit would then hold for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(message, QStringLiteral("Не удалось сохранить документ «%1»: файл больше предельного размера, разрешённого программе.")
                          .arg(QDir::toNativeSeparators(existing)));
    QCOMPARE(readFile(existing), QByteArray("old"));
    // The pattern also matches longer names starting with "limited.tnl", so a partly written file
    // next to the old one would be found.
    QCOMPARE(QDir(m_dir.path()).entryList({"limited.tnl*"}, QDir::Files), QStringList{"limited.tnl"});
#else
    QSKIP("needs a file size limit");
#endif
}

// Characters that the document cannot hold are replaced by question marks after the user agrees; a
// refusal writes no file.
void TestDocuments::lostCharactersAreAskedAbout()
{
    Sleeve sleeve;
    sleeve.sheet().SetCellText(3, 3, QStringLiteral("Björk"));
    sleeve.sheet().SetCellText(10, 5, QStringLiteral("日本 – €"));
    sleeve.sheet().SetCellText(11, 5, QStringLiteral("две\nстроки"));
    // Typographic signs and Cyrillic letters can be stored, so this text does not count.
    sleeve.sheet().SetCellText(12, 5, QStringLiteral("Сборник №1 — «хиты»"));

    Answers refused;
    refused.files << path("lossy");
    refused.losing = false;
    QVERIFY(!SaveDocument(sleeve, refused));
    // Three of the four texts lose something; the two Japanese characters in one text count once.
    QCOMPARE(refused.losingAsked, QList<int>{3});
    QVERIFY(!QFileInfo::exists(path("lossy.tnl")));

    Answers accepted;
    accepted.files << path("lossy");
    QVERIFY(SaveDocument(sleeve, accepted));
    Sleeve reopened;
    QVERIFY(OpenDocument(reopened, path("lossy.tnl")));
    QCOMPARE(reopened.sheet().CellText(3, 3), QStringLiteral("Bj?rk"));
    QCOMPARE(reopened.sheet().CellText(10, 5), QStringLiteral("?? – €"));
    // One question mark for each lost character; the dash and the euro sign stay.
    QCOMPARE(reopened.sheet().CellText(11, 5), QStringLiteral("две?строки"));
    QCOMPARE(reopened.sheet().CellText(12, 5), QStringLiteral("Сборник №1 — «хиты»"));
    QCOMPARE(reopened.sheet().CellText(13, 5), QString()); // nothing slid down a line
}

void TestDocuments::ctrlZInsideATextEndsNothing()
{
    // Reading stops at a Ctrl-Z: stored as it is, one in the first entry
    // would cut off every line after it.
    Sleeve sleeve;
    fillSavedSleeve(sleeve);
    sleeve.sheet().SetCellText(4, 3, QStringLiteral("Track\x1A 01"));
    Answers answers;
    answers.files << path("ctrl-z");
    QVERIFY(SaveDocument(sleeve, answers));
    QCOMPARE(answers.losingAsked, QList<int>{1});
    QVERIFY(!readFile(path("ctrl-z.tnl")).contains('\x1A'));

    Sleeve reopened;
    QVERIFY(OpenDocument(reopened, path("ctrl-z.tnl")));
    QCOMPARE(reopened.sheet().CellText(4, 3), QStringLiteral("Track? 01"));
    // The replaced character is the one expected difference. Putting it into the original as well
    // lets the two sleeves be compared whole, which shows that the lines after it were read.
    sleeve.sheet().SetCellText(4, 3, QStringLiteral("Track? 01"));
    QCOMPARE(documentState(reopened), documentState(sleeve));
}

// The argument wins over the template, and with neither the header stays empty.
void TestDocuments::startDocument_data()
{
    QTest::addColumn<bool>("argument");
    QTest::addColumn<bool>("templateSet");
    QTest::addColumn<QString>("header");
    QTest::newRow("argument and template") << true << true << "Аргумент";
    QTest::newRow("argument only") << true << false << "Аргумент";
    QTest::newRow("template only") << false << true << "Шаблон";
    QTest::newRow("neither") << false << false << "";
}

// Checks which document the window opens at the start, then that coming back from another window
// neither reads it again nor loses changes made since.
void TestDocuments::startDocument()
{
    QFETCH(bool, argument);
    QFETCH(bool, templateSet);
    QFETCH(QString, header);

    const QString argumentFile = path("argument.tnl");
    const QString templateFile = path("template.tnl");
    const auto saveWithHeader = [](const QString &file, const QString &header) {
        Sleeve sleeve;
        sleeve.sheet().SetCellText(3, 3, header);
        Answers answers;
        answers.files << file;
        // No overwrite answers are queued, and Answers then says OK, so the same function can
        // replace the files later in the test.
        return SaveDocument(sleeve, answers);
    };
    QVERIFY(saveWithHeader(argumentFile, QStringLiteral("Аргумент")));
    QVERIFY(saveWithHeader(templateFile, QStringLiteral("Шаблон")));
    // Has to be set before the window is created, as the window picks its start document from it.
    RegistryStore().setTemplatePath(templateSet ? templateFile : QString());

    Sleeve sleeve;
    MainWindow window(sleeve, argument ? argumentFile : QString());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(sleeve.sheet().CellText(3, 3), header);

    // Coming back to the main window reads nothing again: what the list editor
    // wrote stays. Only the header 1 cell is selected.
    QVERIFY(saveWithHeader(argumentFile, QStringLiteral("Перечитан")));
    QVERIFY(saveWithHeader(templateFile, QStringLiteral("Перечитан")));
    sleeve.sheet().SetCellText(3, 5, QStringLiteral("из редактора"));
    // Moves the selection away from header 1; otherwise its return there could not be seen.
    sleeve.sheet().SetActiveCell(20, 5);
    window.createSecondaryWindows();
    window.showAbout();
    window.aboutWindow()->close();
    // The main window must take input again once the other window has closed.
    QVERIFY(window.isEnabled());
    QCOMPARE(sleeve.sheet().CellText(3, 3), header);
    QCOMPARE(sleeve.sheet().CellText(3, 5), QStringLiteral("из редактора"));
    QCOMPARE(sleeve.sheet().selectedRange(), (CellRange{3, 3, 3, 3}));
    RegistryStore().setTemplatePath(QString());
}

// Takes one window through a refused name, an open, a cancelled save, an overwrite and a save
// under a new name. The steps build on each other: each one starts from the document name and the
// modified mark left by the one before.
void TestDocuments::windowOpensAndSavesThroughDialogs()
{
    Sleeve sleeve;
    MainWindow window(sleeve);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *open = window.findChild<QToolButton *>("ToolButton1");
    // The opened document is the fixture itself: "Сохранить как..." asks where to save.
    auto *save = window.findChild<QAction *>("SaveAs");
    QVERIFY(open && save);

    // A name the open dialog does not take opens nothing.
    const QString capitals = path("CAPITALS.TNL");
    QVERIFY(QFile::copy(fixture("legacy.tnl"), capitals));
    {
        ModalAnswers script;
        // The extension is in capitals, which the name rule in documentNameTest() rejects, so the
        // sleeve must stay empty.
        script.file(capitals);
        QTest::mouseClick(open, Qt::LeftButton);
        QVERIFY(script.allGiven());
    }
    QCOMPARE(sleeve.sheet().CellText(3, 3), QString());
    {
        ModalAnswers script;
        script.file(fixture("legacy.tnl"));
        QTest::mouseClick(open, Qt::LeftButton);
        QVERIFY(script.allGiven());
    }
    QCOMPARE(sleeve.sheet().CellText(3, 3), QStringLiteral("Старый диск"));
    QCOMPARE(window.findChild<QLineEdit *>("rows")->text(), QStringLiteral("25"));
    QVERIFY(window.findChild<QCheckBox *>("setca")->isChecked());

    // Save onto an existing file: Cancel at the question goes back to the
    // dialog, cancelling that keeps the file and the modified mark.
    const QString target = path("window.tnl");
    writeFile(target, "old");
    // Set by hand, so that the checks below can tell a save that clears the mark from a cancelled
    // one that keeps it.
    sleeve.setDocumentModified(1);
    {
        ModalAnswers script;
        // The three answers follow the path through the command: choose the file, refuse to
        // replace it, cancel the dialog that comes back.
        script.file(target).box(QMessageBox::Cancel).file(QString());
        save->trigger();
        QVERIFY(script.allGiven());
        // File dialogs are recorded with the name they propose and boxes with their text. The
        // second dialog already offers the name just chosen.
        QCOMPARE(script.shown, (QStringList{"legacy.tnl", "Такой файл уже существует. Перезаписать?",
                                            "window.tnl"}));
    }
    QCOMPARE(readFile(target), QByteArray("old"));
    QCOMPARE(sleeve.documentModified(), quint8(1));

    // OK replaces it and clears the mark.
    {
        ModalAnswers script;
        script.file(target).box(QMessageBox::Ok);
        save->trigger();
        QVERIFY(script.allGiven());
    }
    QVERIFY(readFile(target).startsWith("#25\r\n"));
    QCOMPARE(sleeve.documentModified(), quint8(0));
    QCOMPARE(window.focusWidget(), static_cast<QWidget *>(window.sheetView()));
    // "Сохранить как..." offers the document's own name, whatever the headers say.
    sleeve.sheet().SetCellText(3, 3, QString());
    sleeve.sheet().SetCellText(3, 5, QString());
    {
        sleeve.setDocumentModified(1);
        ModalAnswers script;
        script.file(path("menu"));
        save->trigger();
        QVERIFY(script.allGiven());
        // The last successful save made window.tnl the document's name, so it is proposed even
        // though both headers are now empty.
        QCOMPARE(script.shown, QStringList{"window.tnl"});
    }
    QVERIFY(QFileInfo::exists(path("menu.tnl")));
    QCOMPARE(sleeve.documentModified(), quint8(0));
}

void TestDocuments::windowShowsFailedSave()
{
    // A save that fails says why and keeps the modified mark.
    Sleeve sleeve;
    MainWindow window(sleeve);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    sleeve.setDocumentModified(1);
    sleeve.setRowsText(QStringLiteral("2x"));
    ModalAnswers script;
    // One message box and no file answer: the row count is converted before the dialog would open.
    script.box(QMessageBox::Ok);
    window.findChild<QAction *>("N5")->trigger();
    QVERIFY(script.allGiven());
    QCOMPARE(script.shown, QStringList{"'2x' is not a valid integer value"});
    QCOMPARE(sleeve.documentModified(), quint8(1));
}

// The item is in the menu but not visible, and it can still be triggered. Choosing an existing
// file changes nothing in the sleeve, and a missing one only brings a message.
void TestDocuments::hiddenOldVersionItem()
{
    Sleeve sleeve;
    MainWindow window(sleeve);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *item = window.findChild<QAction *>("Tarnisolv2xtnl1");
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("  Tarnisol v2.x (*.tnl)"));
    QVERIFY(!item->isVisible());
    QVERIFY(window.findChild<QMenu *>("N7")->actions().contains(item));

    const QJsonObject before = sleeveToJson(sleeve);
    {
        ModalAnswers script;
        script.file(fixture("legacy.tnl"));
        item->trigger();
        QVERIFY(script.allGiven());
    }
    QCOMPARE(sleeveToJson(sleeve), before);
    {
        ModalAnswers script;
        script.file(path("not-there.tnl")).box(QMessageBox::Ok);
        item->trigger();
        QVERIFY(script.allGiven());
        // Entry 0 is the file dialog, entry 1 the message box.
        QCOMPARE(script.shown.value(1), QStringLiteral("File not found"));
    }
    QCOMPARE(sleeveToJson(sleeve), before);
}

// Opens, grows, saves and dumps in one batch run, then opens the saved file in a second run and
// expects the same dump.
void TestDocuments::batchOpenRowsSave()
{
    const QString out = path("batch");
    const ProgramRun first = runBatch({"open", fixture("legacy.tnl"), "rows", "30", "save", out, "dump"});
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(first.err, QByteArray());
    QJsonObject grown = QJsonDocument::fromJson(first.out).object();
    QCOMPARE(grown["rows"].toString(), QStringLiteral("30"));
    QCOMPARE(grown["previousRowCount"].toInt(), 30);
    // 2 * 30 + 9 = 69, and the print area below ends at 2 * 30 + 6 = 66.
    QCOMPARE(grown["maxRow"].toInt(), 69);
    QCOMPARE(grown["printArea"].toObject()["row2"].toInt(), 66);
    // The change of the row count came before "save", so the mark is clear again by the time of
    // "dump".
    QCOMPARE(grown["documentModified"].toInt(), 0);
    QVERIFY(grown["setca"].toBool() && grown["wyr2"].toBool());
    for (const QJsonValue &c : grown["cells"].toArray()) {
        const int row = c["row"].toInt(), col = c["col"].toInt();
        if (row == 3 && col == 3)
            QCOMPARE(c["text"].toString(), QStringLiteral("Старый диск"));
        if (row == 6 && col == 3)
            QCOMPARE(c["text"].toString(), QStringLiteral("Старая 3"));
        if (row == 55 && col == 5)
            QCOMPARE(c["text"].toString(), QStringLiteral("Последняя"));
        // Rows 56 to 65 are the slots gained by going from 25 to 30 rows; they come centred, code
        // 3.
        if (row >= 56 && row <= 65 && (col == 3 || col == 5))
            QCOMPARE(c["align"].toObject()["horizontal"].toInt(), 3);
    }

    const QByteArray saved = readFile(out + ".tnl");
    // 4 * 30 + 9 = 129 lines.
    QCOMPARE(saved.count("\r\n"), 4 * 30 + 9);
    QVERIFY(saved.startsWith("#30\r\n"));

    // The saved file opens to the same sleeve (with a history of its own).
    const ProgramRun second = runBatch({"open", out + ".tnl", "dump"});
    QCOMPARE(second.exitCode, 0);
    QJsonObject reopened = QJsonDocument::fromJson(second.out).object();
    // Selection and undo state depend on the steps each run took, not on the document, so they are
    // removed from both dumps before comparing.
    for (QJsonObject *o : {&grown, &reopened}) {
        o->remove("activeCell");
        o->remove("selection");
        o->remove("canUndo");
        o->remove("canRedo");
    }
    QCOMPARE(reopened, grown);
}

void TestDocuments::batchFailures_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("error");
    QTest::newRow("open-dialog, capitals")
        << QStringList{"open-dialog", "/music/DISC.TNL"}
        << "tarnisol-batch: step 1 (open-dialog): Имя «/music/DISC.TNL» не оканчивается на «tnl»: документ не открыт.\n";
    QTest::newRow("open, missing") << QStringList{"open", "/no/such.tnl"}
                                   << "tarnisol-batch: step 1 (open): Не удалось открыть файл «/no/such.tnl».\n";
    // The expected text stops after the colon because the reason that follows is not fixed here.
    // The name already has its ".tnl", added before the write was tried.
    QTest::newRow("save, folder missing")
        << QStringList{"save", "/no/such/dir/x"}
        << "tarnisol-batch: step 1 (save): Не удалось сохранить документ «/no/such/dir/x.tnl»: ";
}

// A failing step gives exit code 1, a message with the step's number and name, and nothing on
// standard output.
void TestDocuments::batchFailures()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, error);
    const ProgramRun r = runBatch(steps);
    QCOMPARE(r.exitCode, 1);
    // Compares only the beginning, to leave room for the reason at the end, and prints the whole
    // error text when it does not match.
    QVERIFY2(QString::fromLocal8Bit(r.err).startsWith(error), r.err.constData());
    QCOMPARE(r.out, QByteArray());
}

QTEST_MAIN(TestDocuments)
#include "test_documents.moc"
