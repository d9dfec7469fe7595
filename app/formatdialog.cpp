/*
 * Builds a cell format dialog and reports the fields that differ from the format it was given. In
 * that format an empty optional means that the cells have no common value, and the field starts
 * undecided. The widgets hold the user's choices, except the colour, which lives in m_color.
 * change() reads them back and compares them with m_shared; an empty field in its result asks for
 * no change.
 */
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

// A check box shows a shared value ticked or clear; where the cells differ it
// starts undecided, and the user may come back to that state.
QCheckBox *flag(const QString &name, const QString &caption, const std::optional<bool> &shared, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    // With a shared value the box has two states only, so the user cannot make it undecided.
    box->setTristate(!shared.has_value());
    box->setCheckState(!shared ? Qt::PartiallyChecked : *shared ? Qt::Checked : Qt::Unchecked);
    return box;
}

std::optional<bool> decided(const QCheckBox *box)
{
    // Tested first because isChecked() is also true for a partially checked box.
    if (box->checkState() == Qt::PartiallyChecked)
        return std::nullopt;
    return box->isChecked();
}

// A combo box of codes 1, 2, ...; no entry chosen means undecided.
std::optional<qint16> decided(const QComboBox *box)
{
    if (box->currentIndex() < 0)
        return std::nullopt;
    // Entry 0 is code 1, the reverse of the subtraction made when the constructor selects an
    // entry.
    return qint16(box->currentIndex() + 1);
}

// Keeps a value only where the user made it differ from the one shown.
template <typename T> std::optional<T> changed(const std::optional<T> &now, const std::optional<T> &shown)
{
    // If 200 was shown and 200 is still there, the result is empty; if nothing was shown and 200
    // was entered, it is 200. An empty value now gives empty whatever was shown, so clearing a
    // field changes nothing.
    return now && now != shown ? now : std::nullopt;
}

constexpr double UndecidedSize = 0; // the size field's lowest value shows empty

} // namespace

FormatDialog::FormatDialog(const CellFormatChange &shared, QWidget *parent)
    : QDialog(parent), m_shared(shared), m_color(shared.color)
{
    setObjectName(QStringLiteral("FormatDialog"));
    setWindowTitle(QStringLiteral("Формат ячеек"));

    auto *fontBox = new QGroupBox(QStringLiteral("Шрифт"), this);
    auto *fontForm = new QFormLayout(fontBox);
    m_family = new QFontComboBox(fontBox);
    m_family->setObjectName(QStringLiteral("family"));
    m_family->setEditable(true);
    // Set as text rather than as a font, so a name that is not installed here is still shown and
    // read back unchanged.
    m_family->setEditText(shared.fontName.value_or(QString()));
    m_family->setAccessibleName(QStringLiteral("Гарнитура"));
    fontForm->addRow(QStringLiteral("&Гарнитура:"), m_family);
    m_size = new QDoubleSpinBox(fontBox);
    m_size->setObjectName(QStringLiteral("size"));
    m_size->setRange(UndecidedSize, 409);
    // A single space, because Qt takes an empty string as having no special text and would show
    // the number 0.
    m_size->setSpecialValueText(QStringLiteral(" "));
    m_size->setDecimals(1);
    m_size->setSingleStep(1);
    // Sizes are stored in twentieths of the unit shown: 210 appears as 10.5.
    m_size->setValue(shared.fontSize ? *shared.fontSize / 20.0 : UndecidedSize);
    m_size->setAccessibleName(QStringLiteral("Размер"));
    fontForm->addRow(QStringLiteral("&Размер:"), m_size);
    auto *styles = new QHBoxLayout;
    m_bold = flag(QStringLiteral("bold"), QStringLiteral("&Жирный"), shared.bold, fontBox);
    m_italic = flag(QStringLiteral("italic"), QStringLiteral("&Курсив"), shared.italic, fontBox);
    m_underline = flag(QStringLiteral("underline"), QStringLiteral("&Подчёркнутый"), shared.underline, fontBox);
    m_strike = flag(QStringLiteral("strike"), QStringLiteral("&Зачёркнутый"), shared.strikeOut, fontBox);
    for (QCheckBox *b : {m_bold, m_italic, m_underline, m_strike})
        styles->addWidget(b);
    fontForm->addRow(styles);
    m_colorButton = new QPushButton(fontBox);
    m_colorButton->setObjectName(QStringLiteral("color"));
    m_colorButton->setAccessibleName(QStringLiteral("Цвет"));
    connect(m_colorButton, &QPushButton::clicked, this, &FormatDialog::chooseColor);
    fontForm->addRow(QStringLiteral("&Цвет:"), m_colorButton);
    // Needs both m_colorButton and m_color, so it comes after the button is created.
    showColor();

    auto *alignBox = new QGroupBox(QStringLiteral("Выравнивание"), this);
    auto *alignForm = new QFormLayout(alignBox);
    m_horizontal = new QComboBox(alignBox);
    m_horizontal->setObjectName(QStringLiteral("horizontal"));
    m_horizontal->addItems({QStringLiteral("Обычное"), QStringLiteral("По левому краю"),
                            QStringLiteral("По центру"), QStringLiteral("По правому краю")});
    // Code 3 selects entry 2, and the clamp keeps the index inside the list. An index of -1 leaves
    // the box without a selection, which decided() reads as undecided.
    m_horizontal->setCurrentIndex(shared.horizontal ? std::clamp<int>(*shared.horizontal, 1, 4) - 1 : -1);
    m_horizontal->setAccessibleName(QStringLiteral("По горизонтали"));
    alignForm->addRow(QStringLiteral("По &горизонтали:"), m_horizontal);
    m_vertical = new QComboBox(alignBox);
    m_vertical->setObjectName(QStringLiteral("vertical"));
    m_vertical->addItems({QStringLiteral("По верхнему краю"), QStringLiteral("По центру"),
                          QStringLiteral("По нижнему краю")});
    m_vertical->setCurrentIndex(shared.vertical ? std::clamp<int>(*shared.vertical, 1, 3) - 1 : -1);
    m_vertical->setAccessibleName(QStringLiteral("По вертикали"));
    alignForm->addRow(QStringLiteral("По &вертикали:"), m_vertical);
    m_wrap = flag(QStringLiteral("wrap"), QStringLiteral("Переносить по &словам"), shared.wrap, alignBox);
    alignForm->addRow(m_wrap);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    // OK only closes the dialog; nothing is applied here, and the values wait in the widgets for
    // change().
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fontBox);
    layout->addWidget(alignBox);
    layout->addWidget(buttons);
}

