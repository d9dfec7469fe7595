// Cell records: the one-line form of a cell that documents and the row count
// change carry text, font and alignment in.
#include "sheet/cellrecord.h"
#include "sheet/sheet.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"

#include <QtTest>

namespace {

// Puts one cell into a known state through the calls that work on the current cell and selection.
// SetActiveCell has to come first, because the three calls after it carry no row or column and
// would otherwise style whichever cell was active before. The cell stays active afterwards, so
// callers that need another one must select it themselves.
void styleCell(Sheet &sheet, int row, int col, const QString &text, const CellFont &f, const CellAlignment &a)
{
    sheet.SetActiveCell(row, col);
    sheet.SetText(text);
    sheet.setSelectionFont(f);
    sheet.SetCellAlignment(a.horizontal, a.wrap, a.vertical, a.orientation);
}

// Builds a font from a size in whole points, with every flag clear and colour 0 unless given, so
// each data row names only what differs.
CellFont font(const QString &name, int points, bool bold = false, bool italic = false, bool underline = false,
              bool strike = false, quint32 color = 0, bool outline = false, bool shadow = false)
{
    CellFont f;
    f.name = name;
    // Sizes are held in twentieths of a point, so 11 points become 220. The cast to 16 bits limits
    // the helper to 1638 points (32760); the largest-size row therefore sets the size field by
    // hand.
    f.size = qint16(points * 20);
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    f.strikeOut = strike;
    f.color = color;
    f.outline = outline;
    f.shadow = shadow;
    return f;
}

// A record of the full form with the given fields after the text.
QString record(const QString &text, const QStringList &fields)
{
    // Adds the star and backslash that end the text, then closes each field, the last one too,
    // with a backslash. record("t", {"Arial", "220"}) gives t*\Arial\220\.
    return text + QStringLiteral("*\\") + fields.join(QLatin1Char('\\')) + QLatin1Char('\\');
}

// The thirteen fields of an 11 point Arial cell. The tests below rely on these positions: 0 is the
// name, 1 the size in twentieths, 2 bold, 6 the colour, 9 the horizontal code, 10 wrap, 11 the
// vertical code and 12 the orientation.
QStringList plainFields()
{
    return {"Arial", "220", "0", "0", "0", "0", "0", "0", "0", "3", "0", "2", "0"};
}

} // namespace

// QFETCH and addColumn carry their values in QVariant, which needs both types declared. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace and ahead of the
// first use.
Q_DECLARE_METATYPE(CellFont)
Q_DECLARE_METATYPE(CellAlignment)

class TestRecords : public QObject
{
    Q_OBJECT
private slots:
    void workedExample();
    void roundTrip_data();
    void roundTrip();
    void fieldRules_data();
    void fieldRules();
    void conversionErrors_data();
    void conversionErrors();
    void flagsLineChangesNothing();
    void copyMatchesRecord_data();
    void copyMatchesRecord();
};

// Fixes the exact spelling of one record, then reads it into a different cell. The round trip
// alone would also pass if builder and reader changed the format together; this literal would not.
void TestRecords::workedExample()
{
    Sleeve sleeve;
    Sheet &sheet = sleeve.sheet();
    styleCell(sheet, 4, 3, QStringLiteral("Track01.mp3"), font("Arial", 11), CellAlignment{3, false, 2, 0});

    const QString built = BuildCellRecord(sheet, QStringLiteral("Track01.mp3"), 4, 3);
    QCOMPARE(built, QStringLiteral("Track01.mp3*\\Arial\\220\\0\\0\\0\\0\\0\\0\\0\\3\\0\\2\\0\\"));
    // The text takes 11 characters, the star and backslash 2, "Arial\" 6, "220\" 4, the seven zero
    // fields 14, and the four alignment fields 8: 45 together.
    QCOMPARE(built.size(), 45);

    ApplyCellRecord(sheet, built, 20, 5);
    QCOMPARE(sheet.CellText(20, 5), QStringLiteral("Track01.mp3"));
    QCOMPARE(sheet.cell(20, 5).font, font("Arial", 11));
    QCOMPARE(sheet.cell(20, 5).align, (CellAlignment{3, false, 2, 0}));
    // Applying a record also makes its target the active cell, which callers that rely on the
    // selection have to expect.
    QCOMPARE(sheet.ActiveRow(), 20);
    QCOMPARE(sheet.ActiveCol(), 5);
}

