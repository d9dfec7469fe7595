/*
 * Holds a grid of cells with its row heights, column widths, drawing objects, selection and print
 * area, and signals when they change. Cells lie row after row in one flat vector and are addressed
 * by 1-based row and column. Calls that name a single cell go through checkCell and throw
 * SleeveError outside the grid, while edits of the selection run through forSelection over a
 * clamped range. Changes end in notifyChanged, which emits the signal at once or, while a batch is
 * open, leaves it to endChanges.
 */
#include "sheet/sheet.h"

#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Sheet)
};

} // namespace

Sheet::Sheet(QObject *parent) : QObject(parent)
{
    resize(1, 1);
}

Cell Sheet::defaultCell()
{
    return Cell{};
}

// Keeps the cells, heights and widths that lie in both the old and the new size. m_maxRow and
// m_maxCol must hold the old size until the loops are done, because the copy and the default fills
// start from it.
void Sheet::resize(int maxRow, int maxCol)
{
    if (maxCol == m_maxCol) {
        // Rows come and go at the foot: the cells above stay where they are.
        m_cells.resize(maxRow * maxCol, defaultCell());
    } else {
        // A new width changes the flat position of the cells below the first row: going from 3 to
        // 4 columns, cell (2, 1) moves from position 3 to position 4.
        QVector<Cell> cells(maxRow * maxCol, defaultCell());
        for (int r = 1; r <= std::min(maxRow, m_maxRow); ++r)
            for (int c = 1; c <= std::min(maxCol, m_maxCol); ++c)
                cells[(r - 1) * maxCol + (c - 1)] = std::move(m_cells[index(r, c)]);
        m_cells = std::move(cells);
    }
    m_rowHeights.resize(maxRow);
    for (int r = m_maxRow; r < maxRow; ++r)
        m_rowHeights[r] = DefaultRowHeight;
    m_colWidths.resize(maxCol);
    for (int c = m_maxCol; c < maxCol; ++c)
        m_colWidths[c] = DefaultColWidth;
    m_maxRow = maxRow;
    m_maxCol = maxCol;
    // Only the active cell is pulled back in here. The selection corners may stay outside the
    // grid, and selectedRange clamps them when they are read.
    m_activeRow = std::min(m_activeRow, maxRow);
    m_activeCol = std::min(m_activeCol, maxCol);
    notifyChanged();
}

void Sheet::SetMaxRow(int maxRow)
{
    if (maxRow < 1 || maxRow > 16384)
        throw SleeveError(Text::tr("Недопустимое число строк листа: %1.").arg(maxRow));
    resize(maxRow, m_maxCol);
}

void Sheet::SetMaxCol(int maxCol)
{
    if (maxCol < 1 || maxCol > 256)
        throw SleeveError(Text::tr("Недопустимое число столбцов листа: %1.").arg(maxCol));
    resize(m_maxRow, maxCol);
}

bool Sheet::isValidCell(int row, int col) const
{
    return row >= 1 && row <= m_maxRow && col >= 1 && col <= m_maxCol;
}

void Sheet::checkCell(int row, int col) const
{
    // Without this check a column past the edge would reach into the next row: in a grid 3 columns
    // wide, (1, 4) has the same flat position as (2, 1).
    if (!isValidCell(row, col))
        throw SleeveError(Text::tr("Ячейка (%1, %2) лежит вне листа.").arg(row).arg(col));
}

const Cell &Sheet::cell(int row, int col) const
{
    checkCell(row, col);
    return m_cells[index(row, col)];
}

Cell &Sheet::cellRef(int row, int col)
{
    checkCell(row, col);
    return m_cells[index(row, col)];
}

QString Sheet::Text() const
{
    return cell(m_activeRow, m_activeCol).text;
}

