#pragma once

#include <QString>

// The help page that ships with the program: "Help/help.html" beside the
// program as it is built, or in the program's data folder once installed;
// "Help/help.en.html" for the English interface, when it is there.
class HelpPage
{
public:
    // The page found first, empty when there is none.
    static QString locate();
    // Hands the page to the desktop; nothing happens when it is missing.
    static void open();
};
