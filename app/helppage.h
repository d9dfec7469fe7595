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
    // Hands the page to the desktop. Why it could not be shown (missing, or
    // no program on the system opens it), and where the file is or should
    // be; empty when it was handed over.
    [[nodiscard]] static QString open();
};