void FormatDialog::chooseColor()
{
    const QColor chosen = QColorDialog::getColor(toQColor(m_color.value_or(0)), this, QStringLiteral("Цвет шрифта"));
    // Cancelling the picker gives an invalid colour; m_color then stays as it was, undecided
    // included. Once a colour has been picked, there is no way back to undecided.
    if (chosen.isValid()) {
        m_color = fromQColor(chosen);
        showColor();
    }
}

void FormatDialog::showColor()
{
    if (!m_color) {
        m_colorButton->setText(QString());
        return;
    }
    const QColor c = toQColor(*m_color);
    m_colorButton->setText(c.name());
    // The button's text is the colour's name written in that colour, so it serves as a sample too.
    m_colorButton->setStyleSheet(QStringLiteral("color: %1").arg(c.name()));
}

CellFormatChange FormatDialog::change() const
{
    const QString family = m_family->currentText().trimmed();
    // Anything below 1 counts as no size, the undecided 0 among it. 10.5 becomes 210, and rounding
    // keeps a binary fraction from losing a unit; the highest size, 409, gives 8180, which fits in
    // qint16.
    const std::optional<qint16> size =
        m_size->value() >= 1 ? std::optional<qint16>(qint16(std::lround(m_size->value() * 20))) : std::nullopt;
    CellFormatChange c;
    // An emptied font name becomes an empty optional, so it is not taken as a request for a font
    // without a name.
    c.fontName = changed(family.isEmpty() ? std::nullopt : std::optional<QString>(family), m_shared.fontName);
    c.fontSize = changed(size, m_shared.fontSize);
    c.bold = changed(decided(m_bold), m_shared.bold);
    c.italic = changed(decided(m_italic), m_shared.italic);
    c.underline = changed(decided(m_underline), m_shared.underline);
    c.strikeOut = changed(decided(m_strike), m_shared.strikeOut);
    c.color = changed(m_color, m_shared.color);
    c.horizontal = changed(decided(m_horizontal), m_shared.horizontal);
    c.vertical = changed(decided(m_vertical), m_shared.vertical);
    c.wrap = changed(decided(m_wrap), m_shared.wrap);
    return c;
}
