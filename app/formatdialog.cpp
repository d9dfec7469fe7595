#include "app/formatdialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include <cmath>

namespace {

QCheckBox *flag(const QString &name, const QString &caption, bool checked, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

} // namespace

FormatDialog::FormatDialog(const SleeveCommands::CellFormat &format, QWidget *parent)
    : QDialog(parent), m_format(format)
{
    setObjectName(QStringLiteral("FormatDialog"));
    setWindowTitle(QStringLiteral("Формат ячеек"));

    auto *fontBox = new QGroupBox(QStringLiteral("Шрифт"), this);
    auto *fontForm = new QFormLayout(fontBox);
    m_family = new QFontComboBox(fontBox);
    m_family->setObjectName(QStringLiteral("family"));
    m_family->setEditable(true);
    m_family->setEditText(format.font.name);
    m_family->setAccessibleName(QStringLiteral("Гарнитура"));
    fontForm->addRow(QStringLiteral("&Гарнитура:"), m_family);
    m_size = new QDoubleSpinBox(fontBox);
    m_size->setObjectName(QStringLiteral("size"));
    m_size->setRange(1, 409);
    m_size->setDecimals(1);
    m_size->setSingleStep(1);
    m_size->setValue(format.font.size / 20.0);
    m_size->setAccessibleName(QStringLiteral("Размер"));
    fontForm->addRow(QStringLiteral("&Размер:"), m_size);
    auto *styles = new QHBoxLayout;
    m_bold = flag(QStringLiteral("bold"), QStringLiteral("&Жирный"), format.font.bold, fontBox);
    m_italic = flag(QStringLiteral("italic"), QStringLiteral("&Курсив"), format.font.italic, fontBox);
    m_underline = flag(QStringLiteral("underline"), QStringLiteral("&Подчёркнутый"), format.font.underline, fontBox);
    m_strike = flag(QStringLiteral("strike"), QStringLiteral("&Зачёркнутый"), format.font.strikeOut, fontBox);
    for (QCheckBox *b : {m_bold, m_italic, m_underline, m_strike})
        styles->addWidget(b);
    fontForm->addRow(styles);
    m_color = new QPushButton(fontBox);
    m_color->setObjectName(QStringLiteral("color"));
    m_color->setAccessibleName(QStringLiteral("Цвет"));
    connect(m_color, &QPushButton::clicked, this, &FormatDialog::chooseColor);
    fontForm->addRow(QStringLiteral("&Цвет:"), m_color);
    showColor();

    auto *alignBox = new QGroupBox(QStringLiteral("Выравнивание"), this);
    auto *alignForm = new QFormLayout(alignBox);
    m_horizontal = new QComboBox(alignBox);
    m_horizontal->setObjectName(QStringLiteral("horizontal"));
    m_horizontal->addItems({QStringLiteral("Обычное"), QStringLiteral("По левому краю"),
                            QStringLiteral("По центру"), QStringLiteral("По правому краю")});
    m_horizontal->setCurrentIndex(std::clamp<int>(format.align.horizontal, 1, 4) - 1);
    m_horizontal->setAccessibleName(QStringLiteral("По горизонтали"));
    alignForm->addRow(QStringLiteral("По &горизонтали:"), m_horizontal);
    m_vertical = new QComboBox(alignBox);
    m_vertical->setObjectName(QStringLiteral("vertical"));
    m_vertical->addItems({QStringLiteral("По верхнему краю"), QStringLiteral("По центру"),
                          QStringLiteral("По нижнему краю")});
    m_vertical->setCurrentIndex(std::clamp<int>(format.align.vertical, 1, 3) - 1);
    m_vertical->setAccessibleName(QStringLiteral("По вертикали"));
    alignForm->addRow(QStringLiteral("По &вертикали:"), m_vertical);
    m_wrap = flag(QStringLiteral("wrap"), QStringLiteral("Переносить по &словам"), format.align.wrap, alignBox);
    alignForm->addRow(m_wrap);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fontBox);
    layout->addWidget(alignBox);
    layout->addWidget(buttons);
}

void FormatDialog::chooseColor()
{
    const QColor chosen = QColorDialog::getColor(toQColor(m_format.font.color), this, QStringLiteral("Цвет шрифта"));
    if (chosen.isValid()) {
        m_format.font.color = fromQColor(chosen);
        showColor();
    }
}

void FormatDialog::showColor()
{
    const QColor c = toQColor(m_format.font.color);
    m_color->setText(c.name());
    m_color->setStyleSheet(QStringLiteral("color: %1").arg(c.name()));
}

SleeveCommands::CellFormat FormatDialog::format() const
{
    SleeveCommands::CellFormat f = m_format;
    f.font.name = m_family->currentText().trimmed();
    f.font.size = qint16(std::lround(m_size->value() * 20));
    f.font.bold = m_bold->isChecked();
    f.font.italic = m_italic->isChecked();
    f.font.underline = m_underline->isChecked();
    f.font.strikeOut = m_strike->isChecked();
    f.align.horizontal = qint16(m_horizontal->currentIndex() + 1);
    f.align.vertical = qint16(m_vertical->currentIndex() + 1);
    f.align.wrap = m_wrap->isChecked();
    return f;
}
