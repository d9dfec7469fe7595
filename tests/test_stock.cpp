// Sheets of labels: the reader of the installed gLabels database and of a
// folder written here (units, aliases, damaged and foreign files), the batch
// steps and the dump, a document on a sheet and one whose sheet is missing,
// and the chooser in the window.
#include "commands/stockcommands.h"
#include "documents/documentfile.h"
#include "documents/labeltemplates.h"
#include "files/sleeveerror.h"
#include "sheet/layout.h"
#include "sheet/layouts.h"
#include "sheet/sheetpage.h"
#include "sheet/sleeve.h"
#include "testsupport.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The size attribute of a template is looked up among these ids. B17 is left out on purpose of the
// list, so the template that asks for it has no paper and ends as a note. Letter is given in
// inches to make the reader convert: 8.5in and 11in come out as 215.9 by 279.4 mm.
const char *const PaperSizes =
    "<?xml version=\"1.0\"?>\n"
    "<Glabels-paper-sizes>\n"
    "  <Paper-size id=\"A4\" _name=\"A4\" pwg_size=\"iso_a4\" width=\"210mm\" height=\"297mm\"/>\n"
    "  <Paper-size id=\"US-Letter\" _name=\"US Letter\" pwg_size=\"na_letter\" width=\"8.5in\" height=\"11in\"/>\n"
    "</Glabels-paper-sizes>\n";

// Millimetres on A4, a Meta and markup to pass over, a template of another
// kind of label, and one whose paper nobody knows.
const char *const MmSheets =
    "<?xml version=\"1.0\"?>\n"
    "<Glabels-templates>\n"
    "  <Template brand=\"Test\" part=\"MM2\" size=\"A4\" _description=\"Two discs\">\n"
    "    <Meta category=\"label\"/>\n"
    "    <Meta category=\"media\"/>\n"
    "    <Label-cd id=\"0\" radius=\"58.5mm\" hole=\"20mm\" waste=\"2mm\">\n"
    "      <Markup-margin size=\"2mm\"/>\n"
    "      <Layout nx=\"1\" ny=\"2\" x0=\"46.5mm\" y0=\"20mm\" dx=\"0\" dy=\"140mm\"/>\n"
    "    </Label-cd>\n"
    "  </Template>\n"
    "  <Template brand=\"Test\" part=\"Boxes\" size=\"A4\" _description=\"Address labels\">\n"
    "    <Label-rectangle id=\"0\" width=\"70mm\" height=\"37mm\"><Layout nx=\"3\" ny=\"8\" x0=\"0\" y0=\"0\" dx=\"70mm\" dy=\"37mm\"/></Label-rectangle>\n"
    "  </Template>\n"
    "  <Template brand=\"Test\" part=\"Nowhere\" size=\"B17\" _description=\"No such paper\">\n"
    "    <Label-cd id=\"0\" radius=\"58.5mm\" hole=\"20mm\"><Layout nx=\"1\" ny=\"1\" x0=\"10mm\" y0=\"10mm\"/></Label-cd>\n"
    "  </Template>\n"
    "  <Template brand=\"Test\" part=\"Bent\" size=\"A4\" _description=\"A length nobody writes\">\n"
    "    <Label-cd id=\"0\" radius=\"58.5 furlongs\" hole=\"20mm\"><Layout nx=\"1\" ny=\"1\" x0=\"10mm\" y0=\"10mm\"/></Label-cd>\n"
    "  </Template>\n"
    "</Glabels-templates>\n";

