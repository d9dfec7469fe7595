#pragma once

#include "sheet/sheetgeometry.h"

#include <QAbstractScrollArea>

#include <optional>

class Sheet;

// The sheet on screen: a scrolling view drawn by the one sheet painter at the
// sheet's ViewScale, with selection by mouse and keyboard. A double click or a
// right click is reported for the list editor. However many changes a command
// makes, the view lays the sheet out again once, when the command is over, and
// paints once what is then visible.
class SheetView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit SheetView(Sheet &sheet, QWidget *parent = nullptr);

    Sheet &sheet() { return m_sheet; }
    // Device pixels per twip at the current zoom (96 dpi at 100 %).
    double scale() const;
    // The cell under a point of the viewport, or false when the point lies off the sheet.
    bool cellAt(const QPoint &viewportPos, int &row, int &col) const;
    // Where a cell lies in the viewport.
    QRect cellViewportRect(int row, int col) const;

    // The picture is chosen by a click on it; the keys then move it (Shift:
    // resize it) a millimetre at a time, Delete removes it, Escape lets it go.
    bool pictureSelected() const;
    void setPictureSelected(bool selected);
    // The picture's rectangle in the viewport as it is drawn, cut to its
    // place; empty without a picture.
    QRectF pictureViewportRect() const;

signals:
    // Double click or right click: the list editor opens.
    void listEditRequested();
    // A move or resize of the picture ended at `rect` (twips from the top-left
    // of the print area). The sheet is as before: the command makes the change.
    void pictureRectChosen(const QRectF &rect);
    void pictureRemoveRequested();
    // A right click on the picture, or the menu key: its menu at `globalPos`.
    void pictureMenuRequested(const QPoint &globalPos);
    // Ctrl and the wheel: a step of the scale, up (+1) or down (-1).
    void zoomStepRequested(int direction);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void sheetChanged();
    // Catches up with the sheet once the command that changed it has ended.
    void refresh();
    const SheetGeometry &geometry() const;
    void updateScrollBars();
    void ensureVisible(int row, int col);
    void extendSelection(int row, int col);
    // From twips of the print area to the viewport and back.
    QPointF printAreaOffset() const;
    QRectF toViewport(const QRectF &printAreaTwips) const;
    bool pictureKey(QKeyEvent *event);
    bool startPictureDrag(const QPoint &pos);
    void paintPictureFrame(QPainter &painter);

    enum class PictureDrag { None, Move, TopLeft, TopRight, BottomLeft, BottomRight };

    Sheet &m_sheet;
    mutable std::optional<SheetGeometry> m_geometry; // empty when the sheet has changed since
    bool m_refreshQueued = false;
    int m_zoomWheel = 0; // wheel angle not yet a whole step of the scale
    bool m_dragging = false;
    int m_anchorRow = 1, m_anchorCol = 1;
    bool m_pictureSelected = false;
    PictureDrag m_pictureDrag = PictureDrag::None;
    QPoint m_dragStart;
    QRectF m_rectBeforeDrag;
};
