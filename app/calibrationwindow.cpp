/*
 * Lets the user enter, store and check a position correction for each printer. Choosing a printer
 * runs showStoredCorrection, which fills the four fields from the store; saving and resetting
 * change the store and then run it again, so the fields follow what is stored. The calibration
 * page and the check page share printPage and differ by one flag. Work on the store and the
 * printer runs inside runCommand, which turns a thrown error into a message box.
 */
#include "app/calibrationwindow.h"
#include "ui_calibrationwindow.h"

#include "app/commandrunner.h"
#include "app/secondarywindow.h"
#include "app/windowkeys.h"
#include "printing/paper.h"
#include "printing/printjob.h"
#include "printing/printsystem.h"
#include "files/sleeveerror.h"

#include <QCloseEvent>
#include <QLocale>
#include <QShowEvent>

CalibrationWindow::CalibrationWindow(QWidget &owner, RegistryStore store)
    : QWidget(nullptr, Qt::Window), ui(std::make_unique<Ui::CalibrationWindow>()), m_owner(owner),
      m_store(std::move(store))
{
    new WindowKeys(this, [this] { saveCorrection(); }, [this] { closeWindow(); });
    ui->setupUi(this);
    SecondaryWindow::setUp(this, owner);
    connect(ui->printPage, &QPushButton::clicked, this, &CalibrationWindow::printCalibrationPage);
    connect(ui->printCheck, &QPushButton::clicked, this, &CalibrationWindow::printCheckPage);
    connect(ui->save, &QPushButton::clicked, this, &CalibrationWindow::saveCorrection);
    connect(ui->reset, &QPushButton::clicked, this, &CalibrationWindow::resetCorrection);
    connect(ui->closeButton, &QPushButton::clicked, this, &CalibrationWindow::closeWindow);
    connect(ui->printer, &QComboBox::currentIndexChanged, this, &CalibrationWindow::showStoredCorrection);
}

CalibrationWindow::~CalibrationWindow() = default;

QString CalibrationWindow::printer() const
{
    return ui->printer->currentText();
}

void CalibrationWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring a minimized window must not list the printers again, which would replace values
    // typed but not yet saved.
    if (event->spontaneous())
        return;
    SecondaryWindow::placeFixedCentred(this, OuterSize, m_owner);
    // Printers come and go: the list is the system's as the window opens.
    listPrinters();
    ui->result->clear();
}

void CalibrationWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    SecondaryWindow::returnTo(m_owner);
}

void CalibrationWindow::closeWindow()
{
    // hide() raises no close event, so closeEvent does not run and the return to the owner has to
    // be made here too.
    hide();
    SecondaryWindow::returnTo(m_owner);
}

void CalibrationWindow::listPrinters()
{
    QStringList names = PrintSystem::printers();
    // A printer the system no longer has stays in the list while it has a correction, so that it
    // can still be reset. If the store fails, the system's printers remain.
    runCommand(this, [&] { names += m_store.correctedPrinters(); });
    names.removeDuplicates();
    names.sort();
    // Read before clear() loses it. An empty box takes the default printer, a filled one keeps the
    // user's choice.
    const QString chosen = ui->printer->count() > 0 ? printer() : PrintSystem::defaultPrinter();
    // Refilling the box would fire currentIndexChanged and read the store in between; blocked, it
    // is read once, by the call at the end.
    const QSignalBlocker quiet(ui->printer);
    ui->printer->clear();
    ui->printer->addItems(names);
    // indexOf gives -1 for a printer that is gone, and max turns that into the first entry.
    ui->printer->setCurrentIndex(std::max(0, int(names.indexOf(chosen))));
    showStoredCorrection();
}

void CalibrationWindow::showStoredCorrection()
{
    // These defaults are what the fields show when there is no correction or the read fails; reset
    // is then disabled.
    PrinterCorrection stored;
    bool found = false;
    runCommand(this, [&] {
        const std::optional<PrinterCorrection> correction = m_store.printerCorrection(printer());
        found = correction.has_value();
        stored = correction.value_or(PrinterCorrection());
    });
    ui->dx->setValue(stored.dx);
    ui->dy->setValue(stored.dy);
    ui->lx->setValue(stored.lx);
    ui->ly->setValue(stored.ly);
    const QLocale locale;
    const auto mm = [&locale](double value) { return locale.toString(value, 'f', 1); };
    ui->stored->setText(found ? tr("Сохранена поправка: правее %1, ниже %2, линии %3 и %4 мм.")
                                    .arg(mm(stored.dx), mm(stored.dy), mm(stored.lx), mm(stored.ly))
                              : tr("Поправки для этого принтера нет."));
    ui->reset->setEnabled(found);
}

PrinterCorrection CalibrationWindow::enteredCorrection() const
{
    return PrinterCorrection{ui->dx->value(), ui->dy->value(), ui->lx->value(), ui->ly->value()};
}

void CalibrationWindow::saveCorrection()
{
    if (printer().isEmpty()) {
        // Thrown inside runCommand only so that it appears in the same message box as other
        // errors.
        runCommand(this, [] { throw SleeveError(PrintSystem::noPrinterAtAll()); });
        return;
    }
    if (runCommand(this, [&] { m_store.setPrinterCorrection(printer(), enteredCorrection()); }))
        ui->result->setText(tr("Поправка для принтера «%1» сохранена.").arg(printer()));
    // Runs after a failed save as well, so the fields go back to what the store holds.
    showStoredCorrection();
}

void CalibrationWindow::resetCorrection()
{
    if (runCommand(this, [&] { m_store.removePrinterCorrection(printer()); }))
        ui->result->setText(tr("Поправка для принтера «%1» удалена.").arg(printer()));
    showStoredCorrection();
}

void CalibrationWindow::printCalibrationPage()
{
    printPage(false);
}

void CalibrationWindow::printCheckPage()
{
    printPage(true);
}

void CalibrationWindow::printPage(bool withCorrection)
{
    int job = 0;
    if (runCommand(this, [&] {
            if (printer().isEmpty())
                throw SleeveError(PrintSystem::noPrinterAtAll());
            // The store is passed, not the fields: values typed but not saved do not reach the
            // check page.
            job = PrintJob::printCalibration(printer(), storedPaperChoice(m_store), withCorrection, m_store);
        }))
        ui->result->setText(tr("Страница отправлена на принтер «%1», задание %2.").arg(printer()).arg(job));
}
