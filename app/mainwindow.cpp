#include "app/mainwindow.h"
#include "app/windowplace.h"
#include "ui_mainwindow.h"

#include "app/aboutwindow.h"
#include "app/calibrationwindow.h"
#include "app/clearlistdialog.h"
#include "app/collectionwindow.h"
#include "app/commandrunner.h"
#include "app/offthread.h"
#include "documents/slotnames.h"
#include "documents/audiotags.h"
#include "app/formatdialog.h"
#include "app/filedialogs.h"
#include "app/formstyle.h"
#include "app/helppage.h"
#include "app/helpwindow.h"
#include "app/listeditorwindow.h"
#include "app/scannerwindow.h"
#include "app/secondarywindow.h"
#include "app/settingswindow.h"
#include "app/sheetview.h"
#include "app/stockdialog.h"
#include "app/updownarrows.h"
#include "app/windowkeys.h"
#include "commands/sleevecommands.h"
#include "commands/stockcommands.h"
#include "documents/labeltemplates.h"
#include "documents/documentfile.h"
#include "documents/cuesheet.h"
#include "documents/playerplaylist.h"
#include "documents/filedrop.h"
#include "documents/playlistimport.h"
#include "printing/paper.h"
#include "settings/inifile.h"
#include "settings/registrystore.h"
#include "sheet/layout.h"
#include "sheet/layouts.h"
#include "sheet/listnames.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>

namespace {

constexpr int MinimumWidth = 655;
constexpr int MinimumHeight = 450;


QIcon icon(const QString &name)
{
    return FormStyle::icon(name);
}

const QString OpenDialogFilter = QStringLiteral("*.Tnl (*.tnl)");
// Texts are translated when used: the translation is installed after static data is made.
QString saveDialogFilter()
{
    return MainWindow::tr("Файл конверта (*.tnl);;Все файлы (*.*)");
}

// The main window answers a save's questions with its dialogs.
class WindowDocumentQuestions : public DocumentQuestions
{
public:
    // `ownName`: the dialog offers the name in `dialogName` (the document's
    // own) rather than one made from the headings.
    WindowDocumentQuestions(MainWindow &window, QString &dialogName, bool ownName = false)
        : m_window(window), m_dialogName(dialogName), m_ownName(ownName)
    {
    }

