/*
 * Shows a fixed-size notice window in which two labels act as links. The constructor styles both
 * labels and sends their mouse events through eventFilter, which opens the web page or starts a
 * mail and then closes the window. Showing the window disables the owner and closeEvent returns to
 * it, so the two steps have to stay paired.
 */
#include "app/aboutwindow.h"
#include "ui_aboutwindow.h"

#include "app/secondarywindow.h"
#include "app/windowkeys.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QShowEvent>

QUrl AboutWindow::webAddress()
{
    return QUrl(QStringLiteral("https://tarnisol.example.org/"));
}

QUrl AboutWindow::mailAddress()
{
    return QUrl(QStringLiteral("mailto:tarnisol@example.org?subject=Tarnisol%20версия%203.1%20final"));
}

// The base gets no parent, yet a reference to owner is kept, so the owner must outlive this
// window.
AboutWindow::AboutWindow(QWidget &owner)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::AboutWindow>()),
      m_owner(owner)
{
    // There is nothing to confirm here, so both key actions close the window.
    new WindowKeys(this, [this] { closeWindow(); }, [this] { closeWindow(); });
    ui->setupUi(this);
    SecondaryWindow::setUp(this, owner);

    QFont link(QStringLiteral("Times New Roman"));
    link.setPixelSize(13);
    link.setBold(true);
    link.setUnderline(true);
    for (QLabel *label : {ui->Label2, ui->Label5}) {
        label->setFont(link);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        label->setPalette(palette);
        label->installEventFilter(this);
    }
    connect(ui->OK, &QPushButton::clicked, this, &AboutWindow::closeWindow);
}

AboutWindow::~AboutWindow() = default;

bool AboutWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A label is clicked when the left button goes up over it, as a button is.
    if ((watched == ui->Label2 || watched == ui->Label5) && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto *label = static_cast<QLabel *>(watched);
        // The position is in the label's own coordinates, as rect() is. A button pressed on the
        // label but released outside it opens nothing.
        if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
            if (watched == ui->Label2)
                openWebPage();
            else
                writeMail();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AboutWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimized
    // window: it must not move the window back to the centre.
    if (event->spontaneous())
        return;
    placeCentred();
    disableMainWindow();
}

void AboutWindow::placeCentred()
{
    SecondaryWindow::placeFixedCentred(this, OuterSize, m_owner);
}

void AboutWindow::disableMainWindow()
{
    m_owner.setEnabled(false);
}

void AboutWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    returnToMainWindow();
}

void AboutWindow::returnToMainWindow()
{
    SecondaryWindow::returnTo(m_owner);
}

void AboutWindow::closeWindow()
{
    // Closing gives the focus back to the main window.
    close();
}

void AboutWindow::openWebPage()
{
    // Whether the desktop could open the page is not reported.
    QDesktopServices::openUrl(webAddress());
    close();
}

void AboutWindow::writeMail()
{
    QDesktopServices::openUrl(mailAddress());
    close();
}