// Points (with and without the unit), inches, centimetres and picas on
// Letter, in the database's name space; an alias; a paper of its own size.
const char *const PtSheets =
    "<?xml version=\"1.0\"?>\n"
    "<Glabels-templates xmlns=\"http://glabels.org/xmlns/3.0/\">\n"
    "  <Template brand=\"Test\" part=\"PT2\" size=\"US-Letter\" _description=\"Letter discs\">\n"
    "    <Label-cd id=\"0\" radius=\"166.5pt\" hole=\"58.5\" waste=\"9pt\">\n"
    "      <Layout nx=\"1\" ny=\"2\" x0=\"1in\" y0=\"1cm\" dy=\"33pc\"/>\n"
    "    </Label-cd>\n"
    "  </Template>\n"
    "  <Template brand=\"Test\" part=\"PT2-B\" equiv=\"PT2\"/>\n"
    "  <Template brand=\"Test\" part=\"Tray\" size=\"Other\" width=\"135mm\" height=\"295mm\" _description=\"A tray\">\n"
    "    <Label-cd id=\"0\" radius=\"59mm\" hole=\"11mm\" width=\"100mm\"><Layout nx=\"1\" ny=\"1\" x0=\"5mm\" y0=\"58mm\"/></Label-cd>\n"
    "  </Template>\n"
    "</Glabels-templates>\n";

// The returned path is good only while the caller's QTemporaryDir lives, since its destructor
// removes the folder with the files. Each test therefore keeps the directory in a local variable
// that outlasts the reading.
QString folderWith(const QTemporaryDir &dir, const QMap<QString, QByteArray> &files)
{
    for (auto it = files.begin(); it != files.end(); ++it)
        writeFile(dir.filePath(it.key()), it.value());
    return dir.path();
}

// The disc templates of the installed files, counted without the reader:
// each Template element (comments taken out) that holds a Label-cd.
int discTemplatesIn(const QString &folder)
{
    // Lazy and matching across line breaks, so a comment over several lines goes as a whole and
    // the text between two comments stays.
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"), QRegularExpression::DotMatchesEverythingOption);
    // The first branch ends a self-closing element at its own slash. Without it an alias such as
    // PT2-B would run on to the next closing Template tag and swallow the sheet after it, and two
    // elements would count as one.
    static const QRegularExpression templ(QStringLiteral("<Template\\b[^>]*?(/>|>.*?</Template>)"),
                                          QRegularExpression::DotMatchesEverythingOption);
    int count = 0;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        QString text = QString::fromUtf8(readFile(QDir(folder).filePath(name)));
        // Comments go before the search, or a template that is commented out would be counted
        // although an XML reader passes it over.
        text.remove(comment);
        // A template adds one however many Label-cd elements it holds. An alias that is a single
        // self-closing element holds none and adds nothing.
        for (auto m = templ.globalMatch(text); m.hasNext();)
            count += m.next().captured(0).contains(QLatin1String("<Label-cd")) ? 1 : 0;
    }
    return count;
}

// Runs the steps with a dump added at the end and parses what the program prints on its standard
// output. A failed run does not stop the test here: its error text is only logged, and output that
// is not JSON comes back as an empty object, so it is for the caller's checks to notice.
QJsonObject dumpOf(const QStringList &steps, const QString &workDir)
{
    const ProgramRun r = runBatch(steps + QStringList{"dump"}, workDir);
    if (r.exitCode != 0)
        qWarning("%s", r.err.constData());
    return QJsonDocument::fromJson(r.out).object();
}

} // namespace

// The tests go from the inside out: the reader on the installed database and on folders written
// for the purpose, then the batch program as a separate process, then the window with its dialogs.
// Qt Test runs initTestCase first and calls each slot once for every row of the slot of the same
// name with _data. The class has no fields, so a test hands nothing to the next one and builds its
// own folder, sleeve or window.
class TestStock : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void installedDatabaseReadWhole();
    void folderReadAsWritten();
    void lengths_data();
    void lengths();
    void hostileFiles_data();
    void hostileFiles();
    void missingFolder();
    void batchStepsAndDump();
    void documentCarriesTheSheet();
    void documentOfAMissingSheetOpensOnPlainPaper();
    void chooserFindsAndChooses();
};

void TestStock::initTestCase()
{
    isolateSettings();
}

