#include "app/settingswindow.h"
#include "ui_settingswindow.h"

#include "app/commandrunner.h"
#include "app/secondarywindow.h"
#include "app/windowkeys.h"
#include "files/sleeveerror.h"
#include "printing/paper.h"
#include "sheet/sheet.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QShowEvent>
#include <QStringList>

#include <functional>

SettingsWindow::SettingsWindow(QWidget &owner, Sheet &sheet, const Stored &stored, RegistryStore store)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::SettingsWindow>()),
      m_owner(owner),
      m_sheet(sheet),
      m_store(std::move(store)),
      m_chooseFile([](QWidget *parent, const QString &filter) {
          return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
      })
{
    new WindowKeys(this, [this] { accept(); }, [this] { cancel(); });
    ui->setupUi(this);
    SecondaryWindow::setUp(this, owner);

    // The path is only shown, never typed: black as any text, though disabled.
    QPalette palette = ui->Edit1->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    ui->Edit1->setPalette(palette);

    connect(ui->Button1, &QPushButton::clicked, this, &SettingsWindow::registerProgram);
    connect(ui->Button2, &QPushButton::clicked, this, &SettingsWindow::unregisterProgram);
    connect(ui->Button3, &QPushButton::clicked, this, &SettingsWindow::cancel);
    connect(ui->Button4, &QPushButton::clicked, this, &SettingsWindow::chooseTemplate);
    connect(ui->ok, &QPushButton::clicked, this, &SettingsWindow::accept);
    // A radio button's handler runs when it becomes checked, by a click or from code.
    connect(ui->RadioButton1, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            useBuiltInTemplate();
    });
    connect(ui->RadioButton2, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            useTemplateFile();
    });
    showStored(stored);
}

SettingsWindow::~SettingsWindow() = default;

SettingsWindow::Stored SettingsWindow::readStore(QWidget &owner, Sheet &sheet, const RegistryStore &store)
{
    // The only reading of the store: later openings show the controls as
    // the user left them. Each value is read on its own, so that one damaged
    // value leaves the others; what is wrong is told in one message, each
    // cause once (a store that cannot be read fails every value alike).
    Stored stored;
    QStringList problems;
    const auto read = [&problems](const std::function<void()> &value) {
        try {
            value();
        } catch (const SleeveError &e) {
            if (!problems.contains(e.message()))
                problems.append(e.message());
        }
    };
    read([&] { stored.templatePath = store.templatePath(); });
    read([&] { stored.language = store.interfaceLanguage(); });
    read([&] { stored.paper = storedPaperChoice(store); });
    read([&] { stored.fitText = store.fitText(); });
    if (!problems.isEmpty())
        runCommand(&owner, [&] { throw SleeveError(problems.join(QLatin1Char('\n'))); });
    sheet.setFitText(stored.fitText);
    return stored;
}

void SettingsWindow::showStored(const Stored &stored)
{
    m_storedLanguage = stored.language;
    ui->language->setCurrentIndex(int(m_storedLanguage));
    // The box lists the choices in the order of PaperChoice.
    ui->paper->setCurrentIndex(int(stored.paper));
    ui->Edit1->setText(stored.templatePath);
    if (ui->Edit1->text().isEmpty())
        ui->RadioButton1->setChecked(true);
    else
        ui->RadioButton2->setChecked(true);
    ui->fitText->setChecked(stored.fitText);
    // The grow question's switch is read again at every showing.
}

void SettingsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // "Больше не спрашивать" may have turned the question off since.
    bool ask = true;
    runCommand(&m_owner, [&] { ask = m_store.askToGrow(); });
    ui->askGrow->setChecked(ask);
    placeCentred();
    enableRegistration();
}

void SettingsWindow::placeCentred()
{
    SecondaryWindow::placeFixedCentred(this, OuterSize, m_owner);
}

void SettingsWindow::enableRegistration()
{
    ui->Button1->setEnabled(true);
}

void SettingsWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    returnToMainWindow();
}

void SettingsWindow::returnToMainWindow()
{
    SecondaryWindow::returnTo(m_owner);
}

void SettingsWindow::leave()
{
    hide();
    SecondaryWindow::returnTo(m_owner);
}

void SettingsWindow::useBuiltInTemplate()
{
    ui->Button4->setEnabled(false);
    ui->Edit1->clear();
}

void SettingsWindow::useTemplateFile()
{
    ui->Button4->setEnabled(true);
}

void SettingsWindow::chooseTemplate()
{
    const QString path = m_chooseFile(this, QStringLiteral("Tnl (*.tnl)"));
    if (!path.isEmpty())
        ui->Edit1->setText(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

void SettingsWindow::accept()
{
    // The interface is built once, at start: a new language waits for the next one.
    // The box lists the choices in the order of InterfaceLanguage.
    const auto language = InterfaceLanguage(ui->language->currentIndex());
    if (!runCommand(this, [&] {
            m_store.setTemplatePath(ui->Edit1->text());
            m_store.setFitText(ui->fitText->isChecked());
            m_store.setPaper(paperChoiceName(PaperChoice(ui->paper->currentIndex())));
            m_store.setAskToGrow(ui->askGrow->isChecked());
            if (language != m_storedLanguage)
                m_store.setInterfaceLanguage(language);
        }))
        return;
    m_sheet.setFitText(ui->fitText->isChecked());
    if (language != m_storedLanguage) {
        m_storedLanguage = language;
        QMessageBox::information(this, windowTitle(), tr("Язык интерфейса сменится при следующем запуске программы."));
    }
    leave();
}

void SettingsWindow::cancel()
{
    leave();
}

void SettingsWindow::registerProgram()
{
    const QString program = QCoreApplication::applicationFilePath();
    const bool registered = runCommand(this, [&] {
        // A path the association cannot carry is refused before anything is written.
        if (ui->tnl->isChecked())
            FileAssociation::checkProgramPath(program);
        m_store.setInstallDir(QDir::toNativeSeparators(QFileInfo(program).absolutePath() + QLatin1Char('/')));
        if (ui->tnl->isChecked())
            m_association.registerProgram(program, QStringLiteral(":/icons/tarnisol.svg"));
    });
    if (!registered)
        return;
    ui->Button1->setEnabled(false);
    ui->Button2->setEnabled(true);
}

void SettingsWindow::unregisterProgram()
{
    if (!runCommand(this, [this] { m_association.unregisterProgram(); }))
        return;
    ui->Button1->setEnabled(true);
    ui->Button2->setEnabled(false);
}