    QString chooseSaveFile(const QString &proposedName) override
    {
        if (!proposedName.isEmpty() && !m_ownName) {
            // A header such as "AC/DC" is a file name, not a folder.
            QString name = proposedName;
            name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
            const QFileInfo last(m_dialogName);
            m_dialogName = m_dialogName.isEmpty() ? name : last.dir().filePath(name);
        }
        const QString chosen = chooseFile(&m_window, QStringLiteral("SaveDialog1"), QFileDialog::AcceptSave,
                                          saveDialogFilter(), m_dialogName);
        if (!chosen.isEmpty())
            m_dialogName = chosen;
        return chosen;
    }
    bool confirmOverwrite(const QString &) override
    {
        return m_window.confirm(MainWindow::tr("Такой файл уже существует. Перезаписать?"),
                                MainWindow::tr("Предупреждение"));
    }
    bool confirmLosingCharacters(int textCount) override
    {
        return m_window.confirm(lostCharactersQuestion(textCount), MainWindow::tr("Предупреждение"));
    }

private:
    MainWindow &m_window;
    QString &m_dialogName;
    bool m_ownName;
};

// How long the status bar tells of a save.
constexpr int SavedMessageTimeout = 5000;

// Music files read in a thread of their own over `owner`, all of a command's
// at once: one "Остановить" stops the whole import.
MusicReading offThreadReading(QWidget *owner)
{
    return [owner](const std::function<void(const GuardedTagFile::Limits &)> &read) {
        runOffThread(owner, [&](const std::atomic_bool &cancel) { read({GuardedTagFile::DefaultBudget, &cancel}); });
    };
}

// A file name in the title, where "[*]" would stand for the modified mark.
QString displayedName(const QString &name)
{
    return QString(name).replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

} // namespace

MainWindow::MainWindow(Sleeve &sleeve, const QString &startDocument, QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>()), m_sleeve(sleeve), m_startDocument(startDocument),
      m_scannerSettings(IniFile::defaultPath())
{
    // The font first: the controls are made with it, not given it one by one.
    FormStyle::useFormFont(this);
    ui->setupUi(this);
    setWindowIcon(icon(QStringLiteral("tarnisol")));
    setMinimumSize(MinimumWidth, MinimumHeight);

    m_sheetView = new SheetView(m_sleeve.sheet(), ui->central);
    m_sheetView->setObjectName(QStringLiteral("F1Book1"));
    ui->sheetLayout->addWidget(m_sheetView);

    setUpToolbar();
    setUpLayoutMenus();
    connectCommands();
    connect(&m_sleeve, &Sleeve::controlsChanged, this, &MainWindow::showSleeveControls);
    connect(&m_sleeve, &Sleeve::documentModifiedChanged, this, &QWidget::setWindowModified);
    connect(&m_history, &SleeveHistory::changed, this, &MainWindow::showHistory);
    connect(&m_sleeve.sheet(), &Sheet::changed, this, &MainWindow::showPictureState);
    // The sleeve as the window starts with it: laid out for its start count,
    // unmodified, protected.
    m_sleeve.setDocumentModified(0);
    m_sleeve.setPreviousRowCount(m_sleeve.layout().rows.start);
    m_sleeve.sheet().SetEnableProtection(true);
    showSleeveControls();
    // Files dropped from the shell fill the list.
    setAcceptDrops(true);
    restorePlacement();
    showDocumentTitle();
    showHistory();
    showRecentDocuments();
}

MainWindow::~MainWindow()
{
    // Both windows that keep their place are written in one save, then the
    // other windows go, in the reverse order of their creation.
    savePlacement();
    m_collection.reset();
    m_listEditor.reset();
    m_settings.reset();
    m_calibration.reset();
    m_help.reset();
    m_about.reset();
}

AboutWindow *MainWindow::aboutWindow()
{
    if (!m_about)
        m_about = std::make_unique<AboutWindow>(*this);
    return m_about.get();
}

CollectionWindow *MainWindow::collectionWindow()
{
    if (!m_collection)
        m_collection = std::make_unique<CollectionWindow>(*this);
    return m_collection.get();
}

SettingsWindow *MainWindow::settingsWindow()
{
    if (!m_storedSettings)
        m_storedSettings = SettingsWindow::readStore(*this, m_sleeve.sheet());
    if (!m_settings)
        m_settings = std::make_unique<SettingsWindow>(*this, m_sleeve.sheet(), *m_storedSettings);
    return m_settings.get();
}

ListEditorWindow *MainWindow::listEditor()
{
    if (!m_listEditor) {
        m_listEditor = std::make_unique<ListEditorWindow>(m_sleeve, m_history, IniFile::defaultPath(),
                                                          m_scannerSettings, *this);
        connect(m_listEditor.get(), &ListEditorWindow::musicScanned, this,
                [this](const QString &folder) { m_music.set({folder}); });
    }
    return m_listEditor.get();
}

ScannerWindow *MainWindow::scanner()
{
    return listEditor()->scanner();
}

ClearListDialog *MainWindow::clearDialog()
{
    return listEditor()->clearDialog();
}

// What the form cannot say: pictures, the separators between the groups of
// controls, the "A" button's own letter, and check boxes as wide as their
// captions need in the font at hand.
void MainWindow::setUpToolbar()
{
    ui->menu->toggleViewAction()->setVisible(false);
    const std::pair<QToolButton *, const char *> buttons[] = {
        {ui->ToolButton2, "new"},          {ui->ToolButton1, "open"},         {ui->ToolButton3, "save"},
        {ui->ToolButton4, "edit"},         {ui->ToolButton5, "print"},        {ui->ToolButton6, "align-left"},
        {ui->ToolButton7, "align-center"}, {ui->ToolButton8, "align-right"},
    };
    // One picture a name for the toolbar and the menu alike: each is read
    // once and drawn once for each size and state it is shown in.
    QHash<QString, QIcon> pictures;
    auto picture = [&pictures](const char *name) {
        auto found = pictures.find(QLatin1String(name));
        if (found == pictures.end())
            found = pictures.insert(QLatin1String(name), icon(QLatin1String(name)));
        return *found;
    };
    for (const auto &[button, name] : buttons)
        button->setIcon(picture(name));
    const std::pair<QAction *, const char *> items[] = {
        {ui->N9, "new"},     {ui->N10, "open"},        {ui->N5, "save"},        {ui->Playlistm3u1, "playlist"}, {ui->PlayerPlaylist, "playlist"},
        {ui->ImportCue, "playlist"},
        {ui->ExportPdf, "pdf"}, {ui->PrintPreview, "preview"}, {ui->N8, "print"}, {ui->N14, "edit"},
        {ui->N15, "exit"},
    };
    for (const auto &[action, name] : items)
        action->setIcon(picture(name));

    for (QWidget *groupStart : {static_cast<QWidget *>(ui->ToolButton6), static_cast<QWidget *>(ui->mas),
                                static_cast<QWidget *>(ui->rows), static_cast<QWidget *>(ui->wyr2),
                                static_cast<QWidget *>(ui->setca)}) {
        for (QAction *action : ui->menu->actions())
            if (ui->menu->widgetForAction(action) == groupStart) {
                ui->menu->insertSeparator(action);
                break;
            }
    }

    QFont letter(QStringLiteral("Times New Roman"));
    letter.setPixelSize(21);
    letter.setBold(true);
    ui->SpeedButton1->setFont(letter);
    QPalette blue = ui->SpeedButton1->palette();
    blue.setColor(QPalette::ButtonText, Qt::blue);
    ui->SpeedButton1->setPalette(blue);

    ui->mas->addItems({"400%", "350%", "300%", "250%", "200%", "150%", "125%", "100%", "75%", "60%", "50%",
                       "40%", "25%", "10%"});
    ui->mas->setCurrentIndex(ui->mas->findText(QStringLiteral("100%")));
    ui->UpDown1->setRange(m_sleeve.upDownMin(), m_sleeve.upDownMax());
    ui->rows->installEventFilter(this);
}

void MainWindow::setUpLayoutMenus()
{
    auto *create = new QMenu(tr("Создать"), ui->N1);
    create->setObjectName(QStringLiteral("CreateMenu"));
    ui->N1->insertMenu(ui->N10, create);
    for (const Layout *layout : Layouts::all()) {
        QAction *item = create->addAction(layout->caption());
        item->setObjectName(QStringLiteral("Create_%1").arg(layout->name));
        connect(item, &QAction::triggered, this, [this, layout] { newLayoutSleeve(*layout); });
    }

    m_spineDown = ui->N2->addAction(tr("Текст корешка сверху вниз"));
    m_spineDown->setObjectName(QStringLiteral("SpineDown"));
    m_spineDown->setCheckable(true);
    connect(m_spineDown, &QAction::triggered, this, &MainWindow::setSpineReadsDown);
    m_smallHole = ui->N2->addAction(tr("Малое отверстие наклейки (18 мм)"));
    m_smallHole->setObjectName(QStringLiteral("SmallHole"));
    m_smallHole->setCheckable(true);
    connect(m_smallHole, &QAction::triggered, this, &MainWindow::setSmallHole);
    m_stock = ui->N2->addAction(tr("Лист наклеек..."));
    m_stock->setObjectName(QStringLiteral("StockSheet"));
    connect(m_stock, &QAction::triggered, this, &MainWindow::chooseStock);

    m_layoutShown = new QLabel(statusBar());
    m_layoutShown->setObjectName(QStringLiteral("LayoutShown"));
    statusBar()->addPermanentWidget(m_layoutShown);
}

void MainWindow::connectCommands()
{
    connect(ui->ToolButton2, &QToolButton::clicked, this, &MainWindow::newSleeve);
    connect(ui->ToolButton1, &QToolButton::clicked, this, &MainWindow::openDocument);
    connect(ui->ToolButton3, &QToolButton::clicked, this, &MainWindow::saveDocument);
    connect(ui->ToolButton4, &QToolButton::clicked, this, &MainWindow::editList);
    connect(ui->ToolButton5, &QToolButton::clicked, this, &MainWindow::printWithoutDialog);
    connect(ui->ToolButton6, &QToolButton::clicked, this, &MainWindow::alignLeft);
    connect(ui->ToolButton7, &QToolButton::clicked, this, &MainWindow::alignCenter);
    connect(ui->ToolButton8, &QToolButton::clicked, this, &MainWindow::alignRight);
    // Only a choice from the list changes the scale; typed text waits for one.
    connect(ui->mas, QOverload<int>::of(&QComboBox::activated), this, &MainWindow::applyViewScale);
    connect(ui->rows, &QLineEdit::textEdited, this, [this](const QString &text) { m_sleeve.setRowsText(text); });
    connect(ui->UpDown1, &UpDownArrows::clicked, this, &MainWindow::applyRowCountArrows);
    connect(ui->FitRows, &QAction::triggered, this, &MainWindow::fitRowCount);
    ui->rows->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->rows, &QWidget::customContextMenuRequested, this, &MainWindow::showRowsMenu);
    connect(&m_sleeve.sheet(), &Sheet::changed, this, &MainWindow::showRowCountFit);
    connect(ui->wyr2, &QCheckBox::clicked, this, &MainWindow::hideCutout);
    connect(ui->setca, &QCheckBox::clicked, this, &MainWindow::showListGrid);
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &MainWindow::formatCells);
    connect(m_sheetView, &SheetView::listEditRequested, this, &MainWindow::editList);
    connect(m_sheetView, &SheetView::pictureRectChosen, this, &MainWindow::movePicture);
    connect(m_sheetView, &SheetView::pictureRemoveRequested, this, &MainWindow::removePicture);
    connect(m_sheetView, &SheetView::pictureMenuRequested, this,
            [this](const QPoint &at) { ui->PictureMenu->exec(at); });
    connect(ui->PictureFromFile, &QAction::triggered, this, &MainWindow::choosePicture);
    connect(ui->PictureFromMusic, &QAction::triggered, this, &MainWindow::pictureFromMusic);
    connect(ui->PictureFit, &QAction::triggered, this, &MainWindow::fitPicture);
    connect(ui->PictureFill, &QAction::triggered, this, &MainWindow::fillPicture);
    connect(ui->PictureRemove, &QAction::triggered, this, &MainWindow::removePicture);

    connect(ui->N9, &QAction::triggered, this, &MainWindow::clearSleeve);
    connect(ui->N10, &QAction::triggered, this, &MainWindow::openDocument);
    connect(ui->N5, &QAction::triggered, this, &MainWindow::saveDocument);
    connect(ui->SaveAs, &QAction::triggered, this, &MainWindow::saveDocumentAs);
    connect(ui->Playlistm3u1, &QAction::triggered, this, &MainWindow::importPlaylistWithDialog);
    connect(ui->PlayerPlaylist, &QAction::triggered, this, &MainWindow::importPlayerPlaylistWithDialog);
    connect(ui->ImportCue, &QAction::triggered, this, &MainWindow::importCueWithDialog);
    // The old version's export, kept in the menu but never shown.
    connect(ui->Tarnisolv2xtnl1, &QAction::triggered, this, [this] {
        runCommand(this, [this] {
            touchOldVersionDocument(chooseFile(this, QStringLiteral("OpenDialog1"), QFileDialog::AcceptOpen,
                                               OpenDialogFilter, QString()));
        });
    });
    connect(ui->ExportPdf, &QAction::triggered, this, &MainWindow::exportPdf);
    connect(ui->PrintPreview, &QAction::triggered, this, &MainWindow::printPreview);
    connect(ui->N8, &QAction::triggered, this, &MainWindow::printWithDialog);
    connect(ui->N14, &QAction::triggered, this, &MainWindow::editList);
    connect(ui->N15, &QAction::triggered, this, &MainWindow::close);
    connect(ui->Undo, &QAction::triggered, this, &MainWindow::undo);
    connect(ui->Redo, &QAction::triggered, this, &MainWindow::redo);
    ui->Redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    new WindowShortcutsFirst(this, {ui->Undo, ui->Redo});
    connect(ui->N4, &QAction::triggered, this, &MainWindow::showSettings);
    connect(ui->PrinterCalibration, &QAction::triggered, this, &MainWindow::showCalibration);
    connect(ui->Collection, &QAction::triggered, this, &MainWindow::showCollection);
    connect(ui->N6, &QAction::triggered, this, &MainWindow::showHelp);
    connect(ui->N16, &QAction::triggered, this, &MainWindow::showAbout);

    // The scale by the keys every viewer knows, and by Ctrl and the wheel.
    connect(m_sheetView, &SheetView::zoomStepRequested, this, &MainWindow::stepViewScale);
    const struct {
        const char *name;
        QList<QKeySequence> keys;
        int direction; // 0: back to 100 %
    } zooms[] = {
        {"ZoomIn", {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, 1},
        {"ZoomOut", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, -1},
        {"ZoomNormal", {QKeySequence(Qt::CTRL | Qt::Key_0)}, 0},
    };
    for (const auto &zoom : zooms) {
        auto *action = new QAction(this);
        action->setObjectName(QLatin1String(zoom.name));
        action->setShortcuts(zoom.keys);
        addAction(action);
        const int direction = zoom.direction;
        connect(action, &QAction::triggered, this, [this, direction] {
            if (direction == 0)
                showNormalScale();
            else
                stepViewScale(direction);
        });
    }

    // The toolbar's New answers Ctrl+N; the menu's New clears without a question.
    auto *newShortcut = new QShortcut(QKeySequence::New, this);
    connect(newShortcut, &QShortcut::activated, this, &MainWindow::newSleeve);
}

