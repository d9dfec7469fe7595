#include "settings/registrystore.h"

#include "sheet/sleeveerror.h"

#include <QSettings>
#include <memory>

const QString RegistryStore::TemplateKey = QStringLiteral("Шаблон");
const QString RegistryStore::InstallDirKey = QStringLiteral("InstallDir");

namespace {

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
        throw SleeveError(QStringLiteral("Хранилище настроек «%1» повреждено.").arg(store->fileName()));
    const QVariant value = store->value(key);
    if (!value.isValid())
        return {};
    if (value.userType() != QMetaType::QString)
        throw SleeveError(QStringLiteral("Значение «%1» в хранилище настроек не является строкой.").arg(key));
    return value.toString();
}

void RegistryStore::writeString(const QString &key, const QString &value)
{
    const auto store = openStore(m_path);
    store->setValue(key, value);
    store->sync();
    if (store->status() != QSettings::NoError)
        throw SleeveError(QStringLiteral("Не удалось записать значение «%1» в «%2».").arg(key, store->fileName()));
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
