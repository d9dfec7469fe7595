#include "app/clearlistdialog.h"
#include "app/formstyle.h"
#include "ui_clearlistdialog.h"

#include "app/listeditorwindow.h"
#include "app/mainwindow.h"

#include <QScreen>
#include <QShowEvent>

ClearListDialog::ClearListDialog(MainWindow &mainWindow) : ui(new Ui::ClearListDialog), m_main(mainWindow)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setModal(false);
    FormStyle::useFormFont(this);
    setWindowIcon(mainWindow.windowIcon());
    setFixedSize(286, 74);
    ui->Image1->setPixmap(QIcon(QStringLiteral(":/icons/clear.svg")).pixmap(32, 32));
    ui->OKBtn2->setDefault(true);

    connect(ui->OKBtn2, &QPushButton::clicked, this, &ClearListDialog::clearAll);
    connect(ui->Button1, &QPushButton::clicked, this, &ClearListDialog::clearList);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &ClearListDialog::cancel);
}

ClearListDialog::~ClearListDialog() = default;

void ClearListDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shownBefore || event->spontaneous())
        return;
    m_shownBefore = true;
    if (const QScreen *screen = m_main.screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

void ClearListDialog::clearAll()
{
    m_main.listEditor()->model().clearAll();
    hide();
}

void ClearListDialog::clearList()
{
    m_main.listEditor()->model().clearList();
    hide();
}

void ClearListDialog::cancel()
{
    reject();
}