// Each row is a text, a font and an alignment that must survive building and applying unchanged.
// Most of the later rows put the record's own separators into the text, where a reader could split
// it in the wrong place.
void TestRecords::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<CellFont>("cellFont");
    QTest::addColumn<CellAlignment>("alignment");

    const CellAlignment left{2, true, 2, 0};
    QTest::newRow("plain") << "01 - Intro.mp3" << font("Arial", 11) << CellAlignment{3, false, 2, 0};
    QTest::newRow("bold italic right") << "Сторона Б" << font("Times New Roman", 14, true, true)
                                       << CellAlignment{4, true, 1, 0};
    QTest::newRow("every flag, colour, turned")
        << "x" << font("Courier New", 8, true, true, true, true, 0x0000FF, true, true) << CellAlignment{1, true, 3, 90};
    // 0x80000008 is 2147483656, above the largest signed 32-bit value of 2147483647, so the colour
    // must not be clipped or refused on its way through.
    QTest::newRow("colour above the signed range") << "y" << font("Arial", 10, false, false, false, false, 0x80000008)
                                                    << left;
    QTest::newRow("negative codes") << "z" << font("Arial", 10) << CellAlignment{-1, false, -2, -90};
    QTest::newRow("empty text") << "" << font("Arial", 12) << left;
    QTest::newRow("star inside") << "a*b" << font("Arial", 10) << left;
    QTest::newRow("star first") << "*Bonus*" << font("Arial", 10) << left;
    QTest::newRow("backslash third") << "ab\\cd" << font("Arial", 10) << left;
    QTest::newRow("backslash last") << "C:\\Music\\" << font("Arial", 10) << left;
    // This text contains the star and backslash pair that normally ends the text, followed by what
    // look like fields. The reader has to take the later pair as the real end.
    QTest::newRow("looks like a record") << "t*\\Arial\\220\\0\\" << font("Arial", 10) << left;
    // A full record has 14 backslashes of its own, one after the star and one closing each of 13
    // fields. Thirteen more in the text check that they are not taken for fields.
    QTest::newRow("thirteen backslashes") << QString(13, QLatin1Char('\\')) << font("Arial", 10) << left;
    QTest::newRow("outside code page 1251") << "Björk – 日本" << font("Arial", 10) << left;
    QTest::newRow("longer than 255")
        << QString(40, QLatin1Char('x')) + "*\\" + QString(300, QChar(u'ж')) << font("Arial", 10, true) << left;
}

// The record is built from cell (30, 5) and applied to (6, 3), so a reader that did nothing would
// be noticed. The builder gets the text as an argument and takes font and alignment from the cell.
void TestRecords::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(CellFont, cellFont);
    QFETCH(CellAlignment, alignment);

    Sleeve sleeve;
    Sheet &sheet = sleeve.sheet();
    styleCell(sheet, 30, 5, text, cellFont, alignment);
    const QString built = BuildCellRecord(sheet, sheet.CellText(30, 5), 30, 5);
    ApplyCellRecord(sheet, built, 6, 3);

    QCOMPARE(sheet.CellText(6, 3), text);
    QCOMPARE(sheet.cell(6, 3).font, cellFont);
    QCOMPARE(sheet.cell(6, 3).align, alignment);
}

