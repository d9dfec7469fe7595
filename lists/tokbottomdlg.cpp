/*
 * Sets up the clear dialog and applies the chosen clearing to the list editor's model. The two
 * clearing buttons look the model up through the main window at each click and then hide the
 * dialog, which can be shown again later.
 */
#include "tokbottomdlg.h"
#include "formstyle.h"
#include "ui_tokbottomdlg.h"

#include "tform2.h"
#include "ttarnisol.h"

#include <QScreen>
#include <QShowEvent>

TOKBottomDlg::TOKBottomDlg(TTarnisol &mainWindow) : ui(new Ui::TOKBottomDlg), m_main(mainWindow)
{
    ui->setupUi(this);
    // This call replaces the whole set of flags, so the title bar, system menu and close box are
    // named along with staying on top.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    // Keeps this dialog out of Qt's decision to quit when the last window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setModal(false);
    FormStyle::useFormFont(this);
    setWindowIcon(mainWindow.windowIcon());
    setFixedSize(286, 74);
    ui->Image1->setPixmap(QIcon(QStringLiteral(":/icons/clear.svg")).pixmap(32, 32));
    ui->OKBtn2->setDefault(true);

    connect(ui->OKBtn2, &QPushButton::clicked, this, &TOKBottomDlg::OKBtn2Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TOKBottomDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &TOKBottomDlg::CancelBtnClick);
}

TOKBottomDlg::~TOKBottomDlg() = default;

void TOKBottomDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example after minimising. Centring
    // once leaves the dialog where the user has moved it since.
    if (m_shownBefore || event->spontaneous())
        return;
    m_shownBefore = true;
    if (const QScreen *screen = m_main.screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

void TOKBottomDlg::OKBtn2Click()
{
    m_main.listEditor()->model().clearAll();
    hide();
}

void TOKBottomDlg::OKBtnClick()
{
    m_main.listEditor()->model().clearList();
    hide();
}

void TOKBottomDlg::CancelBtnClick()
{
    reject();
}
