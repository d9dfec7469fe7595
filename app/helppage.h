#pragma once

#include <QCoreApplication>
#include <QString>

// The help page that ships with the program: "Help/help.html" beside the
// program as it is built, or in the program's data folder once installed;
// "Help/help.en.html" for the English interface, when it is there.
class HelpPage
{
    Q_DECLARE_TR_FUNCTIONS(HelpPage)

public:
    // The page found first, empty when there is none.
    static QString locate();
    // Why there is no page to show, and where it should be.
    [[nodiscard]] static QString missing();
    // Hands `page` to the desktop's browser. Why it could not be shown (no
    // program on the system opens it) and where the file is; empty when it
    // was handed over.
    [[nodiscard]] static QString openInBrowser(const QString &page);
};
