#pragma once

#include "sheet/celltypes.h"
#include "sheet/sheetpicture.h"

#include <QObject>
#include <QVector>

// The sleeve's sheet: the operations of the spreadsheet control the sleeve was
// first drawn in, with their names and argument orders. Rows and columns count
// from 1; row heights are twips, column widths 1/256 of a character.
// It knows no widget: the window, the batch tool and the tests share it.
class Sheet : public QObject
{
    Q_OBJECT
public:
    explicit Sheet(QObject *parent = nullptr);

    static constexpr int DefaultRowHeight = 255;
    static constexpr int DefaultColWidth = 2048; // 8 characters
    // The longest text a cell holds, far beyond any heading or name: the
    // readers refuse a longer one with its file and line, the window's
    // editors stop there, and what comes otherwise (a tag, a name made of
    // several) is cut there, so that no text costs minutes of layout.
    static constexpr qsizetype MaxTextLength = 64 * 1024;
    // `text` cut to MaxTextLength, a pair of surrogates kept whole.
    static QString boundedText(const QString &text);

    // Every cell a sheet starts with: "Arial" 10 pt, left, wrapped, centred vertically.
    static Cell defaultCell();

    // Size.
    int MaxRow() const { return m_maxRow; }
    void SetMaxRow(int maxRow);
    int MaxCol() const { return m_maxCol; }
    void SetMaxCol(int maxCol);

    // The active cell and its text.
    QString Text() const;
    void SetText(const QString &text);
    void SetActiveCell(int row, int col);
    int ActiveRow() const { return m_activeRow; }
    int ActiveCol() const { return m_activeCol; }

    // The selection, as the four properties hold it (start may lie after end).
    int SelStartCol() const { return m_selStartCol; }
    int SelStartRow() const { return m_selStartRow; }
    int SelEndCol() const { return m_selEndCol; }
    int SelEndRow() const { return m_selEndRow; }
    void SetSelStartCol(int col);
    void SetSelStartRow(int row);
    void SetSelEndCol(int col);
    void SetSelEndRow(int row);
    // The selected rectangle, ordered and limited to the sheet.
    CellRange selectedRange() const;

    bool EnableProtection() const { return m_protection; }
    void SetEnableProtection(bool on) { m_protection = on; }
    qint16 ViewScale() const { return m_viewScale; }
    void SetViewScale(qint16 percent);

    QString CellText(int row, int col) const;
    void SetCellText(int row, int col, const QString &text);

    // Font and alignment of the active cell; setters act on every selected cell.
    CellFont GetCellFont() const;
    void SetCellFont(const QString &name, int sizePoints, bool bold, bool italic, bool underline,
                     bool strikeOut, quint32 color, bool outline, bool shadow);
    // Size in twentieths of a point.
    void setSelectionFont(const CellFont &font);
    // What the selected cells share, for the format dialog; and the dialog's
    // change, each given value set in every selected cell.
    CellFormatChange selectionFormat() const;
    void changeSelectionFormat(const CellFormatChange &change);
    CellAlignment GetCellAlignment() const;
    void SetCellAlignment(qint16 horizontal, bool wrap, qint16 vertical, qint16 orientation);
    // Styles: -1 keeps the edge; outline applies to the selection's outer edges,
    // left/right/top/bottom to every selected cell. Shade is accepted and ignored.
    void SetCellBorder(qint16 outline, qint16 left, qint16 right, qint16 top, qint16 bottom,
                       qint16 shade, quint32 outlineColor, quint32 leftColor, quint32 rightColor,
                       quint32 topColor, quint32 bottomColor);

    // kind 3: texts emptied, formats, borders and objects stay.
    void ClearCells(int row1, int col1, int row2, int col2, qint16 kind);
    // kind 2: rows row1..row2 of columns col1..col2 open up, cells below move down
    // (the last rows fall off the sheet); the new cells take the format and
    // borders of the cell above. Drawing objects below row1 move down with the cells.
    void InsertCells(int row1, int col1, int row2, int col2, qint16 kind);
    // kind 2: the cells go, cells below move up, the sheet's last rows get fresh cells.
    void DeleteCells(int row1, int col1, int row2, int col2, qint16 kind);

    int RowHeight(int row) const;
    void SetRowHeight(int row1, int row2, qint16 height, bool flag);
    int ColWidth(int col) const;
    void SetColWidth(int col1, int col2, int width);

    QVector<int> objectIds() const;
    const DrawingObject *object(int id) const;
    void addObject(const DrawingObject &object);
    void clearObjects();
    void GetObjectPosition(int id, float &x1, float &y1, float &x2, float &y2) const;
    void SetObjectPosition(int id, float x1, float y1, float x2, float y2);
    void ObjectVisible(int id, bool visible);

    // The picture of the sleeve's picture place, when it has one.
    const std::optional<SheetPicture> &picture() const { return m_picture; }
    void setPicture(std::optional<SheetPicture> picture);

    void PrintAreaFromSelection();
    CellRange PrintArea() const { return m_printArea; }
    void setPrintArea(const CellRange &area) { m_printArea = area; notifyChanged(); }

