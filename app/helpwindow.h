#pragma once

#include <QWidget>

class QTextBrowser;
class QUrl;

// The help page in a window of the program: no browser needed, its links
// followed inside it; "Открыть в браузере" hands the page to the desktop for
// those who want it. It stays beside the main window without disabling it.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget &owner);

    // Shows `page` (a local HTML file) from its top.
    void showPage(const QString &page);
    QTextBrowser *browser() const { return m_browser; }

public slots:
    void openInBrowser();

private:
    void followLink(const QUrl &url);

    QWidget &m_owner;
    QTextBrowser *m_browser = nullptr;
};