// Checks the reader against a second count made with regular expressions, so that a template lost
// by the reader shows up as a difference. It needs the glabels-data package on the machine and
// fails, rather than skips, without it.
void TestStock::installedDatabaseReadWhole()
{
    const LabelTemplates &db = LabelTemplates::installed();
    QVERIFY2(db.found(), "glabels-data is installed (scripts/test.sh installs it)");
    QVERIFY2(db.notes().isEmpty(), qPrintable(db.notes().join(QLatin1Char('\n'))));
    // Aliases are left out of this count because discTemplatesIn does not see a Label-cd in them.
    // On PtSheets both sides would give 2, for PT2 and Tray, while sheets() would list three.
    int read = 0;
    for (const LabelStock &s : db.sheets())
        read += s.equivalentOf.isEmpty() ? 1 : 0;
    QCOMPARE(read, discTemplatesIn(db.folder()));
    // An alias is its sheet under another number.
    const LabelStock *alias = db.find(QStringLiteral("Avery"), QStringLiteral("J8676"));
    const LabelStock *sheet = db.find(QStringLiteral("Avery"), QStringLiteral("8676"));
    QVERIFY(alias && sheet);
    // The field holds the part number alone, without the brand.
    QCOMPARE(alias->equivalentOf, QStringLiteral("8676"));
    QCOMPARE(alias->centresMm, sheet->centresMm);
    // Both papers and one of its own size.
    QStringList papers;
    for (const LabelStock &s : db.usable())
        if (!papers.contains(s.paperId))
            papers.append(s.paperId);
    QVERIFY2(papers.contains("A4") && papers.contains("US-Letter") && papers.contains("Other"),
             qPrintable(papers.join(',')));
}