QString Sheet::boundedText(const QString &text)
{
    if (text.size() <= MaxTextLength)
        return text;
    qsizetype length = MaxTextLength;
    // When the last unit kept is a high surrogate, its other half lies beyond the cut, so it is
    // dropped too and the text comes out one unit shorter.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

void Sheet::SetText(const QString &text)
{
    cellRef(m_activeRow, m_activeCol).text = boundedText(text);
    notifyChanged();
}

// Collapses the selection to this one cell, so it has to come before the calls that set the
// selection's corners, or it undoes them.
void Sheet::SetActiveCell(int row, int col)
{
    checkCell(row, col);
    m_activeRow = row;
    m_activeCol = col;
    m_selStartRow = m_selEndRow = row;
    m_selStartCol = m_selEndCol = col;
    notifyChanged();
}

// The start corner takes the active cell with it; the end corner does not. The column is kept as
// given, even off the sheet, but the active column is clamped, because reading the active cell
// would throw outside the grid.
void Sheet::SetSelStartCol(int col)
{
    m_selStartCol = col;
    m_activeCol = std::clamp(col, 1, m_maxCol);
    notifyChanged();
}

void Sheet::SetSelStartRow(int row)
{
    m_selStartRow = row;
    m_activeRow = std::clamp(row, 1, m_maxRow);
    notifyChanged();
}

void Sheet::SetSelEndCol(int col)
{
    m_selEndCol = col;
    notifyChanged();
}

void Sheet::SetSelEndRow(int row)
{
    m_selEndRow = row;
    notifyChanged();
}

// The corners may be in either order and outside the sheet: with 10 rows, a start of 12 and an end
// of 3 give rows 3 to 10. A selection wholly outside yields the nearest edge, so the range is
// never empty.
CellRange Sheet::selectedRange() const
{
    CellRange r;
    r.row1 = std::clamp(std::min(m_selStartRow, m_selEndRow), 1, m_maxRow);
    r.row2 = std::clamp(std::max(m_selStartRow, m_selEndRow), 1, m_maxRow);
    r.col1 = std::clamp(std::min(m_selStartCol, m_selEndCol), 1, m_maxCol);
    r.col2 = std::clamp(std::max(m_selStartCol, m_selEndCol), 1, m_maxCol);
    return r;
}

void Sheet::SetViewScale(qint16 percent)
{
    // The view keeps a usable zoom whatever arrives.
    m_viewScale = std::clamp<qint16>(percent, 10, 400);
    notifyChanged();
}

QString Sheet::CellText(int row, int col) const
{
    return cell(row, col).text;
}

void Sheet::SetCellText(int row, int col, const QString &text)
{
    cellRef(row, col).text = boundedText(text);
    notifyChanged();
}

// The clamped range lets the cells be indexed without checkCell. The range is handed to `f` as
// well, so that it can tell the edge cells from the inner ones, and the whole pass gives one
// notification.
template <typename F> void Sheet::forSelection(F f)
{
    const CellRange r = selectedRange();
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col)
            f(m_cells[index(row, col)], row, col, r);
    notifyChanged();
}

void Sheet::setFitText(bool on)
{
    if (on == m_fitText)
        return;
    m_fitText = on;
    notifyChanged();
}
CellFont Sheet::GetCellFont() const
{
    return cell(m_activeRow, m_activeCol).font;
}

void Sheet::SetCellFont(const QString &name, int sizePoints, bool bold, bool italic, bool underline,
                        bool strikeOut, quint32 color, bool outline, bool shadow)
{
    CellFont font;
    font.name = name;
    // Sizes are kept in twentieths of a point, so 12 points become 240. The limit of 1638 gives
    // 32760, which still fits a qint16.
    font.size = qint16(std::clamp(sizePoints, 1, 1638) * 20);
    font.bold = bold;
    font.italic = italic;
    font.underline = underline;
    font.strikeOut = strikeOut;
    font.color = color;
    font.outline = outline;
    font.shadow = shadow;
    setSelectionFont(font);
}

void Sheet::setSelectionFont(const CellFont &font)
{
    forSelection([&](Cell &c, int, int, const CellRange &) { c.font = font; });
}

namespace {

// Keeps a value while every cell read so far has it.
template <typename T> void share(std::optional<T> &shared, const T &value, bool first)
{
    // The first cell fills the value and a later one that differs empties it for good, since
    // nothing but the first can fill it: sizes 200, 240, 200 end up empty.
    if (first)
        shared = value;
    else if (shared && *shared != value)
        shared.reset();
}

template <typename T> void change(T &value, const std::optional<T> &given)
{
    if (given)
        value = *given;
}

} // namespace

CellFormatChange Sheet::selectionFormat() const
{
    CellFormatChange f;
    const CellRange r = selectedRange();
    for (int row = r.row1; row <= r.row2; ++row) {
        for (int col = r.col1; col <= r.col2; ++col) {
            const Cell &c = cell(row, col);
            const bool first = row == r.row1 && col == r.col1;
            share(f.fontName, c.font.name, first);
            share(f.fontSize, c.font.size, first);
            share(f.bold, c.font.bold, first);
            share(f.italic, c.font.italic, first);
            share(f.underline, c.font.underline, first);
            share(f.strikeOut, c.font.strikeOut, first);
            share(f.color, c.font.color, first);
            share(f.horizontal, c.align.horizontal, first);
            share(f.vertical, c.align.vertical, first);
            share(f.wrap, c.align.wrap, first);
        }
    }
    return f;
}

