/*
 * Draws the sheet in a scroll area and turns mouse, wheel and keys into selection changes on the
 * sheet or into signals that ask for a command. Painting, hit testing and scrolling share one
 * mapping: twips times scale(), plus Margin, less the scroll bar's value; picture rectangles are
 * further offset by the print area's corner. Row and column geometry is cached and dropped when
 * the sheet reports a change, while the repaint is put off to the event loop. A picture drag
 * writes to the sheet as it goes, then puts the old rectangle back before its signal is sent.
 */
#include "app/sheetview.h"

#include "sheet/sheet.h"
#include "sheet/sheetpainter.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QScrollBar>

#include <algorithm>

namespace {
constexpr int Margin = 4;       // grey border around the sheet, in pixels
constexpr int HandleSize = 7;   // the picture's corner handles, in pixels
// In sheet units, so an arrow key moves the picture one millimetre at any zoom.
constexpr double KeyStep = Twips::PerMillimetre;
}

SheetView::SheetView(Sheet &sheet, QWidget *parent) : QAbstractScrollArea(parent), m_sheet(sheet)
{
    setObjectName(QStringLiteral("F1Book1"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Лист конверта"));
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, QColor(0xE8, 0xE8, 0xE8));
    viewport()->setPalette(pal);
    connect(&m_sheet, &Sheet::changed, this, &SheetView::sheetChanged);
    // For a command that keeps the event loop busy: repaint() draws before it returns, where
    // update() would wait for the loop. The refresh also clears the queued flag, so a call still
    // waiting does nothing.
    connect(&m_sheet, &Sheet::repaintNow, this, [this] {
        refresh();
        viewport()->repaint();
    });
    updateScrollBars();
}

// Viewport pixels per twip. At a ViewScale of 200, a length of Twips::PerPixel twips takes 2
// pixels.
double SheetView::scale() const
{
    return m_sheet.ViewScale() / 100.0 / Twips::PerPixel;
}

void SheetView::sheetChanged()
{
    // Dropped before the early return: a change that comes while a refresh is queued must still
    // make the next geometry() call measure afresh.
    m_geometry.reset();
    if (m_refreshQueued)
        return;
    // The command goes on changing the sheet; the view follows when it is done.
    m_refreshQueued = true;
    // However many changes a command makes, one queued call answers them. It tests the flag again
    // because repaintNow may have refreshed in the meantime.
    QMetaObject::invokeMethod(
        this, [this] {
            if (m_refreshQueued)
                refresh();
        },
        Qt::QueuedConnection);
}

void SheetView::refresh()
{
    m_refreshQueued = false;
    updateScrollBars();
    viewport()->update();
}

// Built on first use after a change. The reference holds only until the next Sheet::changed, so
// don't keep it across a call that alters the sheet.
const SheetGeometry &SheetView::geometry() const
{
    if (!m_geometry)
        m_geometry.emplace(m_sheet);
    return *m_geometry;
}

void SheetView::updateScrollBars()
{
    const SheetGeometry &g = geometry();
    // The bars cover only what does not fit: content 1000 pixels wide in a view of 600 gives a
    // range of 0 to 400, and content that fits gives 0 to 0.
    const QSize content = (g.size() * scale()).toSize() + QSize(2 * Margin, 2 * Margin);
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
}

void SheetView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void SheetView::scrollContentsBy(int, int)
{
    // The painted origin is worked out from the scroll bars, so redrawing is enough and no pixels
    // are shifted.
    viewport()->update();
}

void SheetView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // A part of a notch left from zooming must not count towards a later zoom.
        m_zoomWheel = 0;
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // A notch of a wheel is 120; a touchpad sends its angle in smaller pieces.
    m_zoomWheel += event->angleDelta().y();
    // What is left over waits for the next event: pieces of 100 and 50 make 150, which gives one
    // step and keeps 30. A turn of -240 gives two steps down.
    while (std::abs(m_zoomWheel) >= 120) {
        const int direction = m_zoomWheel > 0 ? 1 : -1;
        m_zoomWheel -= direction * 120;
        emit zoomStepRequested(direction);
    }
    event->accept();
}

