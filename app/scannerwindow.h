#pragma once

#include "lists/directoryscanner.h"

#include <QElapsedTimer>
#include <QWidget>
#include <memory>

class MainWindow;
namespace Ui {
class ScannerWindow;
}

// "Сканирование...": walks a folder tree and passes the names it finds into
// the list editor's grid. Opened from the list editor, which waits disabled
// until the scanner closes. The walk itself is DirectoryScanner's.
class ScannerWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ScannerWindow(MainWindow &mainWindow);
    ~ScannerWindow() override;

    bool isScanning() const { return m_scanning; }
    // How often a running scan shows its list and counter, in milliseconds.
    void setRepaintInterval(int milliseconds) { m_repaintInterval = milliseconds; }

public slots:
    void startScan();      // "Начать ..."
    void browseFolder(); // "Обзор"
    void showLevel();
    void clearResults(); // "Очистить"
    void transfer(); // "Передать"
    void closeOrStop();  // "Закрыть"

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void clearResultsOnShow();
    void scan(const ScanParameters &parameters);
    void finish();

    std::unique_ptr<Ui::ScannerWindow> ui;
    MainWindow &m_main;
    DirectoryScanner m_scanner;
    QElapsedTimer m_sinceRepaint;
    int m_repaintInterval = 50;
    bool m_scanning = false;
};
