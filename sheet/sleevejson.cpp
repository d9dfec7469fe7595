/*
 * Builds one JSON object out of a sleeve that it only reads: single values first, then row and
 * column sizes, layout and stock, drawn objects, the picture and at last the cells. The helpers in
 * the unnamed namespace each turn one value into JSON, and sleeveToJson joins their results under
 * fixed keys. An absent picture or stock becomes a JSON null, so its key is present either way.
 */
#include "sheet/sleevejson.h"

#include "sheet/sheetgeometry.h"
#include "sheet/layout.h"
#include "sheet/sleeve.h"

#include <QJsonArray>

#include <cmath>

namespace {

QJsonObject fontJson(const CellFont &f)
{
    // The colour is cast to qint64, which QJsonValue takes directly and which holds any 32-bit
    // value without a change of sign.
    return QJsonObject{{"name", f.name},           {"size", f.size},
                       {"bold", f.bold},           {"italic", f.italic},
                       {"underline", f.underline}, {"strike", f.strikeOut},
                       {"color", qint64(f.color)}, {"outline", f.outline},
                       {"shadow", f.shadow}};
}

QJsonObject alignJson(const CellAlignment &a)
{
    return QJsonObject{{"horizontal", a.horizontal}, {"wrap", a.wrap},
                       {"vertical", a.vertical},     {"orientation", a.orientation}};
}

QJsonObject borderJson(const CellBorder &b)
{
    return QJsonObject{{"left", b.left}, {"right", b.right}, {"top", b.top}, {"bottom", b.bottom}};
}

QJsonObject rangeJson(const CellRange &r)
{
    return QJsonObject{{"row1", r.row1}, {"col1", r.col1}, {"row2", r.row2}, {"col2", r.col2}};
}

double millimetres(double twips)
{
    // Scaling by 1000, rounding and scaling back keeps three decimals: a length of 17.63888 mm is
    // written as 17.639, so tiny differences in the conversion seldom reach the dump.
    return std::round(Twips::toMillimetres(twips) * 1000.0) / 1000.0;
}

QJsonValue pictureJson(const std::optional<SheetPicture> &picture)
{
    if (!picture)
        return QJsonValue::Null;
    // The image data is not written: its size in pixels and the digest of its bytes stand for it,
    // which is enough to tell two pictures apart in a dump.
    return QJsonObject{{"place", picture->place},
                       {"x", millimetres(picture->rect.x())},
                       {"y", millimetres(picture->rect.y())},
                       {"width", millimetres(picture->rect.width())},
                       {"height", millimetres(picture->rect.height())},
                       {"mode", pictureModeName(picture->mode)},
                       {"pixels", QJsonArray{picture->image.width(), picture->image.height()}},
                       {"sha256", pictureDigest(picture->bytes)}};
}

// Millimetres to a thousandth, as the database's lengths come.
double thousandths(double mm)
{
    return std::round(mm * 1000.0) / 1000.0;
}

QJsonValue stockJson(const Sleeve &sleeve)
{
    const std::optional<LabelStock> &stock = sleeve.stock();
    if (!stock)
        return QJsonValue::Null;
    // Each position is an [x, y] pair, in the order the stock lists its centres. The start
    // position comes from the sleeve and not from the stock, which is why this helper takes the
    // whole sleeve.
    QJsonArray positions;
    for (const QPointF &c : stock->centresMm)
        positions.append(QJsonArray{thousandths(c.x()), thousandths(c.y())});
    return QJsonObject{
        {"brand", stock->brand},
        {"part", stock->part},
        {"paper", QJsonObject{{"width", thousandths(stock->paperMm.width())}, {"height", thousandths(stock->paperMm.height())}}},
        {"positions", positions},
        {"start", sleeve.stockStart()}};
}

QString objectKind(const DrawingObject &d)
{
    // The ellipse is tested first, so isArc() decides only between the other two names, and
    // whatever is neither ellipse nor arc is written as a line.
    if (d.shape == ObjectShape::Ellipse)
        return QStringLiteral("ellipse");
    return d.isArc() ? QStringLiteral("arc") : QStringLiteral("line");
}

} // namespace

QJsonObject sleeveToJson(const Sleeve &sleeve)
{
    const Sheet &sheet = sleeve.sheet();
    QJsonObject o;
    o["rows"] = sleeve.rowsText();
    o["upDown"] = sleeve.upDownPosition();
    o["previousRowCount"] = sleeve.previousRowCount();
    o["documentModified"] = sleeve.documentModified();
    o["setca"] = sleeve.listGridShown();
    o["wyr2"] = sleeve.cutoutHidden();
    o["enableProtection"] = sheet.EnableProtection();
    o["viewScale"] = sheet.ViewScale();
    o["fitText"] = sheet.fitText();
    o["maxRow"] = sheet.MaxRow();
    o["maxCol"] = sheet.MaxCol();
    o["activeCell"] = QJsonObject{{"row", sheet.ActiveRow()}, {"col", sheet.ActiveCol()}};
    o["selection"] = QJsonObject{{"startCol", sheet.SelStartCol()}, {"startRow", sheet.SelStartRow()},
                                 {"endCol", sheet.SelEndCol()},     {"endRow", sheet.SelEndRow()}};
    o["printArea"] = rangeJson(sheet.PrintArea());

    // Rows and columns count from 1 but JSON arrays from 0, so the height of row r is at index r -
    // 1, and the widths below follow the same rule.
    QJsonArray heights;
    for (int r = 1; r <= sheet.MaxRow(); ++r)
        heights.append(sheet.RowHeight(r));
    o["rowHeights"] = heights;
    QJsonArray widths;
    for (int c = 1; c <= sheet.MaxCol(); ++c)
        widths.append(sheet.ColWidth(c));
    o["colWidths"] = widths;

    o["layout"] = sleeve.layout().name;
    o["spine"] = sleeve.spineReadsUp() ? "up" : "down";
    o["hole"] = sleeve.holeMillimetres();
    o["stock"] = stockJson(sleeve);

    QJsonArray objects;
    for (int id : sheet.objectIds()) {
        // The pointer is used without a test, so each id from objectIds() must still name an
        // object of the sheet. The coordinates go out in the sheet's own units, without the
        // conversion to millimetres that the picture gets.
        const DrawingObject *d = sheet.object(id);
        objects.append(QJsonObject{{"id", id},
                                   {"kind", objectKind(*d)},
                                   {"x1", double(d->x1)},
                                   {"y1", double(d->y1)},
                                   {"x2", double(d->x2)},
                                   {"y2", double(d->y2)},
                                   {"visible", d->visible}});
    }
    o["objects"] = objects;
    o["picture"] = pictureJson(sheet.picture());

    QJsonArray cells;
    // Every cell is written, empty ones too, row by row. With 9 columns, row 2, column 1 lands at
    // index (2 - 1) * 9 + 0 = 9.
    for (int r = 1; r <= sheet.MaxRow(); ++r) {
        for (int c = 1; c <= sheet.MaxCol(); ++c) {
            const Cell &cell = sheet.cell(r, c);
            cells.append(QJsonObject{{"row", r},
                                     {"col", c},
                                     {"text", cell.text},
                                     {"font", fontJson(cell.font)},
                                     {"align", alignJson(cell.align)},
                                     {"border", borderJson(cell.border)}});
        }
    }
    o["cells"] = cells;
    return o;
}
