/*
 * Keeps a list with plain paper on row 0 and the label sheets that match the typed text below it,
 * so that row n stands for m_shown[n - 1]. Typing rebuilds the list in showMatching, and each
 * change of the current row runs showChosen, which fits the start field and the details to that
 * row. The choice is not stored apart: chosenStock and chosenStart read it from the widgets when
 * asked.
 */
#include "app/stockdialog.h"
#include "ui_stockdialog.h"

#include "documents/labeltemplates.h"

#include <QLocale>
#include <QPushButton>

namespace {

QString millimetres(double mm)
{
    return QLocale().toString(mm, 'f', 1);
}

} // namespace

StockDialog::StockDialog(const LabelTemplates &database, const std::optional<LabelStock> &current, int start,
                         QWidget *parent)
    : QDialog(parent), ui(new Ui::StockDialog), m_database(database)
{
    ui->setupUi(this);
    // Without a usable sheet the search is disabled and plain paper is the one row left.
    const bool any = !database.usable().isEmpty();
    ui->missing->setVisible(!any || !database.notes().isEmpty());
    if (!any)
        ui->missing->setText(LabelTemplates::missingText());
    else if (!database.notes().isEmpty())
        ui->missing->setText(tr("Файлов и листов базы пропущено: %1.").arg(database.notes().size()));
    ui->missing->setToolTip(database.notes().join(QLatin1Char('\n')));
    ui->search->setEnabled(any);
    connect(ui->search, &QLineEdit::textChanged, this, &StockDialog::showMatching);
    connect(ui->stocks, &QListWidget::currentRowChanged, this, &StockDialog::showChosen);
    connect(ui->stocks, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(ui->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The signals are connected by now, so the row changes made here already reach showChosen.
    showMatching(QString());
    // The sheet the sleeve is on stands chosen, with its first label.
    const auto at = current ? std::find(m_shown.cbegin(), m_shown.cend(), *current) : m_shown.cend();
    ui->stocks->setCurrentRow(at == m_shown.cend() ? 0 : int(at - m_shown.cbegin()) + 1);
    // The start value goes in after the row, because showChosen sets the field's maximum: set
    // while plain paper was current, a start of 5 would be cut to 1.
    ui->start->setValue(start);
    ui->search->setFocus();
}

StockDialog::~StockDialog() = default;

void StockDialog::showMatching(const QString &typed)
{
    // Read before m_shown is replaced, since the current row has a meaning only in the old list.
    const std::optional<LabelStock> chosen = chosenStock();
    m_shown = m_database.matching(typed);
    ui->stocks->clear();
    ui->stocks->addItem(tr("Обычная бумага (наклейка посередине листа)"));
    // The new row of the sheet chosen before, or 0 if it no longer matches. A sheet that was on
    // row 5 and is now the second match gives 2.
    int keep = 0;
    for (const LabelStock &s : std::as_const(m_shown)) {
        ui->stocks->addItem(tr("%1 %2 — %3 — %4, наклеек на листе: %5")
                                .arg(s.brand, s.part, s.description, s.paperId)
                                .arg(s.labelCount()));
        if (chosen && *chosen == s)
            keep = ui->stocks->count() - 1;
    }
    // Typing narrows the list: its first sheet is taken, unless the chosen one is still there.
    ui->stocks->setCurrentRow(keep == 0 && !typed.trimmed().isEmpty() && !m_shown.isEmpty() ? 1 : keep);
}

void StockDialog::showChosen()
{
    const std::optional<LabelStock> stock = chosenStock();
    // A sheet of 24 labels gives a maximum of 24; with one label or plain paper there is nothing
    // to choose, so the field stays at 1 and is disabled.
    ui->start->setMaximum(stock ? stock->labelCount() : 1);
    ui->start->setEnabled(stock && stock->labelCount() > 1);
    if (!stock) {
        ui->details->setText(tr("Наклейка печатается одна, посередине бумаги из настроек."));
        return;
    }
    QString text = tr("Бумага %1 (%2 × %3 мм), наклеек на листе: %4, диаметр %5 мм, отверстие %6 мм.")
                       .arg(stock->paperId, millimetres(stock->paperMm.width()), millimetres(stock->paperMm.height()))
                       .arg(stock->labelCount())
                       .arg(millimetres(stock->diameterMm), millimetres(stock->holeMm));
    if (!stock->equivalentOf.isEmpty())
        text += QLatin1Char(' ') + tr("Тот же лист, что %1 %2.").arg(stock->brand, stock->equivalentOf);
    ui->details->setText(text);
}

std::optional<LabelStock> StockDialog::chosenStock() const
{
    // The row is -1 when the list has no current item, as after clear(); that counts as plain
    // paper, like row 0.
    const int row = ui->stocks->currentRow();
    if (row < 1 || row > m_shown.size())
        return std::nullopt;
    return m_shown[row - 1];
}

int StockDialog::chosenStart() const
{
    return chosenStock() ? ui->start->value() : 1;
}
