/*
 * A window of fixed size that disables the main window when shown and hands control back to it
 * when closed. OK, Enter, Esc and both links all end in close(), so closeEvent is the one place
 * that calls returnFromSecondaryWindow. The links are plain labels, whose mouse events reach this
 * window through its event filter.
 */
#include "tform3.h"
#include "formstyle.h"
#include "windowkeys.h"
#include "ui_tform3.h"

#include "ttarnisol.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QShowEvent>

QUrl TForm3::webAddress()
{
    return QUrl(QStringLiteral("https://tarnisol.example.org/"));
}

QUrl TForm3::mailAddress()
{
    return QUrl(QStringLiteral("mailto:tarnisol@example.org?subject=Tarnisol%20версия%203.1%20final"));
}

TForm3::TForm3(TTarnisol &mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TForm3>()),
      m_main(mainWindow)
{
    // Owned by this window as its QObject child, so it needs no delete. Enter and Esc both do what
    // OK does.
    new WindowKeys(this, [this] { OKClick(); }, [this] { OKClick(); });
    ui->setupUi(this);
    FormStyle::useFormFont(this);
    setWindowIcon(mainWindow.windowIcon());

    QFont link(QStringLiteral("Times New Roman"));
    link.setPixelSize(13);
    link.setBold(true);
    link.setUnderline(true);
    for (QLabel *label : {ui->Label2, ui->Label5}) {
        label->setFont(link);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        label->setPalette(palette);
        // A QLabel has no clicked signal, so eventFilter makes one from the mouse release.
        label->installEventFilter(this);
    }
    connect(ui->OK, &QPushButton::clicked, this, &TForm3::OKClick);
}

TForm3::~TForm3() = default;

bool TForm3::eventFilter(QObject *watched, QEvent *event)
{
    // A label is clicked when the left button goes up over it, as a button is.
    if ((watched == ui->Label2 || watched == ui->Label5) && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto *label = static_cast<QLabel *>(watched);
        // The label that took the press also gets the release when the pointer has moved off it,
        // so the position is checked: a release at x = -3 opens nothing.
        if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
            if (watched == ui->Label2)
                Button1Click();
            else
                Button2Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm3::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored; the
    // window is then already placed and the main window disabled.
    if (event->spontaneous())
        return;
    FormShow();
    FormActivate();
}

void TForm3::FormShow()
{
    FormStyle::placeFixedCentred(this, OuterSize, m_main);
}

void TForm3::FormActivate()
{
    // Undone by FormClose; without that call the main window would stay disabled.
    m_main.setEnabled(false);
}

void TForm3::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    FormClose();
}

void TForm3::FormClose()
{
    m_main.returnFromSecondaryWindow();
}

void TForm3::OKClick()
{
    // Closing gives the focus back to the main window.
    close();
}

void TForm3::Button1Click()
{
    // Whether the desktop could open the page is not reported.
    QDesktopServices::openUrl(webAddress());
    close();
}

void TForm3::Button2Click()
{
    QDesktopServices::openUrl(mailAddress());
    close();
}