// Every expected number below is worked out from the literals at the top, so a change to a
// template there has to be followed here. The extra files test what is passed over: one cut short,
// one of vendors, one with a foreign root element and one that is not XML by its name.
void TestStock::folderReadAsWritten()
{
    QTemporaryDir dir;
    const LabelTemplates db = LabelTemplates::read(folderWith(
        dir, {{"paper-sizes.xml", PaperSizes},
              {"a-mm.xml", MmSheets},
              {"b-pt.xml", PtSheets},
              {"c-damaged.xml", QByteArray(PtSheets).replace("Test", "Lost").left(400)},
              {"d-vendors.xml", "<?xml version=\"1.0\"?><Glabels-vendors><Vendor name=\"Test\"/></Glabels-vendors>"},
              {"e-foreign.xml", "<?xml version=\"1.0\"?><svg/>"},
              {"notes.txt", "not a template"}}));
    QVERIFY(db.found());
    QStringList names;
    for (const LabelStock &s : db.sheets())
        names.append(s.name());
    // The whole list is compared, which fixes the order as well: MmSheets before PtSheets, and the
    // alias right after its sheet. Boxes is absent because it holds a rectangle label and no disc.
    QCOMPARE(names, (QStringList{"Test MM2", "Test PT2", "Test PT2-B", "Test Tray"}));

    // Lower case on purpose: the file says Test and MM2, so the lookup has to ignore case.
    const LabelStock *mm = db.find("test", "mm2");
    QVERIFY(mm);
    QCOMPARE(mm->description, QStringLiteral("Two discs"));
    QCOMPARE(mm->categories, (QStringList{"label", "media"}));
    QCOMPARE(mm->paperId, QStringLiteral("A4"));
    QCOMPARE(mm->paperMm, QSizeF(210, 297));
    QCOMPARE(mm->diameterMm, 117.0);
    QCOMPARE(mm->holeMm, 20.0);
    // x0 and y0 give the corner of the first label, so the radius is added to reach its centre:
    // 46.5 + 58.5 = 105 and 20 + 58.5 = 78.5. The second label lies one dy lower, at 78.5 + 140 =
    // 218.5.
    QCOMPARE(mm->centresMm, (QVector<QPointF>{{105, 78.5}, {105, 218.5}}));

    const LabelStock *pt = db.find("Test", "PT2");
    QVERIFY(pt);
    QCOMPARE(pt->paperMm, QSizeF(215.9, 279.4));
    // A point is 1/72 inch, so the radius of 166.5pt is 58.7375 mm. The comparisons below are
    // fuzzy because the conversions need not round the same way here and in the reader.
    const double r = 166.5 * 25.4 / 72;
    QVERIFY(qFuzzyCompare(pt->diameterMm, 2 * r));
    // The hole is written as 58.5 with no unit and counts as points: 20.6375 mm, not 58.5 mm.
    QVERIFY(qFuzzyCompare(pt->holeMm, 58.5 * 25.4 / 72));
    QCOMPARE(pt->centresMm.size(), 2);
    QVERIFY(qFuzzyCompare(pt->centresMm[0].x(), 25.4 + r));
    // Three units meet in one number: y0 of 1cm is 10 mm, dy of 33pc is 33 * 12 = 396 points or
    // 139.7 mm, and the radius adds 58.7375 mm, together 208.4375 mm.
    QVERIFY(qFuzzyCompare(pt->centresMm[1].y(), 10 + 33 * 12 * 25.4 / 72 + r));

    // The alias element has only a brand, a part and equiv; its description and positions must
    // come from PT2.
    const LabelStock *alias = db.find("Test", "PT2-B");
    QVERIFY(alias);
    QCOMPARE(alias->equivalentOf, QStringLiteral("PT2"));
    QCOMPARE(alias->description, pt->description);
    QCOMPARE(alias->centresMm, pt->centresMm);

    const LabelStock *tray = db.find("Test", "Tray");
    QVERIFY(tray);
    QCOMPARE(tray->paperId, QStringLiteral("Other"));
    QCOMPARE(tray->paperMm, QSizeF(135, 295));
    // The width is the one the template gives, while the height, which it leaves out, falls back
    // to the diameter, 2 * 59 = 118.
    QCOMPARE(tray->boxMm, QSizeF(100, 118));
    // Across, the centre is half the box and not the radius from x0: 5 + 100 / 2 = 55, where the
    // radius would give 64. Down, it is 58 + 118 / 2 = 117.
    QCOMPARE(tray->centresMm, (QVector<QPointF>{{55, 117}}));

    // Passed over, each with its note: the damaged and the foreign file, the
    // unknown paper and the unknown unit; the vendors and the text file quietly.
    const QString notes = db.notes().join(QLatin1Char('\n'));
    QCOMPARE(db.notes().size(), 4);
    for (const char *said : {"c-damaged.xml", "e-foreign.xml", "B17", "furlongs"})
        QVERIFY2(notes.contains(QLatin1String(said)), qPrintable(notes));
    // The number is the row of MmSheets where the Nowhere template begins. A row added or removed
    // above it in that literal changes the expected text.
    QVERIFY2(notes.contains("a-mm.xml», строка 14"), qPrintable(notes));
    // The cut at 400 bytes falls inside the start tag of Tray, after a complete PT2 and its alias.
    // That neither is found shows that a damaged file gives nothing at all, not even the templates
    // read before the damage. The brand was changed to Lost to tell them from those of b-pt.xml.
    QVERIFY(!db.find("Lost", "PT2"));

    // Case is ignored here too, and the description is searched: "two" is only in "Two discs".
    QCOMPARE(db.matching("two").size(), 1);
    // The words are matched separately, since "test letter" does not stand together in any name or
    // description. PT2 and its alias have both words; MM2 and Tray have only the first.
    QCOMPARE(db.matching("test letter").size(), 2);
    QCOMPARE(db.matching("").size(), 4);
}

// The accepted rows all describe one inch, so a wrong factor for any unit shows as something other
// than 25.4.
void TestStock::lengths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("mm"); // below 0: refused
    QTest::newRow("points") << "72pt" << 25.4;
    QTest::newRow("no unit") << "72" << 25.4;
    QTest::newRow("inches") << "1in" << 25.4;
    QTest::newRow("centimetres") << "2.54cm" << 25.4;
    QTest::newRow("picas") << "6pc" << 25.4;
    QTest::newRow("millimetres, blanks") << " 25.4 mm " << 25.4;
    QTest::newRow("exponent") << "2.54e1mm" << 25.4;
    // The expected -1 is the mark for a refusal, not the value read: a negative length has to come
    // back empty.
    QTest::newRow("negative") << "-1mm" << -1.0;
    QTest::newRow("unknown unit") << "1ft" << -1.0;
    QTest::newRow("empty") << "" << -1.0;
    // QString's own number parsing accepts "nan" and "inf", so these two rows ask for a refusal
    // beyond a failed conversion.
    QTest::newRow("not a number") << "nan" << -1.0;
    QTest::newRow("infinite") << "inf mm" << -1.0;
    QTest::newRow("beyond any sheet") << "1e9mm" << -1.0;
}

