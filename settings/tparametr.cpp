#include "tparametr.h"
#include "ui_tparametr.h"

#include "sleeveerror.h"
#include "ttarnisol.h"
#include "windowplacement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QShowEvent>
#include <QWindow>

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
    ui->setupUi(this);
    tnl = ui->tnl;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    Button3 = ui->Button3;
    Button4 = ui->Button4;
    ok = ui->ok;
    RadioButton1 = ui->RadioButton1;
    RadioButton2 = ui->RadioButton2;
    Edit1 = ui->Edit1;
    // The form's font where it exists, else one of the same measure, so
    // that the captions fit their controls.
    QFont formFont = font();
    formFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    formFont.setPixelSize(11);
    setFont(formFont);
    setWindowIcon(mainWindow.windowIcon());

    // The path is only shown, never typed: black as any text, though disabled.
    QPalette palette = Edit1->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    Edit1->setPalette(palette);

    connect(Button1, &QPushButton::clicked, this, &Tparametr::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tparametr::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &Tparametr::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &Tparametr::Button4Click);
    connect(ok, &QPushButton::clicked, this, &Tparametr::okClick);
    // A radio button's handler runs when it becomes checked, by a click or from code.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            RadioButton1Click();
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            RadioButton2Click();
    });
    FormCreate();
}

Tparametr::~Tparametr() = default;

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
    m_main.runCommand([&] { path = m_store.templatePath(); });
    Edit1->setText(path);
    if (Edit1->text().isEmpty())
        RadioButton1->setChecked(true);
    else
        RadioButton2->setChecked(true);
}

void Tparametr::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    FormShow();
    FormActivate();
}

void Tparametr::FormShow()
{
    // The size is that of the whole window, frame included, where the window
    // system tells the frame.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    setFixedSize(OuterSize.shrunkBy(frame));
    if (windowHandle() && m_main.windowHandle())
        windowHandle()->setTransientParent(m_main.windowHandle());
    move(centredOn(m_main.frameGeometry(), frameGeometry().size()));
}

void Tparametr::FormActivate()
{
    Button1->setEnabled(true);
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
    hide();
    m_main.returnFromSecondaryWindow();
}

void Tparametr::RadioButton1Click()
{
    Button4->setEnabled(false);
    Edit1->clear();
}

void Tparametr::RadioButton2Click()
{
    Button4->setEnabled(true);
}

void Tparametr::Button4Click()
{
    const QString path = m_chooseFile(this, QStringLiteral("Tnl (*.tnl)"));
    if (!path.isEmpty())
        Edit1->setText(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

void Tparametr::okClick()
{
    if (!attempt([this] { m_store.setTemplatePath(Edit1->text()); }))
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
        m_store.setInstallDir(QDir::toNativeSeparators(QFileInfo(program).absolutePath() + QLatin1Char('/')));
        if (tnl->isChecked())
            m_association.registerProgram(program, QStringLiteral(":/icons/tarnisol.svg"));
    });
    if (!registered)
        return;
    Button1->setEnabled(false);
    Button2->setEnabled(true);
}

void Tparametr::Button2Click()
{
    if (!attempt([this] { m_association.unregisterProgram(); }))
        return;
    Button1->setEnabled(true);
    Button2->setEnabled(false);
}
