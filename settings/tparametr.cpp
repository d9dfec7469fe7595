/*
 * Runs the settings window, where the user picks a template document and registers the program for
 * its files. The constructor wires the controls and loads the stored path once; after that the
 * radio buttons and Edit1 hold the choice until okClick writes Edit1's text to the store. Store
 * writes and association changes run through attempt, which shows a SleeveError and tells the
 * handler to stop. Leaving by a button goes through leave, closing the window through closeEvent,
 * and both hand control back to the main window.
 */
#include "tparametr.h"
#include "formstyle.h"
#include "windowkeys.h"
#include "ui_tparametr.h"

#include "sleeveerror.h"
#include "ttarnisol.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QShowEvent>

// The main window is kept by reference and must outlive this one. It is not the Qt parent, so it
// does not delete this window.
Tparametr::Tparametr(TTarnisol &mainWindow, RegistryStore store)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::Tparametr>()),
      m_main(mainWindow),
      m_store(std::move(store)),
      m_chooseFile([](QWidget *parent, const QString &filter) {
          return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
      })
{
    new WindowKeys(this, [this] { okClick(); }, [this] { Button3Click(); });
    ui->setupUi(this);
    FormStyle::useFormFont(this);
    setWindowIcon(mainWindow.windowIcon());

    // The path is only shown, never typed: black as any text, though disabled.
    QPalette palette = ui->Edit1->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    ui->Edit1->setPalette(palette);

    connect(ui->Button1, &QPushButton::clicked, this, &Tparametr::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &Tparametr::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &Tparametr::Button3Click);
    connect(ui->Button4, &QPushButton::clicked, this, &Tparametr::Button4Click);
    connect(ui->ok, &QPushButton::clicked, this, &Tparametr::okClick);
    // A radio button's handler runs when it becomes checked, by a click or from code.
    connect(ui->RadioButton1, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            RadioButton1Click();
    });
    connect(ui->RadioButton2, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            RadioButton2Click();
    });
    // Comes after the connections, so that a radio button switched there runs its handler and sets
    // Button4 and Edit1 to match.
    FormCreate();
}

// Defined here because unique_ptr needs the complete Ui::Tparametr to delete it, and the header
// only declares that class.
Tparametr::~Tparametr() = default;

// Whatever the step did before it threw stays done, and exceptions other than SleeveError pass
// through.
bool Tparametr::attempt(const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const SleeveError &e) {
        QMessageBox::critical(this, QStringLiteral("Tarnisol"), e.message());
    }
    return false;
}

void Tparametr::FormCreate()
{
    // The only reading of the store: later openings show the controls as
    // the user left them.
    QString path;
    // If the read fails, path is still empty and the window starts with RadioButton1.
    m_main.runCommand([&] { path = m_store.templatePath(); });
    ui->Edit1->setText(path);
    if (ui->Edit1->text().isEmpty())
        ui->RadioButton1->setChecked(true);
    else
        ui->RadioButton2->setChecked(true);
}

void Tparametr::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored; they
    // must not move the window or enable Button1 again.
    if (event->spontaneous())
        return;
    FormShow();
    FormActivate();
}

void Tparametr::FormShow()
{
    FormStyle::placeFixedCentred(this, OuterSize, m_main);
}

void Tparametr::FormActivate()
{
    ui->Button1->setEnabled(true);
}

void Tparametr::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    FormClose();
}

void Tparametr::FormClose()
{
    m_main.returnFromSecondaryWindow();
}

void Tparametr::leave()
{
    // Hiding raises no close event, so closeEvent does not run and the main window has to be told
    // here.
    hide();
    m_main.returnFromSecondaryWindow();
}

void Tparametr::RadioButton1Click()
{
    ui->Button4->setEnabled(false);
    // okClick then stores an empty path, which FormCreate reads back as this same choice.
    ui->Edit1->clear();
}

void Tparametr::RadioButton2Click()
{
    ui->Button4->setEnabled(true);
}

void Tparametr::Button4Click()
{
    const QString path = m_chooseFile(this, QStringLiteral("Tnl (*.tnl)"));
    // Made absolute, as a relative path would depend on the working directory of the run that
    // reads it.
    if (!path.isEmpty())
        ui->Edit1->setText(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

void Tparametr::okClick()
{
    // After a failed write the window stays open with the path still in it.
    if (!attempt([this] { m_store.setTemplatePath(ui->Edit1->text()); }))
        return;
    leave();
}

void Tparametr::Button3Click()
{
    leave();
}

void Tparametr::Button1Click()
{
    const QString program = QCoreApplication::applicationFilePath();
    const bool registered = attempt([&] {
        // The slash is added before the conversion, so on Windows it becomes a backslash like the
        // others. The folder stays stored even if the registration after it throws.
        m_store.setInstallDir(QDir::toNativeSeparators(QFileInfo(program).absolutePath() + QLatin1Char('/')));
        if (ui->tnl->isChecked())
            m_association.registerProgram(program, QStringLiteral(":/icons/tarnisol.svg"));
    });
    if (!registered)
        return;
    ui->Button1->setEnabled(false);
    ui->Button2->setEnabled(true);
}

void Tparametr::Button2Click()
{
    // On failure both buttons keep their state. The folder stored by Button1Click is not removed.
    if (!attempt([this] { m_association.unregisterProgram(); }))
        return;
    ui->Button1->setEnabled(true);
    ui->Button2->setEnabled(false);
}