void MainWindow::showRowCountFit()
{
    bool fits = false;
    try {
        const int n = m_sleeve.rowCount();
        fits = fittedRowCount(m_sleeve.sheet(), m_sleeve.layout(), n) < n;
    } catch (const SleeveError &) {
        // A count typed but not applied: nothing to fit until it is.
    }
    ui->FitRows->setEnabled(fits);
}

void MainWindow::showRowsMenu(const QPoint &pos)
{
    std::unique_ptr<QMenu> menu(ui->rows->createStandardContextMenu());
    menu->addSeparator();
    showRowCountFit();
    menu->addAction(ui->FitRows);
    menu->exec(ui->rows->mapToGlobal(pos));
}

void MainWindow::showSleeveControls()
{
    const Layout &layout = m_sleeve.layout();
    ui->UpDown1->setRange(m_sleeve.upDownMin(), m_sleeve.upDownMax());
    if (ui->rows->text() != m_sleeve.rowsText())
        ui->rows->setText(m_sleeve.rowsText());
    m_spineDown->setEnabled(!layout.spineCells.isEmpty());
    m_spineDown->setChecked(!m_sleeve.spineReadsUp());
    m_smallHole->setEnabled(layout.applyHole != nullptr);
    m_smallHole->setChecked(m_sleeve.holeMillimetres() == Sleeve::SmallHole);
    m_stock->setEnabled(layout.applyDisc != nullptr);
    // The label shows as ever; the status bar names the sheet it prints on.
    const QString shown = m_sleeve.stock()
        ? tr("%1, лист %2, с наклейки %3").arg(layout.caption(), m_sleeve.stock()->name()).arg(m_sleeve.stockStart())
        : layout.caption();
    if (m_layoutShown->text() != shown) {
        m_layoutShown->setText(shown);
        showDocumentTitle();
    }
    ui->UpDown1->setPosition(m_sleeve.upDownPosition());
    ui->wyr2->setChecked(m_sleeve.cutoutHidden());
    ui->setca->setChecked(m_sleeve.listGridShown());
    showRowCountFit();
}

