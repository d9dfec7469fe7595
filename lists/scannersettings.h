#pragma once

#include "documents/tagtext.h"

#include <QString>

// The scanner's settings kept in "tarnisol.ini", section "Scanner": whether
// "Названия из тегов" is on ("Tags", 0 or 1) and "Кодировка 8-битных тегов"
// ("TagEncoding": 0 "Определять", 1 "Windows-1251", 2 "Latin-1"). Files
// dropped on the sheet or the list editor follow the same switches; the
// encoding holds for every tag this program reads (TagText::setEncoding).
class ScannerSettings
{
public:
    // Reads the settings file at `iniPath`; missing or unreadable means off
    // and "Определять".
    explicit ScannerSettings(QString iniPath);

    bool tagTitles() const { return m_tagTitles; }
    // Remembered in the settings file at once; a file that cannot be written
    // throws SleeveError (the switch holds for this run all the same).
    void setTagTitles(bool on);

    TagText::Encoding tagEncoding() const { return m_tagEncoding; }
    // Remembered at once, and used from the next tag read on; throws as setTagTitles does.
    void setTagEncoding(TagText::Encoding encoding);

private:
    void save(const QString &key, int value);

    QString m_iniPath;
    bool m_tagTitles = false;
    TagText::Encoding m_tagEncoding = TagText::Encoding::Auto;
};
