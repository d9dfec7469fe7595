#pragma once

#include <QString>

// The scanner's settings kept in "tarnisol.ini", section "Scanner": whether
// "Названия из тегов" is on ("Tags", 0 or 1). Files dropped on the sheet or
// the list editor follow the same switch.
class ScannerSettings
{
public:
    // Reads the settings file at `iniPath`; missing or unreadable means off.
    explicit ScannerSettings(QString iniPath);

    bool tagTitles() const { return m_tagTitles; }
    // Remembered in the settings file at once.
    void setTagTitles(bool on);

private:
    QString m_iniPath;
    bool m_tagTitles = false;
};
