#pragma once

#include <QSize>
#include <QUrl>
#include <QWidget>
#include <memory>

namespace Ui {
class AboutWindow;
}

// "О программе": the notice and the two links, one to the program's web page
// and one that starts a mail to its makers. The main window is disabled while
// it is shown.
class AboutWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize OuterSize{366, 219};
    static QUrl webAddress();
    static QUrl mailAddress();

    explicit AboutWindow(QWidget &owner);
    ~AboutWindow() override;

public slots:
    void closeWindow();
    void openWebPage();
    void writeMail();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeCentred();
    void disableMainWindow();
    void returnToMainWindow();

    std::unique_ptr<Ui::AboutWindow> ui;
    QWidget &m_owner;
};
