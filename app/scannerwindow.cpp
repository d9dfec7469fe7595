#include "app/scannerwindow.h"
#include "ui_scannerwindow.h"

#include "app/commandrunner.h"
#include "app/secondarywindow.h"
#include "lists/scannersettings.h"
#include "lists/scantransfer.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QEventLoop>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

ScannerWindow::ScannerWindow(ListEditorModel &model, ScannerSettings &settings, QWidget &owner)
    : ui(new Ui::ScannerWindow), m_model(model), m_settings(settings), m_owner(owner)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    SecondaryWindow::setUp(this, owner);
    setFixedSize(480, 600);
    move(293, 97);

    QPalette white = ui->ur->palette();
    white.setColor(QPalette::Window, Qt::white);
    ui->ur->setPalette(white);
    ui->UpDown1->setRange(0, 99);
    ui->UpDown1->setPosition(1);
    ui->tags->setChecked(m_settings.tagTitles());
    // The items stand in the order of TagText::Encoding.
    ui->tagEncoding->setCurrentIndex(int(m_settings.tagEncoding()));

    connect(ui->go, &QPushButton::clicked, this, &ScannerWindow::startScan);
    connect(ui->Button1, &QPushButton::clicked, this, &ScannerWindow::browseFolder);
    connect(ui->UpDown1, &UpDownArrows::clicked, this, &ScannerWindow::showLevel);
    connect(ui->Button2, &QPushButton::clicked, this, &ScannerWindow::clearResults);
    connect(ui->Button3, &QPushButton::clicked, this, &ScannerWindow::transfer);
    connect(ui->close2, &QPushButton::clicked, this, &ScannerWindow::closeOrStop);
    connect(ui->tags, &QCheckBox::toggled, this,
            [this](bool on) { runCommand(this, [&] { m_settings.setTagTitles(on); }); });
    connect(ui->tagEncoding, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { runCommand(this, [&] { m_settings.setTagEncoding(TagText::Encoding(index)); }); });
}

ScannerWindow::~ScannerWindow() = default;

void ScannerWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        clearResultsOnShow();
}

// Each opening starts with an empty result list; options, mask, path and
// level stay as they were.
void ScannerWindow::clearResultsOnShow()
{
    ui->kol->setText(QStringLiteral("0"));
    ui->filelist->clear();
}

void ScannerWindow::startScan()
{
    if (m_scanning)
        return;
    const ScanParameters parameters{ui->mask->text(), ui->path2->text(), ui->ur->text(), ui->tags->isChecked(),
                                    TagText::Encoding(ui->tagEncoding->currentIndex())};
    if (parameters == m_scanner.lastScan())
        return;
    runCommand(this, [&] { scan(parameters); });
}

// The walk, and with it every read of a file's tags, runs in a thread of its
// own: no file can hold the window, and "Закрыть" or Esc stops the walk at
// TagLib's next read of the file it is in. What it has found is shown every
// few milliseconds rather than after every line, so that a large tree scans
// at the speed of the file system; the scanner's own loop runs meanwhile, so
// the window stays live, and the lines keep the order the walk found them in.
void ScannerWindow::scan(const ScanParameters &parameters)
{
    emit scanned(parameters.path);
    const int counted = scanCounterValue(ui->kol->text());
    if (!m_scanner.prepare(parameters))
        return;
    QMutex lock;
    QStringList found; // by the walk, not yet shown
    qint64 shown = 0;
    auto show = [&] {
        QStringList batch;
        {
            QMutexLocker locked(&lock);
            batch.swap(found);
        }
        if (batch.isEmpty())
            return;
        ui->filelist->addItems(batch);
        shown += batch.size();
        ui->kol->setText(QString::number(counted + shown));
        // The list lays its new lines out now, not once the scan is over.
        ui->filelist->doItemsLayout();
    };
    m_scanner.setLineSink([&](const QString &line) {
        QMutexLocker locked(&lock);
        found.append(line);
    });

    m_scanning = true;
    const auto done = qScopeGuard([this] {
        m_scanning = false;
        m_scanner.setLineSink({});
    });
    QEventLoop loop;
    std::unique_ptr<QThread> walk(QThread::create([this] { m_scanner.run(); }));
    // Deep enough for any folder tree of 99 levels and for TagLib.
    walk->setStackSize(8 * 1024 * 1024);
    connect(walk.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer repaint;
    connect(&repaint, &QTimer::timeout, this, show);
    repaint.start(m_repaintInterval);
    walk->start();
    loop.exec();
    walk->wait();
    // Whatever was found stays, a stopped scan's lines too.
    show();
    ui->kol->setText(QString::number(counted + shown));
    emit scanEnded();
}

void ScannerWindow::browseFolder()
{
    if (m_scanning)
        return;
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Укажите путь"),
                                                             ui->path2->text(), QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        ui->path2->setText(QDir::toNativeSeparators(folder));
}

void ScannerWindow::showLevel()
{
    ui->ur->setText(QString::number(ui->UpDown1->position()));
}

void ScannerWindow::clearResults()
{
    if (m_scanning)
        return;
    ui->filelist->clear();
    ui->kol->setText(QStringLiteral("0"));
}

void ScannerWindow::transfer()
{
    if (m_scanning)
        return;
    runCommand(this, [this] {
        const int count = scanTransferCount(ui->kol->text(), ui->filelist->count());
        if (count > 0) {
            QStringList lines;
            lines.reserve(count);
            for (int i = 0; i < count; ++i)
                lines.append(ui->filelist->item(i)->text());
            ScanTransfer options;
            options.addAll = ui->all->isChecked();
            options.append = ui->sort->isChecked();
            options.bothColumns = ui->two->isChecked();
            for (const QModelIndex &index : ui->filelist->selectionModel()->selectedIndexes())
                options.selected.insert(index.row());
            transferScanLines(m_model, lines, count, options);
        }
        finish();
    });
}

void ScannerWindow::closeOrStop()
{
    // During a scan the button stops it and keeps what was found.
    if (m_scanning) {
        m_scanner.stop();
        return;
    }
    finish();
}

void ScannerWindow::finish()
{
    m_owner.raise();
    ui->filelist->clear();
    close();
}

void ScannerWindow::closeEvent(QCloseEvent *event)
{
    if (m_scanning)
        m_scanner.stop();
    QWidget::closeEvent(event);
    SecondaryWindow::returnTo(m_owner);
    m_owner.setFocus();
}

void ScannerWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc stops a scan that runs, and otherwise closes the scanner as "Закрыть" does.
    if (event->key() == Qt::Key_Escape) {
        if (m_scanning)
            m_scanner.stop();
        else
            closeOrStop();
        return;
    }
    QWidget::keyPressEvent(event);
}
