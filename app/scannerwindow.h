#pragma once

#include "lists/directoryscanner.h"

#include <QWidget>
#include <memory>

class ListEditorModel;
class ScannerSettings;
namespace Ui {
class ScannerWindow;
}

// "Сканирование...": walks a folder tree and passes the names it finds into
// the list editor's grid (`model`). Opened from the list editor (`owner`),
// which waits disabled until the scanner closes. The walk itself is
// DirectoryScanner's; "Названия из тегов" is kept in `settings`.
class ScannerWindow : public QWidget
{
    Q_OBJECT
public:
    ScannerWindow(ListEditorModel &model, ScannerSettings &settings, QWidget &owner);
    ~ScannerWindow() override;

    bool isScanning() const { return m_scanning; }
    // How often a running scan shows its list and counter, in milliseconds.
    void setRepaintInterval(int milliseconds) { m_repaintInterval = milliseconds; }

signals:
    // A scan of `folder` began: its music gives "Обложка из музыки".
    void scanned(const QString &folder);

public slots:
    void startScan();      // "Начать ..."
    void browseFolder(); // "Обзор"
    void showLevel();
    void clearResults(); // "Очистить"
    void transfer(); // "Передать"
    void closeOrStop();  // "Закрыть"

signals:
    // A scan has ended, run to its end or stopped; its lines are all shown.
    void scanEnded();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void clearResultsOnShow();
    void scan(const ScanParameters &parameters);
    void finish();

    std::unique_ptr<Ui::ScannerWindow> ui;
    ListEditorModel &m_model;
    ScannerSettings &m_settings;
    QWidget &m_owner;
    DirectoryScanner m_scanner;
    int m_repaintInterval = 50;
    bool m_scanning = false;
};
