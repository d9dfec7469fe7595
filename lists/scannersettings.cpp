#include "lists/scannersettings.h"

#include "settings/inifile.h"

namespace {
const QString Section = QStringLiteral("Scanner");
const QString TagsKey = QStringLiteral("Tags");
}

ScannerSettings::ScannerSettings(QString iniPath) : m_iniPath(std::move(iniPath))
{
    m_tagTitles = IniFile(m_iniPath).readInteger(Section, TagsKey, 0) != 0;
}

void ScannerSettings::setTagTitles(bool on)
{
    if (on == m_tagTitles)
        return;
    m_tagTitles = on;
    IniFile ini(m_iniPath);
    ini.setInteger(Section, TagsKey, on ? 1 : 0);
    ini.save();
}
