#include "app/mainwindow.h"

#include "documents/documentfile.h"
#include "app/sheetview.h"
#include "documents/filedrop.h"
#include "app/formatdialog.h"
#include "app/formstyle.h"
#include "app/helppage.h"
#include "sheet/sheetexport.h"
#include "printing/sheetprinter.h"
#include "commands/sleevecommands.h"
#include "settings/inifile.h"
#include "documents/playlistimport.h"
#include "settings/registrystore.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"
#include "sheet/sleeveerror.h"
#include "app/listeditorwindow.h"
#include "app/aboutwindow.h"
#include "app/clearlistdialog.h"
#include "app/settingswindow.h"
#include "app/scannerwindow.h"
#include "app/updownarrows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int MinimumWidth = 655;
constexpr int MinimumHeight = 450;

const QString SizeSection = QStringLiteral("Size F1");
const QString PositionSection = QStringLiteral("Position F1");

QIcon icon(const QString &name)
{
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

const QString OpenDialogFilter = QStringLiteral("*.Tnl (*.tnl)");
const QString SaveDialogFilter = QStringLiteral("Файл конверта (*.tnl);;Все файлы (*.*)");

// A file dialog as the sleeve's commands use it: no extension of its own and no
// overwrite question of its own. Returns the chosen name, empty when cancelled.
QString chooseFile(QWidget *parent, const QString &name, QFileDialog::AcceptMode mode, const QString &filter,
                   const QString &fileName)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(name);
    dialog.setAcceptMode(mode);
    dialog.setNameFilter(filter);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!fileName.isEmpty()) {
        const QFileInfo info(fileName);
        if (info.isAbsolute())
            dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.isAbsolute() ? info.fileName() : fileName);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

// The main window answers a save's questions with its dialogs.
class WindowDocumentQuestions : public DocumentQuestions
{
public:
    WindowDocumentQuestions(MainWindow &window, QString &dialogName) : m_window(window), m_dialogName(dialogName) {}

    QString chooseSaveFile(const QString &proposedName) override
    {
        if (!proposedName.isEmpty()) {
            // A header such as "AC/DC" is a file name, not a folder.
            QString name = proposedName;
            name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
            const QFileInfo last(m_dialogName);
            m_dialogName = m_dialogName.isEmpty() ? name : last.dir().filePath(name);
        }
        const QString chosen = chooseFile(&m_window, QStringLiteral("SaveDialog1"), QFileDialog::AcceptSave,
                                          SaveDialogFilter, m_dialogName);
        if (!chosen.isEmpty())
            m_dialogName = chosen;
        return chosen;
    }
    bool confirmOverwrite(const QString &) override
    {
        return m_window.confirm(QStringLiteral("Такой файл уже существует. Перезаписать?"),
                                QStringLiteral("Предупреждение"));
    }
    bool confirmLosingCharacters(int textCount) override
    {
        return m_window.confirm(lostCharactersQuestion(textCount), QStringLiteral("Предупреждение"));
    }

private:
    MainWindow &m_window;
    QString &m_dialogName;
};

} // namespace

MainWindow::MainWindow(Sleeve &sleeve, const QString &startDocument, QWidget *parent)
    : QMainWindow(parent), m_sleeve(sleeve), m_startDocument(startDocument)
{
    setObjectName(QStringLiteral("Tarnisol"));
    setWindowTitle(QStringLiteral("Tarnisol"));
    setWindowIcon(icon(QStringLiteral("tarnisol")));
    setMinimumSize(MinimumWidth, MinimumHeight);
    FormStyle::useFormFont(this);

    F1Book1 = new SheetView(m_sleeve.sheet(), this);
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(F1Book1);
    setCentralWidget(central);
    connect(F1Book1, &SheetView::listEditRequested, this, &MainWindow::editList);

    buildToolbar();
    buildMenu();
    statusBar()->setSizeGripEnabled(true);

    connect(&m_sleeve, &Sleeve::controlsChanged, this, &MainWindow::showSleeveControls);
    restorePlacement();
}