void TestStock::lengths()
{
    QFETCH(QString, text);
    QFETCH(double, mm);
    const std::optional<double> read = LabelTemplates::lengthMm(text);
    // The sign of the expected number decides whether there should be a value at all; only then is
    // the value itself compared.
    QCOMPARE(read.has_value(), mm >= 0);
    if (read)
        QVERIFY2(std::abs(*read - mm) < 1e-9, qPrintable(QString::number(*read)));
}

// Each row is one file and a piece of the note that it must leave, which tells apart the reasons
// for passing it over.
void TestStock::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("said");
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE Glabels-templates [<!ENTITY a \"aaaaaaaaaa\">";
    // Each entity is ten references to the one before. The first is 10 characters, the second 100,
    // and the tenth, j, would be 10 to the power of 10 if it were expanded for the brand.
    for (int i = 1; i < 10; ++i)
        laughs += QStringLiteral("<!ENTITY %1 \"&%2;&%2;&%2;&%2;&%2;&%2;&%2;&%2;&%2;&%2;\">")
                      .arg(QChar('a' + i))
                      .arg(QChar('a' + i - 1))
                      .toUtf8();
    laughs += "]><Glabels-templates><Template brand=\"&j;\" part=\"1\" size=\"A4\"/></Glabels-templates>";
    QTest::newRow("entities that grow") << laughs << "XML";
    // Forty entities of one character, none of them used: nothing grows, so it is the number of
    // declarations that is refused, and the note speaks of entities instead of XML.
    QByteArray many = "<?xml version=\"1.0\"?><!DOCTYPE Glabels-templates [";
    for (int i = 0; i < 40; ++i)
        many += "<!ENTITY e" + QByteArray::number(i) + " \"x\">";
    many += "]><Glabels-templates/>";
    QTest::newRow("many entities") << many << "сущностей";
    QTest::newRow("external entity") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE Glabels-templates [<!ENTITY x SYSTEM "
                                                   "\"file:///etc/passwd\">]><Glabels-templates><Template brand=\"&x;\" "
                                                   "part=\"1\"/></Glabels-templates>")
                                     << "XML";
    // The 19 bytes of the opening tag come on top of FileLimit spaces, so the file is just over
    // the limit.
    QTest::newRow("too large") << QByteArray("<Glabels-templates>")
                                      + QByteArray(int(LabelTemplates::FileLimit), ' ')
                               << "Файл «hostile.xml» пропущен";
    // Neither number is above 2000 by itself, but together they ask for 4,000,000 positions, so
    // the limit has to be on the product. The file that asks for them is tiny.
    QTest::newRow("labels beyond any sheet")
        << QByteArray("<Glabels-templates><Template brand=\"T\" part=\"Huge\" size=\"A4\"><Label-cd id=\"0\" "
                      "radius=\"1mm\" hole=\"0\"><Layout nx=\"2000\" ny=\"2000\"/></Label-cd></Template>"
                      "</Glabels-templates>")
        << "больше 2000 наклеек";
}

// A file the reader is handed may be built to hurt: it is passed over with a
// note, and the good file beside it still loads.
void TestStock::hostileFiles()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const LabelTemplates db
        = LabelTemplates::read(folderWith(dir, {{"paper-sizes.xml", PaperSizes}, {"good.xml", MmSheets}, {"hostile.xml", xml}}));
    QVERIFY(db.find("Test", "MM2"));
    // good.xml leaves notes of its own, for B17 and for the furlongs. The check therefore looks
    // for the name of the hostile file among the notes and does not count them.
    const QString notes = db.notes().join(QLatin1Char('\n'));
    QVERIFY2(notes.contains(said) && notes.contains("hostile.xml"), qPrintable(notes));
    // Neither the path in the external entity nor the start of that file's text may come through
    // in a note.
    QVERIFY(!notes.contains("etc/passwd") && !notes.contains("root:"));
}

