#include "app/listeditorwindow.h"
#include "app/listgridkeys.h"
#include "app/offthread.h"
#include "app/windowplace.h"
#include "ui_listeditorwindow.h"

#include "app/clearlistdialog.h"
#include "app/commandrunner.h"
#include "app/scannerwindow.h"
#include "app/formstyle.h"
#include "app/secondarywindow.h"
#include "app/windowkeys.h"
#include "commands/listgrowth.h"
#include "commands/sleevehistory.h"
#include "documents/filedrop.h"
#include "lists/scannersettings.h"
#include "settings/inifile.h"
#include "settings/windowplacement.h"
#include "sheet/sheet.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>

#include <algorithm>

namespace {

constexpr int DesignWidth = 655;
constexpr int DesignHeight = 500;
// The first column's heading in the form.
constexpr int DesignHeadingWidth = 241;


} // namespace

ListEditorWindow::ListEditorWindow(Sleeve &sleeve, SleeveHistory &history, const QString &settingsPath,
                                   ScannerSettings &scannerSettings, QWidget &owner)
    : ui(new Ui::ListEditorWindow), m_sleeve(sleeve), m_history(history), m_settingsPath(settingsPath),
      m_scannerSettings(scannerSettings), m_owner(owner)
{
    new WindowKeys(this, [this] { accept(); }, [this] { cancel(); });
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    SecondaryWindow::setUp(this, owner);

    ui->files->setModel(&m_model);
    new ListGridKeys(ui->files);
    // As long a text as a cell holds: Qt's own limit, 32,767, would cut a
    // longer heading the sheet holds when the editor writes it back.
    ui->number->setMaxLength(int(Sheet::MaxTextLength));
    ui->title->setMaxLength(int(Sheet::MaxTextLength));
    ui->BitBtn2->setIcon(FormStyle::icon(QStringLiteral("up")));
    ui->BitBtn3->setIcon(FormStyle::icon(QStringLiteral("down")));
    ui->BitBtn1->setIcon(FormStyle::icon(QStringLiteral("all-up")));
    ui->BitBtn4->setIcon(FormStyle::icon(QStringLiteral("all-down")));

    connect(ui->Button1, &QPushButton::clicked, this, &ListEditorWindow::accept);
    connect(ui->cancel, &QPushButton::clicked, this, &ListEditorWindow::cancel);
    connect(ui->clear, &QPushButton::clicked, this, &ListEditorWindow::showClearDialog);
    connect(ui->scan, &QPushButton::clicked, this, &ListEditorWindow::showScanner);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &ListEditorWindow::moveUp);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &ListEditorWindow::moveDown);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &ListEditorWindow::shiftAllUp);
    connect(ui->BitBtn4, &QPushButton::clicked, this, &ListEditorWindow::shiftAllDown);
    connect(ui->number, &QLineEdit::textEdited, &m_model, &ListEditorModel::setHeader1);
    connect(ui->title, &QLineEdit::textEdited, &m_model, &ListEditorModel::setHeader2);
    connect(&m_model, &ListEditorModel::headersChanged, this, &ListEditorWindow::showHeaders);
    connect(&m_model, &ListEditorModel::namesLeftOut, this,
            [this](int leftOut, int names) { ui->leftOutNote->setText(leftOutMessage(leftOut, names)); });

    restorePlacement();
}

ScannerWindow *ListEditorWindow::scanner()
{
    if (!m_scanner) {
        m_scanner = std::make_unique<ScannerWindow>(m_model, m_scannerSettings, *this);
        connect(m_scanner.get(), &ScannerWindow::scanned, this, &ListEditorWindow::musicScanned);
    }
    return m_scanner.get();
}

ClearListDialog *ListEditorWindow::clearDialog()
{
    if (!m_clearDialog)
        m_clearDialog = std::make_unique<ClearListDialog>(m_model, *this);
    return m_clearDialog.get();
}

ListEditorWindow::~ListEditorWindow()
{
    m_clearDialog.reset();
    m_scanner.reset();
}

namespace {

const WindowPlacement DefaultPlacement{QPoint(10, 10), QSize(100, 100)};
// The form's minimum size, which a stored size never undercuts.
constexpr QSize MinimumSize(630, 450);

} // namespace

void ListEditorWindow::restorePlacement()
{
    const WindowPlacement stored = readPlacement(IniFile(m_settingsPath), QStringLiteral("F2"), DefaultPlacement);
    WindowPlace::restore(this, {stored.framePosition, stored.size.expandedTo(minimumSize())});
    setAcceptDrops(true);
}

void ListEditorWindow::writePlacementTo(IniFile &ini) const
{
    writePlacement(ini, QStringLiteral("F2"), WindowPlace::current(this));
}

void ListEditorWindow::writeStoredPlacement(IniFile &ini)
{
    const WindowPlacement stored = readPlacement(ini, QStringLiteral("F2"), DefaultPlacement);
    writePlacement(ini, QStringLiteral("F2"), {stored.framePosition, stored.size.expandedTo(MinimumSize)});
}

void ListEditorWindow::openFromSleeve()
{
    m_sleeveAtOpening = m_sleeve.snapshot();
    m_model.loadFromSleeve(m_sleeve);
    ui->leftOutNote->clear();
    showHeaders();
    layOutForSize(width(), height());
    setCurrentPlace(0);
    SecondaryWindow::showOver(this, m_owner);
}

void ListEditorWindow::showHeaders()
{
    if (ui->number->text() != m_model.header1())
        ui->number->setText(m_model.header1());
    if (ui->title->text() != m_model.header2())
        ui->title->setText(m_model.header2());
}

void ListEditorWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    WindowPlace::keepOnScreen(this);
    if (m_shownBefore || event->spontaneous())
        return;
    m_shownBefore = true;
    // Centred on the main window the first time; later where the user left it.
    WindowPlace::moveOnScreen(this, centredOn(m_owner.frameGeometry(), frameGeometry().size()));
}

void ListEditorWindow::closeEvent(QCloseEvent *event)
{
    // The scanner writes into this grid: the editor waits for it.
    if (m_scanner && m_scanner->isVisible()) {
        event->ignore();
        return;
    }
    event->accept();
    SecondaryWindow::returnTo(m_owner);
}

void ListEditorWindow::accept()
{
    finishCellEdit();
    // The step ends where the user finds the sleeve: back in the main window.
    runCommand(this, [this] {
        m_history.recordSince(SleeveStep::ListEdit, m_sleeveAtOpening, [this] {
            m_model.writeToSleeve(m_sleeve);
            close();
        });
    });
}

void ListEditorWindow::cancel()
{
    close();
}

void ListEditorWindow::showClearDialog()
{
    SecondaryWindow::bringToFront(clearDialog());
}

void ListEditorWindow::showScanner()
{
    finishCellEdit();
    SecondaryWindow::showOver(scanner(), *this);
}

void ListEditorWindow::moveUp()
{
    moveEntry(&ListEditorModel::moveUp);
}

void ListEditorWindow::moveDown()
{
    moveEntry(&ListEditorModel::moveDown);
}

void ListEditorWindow::shiftAllUp()
{
    moveEntry(&ListEditorModel::shiftUp);
}

void ListEditorWindow::shiftAllDown()
{
    moveEntry(&ListEditorModel::shiftDown);
}

void ListEditorWindow::moveEntry(int (ListEditorModel::*step)(int))
{
    finishCellEdit();
    const int place = selectedPlace();
    if (place == ListEditorModel::NoPlace)
        return;
    const int current = (m_model.*step)(place);
    if (current != ListEditorModel::NoPlace)
        setCurrentPlace(current);
}

int ListEditorWindow::selectedPlace() const
{
    const QItemSelection selection = ui->files->selectionModel()->selection();
    int top = -1;
    int left = -1;
    for (const QItemSelectionRange &range : selection) {
        top = top < 0 ? range.top() : std::min(top, range.top());
        left = left < 0 ? range.left() : std::min(left, range.left());
    }
    if (top < 0) {
        const QModelIndex current = ui->files->currentIndex();
        if (!current.isValid())
            return ListEditorModel::NoPlace;
        top = current.row();
        left = current.column();
    }
    return m_model.placeIndex(left, top);
}

void ListEditorWindow::setCurrentPlace(int place)
{
    const ListPlace at = m_model.placeAt(place);
    const QModelIndex index = m_model.index(at.row, at.column);
    ui->files->setFocus();
    ui->files->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    ui->files->scrollTo(index);
}

// A cell being typed into keeps its own copy of the text: it goes into the
// grid before anything else changes the grid, so that it cannot overwrite
// the change later. Moving the current cell away and back commits it.
void ListEditorWindow::finishCellEdit()
{
    QItemSelectionModel *selection = ui->files->selectionModel();
    const QModelIndex current = selection->currentIndex();
    selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
}

void ListEditorWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutForSize(width(), height());
}

// Grid and buttons follow the window's size; the design size keeps the
// design layout, which the formulas miss by a few pixels.
void ListEditorWindow::layOutForSize(int width, int height)
{
    // A layout of one list column (the disc label): one heading over one column as wide as the grid.
    const bool twoColumns = m_model.columnCount() > 1;
    ui->Label5->setVisible(twoColumns);
    ui->files->horizontalHeader()->setStretchLastSection(!twoColumns);
    layOutGrid(width, height);
    if (!twoColumns)
        ui->Label3->resize(ui->files->width() - ui->Label3->x(), ui->Label3->height());
    else
        ui->Label3->resize(DesignHeadingWidth, ui->Label3->height());
}

void ListEditorWindow::layOutGrid(int width, int height)
{
    if (width == DesignWidth && height == DesignHeight) {
        ui->fil1->resize(521, 393);
        ui->files->resize(511, 353);
        ui->files->horizontalHeader()->setDefaultSectionSize(244);
        ui->Label5->move(288, ui->Label5->y());
        ui->Panel1->move(528, ui->Panel1->y());
        ui->title->resize(553, ui->title->height());
        ui->number->resize(553, ui->number->height());
        return;
    }
    ui->fil1->resize(width - 133, height - 112);
    ui->files->resize(width - 143, height - 154);
    ui->files->horizontalHeader()->setDefaultSectionSize((ui->files->width() - 24) / 2);
    ui->Panel1->move(width - 127, ui->Panel1->y());
    ui->title->resize(width - 102, ui->title->height());
    ui->number->resize(width - 102, ui->number->height());
    ui->Label5->move(ui->files->width() / 2 + 30, ui->Label5->y());
}

void ListEditorWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedLocalPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ListEditorWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (!droppedLocalPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ListEditorWindow::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedLocalPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    // The window keeps its focus during a drag, and with it an open cell editor.
    finishCellEdit();
    QStringList names = listedNames(paths, int(paths.size()), false);
    if (m_scannerSettings.tagTitles()) {
        // In a thread of its own: no music file can hold the window. A
        // reading that fails says why and adds nothing.
        const bool read = runCommand(this, [&] {
            runOffThread(this, [&](const std::atomic_bool &cancel) {
                names = listedNames(paths, int(paths.size()), true, {GuardedTagFile::DefaultBudget, &cancel});
            });
        });
        if (!read)
            return;
    }
    m_model.appendNames(names);
    event->acceptProposedAction();
}
