/*
 * Turns a folder of label template XML files into a sorted list of disc label sheets, with all
 * lengths in millimetres, and answers lookups on it. The bytes of the files are loaded first, then
 * the paper sizes are parsed, then the templates, each of which becomes a sheet, an alias or a
 * reason for refusal. Aliases are resolved once all files are parsed, so they may point across
 * files. A bad file or template does not stop the reading but adds a note. Sheets that do not suit
 * a disc label stay in the list and are filtered out at each lookup.
 */
#include "documents/labeltemplates.h"

#include "files/fileaccess.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace {

// Gives the free functions and the reader class below a tr() in the "LabelTemplates" translation
// context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(LabelTemplates)
};

// A point is 1/72 inch, so 72 points make 25.4 mm and one is about 0.353 mm.
constexpr double MmPerPoint = 25.4 / 72.0;
constexpr double LongestMm = 10000.0;

// Has to run before the first token is read. It returns the reader so that the call can stand
// inside the call of readRoot().
QXmlStreamReader &limited(QXmlStreamReader &xml)
{
    // Internal entities are expanded by the reader, external ones never: a
    // file that names many, or whose expansions grow, is refused (below).
    xml.setEntityExpansionLimit(LabelTemplates::EntityExpansionLimit);
    xml.setNamespaceProcessing(true);
    return xml;
}

// Reads up to the root element; false with `problem` set when the file has
// none, or declares more entities than any database file.
bool readRoot(QXmlStreamReader &xml, QString &problem)
{
    // On success the reader stands on the root's start tag, so the caller can check its name and
    // then step through its children with readNextStartElement().
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The DTD comes before the root, so the declarations are counted before any element could
        // use them. Exactly EntityLimit declarations still pass.
        if (token == QXmlStreamReader::DTD
            && xml.entityDeclarations().size() + xml.notationDeclarations().size() > LabelTemplates::EntityLimit) {
            problem = Text::tr("он объявляет больше %1 сущностей").arg(LabelTemplates::EntityLimit);
            return false;
        }
        if (token == QXmlStreamReader::StartElement)
            return true;
    }
    // The loop also ends on an error, since atEnd() is true then; hasError() tells damage from a
    // document that simply ran out.
    problem = xml.hasError() ? Text::tr("XML-файл повреждён (строка %1: %2)").arg(xml.lineNumber()).arg(xml.errorString())
                             : Text::tr("в нём нет ни одного элемента");
    return false;
}

QString fileNote(const QString &fileName, const QString &problem)
{
    // Both values go in with one arg() call, so a "%2" inside a file name is not taken for a
    // placeholder.
    return Text::tr("Файл «%1» пропущен: %2.").arg(fileName, problem);
}

// Reads one Template element to its end. A value it cannot use is kept as
// the reason (the first one), so that the element is still read through and
// the next template begins where it should.
class TemplateReader
{
public:
    TemplateReader(QXmlStreamReader &xml, const QHash<QString, QSizeF> &papers) : m_xml(xml), m_papers(papers) {}

    // The reason the template was passed over; empty when it was read (as a
    // sheet, an alias, or as labels of other kinds that go unread).
    QString read(LabelTemplates::FileReading &into)
    {
        // One reader object serves all templates of a file, so the reason left by the previous one
        // must go first.
        m_refusal.clear();
        // A copy, taken while the reader is still on the Template tag: readPaper() needs these
        // attributes after the children have moved the reader on.
        const QXmlStreamAttributes a = m_xml.attributes();
        LabelStock sheet;
        sheet.brand = a.value(QLatin1String("brand")).toString().trimmed();
        sheet.part = a.value(QLatin1String("part")).toString().trimmed();
        sheet.description = a.value(QLatin1String("_description")).toString().trimmed();
        if (sheet.description.isEmpty())
            sheet.description = a.value(QLatin1String("description")).toString().trimmed();
        const QString equiv = a.value(QLatin1String("equiv")).toString().trimmed();

        bool disc = false;
        // Each branch must consume its child up to the end tag, or the loop would take
        // grandchildren for children of the Template. It ends at the Template's own end tag or on
        // an error.
        while (m_xml.readNextStartElement()) {
            const QStringView name = m_xml.name();
            if (name == QLatin1String("Meta")) {
                const QString category = m_xml.attributes().value(QLatin1String("category")).toString().trimmed();
                if (!category.isEmpty())
                    sheet.categories.append(category);
                m_xml.skipCurrentElement();
            } else if (name == QLatin1String("Label-cd") && !disc) {
                disc = true;
                readDisc(sheet);
            } else {
                // Labels of other kinds, a second disc frame: not the disc label's.
                m_xml.skipCurrentElement();
            }
        }
        // No reason is given here, because parseTemplates() sees the same error, drops the whole
        // file and writes the note for it.
        if (m_xml.hasError())
            return QString();
        // Only a template without a disc label can become an alias; one that has both a disc and
        // "equiv" is read as a sheet of its own. Without a complete brand, part and "equiv" it is
        // passed over silently.
        if (!disc) {
            if (!equiv.isEmpty() && !sheet.brand.isEmpty() && !sheet.part.isEmpty())
                into.aliases.append({sheet.brand, sheet.part, equiv, sheet.description});
            return QString();
        }
        if (sheet.brand.isEmpty() || sheet.part.isEmpty())
            refuse(Text::tr("у шаблона нет марки (brand) или номера (part)"));
        // Runs even after a refusal: it reads only the saved attributes, and an earlier reason
        // stays in place.
        readPaper(sheet, a);
        if (m_refusal.isEmpty())
            into.sheets.append(sheet);
        return m_refusal;
    }

private:
    void refuse(const QString &reason)
    {
        // Later reasons often just follow from the first. A missing radius is noted as such, then
        // yields 0, and the complaint that the radius is not above zero is dropped here.
        if (m_refusal.isEmpty())
            m_refusal = reason;
    }

