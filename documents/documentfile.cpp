#include "documents/documentfile.h"

#include "documents/labeltemplates.h"
#include "documents/picturetext.h"
#include "sheet/layout.h"
#include "documents/textlines.h"
#include "files/fileaccess.h"
#include "sheet/cellrecord.h"
#include "sheet/conversion.h"
#include "sheet/protectionguard.h"
#include "sheet/rowcountchange.h"
#include "sheet/sheet.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QVector>

#include <algorithm>
#include <bitset>
#include <limits>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(DocumentFile)
};

const QString Extension = QStringLiteral(".tnl");
constexpr char EndOfData = 26; // Ctrl-Z
constexpr char16_t LostCharacter = u'?';

// Documents are code page 1251 on disk. A character it lacks, and a line break
// or Ctrl-Z inside a text (either would cut the document apart on reading),
// cannot be stored and becomes "?".
class CodePage1251
{
public:
    static const CodePage1251 &instance()
    {
        static const CodePage1251 codePage;
        return codePage;
    }

    // Appends the line as it can be stored; true when a character had to be replaced.
    bool appendStorable(const QString &line, QString &stored) const
    {
        bool lost = false;
        for (QChar ch : line) {
            const char16_t u = ch.unicode();
            if (u == u'\r' || u == u'\n' || u == EndOfData || !m_storable[u]) {
                stored += LostCharacter;
                lost = true;
            } else {
                stored += ch;
            }
        }
        return lost;
    }

    QByteArray encode(const QString &storable) const
    {
        QStringEncoder encoder("windows-1251");
        return encoder.encode(storable);
    }

private:
    CodePage1251()
    {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        QStringDecoder decoder("windows-1251");
        const QString chars = decoder.decode(all);
        for (const QChar ch : chars)
            if (ch != QChar::ReplacementCharacter)
                m_storable.set(ch.unicode());
    }

    std::bitset<65536> m_storable;
};

