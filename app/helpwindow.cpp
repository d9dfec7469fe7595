/*
 * Shows a local HTML page in a text browser above a row of buttons. A caller loads the page and
 * raises the window in one call; clicked links then come back to the window, which loads them
 * itself or passes them to the desktop. The browser's source is the only record of the current
 * page, so links and the hand-over to the desktop follow what is open now, not the page first
 * shown.
 */
#include "app/helpwindow.h"

#include "app/helppage.h"
#include "app/secondarywindow.h"
#include "app/windowplace.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

// The owner is kept by reference and its frame is read when a hidden window is shown, so it must
// outlive such calls.
HelpWindow::HelpWindow(QWidget &owner) : QWidget(nullptr, Qt::Window), m_owner(owner)
{
    setObjectName(QStringLiteral("HelpWindow"));
    SecondaryWindow::setUp(this, owner);
    setWindowTitle(tr("Справка"));

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Links between the program's pages stay here; addresses on the web go to the desktop.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);

    auto *back = new QPushButton(tr("Назад"), this);
    back->setObjectName(QStringLiteral("HelpBack"));
    back->setEnabled(false);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    auto *inBrowser = new QPushButton(tr("Открыть в браузере"), this);
    inBrowser->setObjectName(QStringLiteral("OpenInBrowser"));
    connect(inBrowser, &QPushButton::clicked, this, &HelpWindow::openInBrowser);
    auto *close = new QPushButton(tr("Закрыть"), this);
    close->setObjectName(QStringLiteral("HelpClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(inBrowser);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addLayout(buttons);
    resize(640, 560);
}

void HelpWindow::showPage(const QString &page)
{
    const QUrl url = QUrl::fromLocalFile(page);
    if (m_browser->source() != url) {
        m_browser->setSource(url);
        // Loading a page puts the one before it into the history; uncleared, the back button would
        // lead to an earlier showing's page.
        m_browser->clearHistory();
    }
    if (!isVisible())
        WindowPlace::moveOnScreen(this, centredOn(m_owner.frameGeometry(), frameGeometry().size()));
    SecondaryWindow::bringToFront(this);
}

void HelpWindow::followLink(const QUrl &url)
{
    if (url.isLocalFile() || url.isRelative()) {
        m_browser->setSource(m_browser->source().resolved(url));
        return;
    }
    if (!QDesktopServices::openUrl(url))
        QMessageBox::warning(this, tr("Справка"),
                             tr("Адрес «%1» не открыт: в системе нет программы, которая его открывает.")
                                 .arg(url.toDisplayString()));
}

void HelpWindow::openInBrowser()
{
    // toLocalFile() drops a fragment, so the desktop gets the plain file.
    const QString problem = HelpPage::openInBrowser(m_browser->source().toLocalFile());
    if (!problem.isEmpty())
        QMessageBox::warning(this, tr("Справка"), problem);
}