void SheetView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const SheetGeometry &g = geometry();
    SheetPaintOptions o;
    // Rows and columns count from 1.
    o.range = CellRange{1, 1, m_sheet.MaxRow(), m_sheet.MaxCol()};
    o.scale = scale();
    o.origin = QPointF(Margin - horizontalScrollBar()->value(), Margin - verticalScrollBar()->value());
    o.showSelection = true;
    o.exposed = event->rect();
    o.onePixelLines = true;
    o.markCutoutNames = true;
    paintSheet(painter, m_sheet, g, o);
    if (pictureSelected())
        paintPictureFrame(painter);
}

// The viewport position of the print area's top left corner, from which picture rectangles are
// measured.
QPointF SheetView::printAreaOffset() const
{
    const QPointF scroll(Margin - horizontalScrollBar()->value(), Margin - verticalScrollBar()->value());
    return geometry().rangeRect(m_sheet.PrintArea()).topLeft() * scale() + scroll;
}

QRectF SheetView::toViewport(const QRectF &r) const
{
    return QRectF(r.topLeft() * scale() + printAreaOffset(), r.size() * scale());
}

// With no picture the result is an empty rectangle, which contains no point, so hit tests on it
// fail.
QRectF SheetView::pictureViewportRect() const
{
    const std::optional<SheetPicture> &picture = m_sheet.picture();
    if (!picture)
        return QRectF();
    // What is drawn: a picture that fills its place is cut at the place's edge,
    // and so are its frame and handles.
    const QRectF shown = picture->placeRect.isEmpty() ? picture->rect : picture->rect.intersected(picture->placeRect);
    return toViewport(shown);
}

// The flag is not cleared when the picture leaves the sheet, so both are checked; callers rely on
// this before they read the picture.
bool SheetView::pictureSelected() const
{
    return m_pictureSelected && m_sheet.picture().has_value();
}

void SheetView::setPictureSelected(bool selected)
{
    // The selection belongs to the view and the sheet sends no change for it, so the repaint is
    // asked for here.
    if (selected == m_pictureSelected)
        return;
    m_pictureSelected = selected;
    viewport()->update();
}

namespace {

// Squares centred on the corners, reaching 3.5 pixels to either side. Their order must match the
// `corners` array in startPictureDrag, which pairs them by index.
QVector<QRectF> cornerHandles(const QRectF &r)
{
    QVector<QRectF> handles;
    for (const QPointF &corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        handles.append(QRectF(corner - QPointF(HandleSize / 2.0, HandleSize / 2.0), QSizeF(HandleSize, HandleSize)));
    return handles;
}

} // namespace

void SheetView::paintPictureFrame(QPainter &painter)
{
    const QRectF r = pictureViewportRect();
    painter.save();
    QPen pen(QColor(0x22, 0x44, 0x99));
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
    // A solid pen for the handles in place of the dashed one. The frame is drawn in viewport
    // pixels, so the handles keep their size at any zoom.
    painter.setPen(QColor(0x22, 0x44, 0x99));
    painter.setBrush(Qt::white);
    for (const QRectF &handle : cornerHandles(r))
        painter.drawRect(handle);
    painter.restore();
}

// Returns false when the press misses the picture, which leaves it to the cells. The handles count
// only if the picture was selected before this press; the first press on it can only move it.
bool SheetView::startPictureDrag(const QPoint &pos)
{
    if (!m_sheet.picture())
        return false;
    const QRectF r = pictureViewportRect();
    m_pictureDrag = PictureDrag::None;
    if (pictureSelected()) {
        // Handles are tried before the body, because their inner parts overlap it and would
        // otherwise start a move.
        const QVector<QRectF> handles = cornerHandles(r);
        const PictureDrag corners[] = {PictureDrag::TopLeft, PictureDrag::TopRight, PictureDrag::BottomLeft,
                                       PictureDrag::BottomRight};
        for (int i = 0; i < 4 && m_pictureDrag == PictureDrag::None; ++i)
            if (handles[i].contains(pos))
                m_pictureDrag = corners[i];
    }
    if (m_pictureDrag == PictureDrag::None && r.contains(pos))
        m_pictureDrag = PictureDrag::Move;
    if (m_pictureDrag == PictureDrag::None)
        return false;
    setPictureSelected(true);
    m_dragStart = pos;
    // The full rectangle, not the visible part that carries the handles: the drag adds the
    // pointer's travel to it, and the release needs it to restore the sheet.
    m_rectBeforeDrag = m_sheet.picture()->rect;
    return true;
}

// The inverse of the painting mapping. With the bars at 0, pixel 3 lies in the grey border and
// fails, while pixel 4 is the sheet's first. On failure row and col are left unset, so callers
// must test the result first.
bool SheetView::cellAt(const QPoint &pos, int &row, int &col) const
{
    const SheetGeometry &g = geometry();
    const double x = (pos.x() - Margin + horizontalScrollBar()->value()) / scale();
    const double y = (pos.y() - Margin + verticalScrollBar()->value()) / scale();
    if (x < 0 || y < 0 || x >= g.size().width() || y >= g.size().height())
        return false;
    row = g.rowAt(y);
    col = g.colAt(x);
    return true;
}

QRect SheetView::cellViewportRect(int row, int col) const
{
    const QRectF r = geometry().cellRect(row, col);
    const QPointF offset(Margin - horizontalScrollBar()->value(), Margin - verticalScrollBar()->value());
    return QRectF(r.topLeft() * scale() + offset, r.size() * scale()).toRect();
}

// Moves only the far end of the selection; the active cell is not set here.
void SheetView::extendSelection(int row, int col)
{
    m_sheet.SetSelEndCol(col);
    m_sheet.SetSelEndRow(row);
}

void SheetView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    int row, col;
    if (event->button() == Qt::RightButton) {
        // The picture is asked first, since it lies over cells; a right press anywhere else asks
        // for the list editor.
        if (m_sheet.picture() && pictureViewportRect().contains(event->position())) {
            setPictureSelected(true);
            emit pictureMenuRequested(event->globalPosition().toPoint());
            return;
        }
        emit listEditRequested();
        return;
    }
    if (event->button() == Qt::LeftButton && startPictureDrag(event->pos()))
        return;
    // Any press that did not take hold of the picture deselects it, even one in the grey border
    // that reaches no cell.
    setPictureSelected(false);
    if (event->button() != Qt::LeftButton || !cellAt(event->pos(), row, col))
        return;
    if (event->modifiers() & Qt::ShiftModifier) {
        extendSelection(row, col);
    } else {
        m_sheet.SetActiveCell(row, col);
        m_anchorRow = row;
        m_anchorCol = col;
    }
    m_dragging = true;
}

