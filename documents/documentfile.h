#pragma once

#include "sheet/cellrecord.h"
#include "sheet/layouts.h"
#include "sheet/sheetpicture.h"
#include "sheet/sleeve.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

class Sheet;
class Sleeve;

// A ".tnl" document: "#" and the row count, the two header records, 2N+2 slot
// records of column 3 and of column 5, the flags line "setca_wyr2" and an empty
// line; code page 1251, CRLF. Old documents lack the row count line (N is 25).
// A sleeve that form cannot carry (another case than the envelope, a switch
// away from its default) is written in the second form: the line
// "#Tarnisol 2", "key=value" lines naming the layout, the row count and the
// switches, an empty line, then the records as above for the layout's list
// columns. doc/document-format.md tells both forms.

// The questions a save asks. The window answers them with dialogs, the batch
// tool answers them itself.
class DocumentQuestions
{
public:
    virtual ~DocumentQuestions() = default;
    // The save dialog. An empty `proposedName` keeps the name the dialog holds.
    // Returns the chosen name, empty when the user cancels.
    virtual QString chooseSaveFile(const QString &proposedName) = 0;
    virtual bool confirmOverwrite(const QString &path) = 0;
    // `textCount` texts hold characters code page 1251 cannot keep.
    virtual bool confirmLosingCharacters(int textCount) = 0;
};

// A whole document, read and checked before anything of the sleeve changes.
struct DocumentContents {
    const Layout *layout = &Layouts::envelope();
    QString rowsText;
    int rowCount = 0;
    bool spineReadsUp = true;
    int hole = Sleeve::LargeHole;
    // The sheet of labels by its database's names; empty for plain paper.
    QString stockBrand;
    QString stockPart;
    int stockStart = 1;
    CellRecordValue header1;
    CellRecordValue header2;
    QVector<CellRecordValue> columns[2]; // the list columns, every slot of each
    QString flags;                       // the first three characters of the flags line
    // After the last line, when the sleeve has one; its place's outline
    // follows from the layout when the document is applied.
    std::optional<SheetPicture> picture;
};

// Reads the document at `path`, whatever its extension, into the sleeve: row
// count, layout, headers, slots and switches. Returns false, changing nothing,
// when the file cannot be opened. Anything but a regular file, a file larger
// than any document and unusable contents throw SleeveError naming the file
// (and the line), before anything has changed. `notice`, when given, gets
// what the user should be told of a document that did open (a sheet of labels
// this machine lacks), empty when there is nothing to tell.
[[nodiscard]] bool OpenDocument(Sleeve &sleeve, const QString &path, QString *notice = nullptr);

// The reading half of OpenDocument: the checked contents, or nothing when the
// file cannot be opened; throws as OpenDocument does.
std::optional<DocumentContents> readDocument(const QString &path);

// The two halves of OpenDocument. The bytes of a document become its checked
// contents (SleeveError naming `path` and the line when they are unusable);
// applying them to a sleeve cannot fail: a sheet of labels the installed
// database lacks leaves the label on plain paper, and the notice returned says
// so (empty when there is nothing to tell).
DocumentContents parseDocument(const QByteArray &bytes, const QString &path);
QString applyDocument(Sleeve &sleeve, const DocumentContents &contents);
// What opening a document says of a sheet of labels this machine lacks.
QString missingStockNotice(const QString &stockName);

// The open dialog's test of a chosen name: its last three characters are "tnl".
bool isDocumentName(const QString &chosenName);

// Save with the dialog: proposes a name from the headers, adds the extension,
// asks before replacing a file (Cancel goes back to the dialog) and before
// losing characters. Returns true when the document was written; false when
// the user cancelled. Throws SleeveError when the file cannot be written, the
// old file then stays as it was.
[[nodiscard]] bool SaveDocument(Sleeve &sleeve, DocumentQuestions &questions);

// Writes the document to exactly `path`, asking only about lost characters.
[[nodiscard]] bool writeDocument(Sleeve &sleeve, const QString &path, DocumentQuestions &questions);

// The save dialog's proposal: header 1, header 2, or both joined by " - ";
// empty when both headers are empty.
QString proposedDocumentName(const Sheet &sheet, const Layout &layout);
// A chosen name without a dot three places before its end gets ".tnl".
QString withDocumentExtension(const QString &chosenName);

// The old export item: opens a "tnl" file of the old version and closes it
// again, reading nothing. Throws SleeveError when the file cannot be opened.
void touchOldVersionDocument(const QString &chosenName);

// The question asked before a save loses characters.
QString lostCharactersQuestion(int textCount);