QString fileLabel(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

SleeveError documentError(const QString &path, int lineNumber, const QString &reason)
{
    return SleeveError(Text::tr("Документ «%1» не открыт, ошибка в строке %2: %3.")
                           .arg(fileLabel(path))
                           .arg(lineNumber)
                           .arg(reason));
}

// The longest line read: a record of a cell's longest text with its font
// and alignment fields.
constexpr qsizetype LineLimit = Sheet::MaxTextLength + 1024;

// A line ends at a line feed, carriage returns are dropped, Ctrl-Z ends the
// data. A document an editor saved again as UTF-8 with its byte-order mark
// is read as UTF-8, whichever form follows the mark.
TextLines documentLines(const QByteArray &data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return TextLines(data, TextLines::Encoding::Utf8, TextLines::Breaks::LineFeed, LineLimit, 3);
    return TextLines(data, TextLines::Encoding::Windows1251, TextLines::Breaks::LineFeed, LineLimit);
}

// The first line of the second form. Earlier versions read "#" and a row
// count there, so they refuse it as a count that is no integer.
const QString SecondFormLine = QStringLiteral("#Tarnisol 2");
// Longer values (a picture's bytes) go on continuation lines of this length,
// each after one space.
constexpr int FoldedLineLength = 76;

class DocumentReader
{
public:
    DocumentReader(const QString &path, TextLines lines) : m_path(path), m_lines(std::move(lines)) {}

    DocumentContents read()
    {
        const QString first = TextLines(m_lines).next();
        if (first == SecondFormLine) {
            nextLine();
            // Written whole by this program: a second form cut short is damaged.
            m_whole = true;
            readKeys();
        } else if (first.startsWith(QLatin1Char('#'))) {
            nextLine();
            m_doc.rowsText = first.mid(1);
            readRowCount(1);
        } else {
            // An old document: no row count line, always 25 rows.
            m_doc.rowCount = m_doc.layout->rows.start;
            m_doc.rowsText = QString::number(m_doc.rowCount);
        }
        m_doc.header1 = nextRecord();
        m_doc.header2 = nextRecord();
        const int perColumn = m_doc.layout->slotsPerColumn(m_doc.rowCount);
        for (int i = 0; i < m_doc.layout->listColumns.size(); ++i) {
            QVector<CellRecordValue> &column = m_doc.columns[i];
            column.reserve(perColumn);
            for (int k = 1; k <= perColumn; ++k)
                column.append(nextRecord());
        }
        m_doc.flags = nextLine().left(3);
        return m_doc;
    }

private:
    // Reading past the end of the data gives empty lines; in the second form
    // (which always ends its last line) it is refused.
    QString nextLine()
    {
        if (m_whole && m_lines.atLastBreak())
            throw documentError(m_path, m_lines.number(), Text::tr("документ кончается раньше своих записей"));
        QString line = m_lines.next();
        if (m_lines.tooLong())
            throw documentError(m_path, m_lines.number(), TextLines::tooLongReason());
        return line;
    }

    CellRecordValue nextRecord()
    {
        const QString line = nextLine();
        CellRecordValue record;
        try {
            record = CellRecord::parse(line);
        } catch (const SleeveError &e) {
            throw documentError(m_path, m_lines.number(), e.message());
        }
        if (record.text.size() > Sheet::MaxTextLength)
            throw documentError(m_path, m_lines.number(), TextLines::tooLongReason());
        return record;
    }

    void readRowCount(int lineNumber)
    {
        const Layout::RowRange &range = m_doc.layout->rows;
        if (!tryStrToInt(m_doc.rowsText, m_doc.rowCount))
            throw documentError(m_path, lineNumber, conversionErrorText(m_doc.rowsText));
        if (m_doc.rowCount < range.documentMin || m_doc.rowCount > range.max)
            throw documentError(m_path, lineNumber,
                                Text::tr("число строк %1 вне допустимых пределов от %2 до %3")
                                    .arg(m_doc.rowCount)
                                    .arg(range.documentMin)
                                    .arg(range.max));
    }

    // The keys of the second form, up to the empty line, all known and each once.
    void readKeys()
    {
        QStringList order;
        for (;;) {
            if (m_lines.atEnd())
                throw documentError(m_path, m_lines.number(), Text::tr("документ кончается раньше своих записей"));
            const QString line = nextLine();
            if (line.isEmpty())
                break;
            if (line.startsWith(QLatin1Char(' ')) && !order.isEmpty()) {
                QString &value = m_values[order.last()];
                value += QStringView(line).sliced(1);
                // Only the picture's bytes run longer than a cell's text.
                if (order.last() != QLatin1String("picture") && value.size() > Sheet::MaxTextLength)
                    throw documentError(m_path, m_lines.number(), TextLines::tooLongReason());
                continue;
            }
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            const QString key = line.left(equals);
            if (equals <= 0)
                throw documentError(m_path, m_lines.number(), Text::tr("строка не вида «ключ=значение»"));
            if (!KnownKeys.contains(key))
                throw documentError(m_path, m_lines.number(), Text::tr("неизвестный ключ «%1»").arg(quotedValue(key)));
            if (m_values.contains(key))
                throw documentError(m_path, m_lines.number(), Text::tr("ключ «%1» повторён").arg(quotedValue(key)));
            m_values.insert(key, line.mid(equals + 1));
            m_keyLines.insert(key, m_lines.number());
            order.append(key);
        }
        // The layout first: the row count's range is its own.
        const QString layout = requiredValue(QStringLiteral("layout"));
        m_doc.layout = Layouts::byName(layout);
        if (!m_doc.layout)
            throw keyError(QStringLiteral("layout"), Text::tr("вид «%1» неизвестен").arg(quotedValue(layout)));
        m_doc.rowsText = requiredValue(QStringLiteral("rows"));
        readRowCount(m_keyLines.value(QStringLiteral("rows")));
        m_doc.spineReadsUp = choice(QStringLiteral("spine"), {QStringLiteral("up"), QStringLiteral("down")}) == 0;
        m_doc.hole = choice(QStringLiteral("hole"), {QString::number(Sleeve::LargeHole),
                                                     QString::number(Sleeve::SmallHole)}) == 0
            ? Sleeve::LargeHole
            : Sleeve::SmallHole;
        readStock();
        readPicture();
    }

    // The sheet of labels by its brand and part, and the first label printed;
    // whether this machine has that sheet is asked when the document is applied.
    void readStock()
    {
        const bool brand = m_values.contains(QStringLiteral("stock-brand"));
        const bool part = m_values.contains(QStringLiteral("stock-part"));
        const bool start = m_values.contains(QStringLiteral("stock-start"));
        if (!brand && !part && !start)
            return;
        if (!brand || !part)
            throw documentError(m_path, m_lines.number(),
                                Text::tr("лист наклеек назван без марки или номера (stock-brand, stock-part)"));
        if (!m_doc.layout->applyDisc)
            throw keyError(QStringLiteral("stock-brand"), Text::tr("лист наклеек бывает только у наклейки на диск"));
        m_doc.stockBrand = m_values.value(QStringLiteral("stock-brand"));
        m_doc.stockPart = m_values.value(QStringLiteral("stock-part"));
        if (m_doc.stockBrand.trimmed().isEmpty() || m_doc.stockPart.trimmed().isEmpty())
            throw keyError(QStringLiteral("stock-brand"), Text::tr("у листа наклеек пустая марка или номер"));
        if (start) {
            const QString text = m_values.value(QStringLiteral("stock-start"));
            if (!tryStrToInt(text, m_doc.stockStart) || m_doc.stockStart < 1
                || m_doc.stockStart > LabelTemplates::LabelsLimit)
                throw keyError(QStringLiteral("stock-start"),
                               Text::tr("первая наклейка «%1» не число от 1 до %2").arg(text).arg(LabelTemplates::LabelsLimit));
        }
    }

    void readPicture()
    {
        const QStringList &names = PictureText::keyNames();
        const bool any = std::any_of(names.begin(), names.end(), [this](const QString &k) { return m_values.contains(k); });
        if (!any)
            return;
        m_doc.picture = PictureText::parse(
            m_values, [this](const QString &key) { return m_keyLines.value(key, m_lines.number()); }, m_path);
        if (m_doc.picture->place != m_doc.layout->pictureName)
            throw keyError(QStringLiteral("picture-place"),
                           Text::tr("места «%1» для картинки нет").arg(quotedValue(m_doc.picture->place)));
    }

    SleeveError keyError(const QString &key, const QString &reason) const
    {
        return documentError(m_path, m_keyLines.value(key), reason);
    }

    QString requiredValue(const QString &key) const
    {
        if (!m_values.contains(key))
            throw documentError(m_path, m_lines.number(), Text::tr("нет ключа «%1»").arg(key));
        return m_values.value(key);
    }

    // Which of the words a key holds; an absent key holds the first.
    int choice(const QString &key, const QStringList &words) const
    {
        if (!m_values.contains(key))
            return 0;
        const int index = int(words.indexOf(m_values.value(key)));
        if (index < 0)
            throw keyError(key, Text::tr("«%1» не годится для ключа «%2», нужно одно из: %3")
                                    .arg(quotedValue(m_values.value(key)), key, words.join(QStringLiteral(", "))));
        return index;
    }

    static inline const QStringList KnownKeys = QStringList{QStringLiteral("layout"),      QStringLiteral("rows"),
                                                            QStringLiteral("spine"),       QStringLiteral("hole"),
                                                            QStringLiteral("stock-brand"), QStringLiteral("stock-part"),
                                                            QStringLiteral("stock-start")}
        + PictureText::keyNames();

    const QString &m_path;
    TextLines m_lines;
    bool m_whole = false;
    DocumentContents m_doc;
    QHash<QString, QString> m_values;
    QHash<QString, int> m_keyLines;
};

} // namespace

