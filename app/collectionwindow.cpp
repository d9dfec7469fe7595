#include "app/collectionwindow.h"
#include "ui_collectionwindow.h"

#include "app/commandrunner.h"
#include "app/secondarywindow.h"
#include "app/windowkeys.h"
#include "printing/paper.h"
#include "settings/registrystore.h"
#include "sheet/layout.h"
#include "sheet/layouts.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

CollectionWindow::CollectionWindow(QWidget &owner)
    : QWidget(nullptr, Qt::Window),
      ui(std::make_unique<Ui::CollectionWindow>()),
      m_owner(owner),
      m_chooseFolder([](QWidget *parent, const QString &start) {
          return QFileDialog::getExistingDirectory(parent, QString(), start);
      })
{
    new WindowKeys(this, [this] { start(); }, [this] { close(); });
    ui->setupUi(this);
    SecondaryWindow::setUp(this, owner);
    for (const Layout *layout : Layouts::all())
        ui->layout->addItem(layout->caption(), layout->name);
    connect(ui->chooseFolder, &QPushButton::clicked, this, &CollectionWindow::chooseMusicFolder);
    connect(ui->chooseTarget, &QPushButton::clicked, this, &CollectionWindow::chooseTargetFolder);
    connect(ui->start, &QPushButton::clicked, this, &CollectionWindow::start);
    connect(ui->stop, &QPushButton::clicked, this, &CollectionWindow::stop);
    connect(ui->close, &QPushButton::clicked, this, &QWidget::close);
    enableControls(true);
}

CollectionWindow::~CollectionWindow()
{
    stop();
    if (m_worker.joinable())
        m_worker.join();
}

void CollectionWindow::chooseMusicFolder()
{
    const QString folder = m_chooseFolder(this, ui->folder->text());
    if (!folder.isEmpty())
        ui->folder->setText(QDir::toNativeSeparators(folder));
}

void CollectionWindow::chooseTargetFolder()
{
    const QString folder = m_chooseFolder(this, ui->target->text());
    if (!folder.isEmpty())
        ui->target->setText(QDir::toNativeSeparators(folder));
}

void CollectionWindow::enableControls(bool idle)
{
    for (QWidget *w : {static_cast<QWidget *>(ui->folder), static_cast<QWidget *>(ui->target),
                       static_cast<QWidget *>(ui->chooseFolder), static_cast<QWidget *>(ui->chooseTarget),
                       static_cast<QWidget *>(ui->layout), static_cast<QWidget *>(ui->start)})
        w->setEnabled(idle);
    ui->stop->setEnabled(!idle);
}

void CollectionWindow::start()
{
    if (running())
        return;
    const QString folder = QDir::fromNativeSeparators(ui->folder->text().trimmed());
    const QString target = QDir::fromNativeSeparators(ui->target->text().trimmed());
    if (folder.isEmpty() || target.isEmpty()) {
        QMessageBox::warning(this, tr("Конверты для коллекции"),
                             tr("Укажите папку с музыкой и куда записать конверты."));
        return;
    }
    // The paper is settled here, once: the print system is asked on this thread.
    CollectionRun::Options options{folder, target, ui->layout->currentData().toString()};
    if (!runCommand(this, [&] { options.paper = choosePaper(storedPaperChoice(RegistryStore())); }))
        return;
    ui->made->clear();
    ui->progress->setRange(0, 0);
    ui->progress->setValue(0);
    enableControls(false);
    m_run = std::make_unique<CollectionRun>();
    // The run reports from its threads; the window hears of it in its own.
    // The window outlives the run: its destructor waits for the worker.
    auto post = [this](std::function<void()> f) { QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection); };
    m_run->onFound = [this, post](int total) { post([this, total] { showFound(total); }); };
    m_run->onAlbum = [this, post](const CollectionRun::AlbumResult &r) { post([this, r] { showAlbum(r); }); };
    m_run->onWarning = [this, post](const QString &text) { post([this, text] { showWarning(text); }); };
    CollectionRun *run = m_run.get();
    m_worker = std::thread([this, run, options, post] {
        const CollectionRun::Summary summary = run->run(options);
        post([this, summary] { showSummary(summary); });
    });
}

void CollectionWindow::stop()
{
    if (m_run)
        m_run->stop();
}

void CollectionWindow::showFound(int total)
{
    ui->progress->setRange(0, std::max(1, total));
    ui->progress->setValue(0);
}

void CollectionWindow::showAlbum(const CollectionRun::AlbumResult &r)
{
    ui->progress->setValue(ui->progress->value() + 1);
    const QString number = QStringLiteral("%1/%2").arg(r.number).arg(r.total);
    if (!r.error.isEmpty())
        ui->made->addItem(tr("%1 «%2»: не сделан: %3").arg(number, QDir::toNativeSeparators(r.folder), r.error));
    else
        ui->made->addItem(tr("%1 «%2»: названий %3, %4")
                              .arg(number, r.album)
                              .arg(r.names)
                              .arg(QDir::toNativeSeparators(r.file))
                          + (r.cover.isEmpty() ? QString() : QStringLiteral(". ") + r.cover));
    ui->made->scrollToBottom();
}

void CollectionWindow::showWarning(const QString &text)
{
    ui->made->addItem(tr("Предупреждение: %1").arg(text));
}

void CollectionWindow::showSummary(const CollectionRun::Summary &summary)
{
    if (m_worker.joinable())
        m_worker.join();
    m_run.reset();
    if (ui->progress->maximum() == 0)
        ui->progress->setRange(0, 1);
    if (!summary.error.isEmpty())
        ui->made->addItem(tr("Конверты для коллекции не сделаны: %1.").arg(summary.error));
    else if (summary.stopped)
        ui->made->addItem(tr("Остановлено: конвертов сделано %1 из %2.").arg(summary.made).arg(summary.total));
    else
        ui->made->addItem(tr("Готово: альбомов %1, конвертов сделано %2, не сделано %3.")
                              .arg(summary.total)
                              .arg(summary.made)
                              .arg(summary.failed));
    ui->made->scrollToBottom();
    enableControls(true);
    emit finished();
}

void CollectionWindow::closeEvent(QCloseEvent *event)
{
    stop();
    QWidget::closeEvent(event);
    SecondaryWindow::returnTo(m_owner);
}