MainWindow::~MainWindow()
{
    // The other windows go first, in the reverse order of their creation.
    OKBottomDlg.reset();
    Form2.reset();
    scanform.reset();
    parametr.reset();
    Form3.reset();
    savePlacement();
}

QString MainWindow::settingsFilePath() const
{
    return IniFile::defaultPath();
}

QToolButton *MainWindow::addToolButton(const QString &name, const QString &hint, const QString &iconName,
                                      void (MainWindow::*handler)())
{
    auto *button = new QToolButton(menu);
    button->setObjectName(name);
    button->setIcon(icon(iconName));
    button->setAutoRaise(true);
    button->setFixedWidth(24);
    if (!hint.isEmpty()) {
        button->setToolTip(hint);
        button->setAccessibleName(hint);
    }
    connect(button, &QToolButton::clicked, this, handler);
    menu->addWidget(button);
    return button;
}

void MainWindow::buildToolbar()
{
    menu = new QToolBar(this);
    menu->setObjectName(QStringLiteral("menu"));
    menu->setMovable(false);
    menu->setFloatable(false);
    menu->setIconSize(QSize(16, 16));
    menu->setMinimumHeight(30);
    menu->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, menu);

    addToolButton(QStringLiteral("ToolButton2"), QStringLiteral("Новый"), QStringLiteral("new"),
                  &MainWindow::newSleeve);
    addToolButton(QStringLiteral("ToolButton1"), QStringLiteral("Открыть файл"), QStringLiteral("open"),
                  &MainWindow::openDocumentFromToolbar);
    addToolButton(QStringLiteral("ToolButton3"), QStringLiteral("Сохранить в файл"), QStringLiteral("save"),
                  &MainWindow::saveDocumentFromToolbar);
    addToolButton(QStringLiteral("ToolButton4"), QStringLiteral("Редактировать"), QStringLiteral("edit"),
                  &MainWindow::editListFromToolbar);
    addToolButton(QStringLiteral("ToolButton5"), QStringLiteral("Печать"), QStringLiteral("print"),
                  &MainWindow::printWithoutDialog);
    menu->addSeparator();
    addToolButton(QStringLiteral("ToolButton6"), QString(), QStringLiteral("align-left"),
                  &MainWindow::alignLeft)->setAccessibleName(QStringLiteral("По левому краю"));
    addToolButton(QStringLiteral("ToolButton7"), QString(), QStringLiteral("align-center"),
                  &MainWindow::alignCenter)->setAccessibleName(QStringLiteral("По центру"));
    addToolButton(QStringLiteral("ToolButton8"), QString(), QStringLiteral("align-right"),
                  &MainWindow::alignRight)->setAccessibleName(QStringLiteral("По правому краю"));
    menu->addSeparator();

    mas = new QComboBox(menu);
    mas->setObjectName(QStringLiteral("mas"));
    mas->setEditable(true);
    mas->setFixedSize(65, 21);
    mas->setToolTip(QStringLiteral("Масштаб"));
    mas->setAccessibleName(QStringLiteral("Масштаб"));
    mas->setEditText(QStringLiteral("100%"));
    mas->setInsertPolicy(QComboBox::NoInsert);
    // Only a choice from the list changes the scale; typed text waits for one.
    connect(mas, QOverload<int>::of(&QComboBox::activated), this, &MainWindow::applyViewScale);
    menu->addWidget(mas);
    menu->addSeparator();

    rows = new QLineEdit(menu);
    rows->setObjectName(QStringLiteral("rows"));
    rows->setFixedSize(50, 22);
    rows->setAccessibleName(QStringLiteral("Количество строк"));
    rows->setToolTip(QStringLiteral("Количество строк"));
    rows->installEventFilter(this);
    connect(rows, &QLineEdit::textEdited, this, [this](const QString &text) { m_sleeve.setRowsText(text); });
    menu->addWidget(rows);

    UpDown1 = new UpDownArrows(menu);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setFixedSize(17, 22);
    UpDown1->setRange(Sleeve::UpDownMin, Sleeve::UpDownMax);
    UpDown1->setAccessibleName(QStringLiteral("Количество строк, стрелки"));
    connect(UpDown1, &UpDownArrows::clicked, this, &MainWindow::applyRowCountArrows);
    menu->addWidget(UpDown1);
    menu->addSeparator();

    wyr2 = new QCheckBox(QStringLiteral("НЕотображать вырез"), menu);
    wyr2->setObjectName(QStringLiteral("wyr2"));
    wyr2->setMinimumSize(std::max(129, wyr2->sizeHint().width()), 22); // wider where the font needs it
    connect(wyr2, &QCheckBox::clicked, this, &MainWindow::hideCutout);
    menu->addWidget(wyr2);
    menu->addSeparator();

    setca = new QCheckBox(QStringLiteral("Отображать сетку"), menu);
    setca->setObjectName(QStringLiteral("setca"));
    setca->setMinimumSize(std::max(119, setca->sizeHint().width()), 22);
    connect(setca, &QCheckBox::clicked, this, &MainWindow::showListGrid);
    menu->addWidget(setca);

    SpeedButton1 = new QToolButton(menu);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("A"));
    SpeedButton1->setFixedSize(30, 22);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setAccessibleName(QStringLiteral("Формат ячеек"));
    SpeedButton1->setToolTip(QStringLiteral("Формат ячеек"));
    QFont a(QStringLiteral("Times New Roman"));
    a.setPixelSize(21);
    a.setBold(true);
    SpeedButton1->setFont(a);
    QPalette pal = SpeedButton1->palette();
    pal.setColor(QPalette::ButtonText, Qt::blue);
    SpeedButton1->setPalette(pal);
    connect(SpeedButton1, &QToolButton::clicked, this, &MainWindow::formatCells);
    menu->addWidget(SpeedButton1);

    // The toolbar's New answers Ctrl+N; the menu's New clears without a question.
    auto *newShortcut = new QShortcut(QKeySequence::New, this);
    connect(newShortcut, &QShortcut::activated, this, &MainWindow::newSleeve);
}