// An empty field leaves each cell its own value. The result of selectionFormat can therefore be
// passed back with one field altered, and the fields that were mixed stay mixed.
void Sheet::changeSelectionFormat(const CellFormatChange &f)
{
    forSelection([&](Cell &c, int, int, const CellRange &) {
        change(c.font.name, f.fontName);
        change(c.font.size, f.fontSize);
        change(c.font.bold, f.bold);
        change(c.font.italic, f.italic);
        change(c.font.underline, f.underline);
        change(c.font.strikeOut, f.strikeOut);
        change(c.font.color, f.color);
        change(c.align.horizontal, f.horizontal);
        change(c.align.vertical, f.vertical);
        change(c.align.wrap, f.wrap);
    });
}

CellAlignment Sheet::GetCellAlignment() const
{
    return cell(m_activeRow, m_activeCol).align;
}

void Sheet::SetCellAlignment(qint16 horizontal, bool wrap, qint16 vertical, qint16 orientation)
{
    const CellAlignment a{horizontal, wrap, vertical, orientation};
    forSelection([&](Cell &c, int, int, const CellRange &) { c.align = a; });
}

// Each cell gets its own sides first and the outline after them, so on the rim of the selection
// the outline wins when both are given. In a selection of 2 by 2 the top-left cell takes the
// outline on its left and top. A style of Keep leaves both the line and its colour as they were.
void Sheet::SetCellBorder(qint16 outline, qint16 left, qint16 right, qint16 top, qint16 bottom,
                          qint16 /*shade*/, quint32 outlineColor, quint32 leftColor,
                          quint32 rightColor, quint32 topColor, quint32 bottomColor)
{
    auto apply = [](qint16 style, quint32 color, qint16 &edge, quint32 &edgeColor) {
        if (style != BorderStyle::Keep) {
            edge = style;
            edgeColor = color;
        }
    };
    forSelection([&](Cell &c, int row, int col, const CellRange &r) {
        CellBorder &b = c.border;
        apply(left, leftColor, b.left, b.leftColor);
        apply(right, rightColor, b.right, b.rightColor);
        apply(top, topColor, b.top, b.topColor);
        apply(bottom, bottomColor, b.bottom, b.bottomColor);
        if (col == r.col1)
            apply(outline, outlineColor, b.left, b.leftColor);
        if (col == r.col2)
            apply(outline, outlineColor, b.right, b.rightColor);
        if (row == r.row1)
            apply(outline, outlineColor, b.top, b.topColor);
        if (row == r.row2)
            apply(outline, outlineColor, b.bottom, b.bottomColor);
    });
}

static void orderRange(int &row1, int &col1, int &row2, int &col2)
{
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
}

// Empties the text alone; fonts, alignment and borders stay. A range reaching past the sheet is
// clipped, where InsertCells and DeleteCells refuse it.
void Sheet::ClearCells(int row1, int col1, int row2, int col2, qint16 kind)
{
    if (kind != 3)
        throw SleeveError(Text::tr("Неизвестный способ очистки ячеек: %1.").arg(kind));
    orderRange(row1, col1, row2, col2);
    for (int r = std::max(row1, 1); r <= std::min(row2, m_maxRow); ++r)
        for (int c = std::max(col1, 1); c <= std::min(col2, m_maxCol); ++c)
            m_cells[index(r, c)].text.clear();
    notifyChanged();
}

// Pushes the cells of the given columns down inside a grid of fixed size, so whatever passes the
// last row is lost. The new cells take the format of the cell above the gap without its text, or
// the default format when the gap starts at row 1.
void Sheet::InsertCells(int row1, int col1, int row2, int col2, qint16 kind)
{
    if (kind != 2)
        throw SleeveError(Text::tr("Неизвестный способ вставки ячеек: %1.").arg(kind));
    orderRange(row1, col1, row2, col2);
    checkCell(row1, col1);
    checkCell(row2, col2);
    const int count = row2 - row1 + 1;
    // Taking the pointer detaches the vector once, should a copy share its data; the loops then
    // write without a check at each cell.
    Cell *cells = m_cells.data();
    for (int c = col1; c <= col2; ++c) {
        // Runs from the foot up so that a cell is read before it is overwritten: inserting rows 3
        // to 4 in a sheet of 10 moves row 8 to 10 first and row 3 to 5 last.
        for (int r = m_maxRow; r >= row1 + count; --r)
            cells[index(r, c)] = std::move(cells[index(r - count, c)]);
        const Cell above = row1 > 1 ? cells[index(row1 - 1, c)] : defaultCell();
        for (int r = row1; r <= row2; ++r) {
            cells[index(r, c)] = above;
            cells[index(r, c)].text.clear();
        }
    }
    // Drawing objects are anchored to the cells under them and travel with them.
    auto shift = [&](float &y) {
        // Top and bottom edges shift separately, so an object across the insertion line grows:
        // with rows 3 to 4 inserted, edges at 2 and 5 become 2 and 7.
        if (y >= row1)
            y += count;
    };
    for (DrawingObject &o : m_objects) {
        shift(o.y1);
        shift(o.y2);
    }
    notifyChanged();
}