QString applyDocument(Sleeve &sleeve, const DocumentContents &doc)
{
    SheetChangeBatch batch(sleeve.sheet());
    if (doc.layout != &sleeve.layout())
        sleeve.startLayout(*doc.layout);
    sleeve.setRowsText(doc.rowsText);
    sleeve.setUpDownPosition(doc.rowCount);
    ChangeRowCount(sleeve);

    Sheet &sheet = sleeve.sheet();
    const Layout &layout = sleeve.layout();
    ProtectionGuard guard(sheet);
    CellRecord::applyValue(sheet, doc.header1, layout.header1.row, layout.header1.col);
    CellRecord::applyValue(sheet, doc.header2, layout.header2.row, layout.header2.col);
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < doc.columns[i].size(); ++k) {
            const CellPlace slot = layout.slot(i, k);
            CellRecord::applyValue(sheet, doc.columns[i][k], slot.row, slot.col);
        }
    }
    sleeve.setSpineReadsUp(doc.spineReadsUp);
    sleeve.setHoleMillimetres(doc.hole);
    // A sheet this machine lacks leaves the label on plain paper, and says so.
    QString notice;
    const LabelStock *stock = nullptr;
    if (!doc.stockBrand.isEmpty()) {
        stock = LabelTemplates::installed().find(doc.stockBrand, doc.stockPart);
        if (!stock)
            notice = missingStockNotice(doc.stockBrand + QLatin1Char(' ') + doc.stockPart);
    }
    sleeve.setStock(stock ? std::optional<LabelStock>(*stock) : std::nullopt);
    sleeve.setStockStart(doc.stockStart);

    if (doc.flags.size() == 3 && doc.flags[1] == QLatin1Char('_')) {
        const QChar grid = doc.flags[0];
        const QChar cutout = doc.flags[2];
        const auto isSwitch = [](QChar ch) { return ch == QLatin1Char('0') || ch == QLatin1Char('1'); };
        if (isSwitch(grid) && isSwitch(cutout)) {
            sleeve.setListGridShown(grid == QLatin1Char('1'));
            sleeve.setCutoutHidden(cutout == QLatin1Char('1'));
        }
    }

    // The document is the whole sleeve: without a picture it has none.
    std::optional<SheetPicture> picture = doc.picture;
    if (picture)
        picture->placeRect = picturePlace(sleeve.layout(), sheet).rect;
    sheet.setPicture(std::move(picture));
    return notice;
}