void MainWindow::showHistory()
{
    ui->Undo->setEnabled(m_history.canUndo());
    ui->Undo->setText(m_history.canUndo() ? tr("Отменить: %1").arg(m_history.undoText())
                                          : tr("Отменить"));
    ui->Redo->setEnabled(m_history.canRedo());
    ui->Redo->setText(m_history.canRedo() ? tr("Повторить: %1").arg(m_history.redoText())
                                          : tr("Повторить"));
}

void MainWindow::showDocumentTitle()
{
    const QString name = m_documentPath.isEmpty() ? tr("Без имени") : QFileInfo(m_documentPath).fileName();
    // The envelope, the sleeve of old, goes unnamed; every other case is named.
    const Layout &layout = m_sleeve.layout();
    const QString shown = &layout == &Layouts::envelope()
        ? displayedName(name)
        : QStringLiteral("%1 — %2").arg(displayedName(name), layout.caption());
    setWindowTitle(QStringLiteral("%1[*] — Tarnisol").arg(shown));
    setWindowModified(m_sleeve.documentModified() == 1);
}

void MainWindow::showRecentDocuments()
{
    QMenu *menu = ui->RecentDocuments;
    menu->clear();
    const QStringList paths = RegistryStore().recentDocuments();
    for (const QString &path : paths) {
        QAction *item = menu->addAction(QDir::toNativeSeparators(path).replace(QLatin1Char('&'), QLatin1String("&&")));
        connect(item, &QAction::triggered, this, [this, path] { openRecentDocument(path); });
    }
    menu->setEnabled(!paths.isEmpty());
}

