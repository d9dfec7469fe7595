#pragma once

#include "settings/printercorrection.h"
#include "settings/registrystore.h"

#include <QSize>
#include <QWidget>
#include <memory>

namespace Ui {
class CalibrationWindow;
}

// "Калибровка принтера": prints the calibration page on a printer without
// any correction, takes what the user measured on it, stores it as that
// printer's correction (or removes it with "Сбросить"), and prints the page
// again with the correction to check it. The main window is disabled while
// it is shown.
class CalibrationWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize OuterSize{400, 306};

    explicit CalibrationWindow(QWidget &owner, RegistryStore store = RegistryStore());
    ~CalibrationWindow() override;

    // The printer the window works on: a queue of the system or one with a stored correction.
    QString printer() const;

public slots:
    void printCalibrationPage();
    void printCheckPage();
    void saveCorrection();
    void resetCorrection();
    void closeWindow();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The printers of the system and those with a stored correction, the default chosen.
    void listPrinters();
    // The stored correction of the chosen printer, in the fields and below them.
    void showStoredCorrection();
    void printPage(bool withCorrection);
    PrinterCorrection enteredCorrection() const;

    std::unique_ptr<Ui::CalibrationWindow> ui;
    QWidget &m_owner;
    RegistryStore m_store;
};