QAction *MainWindow::addMenuItem(QMenu *menuPtr, const QString &name, const QString &caption,
                                const QString &iconName, void (MainWindow::*handler)())
{
    QAction *action = menuPtr->addAction(caption);
    action->setObjectName(name);
    if (!iconName.isEmpty())
        action->setIcon(icon(iconName));
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void MainWindow::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *n1 = bar->addMenu(QStringLiteral("Файл"));
    n1->setObjectName(QStringLiteral("N1"));
    addMenuItem(n1, QStringLiteral("N9"), QStringLiteral("Новый"), QStringLiteral("new"), &MainWindow::clearSleeve);
    addMenuItem(n1, QStringLiteral("N10"), QStringLiteral("Открыть"), QStringLiteral("open"), &MainWindow::openDocumentFromMenu)
        ->setShortcut(QKeySequence::Open);
    addMenuItem(n1, QStringLiteral("N5"), QStringLiteral("Сохранить файл..."), QStringLiteral("save"),
                &MainWindow::saveDocumentFromMenu)
        ->setShortcut(QKeySequence::Save);
    QMenu *n7 = n1->addMenu(QStringLiteral("  Экспорт"));
    n7->setObjectName(QStringLiteral("N7"));
    addMenuItem(n7, QStringLiteral("Playlistm3u1"), QStringLiteral("Playlist (*.m3u)"), QStringLiteral("playlist"),
                &MainWindow::importPlaylistWithDialog);
    // The old version's export, kept in the menu but never shown.
    QAction *oldVersion = n7->addAction(QStringLiteral("  Tarnisol v2.x (*.tnl)"));
    oldVersion->setObjectName(QStringLiteral("Tarnisolv2xtnl1"));
    oldVersion->setVisible(false);
    connect(oldVersion, &QAction::triggered, this, [this] {
        runCommand([this] {
            touchOldVersionDocument(chooseFile(this, QStringLiteral("OpenDialog1"), QFileDialog::AcceptOpen,
                                               OpenDialogFilter, QString()));
        });
    });
    addMenuItem(n7, QStringLiteral("ExportPdf"), QStringLiteral("Документ PDF (*.pdf)"), QStringLiteral("pdf"),
                &MainWindow::exportPdf);
    addMenuItem(n1, QStringLiteral("PrintPreview"), QStringLiteral("Предварительный просмотр..."),
                QStringLiteral("preview"), &MainWindow::printPreview);
    addMenuItem(n1, QStringLiteral("N8"), QStringLiteral("Печать..."), QStringLiteral("print"), &MainWindow::printWithDialog)
        ->setShortcut(QKeySequence::Print);
    addMenuItem(n1, QStringLiteral("N14"), QStringLiteral("Изменить"), QStringLiteral("edit"), &MainWindow::editListFromMenu);
    addMenuItem(n1, QStringLiteral("N15"), QStringLiteral("Выход"), QStringLiteral("exit"), &MainWindow::quit);

    QMenu *n2 = bar->addMenu(QStringLiteral("Сервис"));
    n2->setObjectName(QStringLiteral("N2"));
    addMenuItem(n2, QStringLiteral("N4"), QStringLiteral("Параметры"), QString(), &MainWindow::showSettings);

    QMenu *n3 = bar->addMenu(QStringLiteral("Справка"));
    n3->setObjectName(QStringLiteral("N3"));
    addMenuItem(n3, QStringLiteral("N6"), QStringLiteral("Помошь"), QString(), &MainWindow::showHelp)
        ->setToolTip(QStringLiteral("Помощь"));
    n3->setToolTipsVisible(true);
    addMenuItem(n3, QStringLiteral("N16"), QStringLiteral("О программе"), QString(), &MainWindow::showAbout);
}

