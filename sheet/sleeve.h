#pragma once

#include "sheet/labelstock.h"
#include "sheet/sheet.h"

struct Layout;

#include <QObject>
#include <QString>

#include <optional>

// The sleeve as the user sees it: the sheet laid out as its layout says and,
// beside it, the state that the main window's controls show: the row count
// text of `rows`, the arrows' position, the two display switches,
// DocumentModified and PreviousRowCount.
// Commands act on this object; the window only shows it and asks questions.
class Sleeve : public QObject
{
    Q_OBJECT
public:
    explicit Sleeve(QObject *parent = nullptr);

    // The disc case the sheet is laid out as.
    const Layout &layout() const { return *m_layout; }

    Sheet &sheet() { return m_sheet; }
    const Sheet &sheet() const { return m_sheet; }

    // The text of `rows`. Every reading of the row count converts it afresh.
    QString rowsText() const { return m_rowsText; }
    void setRowsText(const QString &text);
    // Throws the conversion error when `rows` holds no integer.
    int rowCount() const;

    // The arrows beside `rows`, within the layout's range (25 to 100 on the envelope).
    int upDownMin() const;
    int upDownMax() const;
    int upDownPosition() const { return m_upDown; }
    void setUpDownPosition(int position);

    // "Отображать сетку" and "НЕотображать вырез". Changing a switch runs its
    // handler, as a click on the box does; setting the state it has runs nothing.
    bool listGridShown() const { return m_listGridShown; }
    void setListGridShown(bool checked);
    bool cutoutHidden() const { return m_cutoutHidden; }
    void setCutoutHidden(bool checked);

    // The case's own switches, kept in its document: spine text read from
    // bottom to top (up, the default) or from top to bottom; the disc label's
    // centre hole, 41 mm or the small 18 mm. A layout without spines or hole
    // keeps them and shows nothing of them.
    static constexpr int LargeHole = 41;
    static constexpr int SmallHole = 18;
    bool spineReadsUp() const { return m_spineReadsUp; }
    void setSpineReadsUp(bool up);
    int holeMillimetres() const { return m_hole; }
    void setHoleMillimetres(int millimetres);

    // The sheet of labels the disc label is printed on; none for plain paper.
    // On a sheet the label's outer edge and hole are the sheet's (the switch
    // above draws the hole where the sheet has none of its own). A layout
    // without a disc keeps none.
    const std::optional<LabelStock> &stock() const { return m_stock; }
    void setStock(const std::optional<LabelStock> &stock);
    // "Начать с наклейки K": the first label of the sheet printed, from 1 to
    // the sheet's labels; 1 on plain paper and on a new sheet.
    int stockStart() const { return m_stockStart; }
    void setStockStart(int start);
    // The hole the label shows: the sheet's, else the switch's.
    double drawnHoleMillimetres() const;

    quint8 documentModified() const { return m_documentModified; }
    void setDocumentModified(quint8 modified);

    int previousRowCount() const { return m_previousRowCount; }
    void setPreviousRowCount(int count) { m_previousRowCount = count; }

    // Back to the layout's built-in sheet and the start state of every control.
    void reset();
    // A new sleeve of `layout`: its built-in sheet and the start state of every
    // control and switch. DocumentModified stays as it is.
    void startLayout(const Layout &layout);

    // The whole sleeve as one value: the sheet and what the controls show.
    // DocumentModified is no part of it: it tells how the sleeve stands to
    // its file, not what it holds.
    struct Snapshot {
        const Layout *layout = nullptr;
        Sheet::Content sheet;
        QString rowsText;
        int upDown = 25;
        bool listGridShown = false;
        bool cutoutHidden = false;
        int previousRowCount = 25;
        bool spineReadsUp = true;
        int hole = LargeHole;
        std::optional<LabelStock> stock;
        int stockStart = 1;

        // The same sleeve, wherever the selection stands.
        bool holdsSameAs(const Snapshot &o) const;
    };
    Snapshot snapshot() const;
    // Puts the sleeve back as it was, switches included, without running
    // their handlers: the sheet already carries what they drew.
    void restore(const Snapshot &snapshot);

signals:
    // Something a control shows has changed: rows, arrows, switches.
    void controlsChanged();
    void documentModifiedChanged(bool modified);

private:
    void applyListGrid();
    void applyCutout();
    void applySpineDirection();
    // The spines carry the headings: kept in step with them after every change.
    void showHeadingsOnSpines();
    void applyRing();

    const Layout *m_layout;
    Sheet m_sheet;
    QString m_rowsText;
    int m_upDown = 25;
    bool m_listGridShown = false;
    bool m_cutoutHidden = false;
    quint8 m_documentModified = 0;
    int m_previousRowCount = 25;
    bool m_spineReadsUp = true;
    int m_hole = LargeHole;
    std::optional<LabelStock> m_stock;
    int m_stockStart = 1;
};