    // Cells drawn as one: the text of a range's top-left cell fills the whole
    // range, the other cells' texts are not drawn. Borders stay each cell's own.
    QVector<CellRange> mergedRanges() const { return m_merged; }
    void setMergedRanges(const QVector<CellRange> &ranges);
    // The merged range a cell lies in; the cell alone when it lies in none.
    CellRange mergedRangeAt(int row, int col) const;

    // A disc label: every text stays inside the ring between the ellipse
    // objects `outer` and `inner` (0: no ring).
    struct TextRing {
        int outer = 0;
        int inner = 0;
        bool operator==(const TextRing &o) const { return outer == o.outer && inner == o.inner; }
    };
    TextRing textRing() const { return m_textRing; }
    void setTextRing(const TextRing &ring);

    // Where the sheet's list lies as its layout has laid it out, and which
    // drawing objects cut the paper away over its last slots: the painter
    // draws the list as one list and the screen marks what the cut-out cuts.
    // Kept by the layout's row count change; empty on a sheet of no layout.
    struct ListPlaces {
        QVector<CellRange> columns; // in list order
        QVector<int> cutoutObjects;
        int cutoutSlots = 0; // at the foot of each column, under the shown cut-out
        bool operator==(const ListPlaces &o) const
        {
            return columns == o.columns && cutoutObjects == o.cutoutObjects && cutoutSlots == o.cutoutSlots;
        }
    };
    ListPlaces listPlaces() const { return m_listPlaces; }
    void setListPlaces(const ListPlaces &places);

    // The paper's orientation for this sheet, a print setting like the print area.
    bool printLandscape() const { return m_printLandscape; }
    void setPrintLandscape(bool landscape);

    // Grid lines and headings of the view (the sleeve shows neither).
    bool showGridLines() const { return m_showGridLines; }
    void setShowGridLines(bool on) { m_showGridLines = on; notifyChanged(); }

    const Cell &cell(int row, int col) const;
    Cell &cellRef(int row, int col);
    bool isValidCell(int row, int col) const;

    // Text too large for its cell is drawn smaller until it fits (a setting of
    // the program, not of the document: the cells keep their fonts).
    bool fitText() const { return m_fitText; }
    void setFitText(bool on);

    // Everything the sheet holds, the view's scale, grid lines and fitting aside. The
    // vectors are shared until one side changes, so a copy is cheap.
    struct Content {
        int maxRow = 0, maxCol = 0;
        QVector<Cell> cells;
        QVector<int> rowHeights, colWidths;
        QVector<DrawingObject> objects;
        std::optional<SheetPicture> picture;
        int activeRow = 1, activeCol = 1;
        int selStartCol = 1, selStartRow = 1, selEndCol = 1, selEndRow = 1;
        bool protection = false;
        CellRange printArea;
        QVector<CellRange> merged;
        TextRing textRing;
        bool printLandscape = false;
        ListPlaces listPlaces;

        // The same cells, heights, widths, objects and print area; where the
        // cursor stands does not count.
        bool holdsSameAs(const Content &o) const;
    };
    Content content() const;
    void setContent(const Content &content);

    // Asks every view to repaint now, not just soon. Inside a batch of changes
    // the request becomes the one update at the batch's end.
    void Repaint();

    // A command's many changes reach the views as one: between beginChanges and
    // the matching endChanges `changed` is held back and sent once at the end.
    // Use SheetChangeBatch rather than the pair.
    void beginChanges() { ++m_batchDepth; }
    void endChanges();

signals:
    void changed();
    void repaintNow();

private:
    void notifyChanged();

    int index(int row, int col) const { return (row - 1) * m_maxCol + (col - 1); }
    void resize(int maxRow, int maxCol);
    void checkCell(int row, int col) const;
    template <typename F> void forSelection(F f);

    int m_maxRow = 0;
    int m_maxCol = 0;
    QVector<Cell> m_cells;
    QVector<int> m_rowHeights;
    QVector<int> m_colWidths;
    QVector<DrawingObject> m_objects;
    std::optional<SheetPicture> m_picture;
    int m_activeRow = 1, m_activeCol = 1;
    int m_selStartCol = 1, m_selStartRow = 1, m_selEndCol = 1, m_selEndRow = 1;
    bool m_protection = false;
    qint16 m_viewScale = 100;
    CellRange m_printArea;
    QVector<CellRange> m_merged;
    TextRing m_textRing;
    ListPlaces m_listPlaces;
    bool m_printLandscape = false;
    bool m_showGridLines = false;
    bool m_fitText = true;
    int m_batchDepth = 0;
    bool m_changedInBatch = false;
};

// Holds the sheet's change notifications back for the life of a command,
// however it ends.
class SheetChangeBatch
{
public:
    explicit SheetChangeBatch(Sheet &sheet) : m_sheet(sheet) { m_sheet.beginChanges(); }
    ~SheetChangeBatch() { m_sheet.endChanges(); }
    SheetChangeBatch(const SheetChangeBatch &) = delete;
    SheetChangeBatch &operator=(const SheetChangeBatch &) = delete;

private:
    Sheet &m_sheet;
};
