#include "settings/registrystore.h"

#include "sheet/sleeveerror.h"

#include <QCoreApplication>

#include <QSettings>
#include <memory>
#include <utility>

const QString RegistryStore::TemplateKey = QStringLiteral("Шаблон");
const QString RegistryStore::InstallDirKey = QStringLiteral("InstallDir");
const QString RegistryStore::LanguageKey = QStringLiteral("Language");

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(RegistryStore)
};

std::unique_ptr<QSettings> openStore(const QString &path)
{
    if (!path.isEmpty())
        return std::make_unique<QSettings>(path, QSettings::IniFormat);
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\Tarnisol"),
                                       QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Tarnisol"), QStringLiteral("Tarnisol"));
#endif
}

const std::pair<InterfaceLanguage, const char *> LanguageNames[] = {
    {InterfaceLanguage::System, "system"}, {InterfaceLanguage::Russian, "ru"}, {InterfaceLanguage::English, "en"}};

} // namespace

RegistryStore::RegistryStore()
{
    m_path = openStore(QString())->fileName();
#ifdef Q_OS_WIN
    m_path.clear();
#endif
}

RegistryStore::RegistryStore(const QString &iniPath) : m_path(iniPath) {}

QString RegistryStore::readString(const QString &key) const
{
    const auto store = openStore(m_path);
    if (store->status() == QSettings::FormatError)
        throw SleeveError(Text::tr("Хранилище настроек «%1» повреждено.").arg(store->fileName()));
    const QVariant value = store->value(key);
    if (!value.isValid())
        return {};
    if (value.userType() != QMetaType::QString)
        throw SleeveError(Text::tr("Значение «%1» в хранилище настроек не является строкой.").arg(key));
    return value.toString();
}

void RegistryStore::writeString(const QString &key, const QString &value)
{
    const auto store = openStore(m_path);
    store->setValue(key, value);
    store->sync();
    if (store->status() != QSettings::NoError)
        throw SleeveError(Text::tr("Не удалось записать значение «%1» в «%2».").arg(key, store->fileName()));
}

QString RegistryStore::templatePath() const
{
    return readString(TemplateKey);
}

void RegistryStore::setTemplatePath(const QString &path)
{
    writeString(TemplateKey, path);
}

QString RegistryStore::installDir() const
{
    return readString(InstallDirKey);
}

void RegistryStore::setInstallDir(const QString &dir)
{
    writeString(InstallDirKey, dir);
}

InterfaceLanguage RegistryStore::interfaceLanguage() const
{
    const QString name = readString(LanguageKey);
    for (const auto &[language, stored] : LanguageNames)
        if (name == QLatin1String(stored))
            return language;
    return InterfaceLanguage::System;
}

void RegistryStore::setInterfaceLanguage(InterfaceLanguage language)
{
    for (const auto &[known, stored] : LanguageNames)
        if (known == language)
            writeString(LanguageKey, QLatin1String(stored));
}