    // A missing attribute gives the fallback and is refused only when required. One that is
    // present but unreadable is refused even when optional; the fallback returned then merely lets
    // the reading go on.
    double length(const QXmlStreamAttributes &a, const char *attribute, bool required, double fallback = 0)
    {
        if (!a.hasAttribute(QLatin1String(attribute))) {
            if (required)
                refuse(Text::tr("нет длины «%1»").arg(QLatin1String(attribute)));
            return fallback;
        }
        const QStringView text = a.value(QLatin1String(attribute));
        const std::optional<double> mm = LabelTemplates::lengthMm(text);
        if (!mm)
            refuse(Text::tr("длина «%1» в «%2» не понята").arg(text.toString(), QLatin1String(attribute)));
        return mm.value_or(fallback);
    }

    // A count as the database writes it: decimal, 0x hexadecimal or 0 octal.
    int count(const QXmlStreamAttributes &a, const char *attribute)
    {
        const QStringView text = a.value(QLatin1String(attribute));
        bool ok = false;
        // Base 0 lets the prefix choose the base: "12", "0xC" and "014" all give 12. A missing
        // attribute is empty text, which fails to convert and is refused. The range is checked
        // while still unsigned, so the cast to int cannot turn negative.
        const uint n = text.trimmed().toUInt(&ok, 0);
        if (ok && n >= 1 && n <= uint(LabelTemplates::LabelsLimit))
            return int(n);
        refuse(Text::tr("число «%1» в «%2» не годится").arg(text.toString(), QLatin1String(attribute)));
        return 0;
    }