void Sheet::DeleteCells(int row1, int col1, int row2, int col2, qint16 kind)
{
    if (kind != 2)
        throw SleeveError(Text::tr("Неизвестный способ удаления ячеек: %1.").arg(kind));
    orderRange(row1, col1, row2, col2);
    checkCell(row1, col1);
    checkCell(row2, col2);
    const int count = row2 - row1 + 1;
    Cell *cells = m_cells.data();
    for (int c = col1; c <= col2; ++c) {
        // Runs downwards, since here the source lies below its target. Deleting rows 3 to 4 of 10
        // brings rows 5 to 10 up to 3 to 8, and the loop after it resets rows 9 and 10, whose
        // contents were moved away.
        for (int r = row1; r + count <= m_maxRow; ++r)
            cells[index(r, c)] = std::move(cells[index(r + count, c)]);
        for (int r = std::max(row1, m_maxRow - count + 1); r <= m_maxRow; ++r)
            cells[index(r, c)] = defaultCell();
    }
    auto shift = [&](float &y) {
        // An edge below the deleted rows moves up with its cells, and one inside them falls to the
        // top of the gap. With rows 3 to 4 deleted, 6.5 becomes 4.5, 4.5 becomes 3 and 2 stays.
        if (y >= row2 + 1)
            y -= count;
        else if (y >= row1)
            y = float(row1);
    };
    for (DrawingObject &o : m_objects) {
        shift(o.y1);
        shift(o.y2);
    }
    notifyChanged();
}

int Sheet::RowHeight(int row) const
{
    checkCell(row, 1);
    return m_rowHeights[row - 1];
}

void Sheet::SetRowHeight(int row1, int row2, qint16 height, bool /*flag*/)
{
    if (row1 > row2)
        std::swap(row1, row2);
    // Both ends are checked before the loop, so a bad range throws with no height changed. A
    // negative height is stored as 0.
    checkCell(row1, 1);
    checkCell(row2, 1);
    for (int r = row1; r <= row2; ++r)
        m_rowHeights[r - 1] = std::max<int>(height, 0);
    notifyChanged();
}

int Sheet::ColWidth(int col) const
{
    checkCell(1, col);
    return m_colWidths[col - 1];
}

void Sheet::SetColWidth(int col1, int col2, int width)
{
    if (col1 > col2)
        std::swap(col1, col2);
    checkCell(1, col1);
    checkCell(1, col2);
    for (int c = col1; c <= col2; ++c)
        m_colWidths[c - 1] = std::max(width, 0);
    notifyChanged();
}