QString missingStockNotice(const QString &stockName)
{
    return Text::tr("Листа наклеек «%1» на этом компьютере нет: наклейка открыта на обычной бумаге.%2")
        .arg(stockName, LabelTemplates::installed().found()
                            ? QString()
                            : QLatin1Char(' ') + LabelTemplates::missingText());
}

namespace {

QString slotRecord(Sheet &sheet, const CellPlace &cell)
{
    sheet.SetActiveCell(cell.row, cell.col);
    return BuildCellRecord(sheet, sheet.Text(), cell.row, cell.col);
}

// The row count a document is written for. A count typed into `rows` but not
// yet applied would write slots the sheet is not laid out for: a smaller one
// would drop the last entries of each column without a word.
int documentRowCount(const Sleeve &sleeve)
{
    const int n = checkedRowCount(sleeve);
    if (n != sleeve.previousRowCount())
        throw SleeveError(notLaidOutMessage(n));
    return n;
}

// The old form carries the envelope with its switches as they start.
bool needsSecondForm(const Sleeve &sleeve)
{
    return &sleeve.layout() != &Layouts::envelope() || !sleeve.spineReadsUp()
        || sleeve.holeMillimetres() != Sleeve::LargeHole || sleeve.sheet().picture().has_value()
        || sleeve.stock().has_value();
}

void appendKey(QStringList &lines, const QString &key, const QString &value)
{
    if (value.size() <= FoldedLineLength) {
        lines.append(key + QLatin1Char('=') + value);
        return;
    }
    lines.append(key + QLatin1Char('='));
    for (qsizetype at = 0; at < value.size(); at += FoldedLineLength)
        lines.append(QLatin1Char(' ') + value.mid(at, FoldedLineLength));
}

QStringList documentRecords(Sleeve &sleeve, int n)
{
    Sheet &sheet = sleeve.sheet();
    const Layout &layout = sleeve.layout();
    SheetChangeBatch batch(sheet);
    QStringList lines;
    lines.reserve(layout.slotCount(n) + 10);
    if (needsSecondForm(sleeve)) {
        lines.append(SecondFormLine);
        appendKey(lines, QStringLiteral("layout"), layout.name);
        appendKey(lines, QStringLiteral("rows"), QString::number(n));
        appendKey(lines, QStringLiteral("spine"), sleeve.spineReadsUp() ? QStringLiteral("up") : QStringLiteral("down"));
        appendKey(lines, QStringLiteral("hole"), QString::number(sleeve.holeMillimetres()));
        if (const std::optional<LabelStock> &stock = sleeve.stock()) {
            appendKey(lines, QStringLiteral("stock-brand"), stock->brand);
            appendKey(lines, QStringLiteral("stock-part"), stock->part);
            appendKey(lines, QStringLiteral("stock-start"), QString::number(sleeve.stockStart()));
        }
        if (sheet.picture())
            for (const auto &[key, value] : PictureText::keys(*sheet.picture()))
                appendKey(lines, key, value);
        lines.append(QString());
    } else {
        lines.append(QStringLiteral("#%1").arg(n));
    }
    lines.append(slotRecord(sheet, layout.header1));
    lines.append(slotRecord(sheet, layout.header2));
    for (int i = 0; i < layout.listColumns.size(); ++i)
        for (int k = 0; k < layout.slotsPerColumn(n); ++k)
            lines.append(slotRecord(sheet, layout.slot(i, k)));
    lines.append(QStringLiteral("%1_%2").arg(sleeve.listGridShown() ? 1 : 0).arg(sleeve.cutoutHidden() ? 1 : 0));
    lines.append(QString());
    return lines;
}

SleeveError saveError(const QString &path, const QString &cause)
{
    return SleeveError(Text::tr("Не удалось сохранить документ «%1»: %2.").arg(fileLabel(path), cause));
}

// A device, a FIFO or a link to one is never replaced by a document; nor is a
// file nobody may write, or a name that would come out as another.
void checkSaveTarget(const QString &path)
{
    const QString problem = FileAccess::replaceProblem(path);
    if (!problem.isEmpty())
        throw saveError(path, problem);
}

} // namespace