void SheetView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pictureDrag != PictureDrag::None && m_sheet.picture()) {
        // The sheet shows the picture where it is dragged; the release hands
        // the end of it to the command, which makes it one step.
        const QPointF d = QPointF(event->pos() - m_dragStart) / scale();
        // Each move starts again from the rectangle before the drag and adds the whole distance
        // from the press, so rounding does not build up from event to event.
        QRectF r = m_rectBeforeDrag;
        switch (m_pictureDrag) {
        case PictureDrag::Move: r.translate(d); break;
        case PictureDrag::TopLeft: r.setTopLeft(r.topLeft() + d); break;
        case PictureDrag::TopRight: r.setTopRight(r.topRight() + d); break;
        case PictureDrag::BottomLeft: r.setBottomLeft(r.bottomLeft() + d); break;
        case PictureDrag::BottomRight: r.setBottomRight(r.bottomRight() + d); break;
        case PictureDrag::None: break;
        }
        SheetPicture moved = *m_sheet.picture();
        // A corner may be pulled past its opposite. A left edge at 100 moved by 250 with the right
        // edge at 300 gives 350 to 300, which is turned round to 300 to 350.
        moved.rect = r.normalized();
        m_sheet.setPicture(std::move(moved));
        return;
    }
    int row, col;
    // The release handler does nothing for a cell drag, so its end is noticed here, at the first
    // move without the left button.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        m_dragging = false;
        return;
    }
    // Moves within the same cell are passed over, so the sheet is told only when the end changes.
    if (cellAt(event->pos(), row, col) && (row != m_sheet.SelEndRow() || col != m_sheet.SelEndCol()))
        extendSelection(row, col);
}

void SheetView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pictureDrag == PictureDrag::None || event->button() != Qt::LeftButton)
        return;
    m_pictureDrag = PictureDrag::None;
    // The picture may have been removed while the button was down.
    if (!m_sheet.picture())
        return;
    const QRectF chosen = m_sheet.picture()->rect;
    // A plain click selects the picture and must not become a command.
    if (chosen == m_rectBeforeDrag)
        return;
    // The old rectangle goes back before the signal, so that the receiver finds the sheet as it
    // was before the drag and makes the whole change itself.
    SheetPicture before = *m_sheet.picture();
    before.rect = m_rectBeforeDrag;
    m_sheet.setPicture(std::move(before));
    emit pictureRectChosen(chosen);
}