    void readDisc(LabelStock &sheet)
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        // The file gives the hole as it is used but the label by its radius: "58.5mm" becomes a
        // diameter of 117 mm.
        sheet.diameterMm = 2 * length(a, "radius", true);
        sheet.holeMm = length(a, "hole", true);
        if (sheet.diameterMm <= 0)
            refuse(Text::tr("радиус наклейки не больше нуля"));
        // Without a width or height the box is the square around the disc. It must be set before
        // any Layout is read, since the centres are derived from it.
        sheet.boxMm = QSizeF(length(a, "width", false, sheet.diameterMm), length(a, "height", false, sheet.diameterMm));
        // The value is not used; the call only makes an unreadable "waste" refuse the template.
        length(a, "waste", false);
        bool laidOut = false;
        // readLayout() looks at attributes only and leaves the reader on the Layout tag, so the
        // skip at the end of the loop closes a Layout as well as any other child.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("Layout")) {
                laidOut = true;
                readLayout(sheet);
            }
            // The markup (margins and lines on the label) is not printed.
            m_xml.skipCurrentElement();
        }
        if (!laidOut)
            refuse(Text::tr("на листе нет ни одной раскладки (Layout)"));
    }

    // nx by ny labels from the first label's corner x0, y0, a step dx, dy apart.
    void readLayout(LabelStock &sheet)
    {
        const QXmlStreamAttributes l = m_xml.attributes();
        const int nx = count(l, "nx");
        const int ny = count(l, "ny");
        const QPointF first(length(l, "x0", false), length(l, "y0", false));
        const QPointF step(length(l, "dx", false), length(l, "dy", false));
        // Checked before anything is appended, and against the labels of earlier Layouts too,
        // since one disc may have several. The product is taken in 64 bits so that it cannot wrap.
        if (qint64(nx) * ny + sheet.centresMm.size() > LabelTemplates::LabelsLimit) {
            refuse(Text::tr("на листе больше %1 наклеек").arg(LabelTemplates::LabelsLimit));
            return;
        }
        if (!m_refusal.isEmpty())
            return;
        // Layouts give corners, the sheet keeps centres, hence half a box is added. With a box 117
        // mm wide, x0 of 10 mm, dx of 120 mm and nx of 2, the centres lie at x = 68.5 and 188.5
        // mm. They are stored row by row.
        const QPointF half(sheet.boxMm.width() / 2, sheet.boxMm.height() / 2);
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x)
                sheet.centresMm.append(first + QPointF(x * step.x(), y * step.y()) + half);
    }

    void readPaper(LabelStock &sheet, const QXmlStreamAttributes &a)
    {
        const QString size = a.value(QLatin1String("size")).toString().trimmed();
        // A template that names no size is treated as one with its own width and height.
        sheet.paperId = size.isEmpty() ? QStringLiteral("Other") : size;
        if (sheet.paperId != QLatin1String("Other")) {
            const auto found = m_papers.find(sheet.paperId);
            if (found == m_papers.end())
                refuse(Text::tr("бумаги «%1» нет в paper-sizes.xml").arg(sheet.paperId));
            else
                sheet.paperMm = *found;
            return;
        }
        // Calls lengthMm() directly rather than length(), so that a missing, unreadable or zero
        // side gives the same single reason. A missing attribute is empty text, which lengthMm()
        // rejects.
        const std::optional<double> w = LabelTemplates::lengthMm(a.value(QLatin1String("width")));
        const std::optional<double> h = LabelTemplates::lengthMm(a.value(QLatin1String("height")));
        if (!w || !h || *w <= 0 || *h <= 0)
            refuse(Text::tr("у бумаги своего размера нет ширины и высоты"));
        else
            sheet.paperMm = QSizeF(*w, *h);
    }

    // Both references belong to the caller and must outlive this object. The caller goes on
    // reading with the same XML reader after each template, so its position is shared.
    QXmlStreamReader &m_xml;
    const QHash<QString, QSizeF> &m_papers;
    QString m_refusal;
};

// The sheets sorted as a chooser shows them: by brand, then by part, numbers
// in a part counted as numbers.
void sortSheets(QVector<LabelStock> &sheets)
{
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so sheets that compare equal keep the order in which they were added; find() returns
    // the first match, so that order decides between duplicates.
    std::stable_sort(sheets.begin(), sheets.end(), [&](const LabelStock &a, const LabelStock &b) {
        const int brand = collator.compare(a.brand, b.brand);
        return brand != 0 ? brand < 0 : collator.compare(a.part, b.part) < 0;
    });
}

} // namespace

// A bare number is in points: "36" gives 12.7 mm, "1.5in" gives 38.1 mm. Unit names are matched in
// lower case only.
std::optional<double> LabelTemplates::lengthMm(QStringView text)
{
    text = text.trimmed();
    static const std::pair<const char *, double> units[] = {
        {"pt", MmPerPoint}, {"mm", 1.0}, {"cm", 10.0}, {"in", 25.4}, {"pc", 12 * MmPerPoint}};
    double perUnit = MmPerPoint;
    // No unit is the ending of another, so their order does not matter, and each has two letters,
    // which is why two are chopped.
    for (const auto &[unit, mm] : units) {
        if (text.endsWith(QLatin1String(unit))) {
            text.chop(2);
            text = text.trimmed();
            perUnit = mm;
            break;
        }
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || value * perUnit > LongestMm)
        return std::nullopt;
    return value * perUnit;
}

QHash<QString, QSizeF> LabelTemplates::parsePaperSizes(const QByteArray &bytes, const QString &fileName,
                                                        QStringList &notes)
{
    QHash<QString, QSizeF> papers;
    QXmlStreamReader xml(bytes);
    limited(xml);
    QString problem;
    if (!readRoot(xml, problem)) {
        notes.append(fileNote(fileName, problem));
        return papers;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Paper-size")) {
            const QXmlStreamAttributes a = xml.attributes();
            const QString id = a.value(QLatin1String("id")).toString().trimmed();
            const std::optional<double> w = lengthMm(a.value(QLatin1String("width")));
            const std::optional<double> h = lengthMm(a.value(QLatin1String("height")));
            // An unusable entry is left out without a note; a template that names its id is then
            // refused in readPaper(). Of two entries with one id the later wins.
            if (!id.isEmpty() && w && h && *w > 0 && *h > 0)
                papers.insert(id, QSizeF(*w, *h));
        }
        xml.skipCurrentElement();
    }
    if (xml.hasError()) {
        notes.append(fileNote(fileName, Text::tr("XML-файл повреждён (строка %1: %2)")
                                            .arg(xml.lineNumber())
                                            .arg(xml.errorString())));
        // Half a table is not kept, so the sizes read before the damage are dropped too.
        papers.clear();
    }
    return papers;
}