DocumentContents parseDocument(const QByteArray &bytes, const QString &path)
{
    return DocumentReader(path, documentLines(bytes)).read();
}

std::optional<DocumentContents> readDocument(const QString &path)
{
    const FileAccess::ReadResult file = FileAccess::readRegularFile(path, FileAccess::DocumentLimit);
    if (file.status == FileAccess::ReadResult::CannotOpen)
        return std::nullopt;
    if (!file.ok())
        throw SleeveError(Text::tr("Документ «%1» не открыт: %2.").arg(fileLabel(path), file.problem));
    return parseDocument(file.data, path);
}

bool OpenDocument(Sleeve &sleeve, const QString &path, QString *notice)
{
    const std::optional<DocumentContents> contents = readDocument(path);
    if (contents) {
        const QString said = applyDocument(sleeve, *contents);
        if (notice)
            *notice = said;
    }
    return contents.has_value();
}

bool isDocumentName(const QString &chosenName)
{
    return chosenName.endsWith(QLatin1String("tnl"), Qt::CaseSensitive);
}

QString proposedDocumentName(const Sheet &sheet, const Layout &layout)
{
    const QString header1 = sheet.CellText(layout.header1.row, layout.header1.col);
    const QString header2 = sheet.CellText(layout.header2.row, layout.header2.col);
    if (!header1.isEmpty() && !header2.isEmpty())
        return header1 + QStringLiteral(" - ") + header2;
    return header1.isEmpty() ? header2 : header1;
}

QString withDocumentExtension(const QString &chosenName)
{
    // Only the file's own name counts: a dot in a folder name is no extension.
    const QString name = QFileInfo(chosenName).fileName();
    const qsizetype dot = std::max<qsizetype>(name.size() - 3, 1) - 1;
    if (name.isEmpty() || name.at(dot) != QLatin1Char('.'))
        return chosenName + Extension;
    return chosenName;
}

QString lostCharactersQuestion(int textCount)
{
    return Text::tr("Знаки, которых нет в кодировке Windows-1251, будут заменены на «?» "
                          "(текстов с такими знаками: %1). Сохранить файл?")
        .arg(textCount);
}

bool writeDocument(Sleeve &sleeve, const QString &path, DocumentQuestions &questions)
{
    checkSaveTarget(path);
    const int n = documentRowCount(sleeve);
    const QStringList lines = documentRecords(sleeve, n);

    const CodePage1251 &codePage = CodePage1251::instance();
    QString storable;
    int lostTexts = 0;
    for (const QString &line : lines) {
        lostTexts += codePage.appendStorable(line, storable) ? 1 : 0;
        storable += QLatin1String("\r\n");
    }
    const QByteArray data = codePage.encode(storable);
    sleeve.sheet().SetEnableProtection(true);
    if (lostTexts > 0 && !questions.confirmLosingCharacters(lostTexts))
        return false;

    const QString cause = FileAccess::writeFile(path, data);
    if (!cause.isEmpty())
        throw saveError(path, cause);
    return true;
}

bool SaveDocument(Sleeve &sleeve, DocumentQuestions &questions)
{
    // A row count the document cannot carry is refused before any dialog or file.
    documentRowCount(sleeve);
    for (;;) {
        const QString chosen = questions.chooseSaveFile(proposedDocumentName(sleeve.sheet(), sleeve.layout()));
        if (chosen.isEmpty())
            return false;
        const QString path = withDocumentExtension(chosen);
        // A file that cannot be replaced is refused before the question whether to replace it.
        checkSaveTarget(path);
        if (QFileInfo::exists(path) && !questions.confirmOverwrite(path))
            continue;
        return writeDocument(sleeve, path, questions);
    }
}

void touchOldVersionDocument(const QString &chosenName)
{
    if (chosenName.isEmpty() || !isDocumentName(chosenName))
        return;
    // The old version's files are only opened and closed again: nothing in them
    // is read and the sleeve stays as it is. Only a regular file is opened: a
    // FIFO would block the program.
    const QString problem = FileAccess::readProblem(chosenName, std::numeric_limits<qint64>::max());
    if (!problem.isEmpty())
        throw SleeveError(Text::tr("Файл «%1» не открыт: %2.").arg(fileLabel(chosenName), problem));
    QFile file(chosenName);
    if (QFileInfo(chosenName).isDir() || !file.open(QIODevice::ReadOnly))
        throw SleeveError(QFileInfo::exists(chosenName) ? QStringLiteral("File access denied")
                                                        : QStringLiteral("File not found"));
    file.close();
}
