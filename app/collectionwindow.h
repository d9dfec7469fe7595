#pragma once

#include "collection/collectionrun.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <thread>

class QListWidgetItem;

namespace Ui {
class CollectionWindow;
}

// "Конверты для коллекции...": a folder of music, a layout and a target (a
// folder, or one PDF when its name ends in ".pdf"); "Сделать" runs the same
// collection as tarnisol-batch, off the interface thread, with a progress bar,
// "Остановить" and the list of what was made. Shown with the main window
// disabled; closing it stops a run and enables the main window again.
class CollectionWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CollectionWindow(QWidget &owner);
    ~CollectionWindow() override;

    // What "Обзор..." asks the user: the chosen folder, empty on cancel.
    // Tests put their own answer here.
    using FolderChooser = std::function<QString(QWidget *parent, const QString &start)>;
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }

    bool running() const { return m_worker.joinable(); }

public slots:
    void chooseMusicFolder();
    void chooseTargetFolder();
    void start();
    void stop();
    // A result double-clicked or entered: its file in the desktop's viewer.
    void openResult(QListWidgetItem *item);

signals:
    // The run has ended, made to its end or stopped.
    void finished();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showFound(int total);
    void showAlbum(const CollectionRun::AlbumResult &result);
    void showWarning(const QString &text);
    void showSummary(const CollectionRun::Summary &summary);
    void enableControls(bool idle);
    // A line of the results, kept in album order however the workers finish:
    // after every line of an album numbered `number` or lower.
    QListWidgetItem *addResultLine(int number, const QString &text, const QString &file = QString());

    std::unique_ptr<Ui::CollectionWindow> ui;
    QWidget &m_owner;
    FolderChooser m_chooseFolder;
    std::unique_ptr<CollectionRun> m_run;
    std::thread m_worker;
    int m_lastNumber = 0; // the highest album number reported so far
};
