#pragma once

#include "sheet/celltypes.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QPushButton;

// The format dialog of the sheet: font and alignment of the selected cells.
// It opens with what the selected cells share; a value in which they differ
// shows as undecided (an empty field, a box neither ticked nor clear) and is
// left as each cell has it unless the user sets it.
class FormatDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FormatDialog(const CellFormatChange &shared, QWidget *parent = nullptr);
    // What the user changed: only the values that differ from those shown.
    CellFormatChange change() const;

private:
    void chooseColor();
    void showColor();

    CellFormatChange m_shared;
    std::optional<quint32> m_color;
    QFontComboBox *m_family;
    QDoubleSpinBox *m_size;
    QCheckBox *m_bold;
    QCheckBox *m_italic;
    QCheckBox *m_underline;
    QCheckBox *m_strike;
    QPushButton *m_colorButton;
    QComboBox *m_horizontal;
    QComboBox *m_vertical;
    QCheckBox *m_wrap;
};
