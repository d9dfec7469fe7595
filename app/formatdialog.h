#pragma once

#include "commands/sleevecommands.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QPushButton;

// The format dialog of the sheet: font and alignment of the selected cells,
// opened with the active cell's values.
class FormatDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FormatDialog(const SleeveCommands::CellFormat &format, QWidget *parent = nullptr);
    SleeveCommands::CellFormat format() const;

private:
    void chooseColor();
    void showColor();

    SleeveCommands::CellFormat m_format;
    QFontComboBox *m_family;
    QDoubleSpinBox *m_size;
    QCheckBox *m_bold;
    QCheckBox *m_italic;
    QCheckBox *m_underline;
    QCheckBox *m_strike;
    QPushButton *m_color;
    QComboBox *m_horizontal;
    QComboBox *m_vertical;
    QCheckBox *m_wrap;
};
