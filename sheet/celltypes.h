#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <optional>

// Values a cell carries, with the codes the sheet has always reported them in.

// Colours are 32-bit values with red in the low byte, as old documents carry them.
inline QColor toQColor(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
inline quint32 fromQColor(const QColor &color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

// Font of a cell; size in twentieths of a point, colour with red in the low byte.
struct CellFont {
    QString name = QStringLiteral("Arial");
    qint16 size = 200;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint32 color = 0;
    bool outline = false;
    bool shadow = false;

    bool operator==(const CellFont &o) const
    {
        return name == o.name && size == o.size && bold == o.bold && italic == o.italic
            && underline == o.underline && strikeOut == o.strikeOut && color == o.color
            && outline == o.outline && shadow == o.shadow;
    }
    bool operator!=(const CellFont &o) const { return !(*this == o); }
};

// Orientation of a cell's text: none, or turned to read from bottom to top
// (up) or from top to bottom (down), as on the spine of a case.
namespace TextOrientation {
constexpr qint16 None = 0;
constexpr qint16 Up = 2;
constexpr qint16 Down = 3;
}

// Horizontal: 1 general, 2 left, 3 centre, 4 right. Vertical: 1 top, 2 centre, 3 bottom.
struct CellAlignment {
    qint16 horizontal = 2;
    bool wrap = true;
    qint16 vertical = 2;
    qint16 orientation = 0;

    bool operator==(const CellAlignment &o) const
    {
        return horizontal == o.horizontal && wrap == o.wrap && vertical == o.vertical
            && orientation == o.orientation;
    }
    bool operator!=(const CellAlignment &o) const { return !(*this == o); }
};

// A change of format for a set of cells: each value given is set in every cell,
// each value left out stays as each cell has it. Read from a set of cells, a
// value is given where all of them share it.
struct CellFormatChange {
    std::optional<QString> fontName;
    std::optional<qint16> fontSize; // twentieths of a point
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<bool> strikeOut;
    std::optional<quint32> color;
    std::optional<qint16> horizontal;
    std::optional<qint16> vertical;
    std::optional<bool> wrap;
};

namespace BorderStyle {
constexpr qint16 Keep = -1;
constexpr qint16 None = 0;
constexpr qint16 Thin = 1;
constexpr qint16 FoldLine = 3; // dotted
}

struct CellBorder {
    qint16 left = BorderStyle::None;
    qint16 right = BorderStyle::None;
    qint16 top = BorderStyle::None;
    qint16 bottom = BorderStyle::None;
    quint32 leftColor = 0;
    quint32 rightColor = 0;
    quint32 topColor = 0;
    quint32 bottomColor = 0;

    bool operator==(const CellBorder &o) const
    {
        return left == o.left && right == o.right && top == o.top && bottom == o.bottom
            && leftColor == o.leftColor && rightColor == o.rightColor && topColor == o.topColor
            && bottomColor == o.bottomColor;
    }
};

struct Cell {
    QString text;
    CellFont font;
    CellAlignment align;
    CellBorder border;
    bool locked = true;

    bool operator==(const Cell &o) const
    {
        return text == o.text && font == o.font && align == o.align && border == o.border && locked == o.locked;
    }
    bool operator!=(const Cell &o) const { return !(*this == o); }
};

// Drawing objects: straight lines, quarter ellipses and whole ellipses inside a
// box given in fractional columns (x) and rows (y).
enum class ObjectShape {
    LineFalling,   // from the box's upper-left to its lower-right corner (also horizontal lines)
    LineRising,    // from the box's lower-left to its upper-right corner
    ArcUpperLeft,  // from lower-left up to upper-right, bulging toward the upper left
    ArcUpperRight, // from upper-left down to lower-right, bulging toward the upper right
    Ellipse,       // the whole ellipse the box holds: a disc's edge, its hole
};

struct DrawingObject {
    int id = 0;
    ObjectShape shape = ObjectShape::LineFalling;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool visible = true;

    bool isArc() const { return shape == ObjectShape::ArcUpperLeft || shape == ObjectShape::ArcUpperRight; }
    bool operator==(const DrawingObject &o) const
    {
        return id == o.id && shape == o.shape && x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2
            && visible == o.visible;
    }
};

struct CellRange {
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    bool contains(int row, int col) const
    {
        return row >= row1 && row <= row2 && col >= col1 && col <= col2;
    }
    bool operator==(const CellRange &o) const
    {
        return row1 == o.row1 && col1 == o.col1 && row2 == o.row2 && col2 == o.col2;
    }
};