void MainWindow::showSleeveControls()
{
    if (rows->text() != m_sleeve.rowsText())
        rows->setText(m_sleeve.rowsText());
    UpDown1->setPosition(m_sleeve.upDownPosition());
    wyr2->setChecked(m_sleeve.cutoutHidden());
    setca->setChecked(m_sleeve.listGridShown());
}

bool MainWindow::runCommand(const std::function<void()> &command)
{
    // While a secondary window is open the main window is disabled, and so
    // would be a box that belongs to it.
    QWidget *owner = isEnabled() ? this : QApplication::activeWindow();
    try {
        command();
        return true;
    } catch (const SleeveError &e) {
        QMessageBox::critical(owner, QStringLiteral("Tarnisol"), e.message());
    } catch (const std::exception &e) {
        QMessageBox::critical(owner, QStringLiteral("Tarnisol"), QString::fromLocal8Bit(e.what()));
    }
    return false;
}

bool MainWindow::confirm(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void MainWindow::returnFromSecondaryWindow()
{
    setEnabled(true);
    activateWindow();
    raise();
    selectFirstHeading();
}

// --- life cycle ---

void MainWindow::createSecondaryWindows()
{
    // In this order: about window, settings window, scanner, list editor, clear dialog.
    Form3 = std::make_unique<AboutWindow>(*this);
    parametr = std::make_unique<SettingsWindow>(*this);
    scanform = std::make_unique<ScannerWindow>(*this);
    Form2 = std::make_unique<ListEditorWindow>(*this);
    OKBottomDlg = std::make_unique<ClearListDialog>(*this);
}

void MainWindow::restorePlacement()
{
    m_sleeve.setDocumentModified(0);
    const IniFile ini(settingsFilePath());
    const int width = ini.readInteger(SizeSection, QStringLiteral("Width"), 630);
    const int height = ini.readInteger(SizeSection, QStringLiteral("Height"), 450);
    const int x = ini.readInteger(PositionSection, QStringLiteral("X"), 20);
    const int y = ini.readInteger(PositionSection, QStringLiteral("Y"), 20);
    resize(std::max(width, MinimumWidth), std::max(height, MinimumHeight));
    move(x, y);
    setAcceptDrops(true);
    mas->addItems({"400%", "350%", "300%", "250%", "200%", "150%", "125%", "100%", "75%", "60%", "50%",
                   "40%", "25%", "10%"});
    mas->setCurrentIndex(7);
    m_sleeve.setPreviousRowCount(25);
    m_sleeve.sheet().SetEnableProtection(true);
    showSleeveControls();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    openStartDocument();
    selectFirstHeading();
    F1Book1->setFocus();
}

void MainWindow::openStartDocument()
{
    // The start document is read once: later activations must not throw away
    // what the list editor has written since.
    runCommand([this] { OpenDocument(m_sleeve, startDocumentPath(m_startDocument, RegistryStore())); });
}

void MainWindow::selectFirstHeading()
{
    SelectRange(m_sleeve.sheet(), 3, 3, 3, 3);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // FormCloseQuery
    if (m_sleeve.documentModified() == 1
        && !confirm(QStringLiteral("Все несохраненные данные будут потеряны"), QStringLiteral("Вы уверены?"))) {
        event->ignore();
        return;
    }
    event->accept();
}

void MainWindow::savePlacement()
{
    IniFile ini(settingsFilePath());
    const QRect frame = frameGeometry();
    const bool ok = ini.writeInteger(SizeSection, QStringLiteral("Width"), width())
        && ini.writeInteger(SizeSection, QStringLiteral("Height"), height())
        && ini.writeInteger(PositionSection, QStringLiteral("X"), frame.x())
        && ini.writeInteger(PositionSection, QStringLiteral("Y"), frame.y());
    if (!ok && qobject_cast<QApplication *>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, QStringLiteral("Tarnisol"),
                              QStringLiteral("Unable to write to %1").arg(ini.path()));
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == rows) {
        if (event->type() == QEvent::FocusOut)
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
    if (!confirm(QStringLiteral("Все несохраненные данные будут потеряны"), QStringLiteral("Вы уверены?")))
        return;
    runCommand([this] { SleeveCommands::newSleeve(m_sleeve, RegistryStore().templatePath()); });
}
void MainWindow::openDocumentFromToolbar() { openDocument(); }
void MainWindow::saveDocumentFromToolbar() { saveDocument(); }
void MainWindow::editListFromToolbar() { editList(); }

void MainWindow::printWithoutDialog()
{
    PrintSheet(false);
}

void MainWindow::alignLeft()
{
    runCommand([this] { SleeveCommands::alignSelection(m_sleeve, 2); });
}

void MainWindow::alignCenter()
{
    runCommand([this] { SleeveCommands::alignSelection(m_sleeve, 3); });
}

void MainWindow::alignRight()
{
    runCommand([this] { SleeveCommands::alignSelection(m_sleeve, 4); });
}

void MainWindow::applyViewScale()
{
    runCommand([this] { SleeveCommands::setViewScaleFromText(m_sleeve, mas->currentText()); });
}

void MainWindow::applyRowCount()
{
    // Leaving `rows` happens again inside this handler (the focus moves to the
    // sheet, a message box takes it): the row count change runs once.
    if (m_inRowsExit)
        return;
    m_inRowsExit = true;
    runCommand([this] { SleeveCommands::rowCountInput(m_sleeve, [this] { F1Book1->setFocus(); }); });
    m_inRowsExit = false;
}

void MainWindow::applyRowCountArrows()
{
    runCommand([this] {
        SleeveCommands::upDownClicked(m_sleeve, UpDown1->position(), [this] { F1Book1->setFocus(); });
    });
}

void MainWindow::hideCutout()
{
    runCommand([this] { m_sleeve.setCutoutHidden(wyr2->isChecked()); });
}

void MainWindow::showListGrid()
{
    runCommand([this] { m_sleeve.setListGridShown(setca->isChecked()); });
}

void MainWindow::formatCells()
{
    FormatDialog dialog(SleeveCommands::activeCellFormat(m_sleeve), this);
    if (dialog.exec() == QDialog::Accepted)
        runCommand([&] { SleeveCommands::applyFormat(m_sleeve, dialog.format()); });
}

void MainWindow::clearSleeve()
{
    runCommand([this] { SleeveCommands::clearTexts(m_sleeve); });
}

void MainWindow::openDocumentFromMenu() { openDocument(); }
void MainWindow::saveDocumentFromMenu() { saveDocument(); }

void MainWindow::openDocument()
{
    runCommand([this] {
        const QString name = chooseFile(this, QStringLiteral("OpenDialog1"), QFileDialog::AcceptOpen,
                                        OpenDialogFilter, QString());
        if (isDocumentName(name))
            OpenDocument(m_sleeve, name);
    });
}

void MainWindow::saveDocument()
{
    runCommand([this] {
        WindowDocumentQuestions questions(*this, m_saveDialogName);
        const bool saved = SaveDocument(m_sleeve, questions);
        F1Book1->setFocus();
        // Only a save that happened makes the sleeve unmodified.
        if (saved)
            m_sleeve.setDocumentModified(0);
    });
}

void MainWindow::importPlaylistWithDialog()
{
    QFileDialog OpenDialog1(this);
    OpenDialog1.setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1.setFileMode(QFileDialog::ExistingFile);
    OpenDialog1.setNameFilter(QStringLiteral("Winamp playlist(*.m3u *.m3u8)"));
    if (OpenDialog1.exec() != QDialog::Accepted || OpenDialog1.selectedFiles().value(0).isEmpty())
        return;
    const QString path = OpenDialog1.selectedFiles().value(0);
    runCommand([this, &path] {
        try {
            // A file that cannot be opened is passed over without a word.
            importPlaylist(m_sleeve, path);
        } catch (const PlaylistHeaderError &e) {
            QMessageBox::warning(this, QStringLiteral("Ошибка"), e.message());
        }
    });
}

void MainWindow::printWithDialog()
{
    PrintSheet(true);
}

void MainWindow::PrintSheet(bool withDialog)
{
    if (!SheetPrinter::anyPrinter()) {
        statusBar()->showMessage(QStringLiteral("Принтер не найден: печать невозможна."), 15000);
        return;
    }
    // Errors while printing are dropped: a printer that fails says so itself.
    try {
        if (!withDialog) {
            SheetPrinter::printOn(m_sleeve.sheet());
        } else {
            QPrinter printer(QPrinter::HighResolution);
            SheetPrinter::applySettings(printer);
            QPrintDialog dialog(&printer, this);
            if (dialog.exec() != QDialog::Accepted)
                return;
            SheetPrinter::printOn(m_sleeve.sheet(), printer);
        }
        statusBar()->showMessage(QStringLiteral("Конверт отправлен на печать."), 10000);
    } catch (...) {
    }
}

void MainWindow::printPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    SheetPrinter::applySettings(printer);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Предварительный просмотр"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *target) {
        try {
            SheetPrinter::printOn(m_sleeve.sheet(), *target);
        } catch (...) {
        }
    });
    preview.exec();
}

