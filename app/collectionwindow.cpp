/*
 * Runs a CollectionRun on a worker thread and lists its results as they come. start() reads the
 * fields, creates the run and launches the thread; the run's callbacks and the final summary are
 * posted as queued calls, so widgets are touched only in the interface thread. showSummary joins
 * the thread and drops the run, which makes running() false and allows another start. stop() only
 * asks the run to end: the window stays busy until the summary arrives.
 */
#include "app/collectionwindow.h"
#include "ui_collectionwindow.h"

#include "app/commandrunner.h"
#include "files/sleeveerror.h"
#include "app/secondarywindow.h"
#include "app/windowkeys.h"
#include "printing/paper.h"
#include "settings/registrystore.h"
#include "sheet/layout.h"
#include "sheet/layouts.h"

#include "app/windowplace.h"
#include "settings/windowplacement.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QListWidget>
#include <QUrl>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include <limits>

namespace {
// What a line of the results carries: its album's number, and the file made.
constexpr int AlbumNumberRole = Qt::UserRole;
// Set only on lines that have a file; openResult ignores the others.
constexpr int FileRole = Qt::UserRole + 1;
} // namespace

CollectionWindow::CollectionWindow(QWidget &owner)
    : QWidget(nullptr, Qt::Window),
      ui(std::make_unique<Ui::CollectionWindow>()),
      m_owner(owner),
      m_chooseFolder([](QWidget *parent, const QString &start) {
          return QFileDialog::getExistingDirectory(parent, QString(), start);
      })
{
    ui->setupUi(this);
    // Enter on a result opens it (the list passes the key on once it has).
    new WindowKeys(
        this,
        [this] {
            if (!ui->made->hasFocus())
                start();
        },
        [this] { close(); });
    SecondaryWindow::setUp(this, owner);
    // The caption is for the user; the name travels as item data, and start() hands it to the run.
    for (const Layout *layout : Layouts::all())
        ui->layout->addItem(layout->caption(), layout->name);
    connect(ui->chooseFolder, &QPushButton::clicked, this, &CollectionWindow::chooseMusicFolder);
    connect(ui->chooseTarget, &QPushButton::clicked, this, &CollectionWindow::chooseTargetFolder);
    connect(ui->start, &QPushButton::clicked, this, &CollectionWindow::start);
    connect(ui->stop, &QPushButton::clicked, this, &CollectionWindow::stop);
    connect(ui->close, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->made, &QListWidget::itemActivated, this, &CollectionWindow::openResult);
    enableControls(true);
}

CollectionWindow::~CollectionWindow()
{
    // Asking the run to stop first keeps the join from lasting for the whole collection. The join
    // is needed because the thread uses this window and m_run, and destroying a joinable
    // std::thread terminates the program.
    stop();
    if (m_worker.joinable())
        m_worker.join();
}

void CollectionWindow::chooseMusicFolder()
{
    // The dialog starts from the field's present text, and an empty answer leaves the field as it
    // was.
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
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QWidget *w : {static_cast<QWidget *>(ui->folder), static_cast<QWidget *>(ui->target),
                       static_cast<QWidget *>(ui->chooseFolder), static_cast<QWidget *>(ui->chooseTarget),
                       static_cast<QWidget *>(ui->layout), static_cast<QWidget *>(ui->start)})
        w->setEnabled(idle);
    ui->stop->setEnabled(!idle);
}

void CollectionWindow::start()
{
    // Assigning to a joinable std::thread terminates the program, and the worker still uses m_run.
    // The disabled button is not enough of a guard, since the Enter key also leads here.
    if (running())
        return;
    const QString folder = QDir::fromNativeSeparators(ui->folder->text().trimmed());
    const QString target = QDir::fromNativeSeparators(ui->target->text().trimmed());
    if (folder.isEmpty() || target.isEmpty()) {
        QMessageBox::warning(this, tr("Конверты для коллекции"),
                             tr("Укажите папку с музыкой и куда записать конверты."));
        return;
    }
    // The paper is settled here, once, as for a PDF export: no printer receives these pages.
    CollectionRun::Options options{folder, target, ui->layout->currentData().toString()};
    options.paper = exportPaper(storedPaperChoice(RegistryStore()));
    ui->made->clear();
    m_lastNumber = 0;
    // A range of 0 to 0 makes the bar a busy indicator until showFound learns the number of
    // albums.
    ui->progress->setRange(0, 0);
    ui->progress->setValue(0);
    enableControls(false);
    m_run = std::make_unique<CollectionRun>();
    // The run reports from its threads; the window hears of it in its own.
    // The window outlives the run: its destructor waits for the worker.
    auto post = [this](std::function<void()> f) { QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection); };
    m_run->onFound = [this, post](int total) { post([this, total] { showFound(total); }); };
    // The result is copied into the queued call, because the reference may no longer be valid when
    // the interface thread gets to it.
    m_run->onAlbum = [this, post](const CollectionRun::AlbumResult &r) { post([this, r] { showAlbum(r); }); };
    m_run->onWarning = [this, post](const QString &text) { post([this, text] { showWarning(text); }); };
    // The plain pointer stays valid for the thread's whole life: m_run is reset only after the
    // join.
    CollectionRun *run = m_run.get();
    m_worker = std::thread([this, run, options, post] {
        CollectionRun::Summary summary;
        // Nothing may leave the thread: the window says what went wrong.
        try {
            summary = run->run(options);
        } catch (...) {
            summary.error = SleeveError::currentMessage();
        }
        // Calls posted to the window earlier are handled before this one.
        post([this, summary] { showSummary(summary); });
    });
}

