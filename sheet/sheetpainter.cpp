#include "sheet/sheetpainter.h"

#include "sheet/listnames.h"
#include "sheet/sheet.h"
#include "sheet/sheetgeometry.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double LineTwips = 15.0;        // one pixel at 96 dpi
constexpr double TextPaddingTwips = 30.0; // two pixels each side
// Font sizes in twentieths of a point, as cells keep them.
constexpr int SmallestFitSize = 40; // 2 pt: text is not fitted below this, it is clipped
constexpr int SmallestSize = 20;

class Mapper
{
public:
    Mapper(const SheetGeometry &g, const SheetPaintOptions &o)
        : m_o(o), m_topLeft(g.colLeft(o.range.col1), g.rowTop(o.range.row1))
    {
    }
    QPointF map(const QPointF &twips) const { return m_o.origin + (twips - m_topLeft) * m_o.scale; }
    QPointF unmap(const QPointF &device) const { return (device - m_o.origin) / m_o.scale + m_topLeft; }
    QRectF map(const QRectF &twips) const { return QRectF(map(twips.topLeft()), map(twips.bottomRight())); }

private:
    const SheetPaintOptions &m_o;
    QPointF m_topLeft;
};

// Thin lines lie on the device's pixel grid and are a whole number of device
// pixels wide, so every line has the same weight wherever it falls and lines
// meeting at a corner join without a gap.
class LinePainter
{
public:
    LinePainter(QPainter &p, const SheetPaintOptions &o) : m_p(p)
    {
        m_ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        m_pixels = o.onePixelLines ? 1 : std::max(1, int(std::lround(LineTwips * o.scale * m_ratio)));
    }

    double width() const { return m_pixels / m_ratio; }

    QPen pen(qint16 style, const QColor &color) const
    {
        QPen pen(color);
        pen.setWidthF(width());
        pen.setCapStyle(Qt::FlatCap);
        if (style == BorderStyle::FoldLine)
            pen.setDashPattern({1.0, 2.0});
        return pen;
    }

    // The centre of the line drawn along an edge at `pos`.
    double snap(double pos) const
    {
        const double device = pos * m_ratio + 1e-6;
        return (m_pixels % 2 ? std::floor(device) + 0.5 : std::round(device)) / m_ratio;
    }

    // An edge from a to z, across or down; an edge of no length draws nothing.
    void edge(const QPointF &a, const QPointF &z) const
    {
        const double half = width() / 2;
        if (a.y() == z.y()) {
            if (a.x() == z.x())
                return;
            const double y = snap(a.y());
            m_p.drawLine(QPointF(snap(std::min(a.x(), z.x())) - half, y),
                         QPointF(snap(std::max(a.x(), z.x())) + half, y));
        } else if (a.x() == z.x()) {
            const double x = snap(a.x());
            m_p.drawLine(QPointF(x, snap(std::min(a.y(), z.y())) - half),
                         QPointF(x, snap(std::max(a.y(), z.y())) + half));
        } else {
            m_p.drawLine(a, z);
        }
    }

private:
    QPainter &m_p;
    double m_ratio = 1.0;
    int m_pixels = 1;
};

// Where text is drawn: fonts are sized for the device itself, the painter is
// never scaled, so a font's point size is what its glyphs measure there.
struct TextDevice {
    const QPaintDevice *device;
    double scale; // device pixels per twip
    double dpi;
};

QFont cellFont(const CellFont &f, int size, const TextDevice &d)
{
    QFont font(f.name.isEmpty() ? QStringLiteral("Arial") : f.name);
    font.setPointSizeF(size * d.scale * 72.0 / d.dpi);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    return font;
}