bool MainWindow::runStep(SleeveStep step, const std::function<void()> &command)
{
    return runCommand(this, [&] { m_history.record(step, command); });
}

void MainWindow::runRowCountStep(const std::function<void()> &command)
{
    const int before = SlotNames::filledCount(m_sleeve);
    runStep(SleeveStep::RowCount, command);
    const int removed = before - SlotNames::filledCount(m_sleeve);
    if (removed > 0)
        statusBar()->showMessage(SleeveCommands::rowCountShrinkMessage(removed));
}

bool MainWindow::bringNames(SleeveStep step, const std::function<NamesBrought(const GrowQuestion &)> &command)
{
    NamesBrought brought;
    const bool done = runCommand(this, [&] {
        // A refused playlist header has a box of its own.
        try {
            m_history.record(step, [&] { brought = command([this](const ListGrowth &g) { return askToGrow(g); }); });
        } catch (const PlaylistHeaderError &e) {
            QMessageBox::warning(this, tr("Ошибка"), e.message());
        }
    });
    if (done && brought.leftOut > 0)
        statusBar()->showMessage(leftOutMessage(brought.leftOut, brought.names));
    else if (done && brought.removed > 0)
        statusBar()->showMessage(removedNamesMessage(brought.removed));
    return done && brought.opened;
}

bool MainWindow::askToGrow(const ListGrowth &growth)
{
    RegistryStore store;
    bool ask = true, answer = false;
    runCommand(this, [&] {
        ask = store.askToGrow();
        answer = store.growAnswer();
    });
    if (!ask)
        return answer;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tarnisol"), growQuestionText(growth), QMessageBox::NoButton,
                    this);
    QPushButton *grow = box.addButton(tr("Увеличить"), QMessageBox::AcceptRole);
    QPushButton *keep = box.addButton(tr("Оставить как есть"), QMessageBox::RejectRole);
    box.setDefaultButton(grow);
    box.setEscapeButton(keep);
    auto *dontAsk = new QCheckBox(tr("Больше не спрашивать"), &box);
    dontAsk->setObjectName(QStringLiteral("dontAsk"));
    box.setCheckBox(dontAsk);
    box.exec();
    answer = box.clickedButton() == grow;
    if (dontAsk->isChecked())
        runCommand(this, [&] {
            store.setAskToGrow(false);
            store.setGrowAnswer(answer);
        });
    return answer;
}

bool MainWindow::confirmLosingChanges()
{
    return m_sleeve.documentModified() != 1 || confirmLosingData();
}

