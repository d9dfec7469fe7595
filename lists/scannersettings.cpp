/*
 * Loads two scanner switches from an ini file and writes each one back when it changes. The
 * constructor and setTagEncoding() also hand the encoding to TagText, so the stored choice applies
 * as soon as the object exists.
 */
#include "lists/scannersettings.h"

#include "settings/inifile.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QDir>

namespace {
struct Text {
    Q_DECLARE_TR_FUNCTIONS(ScannerSettings)
};
const QString Section = QStringLiteral("Scanner");
const QString TagsKey = QStringLiteral("Tags");
const QString TagEncodingKey = QStringLiteral("TagEncoding");
}

ScannerSettings::ScannerSettings(QString iniPath) : m_iniPath(std::move(iniPath))
{
    const IniFile ini(m_iniPath);
    m_tagTitles = ini.readInteger(Section, TagsKey, 0) != 0;
    const int encoding = ini.readInteger(Section, TagEncodingKey, 0);
    // Any number but these two leaves the member at its default, Auto, so an odd value in the file
    // is never cast to the enum.
    if (encoding == int(TagText::Encoding::Cp1251) || encoding == int(TagText::Encoding::Latin1))
        m_tagEncoding = TagText::Encoding(encoding);
    TagText::setEncoding(m_tagEncoding);
}

void ScannerSettings::setTagTitles(bool on)
{
    if (on == m_tagTitles)
        return;
    m_tagTitles = on;
    save(TagsKey, on ? 1 : 0);
}

void ScannerSettings::setTagEncoding(TagText::Encoding encoding)
{
    // Done before the equality test, so TagText is set even when this object already holds the
    // same encoding.
    TagText::setEncoding(encoding);
    if (encoding == m_tagEncoding)
        return;
    m_tagEncoding = encoding;
    save(TagEncodingKey, int(encoding));
}

void ScannerSettings::save(const QString &key, int value)
{
    IniFile ini(m_iniPath);
    ini.setInteger(Section, key, value);
    if (!ini.save())
        throw SleeveError(Text::tr("Настройка сканера не сохранена в «%1»: %2.")
                              .arg(QDir::toNativeSeparators(ini.path()), ini.problem()));
}
