#pragma once

#include "directoryscanner.h"

#include <QElapsedTimer>
#include <QWidget>
#include <memory>

class TTarnisol;
namespace Ui {
class Tscanform;
}

// "Сканирование...": walks a folder tree and passes the names it finds into
// the list editor's grid. Opened from the list editor, which waits disabled
// until the scanner closes. The walk itself is DirectoryScanner's.
class Tscanform : public QWidget
{
    Q_OBJECT
public:
    explicit Tscanform(TTarnisol &mainWindow);
    ~Tscanform() override;

    bool isScanning() const { return m_scanning; }
    // How often a running scan shows its list and counter, in milliseconds.
    void setRepaintInterval(int milliseconds) { m_repaintInterval = milliseconds; }

public slots:
    void goClick();      // "Начать ..."
    void Button1Click(); // "Обзор"
    void UpDown1Click();
    void Button2Click(); // "Очистить"
    void Button3Click(); // "Передать"
    void close2Click();  // "Закрыть"

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormActivate();
    void scan(const ScanParameters &parameters);
    void finish();

    std::unique_ptr<Ui::Tscanform> ui;
    TTarnisol &m_main;
    DirectoryScanner m_scanner;
    QElapsedTimer m_sinceRepaint;
    int m_repaintInterval = 50;
    bool m_scanning = false;
};