void TestStock::missingFolder()
{
    const LabelTemplates db = LabelTemplates::read(QStringLiteral("/nonexistent/templates"));
    QVERIFY(!db.found());
    QVERIFY(db.usable().isEmpty());
    QVERIFY(LabelTemplates::missingText().contains("glabels-data"));
    Sleeve sleeve;
    sleeve.startLayout(*Layouts::byName("label"));
    try {
        // The empty database is passed in, so the outcome does not depend on what is installed on
        // the machine.
        StockCommands::setStockByName(sleeve, "Avery", "L6043", db);
        QFAIL("a sheet of no database");
    } catch (const SleeveError &e) {
        QVERIFY(e.message().contains("glabels-data"));
    }
    // The refused choice must leave the sleeve as it was, on plain paper.
    QVERIFY(!sleeve.stock());

    // The batch tool told of another folder: only plain paper, and why.
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The batch program is a process of its own and is told of the folder through its environment.
    // The temporary directory exists, but "none" inside it does not.
    env.insert("TARNISOL_LABEL_TEMPLATES", dir.filePath("none"));
    const ProgramRun listed = runProgram(TARNISOL_BATCH, {"stocks"}, env);
    // Listing with no database is a success with a warning on the error stream, and standard
    // output stays empty for whoever parses it. Choosing a sheet, below, is an error.
    QCOMPARE(listed.exitCode, 0);
    QVERIFY(listed.out.isEmpty());
    QVERIFY2(QString::fromUtf8(listed.err).contains("warning: Листов наклеек нет"), listed.err.constData());
    const ProgramRun chosen = runProgram(TARNISOL_BATCH, {"layout", "label", "stock", "Avery", "L6043"}, env);
    QCOMPARE(chosen.exitCode, 1);
    QVERIFY2(QString::fromUtf8(chosen.err).contains("glabels-data"), chosen.err.constData());
}

void TestStock::batchStepsAndDump()
{
    QTemporaryDir dir;
    const ProgramRun listed = runBatch({"stocks"}, dir.path());
    QCOMPARE(listed.exitCode, 0);
    const QStringList lines = QString::fromUtf8(listed.out).split('\n', Qt::SkipEmptyParts);
    // One line for each usable sheet, with tabs between brand, part, paper, number of labels and
    // description.
    QCOMPARE(lines.size(), int(LabelTemplates::installed().usable().size()));
    QVERIFY2(lines.contains("Avery\tL6043\tA4\t2\tCD/DVD labels"), qPrintable(lines.mid(0, 5).join('\n')));

    QJsonObject state = dumpOf({"layout", "label", "stock", "Avery", "L6043", "stock-start", "2"}, dir.path());
    const QJsonObject stock = state["stock"].toObject();
    QCOMPARE(stock["brand"].toString(), QStringLiteral("Avery"));
    QCOMPARE(stock["part"].toString(), QStringLiteral("L6043"));
    QCOMPARE(stock["paper"].toObject()["width"].toDouble(), 210.0);
    QCOMPARE(stock["paper"].toObject()["height"].toDouble(), 297.0);
    // x0 46 mm, y0 21.8 mm, dy 137 mm, radius 58.7 mm.
    QCOMPARE(stock["positions"].toArray(), (QJsonArray{QJsonArray{104.7, 80.5}, QJsonArray{104.7, 217.5}}));
    QCOMPARE(stock["start"].toInt(), 2);
    QCOMPARE(state["page"].toObject()["width"].toDouble(), 210.0);
    QVERIFY(state["canUndo"].toBool());

    // Two ways back to plain paper: the word "plain" in place of a brand and part, and undoing the
    // step that chose the sheet.
    state = dumpOf({"layout", "label", "stock", "Avery", "L6043", "stock", "plain"}, dir.path());
    QVERIFY(state["stock"].isNull());
    state = dumpOf({"layout", "label", "stock", "Avery", "L6043", "undo"}, dir.path());
    QVERIFY(state["stock"].isNull());

    // No layout step comes first, so the sleeve is still on the layout it starts with, which takes
    // no sheet. The error names the step by its place, counted from 1.
    const ProgramRun envelope = runBatch({"stock", "Avery", "L6043"}, dir.path());
    QCOMPARE(envelope.exitCode, 1);
    QVERIFY2(QString::fromUtf8(envelope.err).contains("step 1 (stock)"), envelope.err.constData());
    const ProgramRun unknown = runBatch({"layout", "label", "stock", "Nobody", "X1"}, dir.path());
    QCOMPARE(unknown.exitCode, 1);
    QVERIFY2(QString::fromUtf8(unknown.err).contains("Nobody X1"), unknown.err.constData());
    // Exit code 2 is for steps with bad arguments, here a start below 1 and a stock without a
    // name; code 1, above, is for well-formed steps that fail when carried out.
    QCOMPARE(runBatch({"stock-start", "0"}, dir.path()).exitCode, 2);
    QCOMPARE(runBatch({"stock"}, dir.path()).exitCode, 2);
}