QString MainWindow::proposedFileName() const
{
    QString name = proposedDocumentName(m_sleeve.sheet());
    // Characters no file name may hold on any desktop.
    for (QChar &c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    return name.trimmed();
}

void MainWindow::exportPdf()
{
    QString name = proposedFileName();
    if (name.isEmpty())
        name = QStringLiteral("Конверт");
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Экспорт в PDF"), name + QStringLiteral(".pdf"),
                                                QStringLiteral("Документ PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (runCommand([&] { exportSheetPdf(m_sleeve.sheet(), path); }))
        statusBar()->showMessage(QStringLiteral("Конверт сохранён в %1").arg(QDir::toNativeSeparators(path)), 10000);
}

void MainWindow::editListFromMenu() { editList(); }

void MainWindow::quit()
{
    close();
}

void MainWindow::showSettings()
{
    if (!parametr)
        return;
    setEnabled(false);
    parametr->show();
    parametr->raise();
    parametr->activateWindow();
}

void MainWindow::showHelp()
{
    // Nothing is said when the page is missing.
    HelpPage::open();
}

void MainWindow::showAbout()
{
    // The about window disables the main window itself as it comes up.
    if (!Form3)
        return;
    Form3->show();
    Form3->raise();
    Form3->activateWindow();
}
void MainWindow::editList()
{
    if (Form2)
        runCommand([this] { Form2->openFromSleeve(); });
}

// --- files dropped from the file manager, anywhere on the window ---

static QStringList droppedLocalPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths.append(url.adjusted(QUrl::StripTrailingSlash).toLocalFile());
    return paths;
}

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
    runCommand([this, &paths] { dropFiles(m_sleeve, paths); });
}