// Records written by hand, short, long or odd, with the cell each one must leave behind. They fix
// the defaults and the number rules that a round trip does not reach.
void TestRecords::fieldRules_data()
{
    QTest::addColumn<QString>("rec");
    QTest::addColumn<QString>("text"); // the cell's text afterwards; it starts as "old"
    QTest::addColumn<CellFont>("cellFont");
    QTest::addColumn<CellAlignment>("alignment");

    // Replaces one field of the plain record by its position, so a row shows the single value it
    // is about.
    auto with = [](int index, const QString &value) {
        QStringList f = plainFields();
        f[index] = value;
        return f;
    };
    const CellAlignment plain{3, false, 2, 0};
    const CellAlignment none{2, false, 3, 0}; // what a record without fields gives

    // An empty record keeps the text "old" but still resets the style: font name empty, 12 points,
    // and the alignment of a record without fields.
    QTest::newRow("empty record") << "" << "old" << font("", 12) << none;
    QTest::newRow("text and star only") << "abc*" << "abc" << font("", 12) << none;
    // Three fields are given: the name, 280 / 20 = 14 points, and bold. The alignment fields are
    // missing, so the alignment falls back to the defaults rather than keeping what the cell had.
    QTest::newRow("fewer fields") << "abc*\\Times New Roman\\280\\1\\" << "abc" << font("Times New Roman", 14, true)
                                  << none;
    // A name field that is present but empty reads as Arial, while a record without the field, as
    // in the rows above, leaves the name empty.
    QTest::newRow("empty name field") << record("abc", with(0, "")) << "abc" << font("Arial", 11) << plain;
    // Thirteen fields are read; the two nines after them are ignored.
    QTest::newRow("more fields") << "abc*\\Arial\\220\\0\\0\\0\\0\\0\\0\\0\\4\\1\\1\\0\\9\\9\\" << "abc"
                                 << font("Arial", 11) << CellAlignment{4, true, 1, 0};
    // A field counts only when a backslash closes it. The 45 at the end is left open, so the
    // orientation stays 0 while the twelve fields before it are taken.
    QTest::newRow("last backslash missing") << "abc*\\Arial\\220\\0\\0\\0\\0\\0\\0\\0\\4\\1\\1\\45" << "abc"
                                            << font("Arial", 11) << CellAlignment{4, true, 1, 0};
    // With too few fields for the full form, each star ends a text and the later one replaces the
    // earlier: first "a", then "b".
    QTest::newRow("cut short: every star sets the text") << "a*b*\\Arial\\" << "b" << font("Arial", 12) << none;
    QTest::newRow("cut short: leading star lost") << "*ab*\\Arial\\" << "ab" << font("Arial", 12) << none;
    QTest::newRow("cut short: leading backslash kept") << "\\ab*\\Arial\\" << "\\ab" << font("Arial", 12) << none;
    QTest::newRow("size 0") << record("t", with(1, "0")) << "t" << font("Arial", 12) << plain;
    QTest::newRow("size 19") << record("t", with(1, "19")) << "t" << font("Arial", 12) << plain;
    QTest::newRow("size -40") << record("t", with(1, "-40")) << "t" << font("Arial", 12) << plain;
    // The division by 20 drops the remainder: 219 gives 10 points, not 11. By the same rule 19
    // gives 0, and a result below one point is replaced by 12.
    QTest::newRow("size 219") << record("t", with(1, "219")) << "t" << font("Arial", 10) << plain;
    QTest::newRow("size 400") << record("t", with(1, "400")) << "t" << font("Arial", 20) << plain;
    QTest::newRow("bold -1 is clear") << record("t", with(2, "-1")) << "t" << font("Arial", 11) << plain;
    QTest::newRow("bold 1 is set") << record("t", with(2, "1")) << "t" << font("Arial", 11, true) << plain;
    // A flag is set by 1 and by no other value tried here; 2 and -1 both read as clear.
    QTest::newRow("wrap 2 is clear") << record("t", with(10, "2")) << "t" << font("Arial", 11) << plain;
    // Numbers may be written in hexadecimal with a leading dollar sign, so $4 is the horizontal
    // code 4.
    QTest::newRow("hexadecimal code") << record("t", with(9, "$4")) << "t" << font("Arial", 11)
                                      << CellAlignment{4, false, 2, 0};
    // Alignment codes keep their low 16 bits: 65626 - 65536 = 90.
    QTest::newRow("code beyond 16 bits") << record("t", with(12, "65626")) << "t" << font("Arial", 11)
                                         << CellAlignment{3, false, 2, 90};
    QTest::newRow("negative colour") << record("t", with(6, "-1")) << "t"
                                     << font("Arial", 11, false, false, false, false, 0xFFFFFFFF) << plain;
}