void SheetView::contextMenuEvent(QContextMenuEvent *event)
{
    // A right click has had its answer as the button went down.
    if (event->reason() != QContextMenuEvent::Keyboard)
        return;
    // The menu opens over what the keyboard acts on: the selected picture, or else the active
    // cell. Both centres are viewport coordinates and are mapped to the screen from there.
    const QPointF at = pictureSelected() ? pictureViewportRect().center()
                                         : QPointF(cellViewportRect(m_sheet.ActiveRow(), m_sheet.ActiveCol()).center());
    emit pictureMenuRequested(viewport()->mapToGlobal(at.toPoint()));
}

// Returns true when the key was used up. Keys it does not know go on to the cell cursor, and the
// picture stays selected.
bool SheetView::pictureKey(QKeyEvent *event)
{
    if (!pictureSelected())
        return false;
    QRectF r = m_sheet.picture()->rect;
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    const auto step = [&](double dx, double dy) {
        // With Shift the top left corner stays and the right or bottom edge moves: Right widens,
        // Up lowers the height.
        if (resize)
            r.setSize(r.size() + QSizeF(dx, dy));
        else
            r.translate(dx, dy);
    };
    switch (event->key()) {
    case Qt::Key_Left: step(-KeyStep, 0); break;
    case Qt::Key_Right: step(KeyStep, 0); break;
    case Qt::Key_Up: step(0, -KeyStep); break;
    case Qt::Key_Down: step(0, KeyStep); break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        emit pictureRemoveRequested();
        return true;
    case Qt::Key_Escape:
        setPictureSelected(false);
        return true;
    default:
        return false;
    }
    // Unlike a drag, the sheet is not touched here; each key press hands over its own rectangle.
    emit pictureRectChosen(r);
    return true;
}

void SheetView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit listEditRequested();
}

void SheetView::ensureVisible(int row, int col)
{
    // The rectangle is already relative to the scrolled view, so its overshoot is added to the
    // bar's value. A cell bottom at 430 in a view 400 high passes the last pixel, 399, by 31, and
    // with the margin the bar moves by 35.
    const QRect r = cellViewportRect(row, col);
    const QRect view = viewport()->rect();
    if (r.top() < view.top())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + r.top() - view.top() - Margin);
    else if (r.bottom() > view.bottom())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + r.bottom() - view.bottom() + Margin);
    if (r.left() < view.left())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + r.left() - view.left() - Margin);
    else if (r.right() > view.right())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + r.right() - view.right() + Margin);
}

void SheetView::keyPressEvent(QKeyEvent *event)
{
    // A selected picture has first claim on the keys, or the arrows would move the cell cursor
    // instead.
    if (pictureKey(event))
        return;
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // Shift goes on from the selection's end, which is first brought within the sheet; otherwise
    // the move starts at the active cell.
    int row = extend ? std::clamp(m_sheet.SelEndRow(), 1, m_sheet.MaxRow()) : m_sheet.ActiveRow();
    int col = extend ? std::clamp(m_sheet.SelEndCol(), 1, m_sheet.MaxCol()) : m_sheet.ActiveCol();
    // Clamped to the sheet, so Page Up from row 5 stops at row 1. Going right from column 2 with
    // column 3 of no width lands on column 4.
    auto step = [&](int dRow, int dCol) {
        row = std::clamp(row + dRow, 1, m_sheet.MaxRow());
        col = std::clamp(col + dCol, 1, m_sheet.MaxCol());
        // Columns of no width cannot hold the cursor.
        while (dCol != 0 && m_sheet.ColWidth(col) == 0 && col + dCol >= 1 && col + dCol <= m_sheet.MaxCol())
            col += dCol;
    };
    switch (event->key()) {
    case Qt::Key_Up: step(-1, 0); break;
    case Qt::Key_Down: step(1, 0); break;
    case Qt::Key_Left: step(0, -1); break;
    case Qt::Key_Right: step(0, 1); break;
    case Qt::Key_PageUp: step(-20, 0); break;
    case Qt::Key_PageDown: step(20, 0); break;
    case Qt::Key_Home: col = 1; break;
    case Qt::Key_End: col = m_sheet.MaxCol(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        emit listEditRequested();
        return;
    default:
        // Other keys go to the base class and return before the selection is set, so they do not
        // collapse it.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (extend)
        extendSelection(row, col);
    else
        m_sheet.SetActiveCell(row, col);
    ensureVisible(row, col);
}
