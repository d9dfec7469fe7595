/*
 * Offers two ways to clear the list model and one to leave it alone. Each button hides the dialog
 * and keeps the object, so m_shownBefore and the window's place carry over to the next showing.
 */
#include "app/clearlistdialog.h"
#include "ui_clearlistdialog.h"

#include "app/formstyle.h"
#include "app/secondarywindow.h"
#include "lists/listeditormodel.h"

#include <QScreen>
#include <QShowEvent>

ClearListDialog::ClearListDialog(ListEditorModel &model, const QWidget &owner)
    : ui(new Ui::ClearListDialog), m_model(model)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setModal(false);
    SecondaryWindow::setUp(this, owner);
    setFixedSize(286, 74);
    ui->Image1->setPixmap(FormStyle::icon(QStringLiteral("clear")).pixmap(32, 32));
    // Enter runs clearAll unless another button has the focus.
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
    // Centred on the screen the first time; later where the user left it.
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Half the frame is taken off the centre to get the corner: a frame of 300 by 100 in an
        // area centred on (960, 520) goes to (810, 470).
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

void ClearListDialog::clearAll()
{
    m_model.clearAll();
    hide();
}

void ClearListDialog::clearList()
{
    m_model.clearList();
    hide();
}

void ClearListDialog::cancel()
{
    reject();
}