void TestRecords::fieldRules()
{
    QFETCH(QString, rec);
    QFETCH(QString, text);
    QFETCH(CellFont, cellFont);
    QFETCH(CellAlignment, alignment);

    Sleeve sleeve;
    Sheet &sheet = sleeve.sheet();
    // The starting text lets a row tell a record that sets no text from one that sets an empty
    // one.
    sheet.SetCellText(10, 3, QStringLiteral("old"));
    ApplyCellRecord(sheet, rec, 10, 3);
    QCOMPARE(sheet.CellText(10, 3), text);
    QCOMPARE(sheet.cell(10, 3).font, cellFont);
    QCOMPARE(sheet.cell(10, 3).align, alignment);
}

void TestRecords::conversionErrors_data()
{
    QTest::addColumn<QString>("rec");
    QTest::addColumn<QString>("message");

    QStringList letters = plainFields();
    letters[1] = "abc";
    QStringList empty = plainFields();
    empty[9] = "";
    QStringList tooLarge = plainFields();
    // 4294967296 is 2 to the power 32, one more than an unsigned 32-bit colour can hold.
    tooLarge[6] = "4294967296";
    QTest::newRow("letters as size") << record("t", letters) << "'abc' is not a valid integer value";
    // An empty number field is an error, unlike an empty name field, which falls back to Arial.
    QTest::newRow("empty alignment") << record("t", empty) << "'' is not a valid integer value";
    QTest::newRow("colour beyond 32 bits") << record("t", tooLarge) << "'4294967296' is not a valid integer value";
    // Cut short, the old scan reads a backslash in the text as a field, and the
    // real font name lands in the size field.
    QTest::newRow("cut short with backslash") << "ab\\cd*\\Arial\\220\\" << "'Arial' is not a valid integer value";
}