QVector<int> Sheet::objectIds() const
{
    QVector<int> ids;
    for (const DrawingObject &o : m_objects)
        ids.append(o.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

const DrawingObject *Sheet::object(int id) const
{
    for (const DrawingObject &o : m_objects)
        if (o.id == id)
            return &o;
    return nullptr;
}

void Sheet::addObject(const DrawingObject &object)
{
    // Ids must be unique because lookups stop at the first match; a second object with the same id
    // could not be reached.
    if (this->object(object.id))
        throw SleeveError(Text::tr("Объект %1 уже есть на листе.").arg(object.id));
    m_objects.append(object);
    notifyChanged();
}

void Sheet::clearObjects()
{
    m_objects.clear();
    notifyChanged();
}

// Throws for an unknown id instead of returning null, so callers use the result without a test.
static DrawingObject *findObject(QVector<DrawingObject> &objects, int id)
{
    for (DrawingObject &o : objects)
        if (o.id == id)
            return &o;
    throw SleeveError(Text::tr("На листе нет объекта %1.").arg(id));
}

void Sheet::GetObjectPosition(int id, float &x1, float &y1, float &x2, float &y2) const
{
    const DrawingObject *o = object(id);
    if (!o)
        throw SleeveError(Text::tr("На листе нет объекта %1.").arg(id));
    x1 = o->x1;
    y1 = o->y1;
    x2 = o->x2;
    y2 = o->y2;
}

void Sheet::SetObjectPosition(int id, float x1, float y1, float x2, float y2)
{
    DrawingObject *o = findObject(m_objects, id);
    o->x1 = x1;
    o->y1 = y1;
    o->x2 = x2;
    o->y2 = y2;
    notifyChanged();
}

void Sheet::ObjectVisible(int id, bool visible)
{
    findObject(m_objects, id)->visible = visible;
    notifyChanged();
}

void Sheet::PrintAreaFromSelection()
{
    m_printArea = selectedRange();
    notifyChanged();
}

void Sheet::notifyChanged()
{
    if (m_batchDepth > 0)
        m_changedInBatch = true;
    else
        emit changed();
}

// Inside a batch a repaint request leaves the same mark as a change, so the batch then ends with
// `changed` and not with `repaintNow`.
void Sheet::Repaint()
{
    if (m_batchDepth > 0)
        m_changedInBatch = true;
    else
        emit repaintNow();
}

void Sheet::setMergedRanges(const QVector<CellRange> &ranges)
{
    m_merged = ranges;
    notifyChanged();
}

// A cell outside every merged range gets a range of just itself, so callers need no special case.
// Should ranges overlap, the first in the list wins.
CellRange Sheet::mergedRangeAt(int row, int col) const
{
    for (const CellRange &r : m_merged)
        if (r.contains(row, col))
            return r;
    return CellRange{row, col, row, col};
}

void Sheet::setTextRing(const TextRing &ring)
{
    m_textRing = ring;
    notifyChanged();
}

void Sheet::setListPlaces(const ListPlaces &places)
{
    m_listPlaces = places;
    notifyChanged();
}

void Sheet::setPrintLandscape(bool landscape)
{
    m_printLandscape = landscape;
    notifyChanged();
}

// Batches may nest, and only the outermost one to close emits. The mark is cleared before the
// signal, so a listener that opens a batch of its own starts without a leftover change.
void Sheet::endChanges()
{
    if (--m_batchDepth > 0 || !m_changedInBatch)
        return;
    m_changedInBatch = false;
    emit changed();
}

// The active cell, the selection and the protection state are left out, so moving the cursor alone
// does not make two contents differ.
bool Sheet::Content::holdsSameAs(const Content &o) const
{
    return maxRow == o.maxRow && maxCol == o.maxCol && rowHeights == o.rowHeights && colWidths == o.colWidths
        && printArea == o.printArea && objects == o.objects && picture == o.picture && cells == o.cells
        && merged == o.merged && textRing == o.textRing && printLandscape == o.printLandscape
        && listPlaces == o.listPlaces;
}

Sheet::Content Sheet::content() const
{
    // The values are matched to the members of Content by position, so their order must follow its
    // declaration; two swapped numbers would still compile. View scale and the fit-text flag are
    // not included, and setContent leaves them as they are.
    return Content{m_maxRow,      m_maxCol,      m_cells,       m_rowHeights,  m_colWidths,
                   m_objects,     m_picture,     m_activeRow,   m_activeCol,   m_selStartCol, m_selStartRow,
                   m_selEndCol,   m_selEndRow,   m_protection,  m_printArea,   m_merged,      m_textRing,
                   m_printLandscape, m_listPlaces};
}

void Sheet::setPicture(std::optional<SheetPicture> picture)
{
    m_picture = std::move(picture);
    notifyChanged();
}

// Takes everything over unchecked and notifies once. The vectors must already match maxRow and
// maxCol, since cells are later indexed by those sizes.
void Sheet::setContent(const Content &c)
{
    m_maxRow = c.maxRow;
    m_maxCol = c.maxCol;
    m_cells = c.cells;
    m_rowHeights = c.rowHeights;
    m_colWidths = c.colWidths;
    m_objects = c.objects;
    m_picture = c.picture;
    m_activeRow = c.activeRow;
    m_activeCol = c.activeCol;
    m_selStartCol = c.selStartCol;
    m_selStartRow = c.selStartRow;
    m_selEndCol = c.selEndCol;
    m_selEndRow = c.selEndRow;
    m_protection = c.protection;
    m_printArea = c.printArea;
    m_merged = c.merged;
    m_textRing = c.textRing;
    m_printLandscape = c.printLandscape;
    m_listPlaces = c.listPlaces;
    notifyChanged();
}