int textFlags(const CellAlignment &a)
{
    int flags = 0;
    switch (a.horizontal) {
    case 3: flags |= Qt::AlignHCenter; break;
    case 4: flags |= Qt::AlignRight; break;
    default: flags |= Qt::AlignLeft; break;
    }
    switch (a.vertical) {
    case 1: flags |= Qt::AlignTop; break;
    case 3: flags |= Qt::AlignBottom; break;
    default: flags |= Qt::AlignVCenter; break;
    }
    if (a.wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

int ownSize(const Cell &c)
{
    return std::max<int>(c.font.size, SmallestSize);
}

// The room a cell's text has: the cell less its padding at either side.
QRectF textRectIn(const QRectF &cellRect, const TextDevice &d)
{
    const double pad = TextPaddingTwips * d.scale;
    return cellRect.adjusted(pad, 0, -pad, 0);
}

// What a fit is asked: the largest size that fits, the size at which the text
// on one line fills the room, or whether the text fits at `size`.
enum class FitQuestion { Largest, OneLine, FitsAt };

// What a fit depends on: the text, its font, the room and how it is laid out
// there, and the device it is measured for.
struct FitKey {
    QString text;
    QString family;
    int style = 0; // bold, italic, underline, strike-out
    int size = 0;
    int flags = 0;
    double width = 0, height = 0;
    double scale = 0, dpi = 0;
    int deviceType = 0;
    FitQuestion question = FitQuestion::Largest;

    FitKey(const Cell &c, int size, const QRectF &rect, int flags, const TextDevice &d, FitQuestion question)
        : text(c.text), family(c.font.name),
          style(int(c.font.bold) | int(c.font.italic) << 1 | int(c.font.underline) << 2 | int(c.font.strikeOut) << 3),
          size(size), flags(flags), width(rect.width()), height(rect.height()), scale(d.scale), dpi(d.dpi),
          deviceType(d.device ? d.device->devType() : 0), question(question)
    {
    }

    bool operator==(const FitKey &o) const
    {
        return text == o.text && family == o.family && style == o.style && size == o.size && flags == o.flags
            && width == o.width && height == o.height && scale == o.scale && dpi == o.dpi
            && deviceType == o.deviceType && question == o.question;
    }
};

size_t qHash(const FitKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.text, k.family, k.style, k.size, k.flags, k.width, k.height, k.scale, k.dpi,
                      int(k.question));
}

// Fitted sizes already worked out. Measuring is most of a fitted sleeve's
// drawing, and the screen repaints the same names over and over; each thread
// keeps its own, so sleeves drawn side by side share no lock.
class FitMemo
{
public:
    // The answer to `key`, worked out by `measure` the first time it is asked.
    template <typename Measure> static int answer(const FitKey &key, Measure measure)
    {
        thread_local FitMemo memo;
        const auto it = memo.m_sizes.constFind(key);
        if (it != memo.m_sizes.constEnd())
            return it.value();
        const int value = measure();
        // A bound on what a long session keeps: a few sleeves' worth.
        if (memo.m_sizes.size() >= Capacity)
            memo.m_sizes.clear();
        memo.m_sizes.insert(key, value);
        return value;
    }

private:
    static constexpr int Capacity = 20000;
    QHash<FitKey, int> m_sizes;
};

constexpr double Slack = 0.01; // rounding of the layout, in device pixels

QRectF usedAt(const Cell &c, int size, const QRectF &rect, int flags, const TextDevice &d)
{
    return QFontMetricsF(cellFont(c.font, size, d), d.device).boundingRect(rect, flags, c.text);
}

bool inside(const QRectF &used, const QRectF &rect)
{
    return used.width() <= rect.width() + Slack && used.height() <= rect.height() + Slack;
}

// Whether the text fits the rectangle at `size` as laid out with `flags`,
// with the very font it would be drawn in.
bool fitsAt(const Cell &c, int size, const QRectF &rect, int flags, const TextDevice &d)
{
    return FitMemo::answer(FitKey(c, size, rect, flags, d, FitQuestion::FitsAt),
                           [&] { return int(inside(usedAt(c, size, rect, flags, d), rect)); });
}

// The size a cell's text is drawn at on its own, in twentieths of a point (the
// finest step a cell keeps): its stored size when it fits the rectangle as laid
// out on this device; otherwise the largest size below it that fits, not below
// 2 pt. Each size is measured once at most.
int measuredFit(const Cell &c, const QRectF &rect, int flags, const TextDevice &d)
{
    const int own = ownSize(c);
    auto used = [&](int size) { return usedAt(c, size, rect, flags, d); };
    if (own <= SmallestFitSize || fitsAt(c, own, rect, flags, d))
        return own;
    const QRectF atOwn = used(own);
    // A smaller size never needs more room: the sizes that fit lie below those
    // that do not. Below 2 pt counts as fitting, since the text goes no smaller.
    int tooLarge = own, fitting = SmallestFitSize - 1;
    // First look around the size at which the text on one line just fills the
    // rectangle: most often the answer or next to it. Wrapped, its one line is
    // about as long as its lines together.
    const double lineHeight = QFontMetricsF(cellFont(c.font, own, d), d.device).lineSpacing();
    if (atOwn.width() > 0 && atOwn.height() > 0 && lineHeight > 0) {
        const double lines = std::max(1.0, std::round(atOwn.height() / lineHeight));
        const double shrink = std::min(rect.width() / (atOwn.width() * lines), rect.height() / (atOwn.height() / lines));
        const int guess = std::clamp(int(own * shrink), SmallestFitSize, own - 1);
        for (int size : {guess, guess + 1, guess - 1})
            if (size > fitting && size < tooLarge)
                (inside(used(size), rect) ? fitting : tooLarge) = size;
    }
    while (tooLarge - fitting > 1) {
        const int middle = (tooLarge + fitting) / 2;
        (inside(used(middle), rect) ? fitting : tooLarge) = middle;
    }
    return std::max(fitting, SmallestFitSize);
}

int fittedSize(const Cell &c, const QRectF &rect, int flags, const TextDevice &d)
{
    return FitMemo::answer(FitKey(c, c.font.size, rect, flags, d, FitQuestion::Largest),
                           [&] { return measuredFit(c, rect, flags, d); });
}

// The size at which the text on one line (`flags` without wrapping) fills the
// rectangle, below its own size and not below 2 pt. A line grows in step with
// its size, so it is worked out from the line at its own size: the font its
// own size needs measures every size, and trying a size makes no font.
int oneLineFit(const Cell &c, const QRectF &rect, int flags, const TextDevice &d)
{
    return FitMemo::answer(FitKey(c, c.font.size, rect, flags, d, FitQuestion::OneLine), [&] {
        const int own = ownSize(c);
        const QRectF atOwn = usedAt(c, own, rect, flags, d);
        if (atOwn.width() <= 0 || atOwn.height() <= 0)
            return own;
        const double shrink = std::min((rect.width() + Slack) / atOwn.width(), (rect.height() + Slack) / atOwn.height());
        return std::clamp(int(std::floor(own * shrink + 1e-9)), SmallestFitSize, own);
    });
}

// The turn of a cell's text, in degrees clockwise: a spine reads up or down.
int textTurn(const CellAlignment &a)
{
    switch (a.orientation) {
    case TextOrientation::Up: return -90;
    case TextOrientation::Down: return 90;
    default: return 0;
    }
}

// A disc label's ring, in device units: texts are clipped to it, and a cell's
// text is laid out in the chord of the disc its cell reaches, so that it fits
// what is left of the cell inside the label.
struct TextRing {
    bool on = false;
    QPainterPath path;
    QRectF disc;

    // The part of a cell inside the disc at its narrowest, its top or foot.
    QRectF chord(const QRectF &cell) const
    {
        if (!on)
            return cell;
        const QPointF centre = disc.center();
        const double a = disc.width() / 2, b = disc.height() / 2;
        const double dy = cell.top() <= centre.y() && cell.bottom() >= centre.y()
            ? 0.0
            : std::min(b, std::max(std::abs(cell.top() - centre.y()), std::abs(cell.bottom() - centre.y())));
        const double half = b > 0 ? a * std::sqrt(std::max(0.0, 1.0 - (dy / b) * (dy / b))) : 0.0;
        const double left = std::max(cell.left(), centre.x() - half);
        const double right = std::min(cell.right(), centre.x() + half);
        return QRectF(QPointF(left, cell.top()), QPointF(std::max(left, right), cell.bottom()));
    }
};

// How the list's names are drawn, by sheet cell, when some of them do not fit
// at their own size: as one list, at one size where that can be had. A name
// that does not fit is measured on one line: in a one-line row a second line
// only makes it smaller. Each filled slot has its fit ratio, the size it fits
// at over its own (1 for a name that fits). With r the smallest ratio and m
// their median, every name is drawn at its own size times r when r is at
// least m / 2; otherwise one very long name would shrink the others with it,
// so the names whose ratio is at least m / 2 are drawn at their own size times
// the smallest of their ratios, and the few others at their own size times r:
// two sizes at most. A list whose names all fit is drawn as it is: no entries.
class ListSizes
{
public:
    struct Drawn {
        int size = 0; // 0: the slot is sized on its own
        int flags = 0;
    };

    ListSizes(const Sheet &sheet, const SheetGeometry &g, const Mapper &m, const TextDevice &d, const TextRing &ring)
    {
        if (!sheet.fitText())
            return;
        struct Slot {
            int row, col;
            const Cell *cell;
            QRectF rect;
            int own, fitted, flags;
            double ratio;
        };
        QVector<Slot> filled;
        QVector<double> ratios;
        for (const CellRange &column : sheet.listPlaces().columns) {
            for (int row = column.row1; row <= column.row2; ++row) {
                const Cell &c = sheet.cell(row, column.col1);
                const QRectF rect = textRectIn(ring.chord(m.map(g.cellRect(row, column.col1))), d);
                if (c.text.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
                    continue;
                Slot s{row, column.col1, &c, rect, ownSize(c), ownSize(c), textFlags(c.align), 1.0};
                // Unwrapped, the line at its own size says both whether the
                // name fits and the size it fits at: one measure, not two.
                const bool wraps = s.flags & Qt::TextWordWrap;
                if (s.own > SmallestFitSize && !(wraps && fitsAt(c, s.own, rect, s.flags, d))) {
                    const int oneLine = oneLineFit(c, rect, s.flags & ~Qt::TextWordWrap, d);
                    if (wraps || oneLine < s.own) {
                        s.flags &= ~Qt::TextWordWrap;
                        s.fitted = std::min(oneLine, s.own - 1);
                        s.ratio = double(s.fitted) / s.own;
                    }
                }
                filled.append(s);
                ratios.append(s.ratio);
            }
        }
        std::sort(ratios.begin(), ratios.end());
        if (ratios.isEmpty() || ratios.first() >= 1.0)
            return;
        const int middle = int(ratios.size()) / 2;
        const double median = ratios.size() % 2 ? ratios[middle] : (ratios[middle - 1] + ratios[middle]) / 2;
        const double smallest = ratios.first();
        const double even = *std::lower_bound(ratios.begin(), ratios.end(), median / 2);
        for (const Slot &s : filled) {
            const double ratio = smallest >= median / 2 || s.ratio < median / 2 ? smallest : even;
            int size = std::min(s.fitted, std::max(SmallestFitSize, int(std::floor(s.own * ratio + 1e-6))));
            // The size was worked out from the line at its own size; drawn
            // at this one, the font's own rounding may want a little more.
            while (size > SmallestFitSize && !fitsAt(*s.cell, size, s.rect, s.flags, d))
                --size;
            m_drawn.insert(key(s.row, s.col), Drawn{size, s.flags});
        }
    }

    Drawn at(int row, int col) const { return m_drawn.value(key(row, col)); }

private:
    static quint64 key(int row, int col) { return quint64(quint32(row)) << 32 | quint32(col); }
    QHash<quint64, Drawn> m_drawn;
};

// One cell's text, clipped to the cell (and to the label's ring); `inList`
// is how the list has it drawn, of size 0 when it is sized on its own. Turned text is
// laid out in the cell as it stands when turned back: its lines run along the
// cell's height.
void drawCellText(QPainter &p, const Cell &c, const QRectF &fullRect, const TextDevice &d, bool fit, const ListSizes::Drawn &inList,
                  const TextRing &ring)
{
    const QRectF cellRect = ring.chord(fullRect);
    if (c.text.isEmpty() || cellRect.width() <= 0 || cellRect.height() <= 0)
        return;
    const int turn = textTurn(c.align);
    const QSizeF along = turn ? cellRect.size().transposed() : cellRect.size();
    const QRectF textRect = textRectIn(QRectF(turn ? QPointF(0, 0) : cellRect.topLeft(), along), d);
    const int flags = inList.size > 0 ? inList.flags : textFlags(c.align);
    const int size = inList.size > 0                 ? inList.size
                   : fit && textRect.width() > 0 ? fittedSize(c, textRect, flags, d)
                                                 : ownSize(c);
    p.save();
    p.setClipRect(cellRect, Qt::IntersectClip);
    if (ring.on)
        p.setClipPath(ring.path, Qt::IntersectClip);
    if (turn) {
        p.translate(cellRect.center());
        p.rotate(turn);
        p.translate(-along.width() / 2, -along.height() / 2);
    }
    p.setFont(cellFont(c.font, size, d));
    p.setPen(toQColor(c.font.color));
    p.drawText(textRect, flags, c.text);
    p.restore();
}

void drawObject(QPainter &p, const LinePainter &lines, const DrawingObject &o, const QRectF &box)
{
    switch (o.shape) {
    case ObjectShape::LineFalling:
        lines.edge(box.topLeft(), box.bottomRight());
        break;
    case ObjectShape::LineRising:
        lines.edge(box.bottomLeft(), box.topRight());
        break;
    case ObjectShape::ArcUpperLeft: {
        // Quarter of the ellipse centred on the box's lower-right corner.
        QPainterPath path(box.bottomLeft());
        path.arcTo(QRectF(box.left(), box.top(), 2 * box.width(), 2 * box.height()), 180.0, -90.0);
        p.drawPath(path);
        break;
    }
    case ObjectShape::Ellipse:
        p.drawEllipse(box);
        break;
    case ObjectShape::ArcUpperRight: {
        // Quarter of the ellipse centred on the box's lower-left corner.
        QPainterPath path(box.topLeft());
        path.arcTo(QRectF(box.left() - box.width(), box.top(), 2 * box.width(), 2 * box.height()),
                   90.0, -90.0);
        p.drawPath(path);
        break;
    }
    }
}

// The part of the range that meets the exposed area: a screen shows some thirty
// rows of a sleeve of two hundred. A line reaches beyond its cell by half its
// width and the pixel it is moved to, so cells that near are drawn too.
CellRange exposedRange(const SheetGeometry &g, const Mapper &m, const SheetPaintOptions &o, double lineWidth)
{
    CellRange v = o.range;
    if (o.exposed.isEmpty() || o.scale <= 0)
        return v;
    const double reach = (lineWidth + 2.0) / o.scale;
    const QPointF from = m.unmap(o.exposed.topLeft()) - QPointF(reach, reach);
    const QPointF to = m.unmap(o.exposed.bottomRight()) + QPointF(reach, reach);
    v.row1 = std::max(v.row1, g.rowAt(from.y()));
    v.row2 = std::min(v.row2, g.rowAt(to.y()));
    v.col1 = std::max(v.col1, g.colAt(from.x()));
    v.col2 = std::min(v.col2, g.colAt(to.x()));
    return v;
}

bool meetsExposed(const QRectF &deviceBox, const SheetPaintOptions &o, double lineWidth)
{
    const double reach = lineWidth + 2.0;
    return o.exposed.isEmpty() || deviceBox.adjusted(-reach, -reach, reach, reach).intersects(o.exposed);
}

// The picture as the device gets it: no finer than 300 dpi at its printed
// size, nor finer than the device shows it, so a PDF carries what a printer
// can use and the screen scales a small copy. The last copy is kept: the
// screen asks for the same one at every repaint.
QImage imageForDevice(const SheetPicture &picture, double devicePixelsPerInch)
{
    const QRect source = picture.sourceRect().toAlignedRect() & picture.image.rect();
    const QSizeF inches = picture.drawnRect().size() / Twips::PerInch;
    const double dpi = std::min(PictureLimits::PrintDpi, devicePixelsPerInch);
    const QSize wanted(std::max(1, int(std::ceil(inches.width() * dpi))),
                       std::max(1, int(std::ceil(inches.height() * dpi))));
    if (source.width() <= wanted.width() && source.height() <= wanted.height())
        return source == picture.image.rect() ? picture.image : picture.image.copy(source);
    thread_local struct {
        qint64 key = 0;
        QRect source;
        QSize size;
        QImage image;
    } last;
    if (last.key != picture.image.cacheKey() || last.source != source || last.size != wanted) {
        last.image = picture.image.copy(source).scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        last.key = picture.image.cacheKey();
        last.source = source;
        last.size = wanted;
    }
    return last.image;
}

// Behind the text, inside its own rectangle and its place's outline.
void drawPicture(QPainter &p, const Sheet &sheet, const SheetGeometry &g, const Mapper &m,
                 const SheetPaintOptions &o, const TextRing &ring)
{
    const std::optional<SheetPicture> &picture = sheet.picture();
    if (!picture || picture->image.isNull())
        return;
    const QPointF printTopLeft = g.rangeRect(sheet.PrintArea()).topLeft();
    const QRectF drawn = m.map(picture->drawnRect().translated(printTopLeft));
    if (drawn.isEmpty() || !meetsExposed(drawn, o, 0))
        return;
    const double ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    p.save();
    p.setClipRect(m.map(picture->placeRect.translated(printTopLeft)), Qt::IntersectClip);
    p.setClipRect(m.map(picture->rect.translated(printTopLeft)), Qt::IntersectClip);
    // On a disc label the picture, like the text, stays on the ring.
    if (ring.on)
        p.setClipPath(ring.path, Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Without it the PDF writer stores the picture as a JPEG of its own.
    p.setRenderHint(QPainter::LosslessImageRendering, true);
    p.drawImage(drawn, imageForDevice(*picture, o.scale * Twips::PerInch * ratio));
    p.restore();
}

void drawGrid(QPainter &p, const LinePainter &lines, const SheetGeometry &g, const Mapper &m, const CellRange &r)
{
    p.setPen(lines.pen(BorderStyle::Thin, QColor(0xC0, 0xC0, 0xC0)));
    for (int row = r.row1; row <= r.row2; ++row) {
        for (int col = r.col1; col <= r.col2; ++col) {
            const QRectF rect = m.map(g.cellRect(row, col));
            if (rect.width() <= 0 || rect.height() <= 0)
                continue;
            lines.edge(rect.topLeft(), rect.topRight());
            lines.edge(rect.bottomLeft(), rect.bottomRight());
            lines.edge(rect.topLeft(), rect.bottomLeft());
            lines.edge(rect.topRight(), rect.bottomRight());
        }
    }
}

// Each cell draws its own edges.
void drawBorders(QPainter &p, const LinePainter &lines, const Sheet &sheet, const SheetGeometry &g,
                 const Mapper &m, const CellRange &r)
{
    auto edge = [&](qint16 style, quint32 color, QPointF a, QPointF z) {
        if (style == BorderStyle::None || style == BorderStyle::Keep)
            return;
        p.setPen(lines.pen(style, toQColor(color)));
        lines.edge(a, z);
    };
    for (int row = r.row1; row <= r.row2; ++row) {
        for (int col = r.col1; col <= r.col2; ++col) {
            const CellBorder &b = sheet.cell(row, col).border;
            const QRectF rect = m.map(g.cellRect(row, col));
            edge(b.left, b.leftColor, rect.topLeft(), rect.bottomLeft());
            edge(b.right, b.rightColor, rect.topRight(), rect.bottomRight());
            edge(b.top, b.topColor, rect.topLeft(), rect.topRight());
            edge(b.bottom, b.bottomColor, rect.bottomLeft(), rect.bottomRight());
        }
    }
}

TextRing textRing(const Sheet &sheet, const SheetGeometry &g, const Mapper &m)
{
    TextRing ring;
    const DrawingObject *outer = sheet.object(sheet.textRing().outer);
    const DrawingObject *inner = sheet.object(sheet.textRing().inner);
    if (!outer || !inner)
        return ring;
    ring.on = true;
    ring.disc = m.map(g.objectBox(*outer));
    ring.path.setFillRule(Qt::OddEvenFill);
    ring.path.addEllipse(ring.disc);
    ring.path.addEllipse(m.map(g.objectBox(*inner)));
    return ring;
}

} // namespace

void paintSheet(QPainter &p, const Sheet &sheet, const SheetGeometry &g, const SheetPaintOptions &o)
{
    const Mapper m(g, o);
    const TextDevice textDevice{p.device(), o.scale, p.device() ? double(p.device()->logicalDpiY()) : 96.0};
    const LinePainter lines(p, o);
    const CellRange r = exposedRange(g, m, o, lines.width());

    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QRectF area = m.map(g.rangeRect(o.range));
    p.fillRect(area, Qt::white);
    p.setClipRect(area, Qt::IntersectClip);

    // Lines across and down cover whole pixels: no grey seams beside them.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (sheet.showGridLines())
        drawGrid(p, lines, g, m, r);
    const TextRing ring = textRing(sheet, g, m);
    drawPicture(p, sheet, g, m, o, ring);

    p.setRenderHint(QPainter::Antialiasing, true);
    if (o.markCutoutNames) {
        QBrush hatch(QColor(0xE0, 0x60, 0x60), Qt::BDiagPattern);
        for (const NamedSlot &name : namesUnderCutout(sheet))
            if (r.contains(name.row, name.col))
                p.fillRect(m.map(g.cellRect(name.row, name.col)), hatch);
    }
    // The whole list is sized together, also where only a part of it is drawn.
    const ListSizes listSizes(sheet, g, m, textDevice, ring);
    const QVector<CellRange> merged = sheet.mergedRanges();
    for (int row = r.row1; row <= r.row2; ++row) {
        for (int col = r.col1; col <= r.col2; ++col) {
            const bool inMerged = std::any_of(merged.begin(), merged.end(),
                                              [&](const CellRange &range) { return range.contains(row, col); });
            if (!inMerged)
                drawCellText(p, sheet.cell(row, col), m.map(g.cellRect(row, col)), textDevice, sheet.fitText(),
                             listSizes.at(row, col), ring);
        }
    }
    // A merged range is drawn whole wherever it meets the exposed cells.
    for (const CellRange &range : merged) {
        if (range.row2 < r.row1 || range.row1 > r.row2 || range.col2 < r.col1 || range.col1 > r.col2)
            continue;
        if (sheet.isValidCell(range.row2, range.col2))
            drawCellText(p, sheet.cell(range.row1, range.col1), m.map(g.rangeRect(range)), textDevice,
                         sheet.fitText(), listSizes.at(range.row1, range.col1), ring);
    }

    p.setRenderHint(QPainter::Antialiasing, false);
    drawBorders(p, lines, sheet, g, m, r);

    // Drawing objects: arcs and slanting lines smooth, the others on the pixel grid.
    p.setBrush(Qt::NoBrush);
    p.setPen(lines.pen(BorderStyle::Thin, toQColor(0)));
    for (int id : sheet.objectIds()) {
        const DrawingObject *obj = sheet.object(id);
        if (!obj->visible)
            continue;
        const QRectF box = m.map(g.objectBox(*obj));
        if (!meetsExposed(box, o, lines.width()))
            continue;
        p.setRenderHint(QPainter::Antialiasing, box.width() > 0 && box.height() > 0);
        drawObject(p, lines, *obj, box);
    }

    if (o.showSelection) {
        p.setRenderHint(QPainter::Antialiasing, true);
        // A selection that meets a merged range takes it whole, where its text is drawn.
        CellRange sel = sheet.selectedRange();
        for (bool grown = true; grown;) {
            grown = false;
            for (const CellRange &range : merged) {
                const bool meets = range.row1 <= sel.row2 && range.row2 >= sel.row1 && range.col1 <= sel.col2
                    && range.col2 >= sel.col1;
                const CellRange both{std::min(sel.row1, range.row1), std::min(sel.col1, range.col1),
                                     std::max(sel.row2, range.row2), std::max(sel.col2, range.col2)};
                if (meets && !(both == sel)) {
                    sel = both;
                    grown = true;
                }
            }
        }
        // On a disc label a cell's text lies in its chord of the disc: so does its box.
        QRectF selRect;
        for (int row = sel.row1; row <= sel.row2; ++row)
            selRect |= ring.chord(m.map(g.rangeRect(CellRange{row, sel.col1, row, sel.col2})));
        p.fillRect(selRect, QColor(0x33, 0x66, 0xCC, 0x30));
        QPen pen(QColor(0x22, 0x44, 0x99));
        pen.setWidthF(2.0);
        p.setPen(pen);
        p.drawRect(selRect);
    }
    p.restore();
}

QTransform deviceTransform(const QTransform &pageMm, double dpi)
{
    const double pxPerMm = dpi / 25.4;
    return QTransform::fromScale(1 / pxPerMm, 1 / pxPerMm) * pageMm * QTransform::fromScale(pxPerMm, pxPerMm);
}

void paintSheetPage(QPainter &painter, const QPaintDevice &device, const Sheet &sheet, const SheetPage &page,
                    const QTransform &pageMm)
{
    const QVector<const Sheet *> labels(page.originsMm().size(), &sheet);
    paintSheetsPage(painter, device, labels, page, pageMm);
}

void paintSheetsPage(QPainter &painter, const QPaintDevice &device, const QVector<const Sheet *> &sheets,
                     const SheetPage &page, const QTransform &pageMm)
{
    const double dpi = device.logicalDpiX();
    const QVector<QPointF> origins = page.originsMm();
    const QTransform mmToDevice = QTransform::fromScale(dpi / 25.4, dpi / 25.4);
    for (int i = 0; i < std::min(sheets.size(), origins.size()); ++i) {
        const Sheet &sheet = *sheets[i];
        const SheetGeometry geometry(sheet);
        // The correction moves and scales the drawn page as a whole, glyphs
        // included, so the sleeve's own fonts stay set for the device.
        painter.save();
        painter.setTransform(deviceTransform(pageMm, dpi));
        if (page.onLabelSheet())
            painter.setClipPath(mmToDevice.map(page.labelMm.translated(origins[i])));
        SheetPaintOptions o;
        o.range = sheet.PrintArea();
        o.scale = dpi / Twips::PerInch;
        o.origin = origins[i] * dpi / 25.4;
        paintSheet(painter, sheet, geometry, o);
        painter.restore();
    }
}

bool printSheetTo(QPagedPaintDevice &device, const Sheet &sheet, const SheetPage &page, const QTransform &pageMm)
{
    device.setPageLayout(page.layout);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    paintSheetPage(painter, device, sheet, page, pageMm);
    return painter.end();
}
