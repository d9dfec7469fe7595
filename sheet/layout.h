#pragma once

#include "sheet/celltypes.h"
#include "sheet/sheetlayout.h"

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QVector>

class Sheet;

struct CellPlace {
    int row = 0;
    int col = 0;
    bool operator==(const CellPlace &o) const { return row == o.row && col == o.col; }
};

// One kind of disc case, as data: everything that knows where a case's
// headings, list, folds and cuts lie is here, so commands, readers, the list
// editor, the painter and printing ask the sleeve's layout and never name a
// cell of their own. A new case is a new value (see layouts.h), not new ifs.
//
// - name: the word documents and the batch tool use ("envelope"); caption():
//   what menus, the title, the status bar and print jobs show, translated;
//   words: the case's own sentences (see Words), so that no case is called
//   an envelope.
// - header1, header2: the heading cells (header 1 the artist, header 2 the title).
// - Slots for a row count N: slotsPerColumn(N) cells in each of the list columns
//   `listColumns` (sheet columns, in list order), from row firstSlotRow down.
//   slot(column, k) is entry k (from 0) of list column `column` (from 0);
//   slotAt(n, index) the same in list order: the first column from top to
//   bottom, then the next.
// - rows: the row count range the user may set (min..max, the arrows up to
//   arrowsMax), the count a new sleeve starts with, and the smallest count a
//   document may carry (documentMin, below min for old envelopes).
// - loadSheet(sheet): the built-in sheet, laid out for rows.start.
// - layOutRows(sheet, previous, n): the row count change's own part: the sheet's
//   rows, their heights and the print area for N, every entry kept in its slot.
//   The drawing objects in movingObjects then move by rowsPerUnit rows for each
//   unit N changed; they are put back from where they were before, whatever
//   layOutRows did with them.
// - listFoldRow(n): the list row whose foot is a fold (the grid switch keeps it
//   dotted), 0 when the list has none.
// - foldObjects, cutObjects, cutoutObjects: the drawing objects' roles; the
//   cut-out switch hides and shows cutoutObjects.
// - spineCells: cells that carry the headings as one line ("header 1 — header
//   2"), turned as the sleeve's spine switch says; headingCopies: cells that
//   repeat one heading (the back of a DVD box); applyHole(layout, sheet, mm)
//   sets the disc label's centre hole (nullptr: the case has none), and
//   applyDisc(layout, sheet, mm) its outer edge, the built-in one for 0 (a
//   sheet of labels brings its own).
// - orientation: the paper's (the built-in sheet carries it to printing);
//   picturePlace: where a picture goes, in twips from the sheet's top-left
//   corner (which is the print area's), and pictureName, the place's name in
//   documents and dumps.
struct Layout {
    struct RowRange {
        int min = 0;
        int max = 0;
        int start = 0;
        int arrowsMax = 0;
        int documentMin = 0;
        bool holds(int n) const { return n >= min && n <= max; }
    };
    struct ObjectMotion {
        int id = 0;
        int rowsPerUnit = 0;
    };

    QString name;
    const char *captionText = ""; // translated in the context "Layout"
    // Each in the context "Layout", translated by said(): the name of the
    // step "Создать" makes; what the status bar says once a sleeve of the
    // case is printed (%1 the printer, %2 the job) or exported to PDF (%1 the
    // file); the error when it does not fit the paper (%1 × %2 its size in
    // mm, %3 the paper, %4 × %5 the paper's size, %6 the margin).
    struct Words {
        const char *newSleeve = "";
        const char *printed = "";
        const char *exported = "";
        const char *doesNotFit = "";
    };
    Words words;

    CellPlace header1;
    CellPlace header2;
    QVector<int> listColumns;
    int firstSlotRow = 0;
    int (*slotsPerColumn)(int n) = nullptr;
    RowRange rows;

    void (*sheetBuilder)(const Layout &layout, Sheet &sheet) = nullptr;
    void (*rowRule)(const Layout &layout, Sheet &sheet, int previous, int n) = nullptr;
    // What the builder and the row rule of a disc case read: its columns,
    // bands and outlines (caselayouts.cpp); none on the envelope.
    const struct CaseShape *shape = nullptr;
    QVector<ObjectMotion> movingObjects;
    int (*listFoldRow)(int n) = nullptr;

    QVector<int> foldObjects;
    QVector<int> cutObjects;
    QVector<int> cutoutObjects;
    // The slots at the foot of each list column that the shown cut-out cuts away.
    int cutoutSlots = 0;

    QVector<CellPlace> spineCells;
    struct HeadingCopy {
        CellPlace cell;
        int heading = 1; // header 1 or header 2
    };
    QVector<HeadingCopy> headingCopies;
    void (*applyHole)(const Layout &layout, Sheet &sheet, double millimetres) = nullptr;
    void (*applyDisc)(const Layout &layout, Sheet &sheet, double millimetres) = nullptr;

    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QRectF picturePlace;
    QString pictureName;

    QString caption() const;
    static QString said(const char *words);
    void loadSheet(Sheet &sheet) const { sheetBuilder(*this, sheet); }
    void layOutRows(Sheet &sheet, int previous, int n) const { rowRule(*this, sheet, previous, n); }
    int slotCount(int n) const { return n < 1 ? 0 : int(listColumns.size()) * slotsPerColumn(n); }
    CellPlace slot(int column, int k) const { return {firstSlotRow + k, listColumns.at(column)}; }
    CellPlace slotAt(int n, int index) const;
    int lastSlotRow(int n) const { return firstSlotRow + slotsPerColumn(n) - 1; }
    // The list columns and what lies between them, over every slot row.
    CellRange listArea(int n) const;
};

// The layout's picture place on the sheet, from the print area's top-left corner.
PicturePlace picturePlace(const Layout &layout, const Sheet &sheet);

// What a spine says: both headings joined by a dash, or the one that is there.
QString spineText(const QString &header1, const QString &header2);

// SelectRange for a cell or a rectangle of a layout.
void selectCell(Sheet &sheet, const CellPlace &cell);
void selectRange(Sheet &sheet, const CellRange &range);