LabelTemplates::FileReading LabelTemplates::parseTemplates(const QByteArray &bytes, const QString &fileName,
                                                             const QHash<QString, QSizeF> &papers)
{
    FileReading reading;
    QXmlStreamReader xml(bytes);
    limited(xml);
    QString problem;
    if (!readRoot(xml, problem)) {
        reading.notes.append(fileNote(fileName, problem));
        return reading;
    }
    if (xml.name() != QLatin1String("Glabels-templates")) {
        reading.notes.append(
            fileNote(fileName, Text::tr("это не файл шаблонов (корневой элемент «%1»)").arg(xml.name())));
        return reading;
    }
    reading.isTemplates = true;
    TemplateReader templates(xml, papers);
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Template")) {
            xml.skipCurrentElement();
            continue;
        }
        // Line, brand and part are taken now because read() moves the reader to the template's end
        // tag, and the note should point to its start.
        const qint64 line = xml.lineNumber();
        const QString brand = xml.attributes().value(QLatin1String("brand")).toString();
        const QString part = xml.attributes().value(QLatin1String("part")).toString();
        const QString refused = templates.read(reading);
        if (!refused.isEmpty())
            reading.notes.append(Text::tr("«%1», строка %2: лист «%3 %4» пропущен: %5.")
                                     .arg(fileName)
                                     .arg(line)
                                     .arg(brand, part, refused));
    }
    if (xml.hasError()) {
        // A damaged file is passed over whole: what came before the damage may
        // be as wrong as what follows it.
        reading.sheets.clear();
        reading.aliases.clear();
        reading.notes.append(fileNote(fileName, Text::tr("XML-файл повреждён (строка %1: %2)")
                                                    .arg(xml.lineNumber())
                                                    .arg(xml.errorString())));
    }
    return reading;
}

LabelTemplates LabelTemplates::read(const QString &folder)
{
    LabelTemplates db;
    db.m_folder = folder;
    const QDir dir(folder);
    // Without a folder the result is an empty database with m_found false and no note, so the
    // caller can tell this from a folder that holds no sheets.
    db.m_found = !folder.isEmpty() && QFileInfo(folder).isDir();
    if (!db.m_found)
        return db;
    // Sorted by name, so the cut at the limit and the order of equal sheets do not depend on how
    // the file system lists them.
    QStringList files = dir.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Readable, QDir::Name);
    if (files.size() > FileCountLimit) {
        db.m_notes.append(Text::tr("В папке «%1» больше %2 файлов: прочитаны первые %2.")
                              .arg(QDir::toNativeSeparators(folder))
                              .arg(FileCountLimit));
        files = files.mid(0, FileCountLimit);
    }
    // Each file is read once; the paper sizes first, for the templates name them.
    QHash<QString, QByteArray> contents;
    for (const QString &name : files) {
        // A file that fails gets its note here and stays out of `contents`, which is how the
        // second loop knows to pass it over.
        const FileAccess::ReadResult file = FileAccess::readRegularFile(dir.filePath(name), FileLimit);
        if (!file.ok()) {
            db.m_notes.append(fileNote(name, file.problem.isEmpty() ? Text::tr("он не открывается") : file.problem));
            continue;
        }
        contents.insert(name, file.data);
    }
    const QString paperFile = QStringLiteral("paper-sizes.xml");
    // If the file is missing or unreadable, value() gives empty bytes, which have no root: a note
    // is added and the table stays empty. Templates that name a paper are then refused, while
    // those with their own width and height are still read.
    const QHash<QString, QSizeF> papers = parsePaperSizes(contents.value(paperFile), paperFile, db.m_notes);

    QVector<Alias> aliases;
    for (const QString &name : files) {
        if (name == paperFile || !contents.contains(name))
            continue;
        const QByteArray &bytes = contents[name];
        // The categories and the makers' addresses are the database's too, of no use to the disc label.
        if (bytes.contains("<Glabels-categories") || bytes.contains("<Glabels-vendors")) {
            // The byte search only picks candidates cheaply; the root element decides, since a
            // template file may contain the same text further in. A file that fails here falls
            // through to parseTemplates(), which writes the note.
            QXmlStreamReader xml(bytes);
            QString problem;
            if (readRoot(limited(xml), problem)
                && (xml.name() == QLatin1String("Glabels-categories") || xml.name() == QLatin1String("Glabels-vendors")))
                continue;
        }
        FileReading reading = parseTemplates(bytes, name, papers);
        db.m_sheets += reading.sheets;
        aliases += reading.aliases;
        db.m_notes += reading.notes;
    }
    // Another part number of a sheet is that sheet under its own name.
    QVector<LabelStock> named;
    // The copies are gathered in `named` and added after the loop, so the list being searched does
    // not change under the iterators. An alias is therefore looked up among the sheets read from
    // the files, not among other aliases.
    for (const Alias &alias : std::as_const(aliases)) {
        const auto target = std::find_if(db.m_sheets.cbegin(), db.m_sheets.cend(), [&](const LabelStock &s) {
            return s.equivalentOf.isEmpty() && s.isNamed(alias.brand, alias.equivalentOf);
        });
        if (target == db.m_sheets.cend())
            continue; // a number of a sheet of other labels
        // The copy keeps the geometry, paper and categories. For part B with "equiv" A, it gets
        // part B and equivalentOf A, and A's description unless the alias has its own.
        LabelStock sheet = *target;
        sheet.part = alias.part;
        sheet.equivalentOf = target->part;
        if (!alias.description.isEmpty())
            sheet.description = alias.description;
        named.append(sheet);
    }
    db.m_sheets += named;
    sortSheets(db.m_sheets);
    return db;
}