// A record with an unreadable number must be refused as a whole. The text precedes the fields in
// the record, yet it must not have been written when a later field fails.
void TestRecords::conversionErrors()
{
    QFETCH(QString, rec);
    QFETCH(QString, message);

    Sleeve sleeve;
    Sheet &sheet = sleeve.sheet();
    sheet.SetCellText(10, 3, QStringLiteral("old"));
    // A copy taken before the attempt, so that the comparisons at the end do not look at the
    // changed cell itself.
    const Cell before = sheet.cell(10, 3);
    try {
        ApplyCellRecord(sheet, rec, 10, 3);
        QFAIL("the record was taken");
    } catch (const SleeveError &e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(sheet.CellText(10, 3), before.text);
    QCOMPARE(sheet.cell(10, 3).font, before.font);
    QCOMPARE(sheet.cell(10, 3).align, before.align);
}

// A line without a star or a backslash is no record: text, font and alignment stay, unlike with an
// empty record, which resets the style. The cell still becomes the active one.
void TestRecords::flagsLineChangesNothing()
{
    Sleeve sleeve;
    Sheet &sheet = sleeve.sheet();
    sheet.SetCellText(10, 3, QStringLiteral("old"));
    const Cell before = sheet.cell(10, 3);
    ApplyCellRecord(sheet, QStringLiteral("1_1"), 10, 3);
    QCOMPARE(sheet.CellText(10, 3), before.text);
    QCOMPARE(sheet.cell(10, 3).font, before.font);
    QCOMPARE(sheet.cell(10, 3).align, before.align);
    QCOMPARE(sheet.ActiveRow(), 10);
    QCOMPARE(sheet.ActiveCol(), 3);
}

void TestRecords::copyMatchesRecord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<CellFont>("font");
    QTest::addColumn<CellAlignment>("align");
    QTest::newRow("plain") << "Track01.mp3" << font("Arial", 11) << CellAlignment{3, false, 2, 0};
    QTest::newRow("styled") << "Ария" << font("Times New Roman", 14, true, true, true, true, 0xFF, true, true)
                            << CellAlignment{4, true, 1, 90};
    QTest::newRow("record characters in the text") << "a*\\b*\\" << font("Arial", 10) << CellAlignment{};
    // 210 / 20 is 10, so the copy must come out as 200. Copying the font unchanged would keep 210
    // and differ from the record's way.
    CellFont half = font("Arial", 10);
    half.size = 210; // 10.5 pt: a record carries whole points
    QTest::newRow("half point") << "x" << half << CellAlignment{};
    CellFont tiny = font("Arial", 1);
    tiny.size = 19; // below one point reads as 12
    QTest::newRow("below a point") << "x" << tiny << CellAlignment{};
    CellFont huge = font("Arial", 1);
    // 32767 / 20 is 1638 whole points, which come back as 32760.
    huge.size = 32767;
    QTest::newRow("largest size") << "x" << huge << CellAlignment{};
    QTest::newRow("no font name") << "x" << font(QString(), 11) << CellAlignment{};
    QTest::newRow("colour above 2^31") << "x" << font("Arial", 11, false, false, false, false, 0xFFFFFFF0u)
                                       << CellAlignment{};
    // The backslash in the name gives the record one more than its usual 14. No result is written
    // down here; the direct copy merely has to end as the record does, error or not.
    QTest::newRow("backslash in the font name") << "x" << font("Odd\\Font", 11) << CellAlignment{1, true, 3, 0};
    QTest::newRow("empty") << "" << font("Arial", 10) << CellAlignment{2, true, 2, 0};
}

// The row count change moves slots without forming their records: the cell
// must come out exactly as through BuildCellRecord and ApplyCellRecord.
void TestRecords::copyMatchesRecord()
{
    QFETCH(QString, text);
    QFETCH(CellFont, font);
    QFETCH(CellAlignment, align);
    Sleeve copied, recorded;
    // Both sleeves start alike: the styled source in row 10 and "old" in row 11. The target has to
    // be selected after styleCell, which leaves the source active.
    for (Sleeve *s : {&copied, &recorded}) {
        styleCell(s->sheet(), 10, 3, text, font, align);
        s->sheet().SetActiveCell(11, 3);
        s->sheet().SetText(QStringLiteral("old"));
    }
    // A record that does not read back fails the same way on both.
    QString copyError, recordError;
    try {
        CellRecord::copyThrough(copied.sheet(), 10, 11, 3);
    } catch (const SleeveError &e) {
        copyError = e.message();
    }
    Sheet &r = recorded.sheet();
    try {
        // The text is set on its own before the record is applied. If the record is then refused,
        // the cell has the new text with its old style, and copyThrough must leave the same state.
        r.SetCellText(11, 3, text);
        ApplyCellRecord(r, BuildCellRecord(r, text, 10, 3), 11, 3);
    } catch (const SleeveError &e) {
        recordError = e.message();
    }
    // Both strings stay empty when nothing was thrown, so this also catches an error on one side
    // only.
    QCOMPARE(copyError, recordError);

    const Cell &a = copied.sheet().cell(11, 3);
    const Cell &b = recorded.sheet().cell(11, 3);
    QCOMPARE(a.text, b.text);
    QCOMPARE(a.font.name, b.font.name);
    QCOMPARE(a.font.size, b.font.size);
    QCOMPARE(a.font, b.font);
    QCOMPARE(a.align, b.align);
    // A record has no field for borders, so the target must keep its own border on both ways.
    QCOMPARE(a.border, b.border);
    QCOMPARE(copied.sheet().cell(10, 3).font, recorded.sheet().cell(10, 3).font);
}

// Creates a QCoreApplication only, so the test runs without a display; anything that needs widgets
// belongs in another test program.
QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
