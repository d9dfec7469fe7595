#pragma once

#include "sheet/labelstock.h"

#include <QDialog>
#include <QVector>

#include <memory>
#include <optional>

class LabelTemplates;
class QListWidgetItem;
namespace Ui {
class StockDialog;
}

// "Лист наклеек...": plain paper or a sheet of labels of the installed
// database, found by typing its maker, part or description, with the first
// label to print. The dialog only chooses; the main window makes the choice
// a step of the sleeve's history.
class StockDialog : public QDialog
{
    Q_OBJECT
public:
    StockDialog(const LabelTemplates &database, const std::optional<LabelStock> &current, int start,
                QWidget *parent = nullptr);
    ~StockDialog() override;

    // What the user chose: the sheet (nullopt for plain paper) and its first label.
    std::optional<LabelStock> chosenStock() const;
    int chosenStart() const;

private slots:
    void showMatching(const QString &typed);
    void showChosen();

private:
    std::unique_ptr<Ui::StockDialog> ui;
    const LabelTemplates &m_database;
    QVector<LabelStock> m_shown; // the sheets of the list, after the plain paper
};
