#pragma once

#include <QSize>
#include <QUrl>
#include <QWidget>
#include <memory>

namespace Ui {
class TForm3;
}
class TTarnisol;

// "О программе": the notice and the two links, one to the program's web page
// and one that starts a mail to its makers. The main window is disabled while
// it is shown.
class TForm3 : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize OuterSize{366, 219};
    static QUrl webAddress();
    static QUrl mailAddress();

    explicit TForm3(TTarnisol &mainWindow);
    ~TForm3() override;

public slots:
    void OKClick();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void FormActivate();
    void FormClose();

    std::unique_ptr<Ui::TForm3> ui;
    TTarnisol &m_main;
};
