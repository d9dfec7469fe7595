// The main window's picture: the menu "Картинка", the picture's own menu on
// the sheet, and an image dropped on the selected picture.
#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/commandrunner.h"
#include "app/filedialogs.h"
#include "app/offthread.h"
#include "app/sheetview.h"
#include "commands/picturecommands.h"
#include "sheet/sheetpicture.h"
#include "sheet/sleeve.h"

#include <QAction>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QStatusBar>

bool MainWindow::dropOnPicture(QDropEvent *event, const QStringList &paths)
{
    // Only a regular file is looked into: a FIFO would hold the window.
    if (paths.size() != 1 || !m_sheetView->pictureSelected() || !QFileInfo(paths[0]).isFile()
        || QImageReader::imageFormat(paths[0]).isEmpty())
        return false;
    const QPointF at = m_sheetView->viewport()->mapFrom(this, event->position().toPoint());
    if (!m_sheetView->pictureViewportRect().contains(at))
        return false;
    runPictureStep(SleeveStep::Picture, [this, &paths] {
        PictureCommands::replacePicture(m_sleeve, PictureCommands::readPictureFile(paths[0]));
    });
    return true;
}

void MainWindow::showPictureState()
{
    const std::optional<SheetPicture> &picture = m_sleeve.sheet().picture();
    for (QAction *action : {ui->PictureFit, ui->PictureFill, ui->PictureRemove})
        action->setEnabled(picture.has_value());
    ui->PictureFit->setChecked(picture && picture->mode == PictureMode::Fit);
    ui->PictureFill->setChecked(picture && picture->mode == PictureMode::Fill);
}

void MainWindow::runPictureStep(SleeveStep step, const std::function<void()> &command)
{
    if (!runStep(step, command))
        return;
    const QString warning = PictureCommands::lowResolutionWarning(m_sleeve);
    if (!warning.isEmpty())
        statusBar()->showMessage(warning, 15000);
    else
        statusBar()->clearMessage();
}

void MainWindow::choosePicture()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    const QString filter = tr("Картинки (%1)").arg(patterns.join(QLatin1Char(' '))) + QStringLiteral(";;")
        + tr("Все файлы (*)");
    // The kinds are many: the list of types names them, the patterns stay unseen.
    const QString path = chooseFile(this, QStringLiteral("PictureDialog"), QFileDialog::AcceptOpen, filter, QString(),
                                    QFileDialog::HideNameFilterDetails);
    if (path.isEmpty())
        return;
    // A picture there keeps its place and its way of filling it.
    const PictureMode mode = m_sleeve.sheet().picture() ? m_sleeve.sheet().picture()->mode : PictureMode::Fit;
    runPictureStep(SleeveStep::Picture, [this, &path, mode] {
        PictureCommands::placePicture(m_sleeve, PictureCommands::readPictureFile(path), mode);
    });
}

void MainWindow::pictureFromMusic()
{
    const PictureMode mode = m_sleeve.sheet().picture() ? m_sleeve.sheet().picture()->mode : PictureMode::Fit;
    runPictureStep(SleeveStep::Picture, [this, mode] {
        // The music file is read, and the cover decoded, in a thread of their
        // own, as the titles of a drop are; "Остановить" gives the file up.
        std::optional<SheetPicture> cover;
        runOffThread(this, [&](const std::atomic_bool &cancel) {
            cover = PictureCommands::readMusicCover(m_music, {GuardedTagFile::DefaultBudget, &cancel});
        });
        PictureCommands::placePicture(m_sleeve, std::move(*cover), mode);
    });
}

void MainWindow::fitPicture()
{
    runPictureStep(SleeveStep::PictureMode, [this] { PictureCommands::setPictureMode(m_sleeve, PictureMode::Fit); });
    showPictureState();
}

void MainWindow::fillPicture()
{
    runPictureStep(SleeveStep::PictureMode, [this] { PictureCommands::setPictureMode(m_sleeve, PictureMode::Fill); });
    showPictureState();
}

void MainWindow::removePicture()
{
    runStep(SleeveStep::PictureRemove, [this] { PictureCommands::removePicture(m_sleeve); });
}

void MainWindow::movePicture(const QRectF &rect)
{
    runPictureStep(SleeveStep::PictureMove, [this, &rect] { PictureCommands::setPictureRect(m_sleeve, rect); });
}