QString LabelTemplates::installedFolder()
{
    const QByteArray chosen = qgetenv("TARNISOL_LABEL_TEMPLATES");
    // A folder chosen through the environment is final: if it does not exist, the result is empty
    // and the system folders are not tried.
    if (!chosen.isEmpty())
        return QFileInfo(QString::fromLocal8Bit(chosen)).isDir() ? QString::fromLocal8Bit(chosen) : QString();
    QString dirs = QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS"));
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    // The order of the data directories counts first, then the order of the two subfolders within
    // each; the first that exists is taken, even if it is empty.
    for (const QString &dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        for (const char *sub : {"libglabels-3.0/templates", "glabels-3.0/templates"}) {
            const QString folder = QDir(dir).filePath(QLatin1String(sub));
            if (QFileInfo(folder).isDir())
                return folder;
        }
    return QString();
}

const LabelTemplates &LabelTemplates::installed()
{
    // Read on the first call, with initialisation that is safe across threads, and kept until the
    // program ends. Later changes to the folder or the environment are not seen.
    static const LabelTemplates db = read(installedFolder());
    return db;
}

QVector<LabelStock> LabelTemplates::usable() const
{
    QVector<LabelStock> sheets;
    std::copy_if(m_sheets.begin(), m_sheets.end(), std::back_inserter(sheets),
                 [](const LabelStock &s) { return s.suitsDiscLabel(); });
    return sheets;
}

// The pointer leads into m_sheets, so it is valid only while this object lives and its list is
// unchanged. A sheet with the right name that does not suit is passed over in favour of a later
// one that does.
const LabelStock *LabelTemplates::find(const QString &brand, const QString &part) const
{
    for (const LabelStock &s : m_sheets)
        if (s.isNamed(brand, part) && s.suitsDiscLabel())
            return &s;
    return nullptr;
}

QVector<LabelStock> LabelTemplates::matching(const QString &typed) const
{
    const QStringList words = typed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVector<LabelStock> found;
    for (const LabelStock &s : m_sheets) {
        if (!s.suitsDiscLabel())
            continue;
        const QString text = s.brand + QLatin1Char(' ') + s.part + QLatin1Char(' ') + s.description;
        // Each word may be found in a different field and in any order, and part of a word is
        // enough. With nothing typed there are no words, all_of() is true, and all suitable sheets
        // are returned.
        if (std::all_of(words.begin(), words.end(),
                        [&](const QString &w) { return text.contains(w, Qt::CaseInsensitive); }))
            found.append(s);
    }
    return found;
}

QString LabelTemplates::missingText()
{
    return Text::tr("Листов наклеек нет: их базу приносит пакет glabels-data "
                    "(sudo apt install glabels-data). Пока есть только обычная бумага.");
}