// The document is written by the batch program and opened in this process, so what is checked has
// gone through the file and not through shared memory.
void TestStock::documentCarriesTheSheet()
{
    QTemporaryDir dir;
    const QString doc = dir.filePath("on-sheet.tnl");
    QCOMPARE(runBatch({"layout", "label", "hole", "18", "stock", "Avery", "5931-Disc", "stock-start", "2", "save", doc},
                      dir.path())
                 .exitCode,
             0);
    const QString text = QString::fromUtf8(readFile(doc));
    QVERIFY2(text.contains("stock-brand=Avery\r\nstock-part=5931-Disc\r\nstock-start=2\r\n"), qPrintable(text.left(200)));
    Sleeve sleeve;
    QString notice;
    QVERIFY(OpenDocument(sleeve, doc, &notice));
    QVERIFY(notice.isEmpty());
    QVERIFY(sleeve.stock());
    QCOMPARE(sleeve.stock()->name(), QStringLiteral("Avery 5931-Disc"));
    QCOMPARE(sleeve.stockStart(), 2);
    // The hole set by the "hole 18" step is kept in the document beside the sheet, even though the
    // sheet's own hole is the one drawn.
    QCOMPARE(sleeve.holeMillimetres(), int(Sleeve::SmallHole));
    // The label's ring is the sheet's: its hole the sheet's own, not the switch's.
    QCOMPARE(sleeve.drawnHoleMillimetres(), sleeve.stock()->holeMm);
    // A4 is handed in, yet the page must come out as Letter: the paper of the chosen sheet wins
    // over the one asked for.
    const SheetPage page = sleevePage(sleeve, QPageSize(QPageSize::A4));
    QCOMPARE(page.labelOriginsMm.size(), 1);
    QVERIFY(samePaper(page.layout.pageSize(), QPageSize(QPageSize::Letter)));
    // Saved again, the same bytes.
    const QString again = dir.filePath("again.tnl");
    QCOMPARE(runBatch({"open", doc, "save", again}, dir.path()).exitCode, 0);
    QCOMPARE(readFile(again), readFile(doc));
    // A key of a sheet on another case refuses the document.
    const QString jewel = dir.filePath("jewel.tnl");
    // Only the layout is changed and the stock keys stay, which makes the document contradict
    // itself.
    writeFile(jewel, QByteArray(readFile(doc)).replace("layout=label", "layout=jewel"));
    QCOMPARE(runBatch({"open", jewel}, dir.path()).exitCode, 1);
}