bool MainWindow::confirmLosingData()
{
    QMessageBox box(QMessageBox::Warning, tr("Вы уверены?"), tr("Все несохраненные данные будут потеряны"),
                    QMessageBox::Ok | QMessageBox::Save | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(tr("Сохранить"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return true;
    case QMessageBox::Save:
        // A save cancelled or failed keeps the window and the sleeve as they are.
        return saveDocument();
    default:
        return false;
    }
}

void MainWindow::takeDocumentPath(const QString &path)
{
    m_documentPath = QFileInfo(path).absoluteFilePath();
    m_documentReadOnly = !QFileInfo(m_documentPath).isWritable();
    showDocumentTitle();
    runCommand(this, [this] { RegistryStore().addRecentDocument(m_documentPath); });
    showRecentDocuments();
}

void MainWindow::documentOpened(const QString &path)
{
    m_history.startFresh();
    takeDocumentPath(path);
}

bool MainWindow::confirm(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

// --- life cycle ---

void MainWindow::createSecondaryWindows()
{
    m_windowsStarted = true;
    if (!m_storedSettings)
        m_storedSettings = SettingsWindow::readStore(*this, m_sleeve.sheet());
}

void MainWindow::restorePlacement()
{
    const WindowPlacement stored =
        readPlacement(IniFile(IniFile::defaultPath()), QStringLiteral("F1"), {QPoint(20, 20), QSize(630, 450)});
    WindowPlace::restore(this, {stored.framePosition, stored.size.expandedTo(QSize(MinimumWidth, MinimumHeight))});
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    WindowPlace::keepOnScreen(this);
    openStartDocument();
    selectFirstHeading();
    m_sheetView->setFocus();
}

void MainWindow::openStartDocument()
{
    // The start document is read once: later activations must not throw away
    // what the list editor has written since. The template is no document of
    // the user's: the sleeve made from it has no name yet. The store is read
    // here once for the whole start, so that a damaged one is told once.
    if (!m_storedSettings)
        m_storedSettings = SettingsWindow::readStore(*this, m_sleeve.sheet());
    const QString path = m_startDocument.isEmpty() ? m_storedSettings->templatePath : m_startDocument;
    runCommand(this, [this, &path] {
        QString notice;
        if (!OpenDocument(m_sleeve, path, &notice))
            return;
        showOpenNotice(notice);
        if (m_startDocument.isEmpty())
            m_history.startFresh();
        else
            documentOpened(m_startDocument);
    });
}

void MainWindow::selectFirstHeading()
{
    selectCell(m_sleeve.sheet(), m_sleeve.layout().header1);
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A secondary window that closes enables the main window again.
    if (event->type() == QEvent::EnabledChange && isEnabled())
        selectFirstHeading();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!confirmLosingChanges()) {
        event->ignore();
        return;
    }
    event->accept();
}

void MainWindow::savePlacement()
{
    IniFile ini(IniFile::defaultPath());
    writePlacement(ini, QStringLiteral("F1"), WindowPlace::current(this));
    // An editor never opened keeps the place it was given at start.
    if (m_listEditor)
        m_listEditor->writePlacementTo(ini);
    else if (m_windowsStarted)
        ListEditorWindow::writeStoredPlacement(ini);
    if (!ini.save() && qobject_cast<QApplication *>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, QStringLiteral("Tarnisol"),
                              tr("Размеры и места окон не сохранены в «%1»: %2.")
                                  .arg(QDir::toNativeSeparators(ini.path()), ini.problem()));
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->rows) {
        // The progress window of a reading takes the focus: the count
        // waits, for no command may run under the one that reads.
        if (event->type() == QEvent::FocusOut && !offThreadWorkRunning())
            applyRowCount();
        else if (event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat())
                applyRowCount();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- commands ---

void MainWindow::newSleeve()
{
    if (!confirmLosingData())
        return;
    // A template that cannot be opened is passed over without a word, as
    // every file the window opens by itself is; the batch tool says so.
    runCommand(this, [this] { (void)SleeveCommands::newSleeve(m_sleeve, RegistryStore().templatePath()); });
    // A new sleeve, whatever the template brought: nothing to undo, no name.
    m_history.startFresh();
    m_documentPath.clear();
    showDocumentTitle();
}

void MainWindow::newLayoutSleeve(const Layout &layout)
{
    if (!confirmLosingChanges())
        return;
    // One step: undo gives back the sleeve that was shown.
    runStep(SleeveStep::NewLayout, [&] { SleeveCommands::newLayoutSleeve(m_sleeve, layout); });
    m_documentPath.clear();
    showDocumentTitle();
}

void MainWindow::setSpineReadsDown(bool down)
{
    runStep(SleeveStep::SpineDirection, [&] { m_sleeve.setSpineReadsUp(!down); });
}

void MainWindow::setSmallHole(bool small)
{
    runStep(SleeveStep::Hole,
            [&] { m_sleeve.setHoleMillimetres(small ? Sleeve::SmallHole : Sleeve::LargeHole); });
}

void MainWindow::chooseStock()
{
    StockDialog dialog(LabelTemplates::installed(), m_sleeve.stock(), m_sleeve.stockStart(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    runStep(SleeveStep::Stock, [&] {
        StockCommands::setStock(m_sleeve, dialog.chosenStock());
        StockCommands::setStart(m_sleeve, dialog.chosenStart());
    });
}

void MainWindow::showOpenNotice(const QString &notice)
{
    if (!notice.isEmpty())
        QMessageBox::information(this, QStringLiteral("Tarnisol"), notice);
}

void MainWindow::clearSleeve()
{
    runStep(SleeveStep::ClearTexts, [this] { SleeveCommands::clearTexts(m_sleeve); });
}

void MainWindow::alignLeft()
{
    runStep(SleeveStep::Alignment, [this] { SleeveCommands::alignSelection(m_sleeve, 2); });
}

void MainWindow::alignCenter()
{
    runStep(SleeveStep::Alignment, [this] { SleeveCommands::alignSelection(m_sleeve, 3); });
}

void MainWindow::alignRight()
{
    runStep(SleeveStep::Alignment, [this] { SleeveCommands::alignSelection(m_sleeve, 4); });
}

void MainWindow::undo()
{
    m_history.undo();
}

void MainWindow::redo()
{
    m_history.redo();
}

void MainWindow::applyViewScale()
{
    runCommand(this, [this] { SleeveCommands::setViewScaleFromText(m_sleeve, ui->mas->currentText()); });
}

void MainWindow::stepViewScale(int direction)
{
    // The box lists its values from the largest down; a scale typed between
    // two of them steps to the nearer one in the direction asked.
    const int now = m_sleeve.sheet().ViewScale();
    int chosen = -1;
    for (int i = 0; i < ui->mas->count(); ++i) {
        const int value = ui->mas->itemText(i).chopped(1).toInt();
        if (direction > 0 ? value > now : value < now) {
            chosen = i;
            if (direction < 0)
                break;
        }
    }
    if (chosen < 0)
        return;
    ui->mas->setCurrentIndex(chosen);
    applyViewScale();
}

void MainWindow::showNormalScale()
{
    ui->mas->setCurrentIndex(ui->mas->findText(QStringLiteral("100%")));
    applyViewScale();
}

void MainWindow::applyRowCount()
{
    // Leaving `rows` happens again inside this handler (the focus moves to the
    // sheet, a message box takes it): the row count change runs once.
    if (m_inRowCountInput)
        return;
    m_inRowCountInput = true;
    runRowCountStep([this] { SleeveCommands::rowCountInput(m_sleeve, [this] { m_sheetView->setFocus(); }); });
    m_inRowCountInput = false;
}

void MainWindow::applyRowCountArrows()
{
    runRowCountStep([this] {
        SleeveCommands::upDownClicked(m_sleeve, ui->UpDown1->position(), [this] { m_sheetView->setFocus(); });
    });
}

void MainWindow::fitRowCount()
{
    runStep(SleeveStep::RowCount, [this] { fitRowCountToList(m_sleeve); });
}

void MainWindow::hideCutout()
{
    runStep(SleeveStep::Cutout, [this] { m_sleeve.setCutoutHidden(ui->wyr2->isChecked()); });
}

void MainWindow::showListGrid()
{
    runStep(SleeveStep::ListGrid, [this] { m_sleeve.setListGridShown(ui->setca->isChecked()); });
}

void MainWindow::formatCells()
{
    FormatDialog dialog(m_sleeve.sheet().selectionFormat(), this);
    if (dialog.exec() == QDialog::Accepted)
        runStep(SleeveStep::Format, [&] { SleeveCommands::changeFormat(m_sleeve, dialog.change()); });
}

void MainWindow::openDocument()
{
    if (!confirmLosingChanges())
        return;
    runCommand(this, [this] {
        const QString name = chooseFile(this, QStringLiteral("OpenDialog1"), QFileDialog::AcceptOpen,
                                        OpenDialogFilter, QString());
        QString notice;
        if (isDocumentName(name) && OpenDocument(m_sleeve, name, &notice)) {
            documentOpened(name);
            showOpenNotice(notice);
        }
    });
}

void MainWindow::openRecentDocument(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        QMessageBox::warning(this, QStringLiteral("Tarnisol"),
                             tr("Документ «%1» не найден: он удалён или перемещён. "
                                            "Он убран из списка последних документов.")
                                 .arg(QDir::toNativeSeparators(path)));
        runCommand(this, [&path] { RegistryStore().removeRecentDocument(path); });
        showRecentDocuments();
        return;
    }
    if (!confirmLosingChanges())
        return;
    runCommand(this, [this, &path] {
        QString notice;
        if (!OpenDocument(m_sleeve, path, &notice))
            throw SleeveError(tr("Не удалось открыть документ «%1».").arg(QDir::toNativeSeparators(path)));
        documentOpened(path);
        showOpenNotice(notice);
    });
}

bool MainWindow::saveDocument()
{
    const QString templatePath = RegistryStore().templatePath();
    const bool inPlace = !m_documentPath.isEmpty() && !m_documentReadOnly
        && (templatePath.isEmpty() || QFileInfo(templatePath).absoluteFilePath() != m_documentPath);
    if (!inPlace)
        return saveDocumentAs();
    bool saved = false;
    runCommand(this, [&] {
        QString name = m_documentPath;
        WindowDocumentQuestions questions(*this, name);
        saved = writeDocument(m_sleeve, m_documentPath, questions);
    });
    m_sheetView->setFocus();
    if (saved)
        documentSaved(m_documentPath);
    return saved;
}

bool MainWindow::saveDocumentAs()
{
    bool saved = false;
    // A sleeve with a document of its own offers that name; a new one, its headings.
    if (!m_documentPath.isEmpty())
        m_saveDialogName = m_documentPath;
    runCommand(this, [&] {
        WindowDocumentQuestions questions(*this, m_saveDialogName, !m_documentPath.isEmpty());
        saved = SaveDocument(m_sleeve, questions);
    });
    m_sheetView->setFocus();
    // Only a save that happened makes the sleeve unmodified. The dialog holds
    // the name last chosen, the one that was written.
    if (saved)
        documentSaved(withDocumentExtension(m_saveDialogName));
    return saved;
}

void MainWindow::documentSaved(const QString &path)
{
    m_history.markSaved();
    statusBar()->showMessage(tr("Сохранено: %1").arg(QFileInfo(path).fileName()), SavedMessageTimeout);
    takeDocumentPath(path);
}

// The file a list is imported from, chosen in the open dialog; empty when cancelled.
static QString chooseImportFile(QWidget *parent, const QString &filter)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

void MainWindow::importPlaylistWithDialog()
{
    const QString path = chooseImportFile(this, QStringLiteral("Winamp playlist(*.m3u *.m3u8)"));
    if (path.isEmpty())
        return;
    // A file that cannot be opened is passed over without a word.
    bringNames(SleeveStep::PlaylistImport,
               [&](const GrowQuestion &grow) { return importPlaylistGrowing(m_sleeve, path, grow); });
}

// Any playlist a player writes, read by its content; a refused one says why,
// file and line, and changes nothing.
void MainWindow::importPlayerPlaylistWithDialog()
{
    const QString path = chooseImportFile(this, ui->PlayerPlaylist->text());
    if (path.isEmpty())
        return;
    // The music its entries name is read in a thread of its own, as a drop reads it.
    bringNames(SleeveStep::PlaylistImport, [&](const GrowQuestion &grow) {
        return importPlayerPlaylistGrowing(m_sleeve, path, m_scannerSettings.tagTitles(), grow,
                                           offThreadReading(this));
    });
}

// A refused sheet says why, file and line, and changes nothing.
void MainWindow::importCueWithDialog()
{
    const QString path = chooseImportFile(this, QStringLiteral("CUE (*.cue)"));
    if (path.isEmpty())
        return;
    // A file that cannot be opened is passed over without a word, as a playlist is.
    // The audio files it names are read in a thread of their own.
    if (bringNames(SleeveStep::CueImport, [&](const GrowQuestion &grow) {
            return importCueGrowing(m_sleeve, path, grow, offThreadReading(this));
        }))
        m_music.set({path});
}

void MainWindow::showSettings()
{
    SecondaryWindow::showOver(settingsWindow(), *this);
}

void MainWindow::showCollection()
{
    SecondaryWindow::showOver(collectionWindow(), *this);
}

HelpWindow *MainWindow::helpWindow()
{
    if (!m_help)
        m_help = std::make_unique<HelpWindow>(*this);
    return m_help.get();
}

void MainWindow::showHelp()
{
    // Unlike the shell's silence, the user learns where the page should be.
    const QString page = HelpPage::locate();
    if (page.isEmpty())
        QMessageBox::warning(this, tr("Справка"), HelpPage::missing());
    else
        helpWindow()->showPage(page);
}

CalibrationWindow *MainWindow::calibrationWindow()
{
    if (!m_calibration)
        m_calibration = std::make_unique<CalibrationWindow>(*this);
    return m_calibration.get();
}

void MainWindow::showCalibration()
{
    SecondaryWindow::showOver(calibrationWindow(), *this);
}

void MainWindow::showAbout()
{
    // The about window disables the main window itself as it comes up.
    SecondaryWindow::bringToFront(aboutWindow());
}

void MainWindow::editList()
{
    runCommand(this, [this] { listEditor()->openFromSleeve(); });
}

// --- files dropped from the file manager, anywhere on the window ---

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedLocalPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedLocalPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    if (dropOnPicture(event, paths))
        return;
    const bool tagTitles = m_scannerSettings.tagTitles();
    // Tags are read in a thread of their own.
    auto listNames = [this, tagTitles](const QStringList &dropped, int most) {
        QStringList names = listedNames(dropped, most, false);
        if (tagTitles) {
            runOffThread(this, [&](const std::atomic_bool &cancel) {
                names = listedNames(dropped, int(names.size()), true, {GuardedTagFile::DefaultBudget, &cancel});
            });
        }
        return names;
    };
    if (bringNames(SleeveStep::Drop, [&](const GrowQuestion &grow) {
            return dropFilesGrowing(m_sleeve, paths, tagTitles, grow, listNames);
        }))
        m_music.set(paths);
}