void CollectionWindow::stop()
{
    // There is no run before the first start or after a summary; closing and destroying the window
    // call this then too.
    if (m_run)
        m_run->stop();
}

void CollectionWindow::showFound(int total)
{
    // With no albums found, a maximum of 0 would turn the bar back into a busy indicator, hence at
    // least 1.
    ui->progress->setRange(0, std::max(1, total));
    ui->progress->setValue(0);
}

QListWidgetItem *CollectionWindow::addResultLine(int number, const QString &text, const QString &file)
{
    int row = ui->made->count();
    while (row > 0 && ui->made->item(row - 1)->data(AlbumNumberRole).toInt() > number)
        --row;
    auto *item = new QListWidgetItem(text);
    item->setData(AlbumNumberRole, number);
    if (!file.isEmpty())
        item->setData(FileRole, file);
    ui->made->insertItem(row, item);
    return item;
}

void CollectionWindow::showAlbum(const CollectionRun::AlbumResult &r)
{
    // Counts reports, failed albums included, rather than using r.number, since albums may finish
    // out of order.
    ui->progress->setValue(ui->progress->value() + 1);
    m_lastNumber = std::max(m_lastNumber, r.number);
    const QString number = QStringLiteral("%1/%2").arg(r.number).arg(r.total);
    QListWidgetItem *item;
    // A failed album's line gets no file. A missing cover is not a failure: its reason is added to
    // the line, which still opens the file.
    if (!r.error.isEmpty())
        item = addResultLine(r.number, tr("%1 «%2»: не сделан: %3").arg(number, QDir::toNativeSeparators(r.folder), r.error));
    else
        item = addResultLine(r.number,
                             tr("%1 «%2»: названий %3, %4")
                                     .arg(number, r.album)
                                     .arg(r.names)
                                     .arg(QDir::toNativeSeparators(r.file))
                                 + (r.cover.isEmpty() ? QString()
                                                             : tr(" (обложка не поставлена: %1)").arg(r.cover)),
                             r.file);
    ui->made->scrollToItem(item);
}

void CollectionWindow::showWarning(const QString &text)
{
    // A warning belongs to no album: it stays after those already listed.
    addResultLine(m_lastNumber, tr("Предупреждение: %1").arg(text));
}

void CollectionWindow::showSummary(const CollectionRun::Summary &summary)
{
    // The summary is the worker's last act, so this wait is short. Joining comes before the run is
    // destroyed and before finished() is emitted, so a listener may call start() again at once.
    if (m_worker.joinable())
        m_worker.join();
    m_run.reset();
    // The maximum is still 0 when the run ended before showFound; a real range stops the busy
    // animation.
    if (ui->progress->maximum() == 0)
        ui->progress->setRange(0, 1);
    QString text;
    if (!summary.error.isEmpty())
        text = tr("Конверты для коллекции не сделаны: %1.").arg(summary.error);
    else if (summary.stopped)
        text = tr("Остановлено: конвертов сделано %1 из %2.").arg(summary.made).arg(summary.total);
    else
        text = tr("Готово: альбомов %1, конвертов сделано %2, не сделано %3.")
                   .arg(summary.total)
                   .arg(summary.made)
                   .arg(summary.failed);
    // The largest int as the number puts the summary below the other lines.
    ui->made->scrollToItem(addResultLine(std::numeric_limits<int>::max(), text));
    enableControls(true);
    emit finished();
}

void CollectionWindow::openResult(QListWidgetItem *item)
{
    const QString file = item ? item->data(FileRole).toString() : QString();
    if (file.isEmpty())
        return;
    const QString shown = QDir::toNativeSeparators(file);
    if (!QFileInfo(file).isFile())
        QMessageBox::warning(this, tr("Конверты для коллекции"),
                             tr("Файл «%1» не открыт: его больше нет.").arg(shown));
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        QMessageBox::warning(this, tr("Конверты для коллекции"),
                             tr("Файл «%1» не открыт: в системе нет программы, которая показывает PDF.").arg(shown));
}

void CollectionWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Over the window it was opened from, as the other secondary windows come.
    WindowPlace::moveOnScreen(this, centredOn(m_owner.frameGeometry(), frameGeometry().size()));
}

void CollectionWindow::closeEvent(QCloseEvent *event)
{
    // Closing does not wait for the worker; while the window object exists, the summary is still
    // handled after it is hidden.
    stop();
    QWidget::closeEvent(event);
    SecondaryWindow::returnTo(m_owner);
}