void TestStock::documentOfAMissingSheetOpensOnPlainPaper()
{
    QTemporaryDir dir;
    const QString doc = dir.filePath("lost.tnl");
    QCOMPARE(runBatch({"layout", "label", "stock", "Avery", "L6043", "save", doc}, dir.path()).exitCode, 0);
    // A brand that the database does not have stands in for a sheet installed on another computer.
    // The part is kept, so the warning must name both as the document gives them.
    writeFile(doc, QByteArray(readFile(doc)).replace("stock-brand=Avery", "stock-brand=Nobody"));
    const ProgramRun opened = runBatch({"open", doc, "dump"}, dir.path());
    QCOMPARE(opened.exitCode, 0);
    QVERIFY2(QString::fromUtf8(opened.err).contains("warning: Листа наклеек «Nobody L6043» на этом компьютере нет"),
             opened.err.constData());
    QVERIFY(QJsonDocument::fromJson(opened.out).object()["stock"].isNull());

    // The window says it in a box and shows the label on plain paper.
    ProgramWindows w;
    ModalAnswers answers;
    // The answers are set before the action is triggered, in the order the dialogs come up: the
    // file choice, then the message box.
    answers.file(doc).box(QMessageBox::Ok);
    findControl<QAction>(&w.main, "N10")->trigger();
    QVERIFY(answers.allGiven());
    // Index 1 is the second dialog, the box. value() gives an empty string if it did not appear,
    // so the check fails with a message instead of reading past the end.
    QVERIFY2(answers.shown.value(1).contains("Nobody L6043"), qPrintable(answers.shown.join('|')));
    QCOMPARE(w.sleeve.layout().name, QStringLiteral("label"));
    QVERIFY(!w.sleeve.stock());
}

void TestStock::chooserFindsAndChooses()
{
    ProgramWindows w;
    auto *choose = findControl<QAction>(&w.main, "StockSheet");
    // A sheet can be chosen only for a label, so the action wakes up with the label layout.
    QVERIFY(!choose->isEnabled());
    findControl<QAction>(&w.main, "Create_label")->trigger();
    QVERIFY(choose->isEnabled());
    QStringList seen;
    ModalAnswers answers;
    // This runs while the dialog is open, in the middle of choose->trigger(). What it sees is put
    // into seen and checked after the dialog has closed.
    answers.then([&](QWidget *dialog) {
        QTest::keyClicks(findControl<QLineEdit>(dialog, "search"), "L6043");
        auto *list = findControl<QListWidget>(dialog, "stocks");
        for (int i = 0; i < list->count(); ++i)
            seen.append(list->item(i)->text());
        seen.append(findControl<QLabel>(dialog, "details")->text());
        auto *start = findControl<QSpinBox>(dialog, "start");
        seen.append(QString::number(start->maximum()));
        start->setValue(2);
        findControl<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok)->click();
    });
    choose->trigger();
    QVERIFY(answers.allGiven());
    // Two rows of the list, the details and the largest start make four, so the count also proves
    // that the search left exactly two rows. The sheet is the second of them, at index 1.
    QCOMPARE(seen.size(), 4);
    QVERIFY2(seen[1].startsWith("Avery L6043") && seen[1].contains("A4") && seen[1].contains("2"), qPrintable(seen[1]));
    // No row was clicked, so the details follow the search by themselves. 210 is the width of A4,
    // and 117 begins the diameter, 2 * 58.7 = 117.4.
    QVERIFY2(seen[2].contains("210") && seen[2].contains("117"), qPrintable(seen[2]));
    // The start can go no further than the number of labels on the sheet, two for L6043.
    QCOMPARE(seen[3], QStringLiteral("2"));
    QVERIFY(w.sleeve.stock());
    QCOMPARE(w.sleeve.stock()->name(), QStringLiteral("Avery L6043"));
    QCOMPARE(w.sleeve.stockStart(), 2);
    QVERIFY2(findControl<QLabel>(&w.main, "LayoutShown")->text().contains("Avery L6043"),
             qPrintable(findControl<QLabel>(&w.main, "LayoutShown")->text()));
    // One step: undo gives back the plain paper.
    findControl<QAction>(&w.main, "Undo")->trigger();
    QVERIFY(!w.sleeve.stock());
    // The start of 2 was set in the same dialog and goes back to 1 together with the sheet.
    QCOMPARE(w.sleeve.stockStart(), 1);
}

QTEST_MAIN(TestStock)
#include "test_stock.moc"
