#include "settings/registrystore.h"

#include "sheet/sleeveerror.h"

#include <QSettings>
#include <memory>

const QString RegistryStore::TemplateKey = QStringLiteral("Шаблон");
const QString RegistryStore::InstallDirKey = QStringLiteral("InstallDir");
const QString RegistryStore::RecentDocumentsKey = QStringLiteral("RecentDocuments");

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
    writeValue(key, value);
}

void RegistryStore::writeValue(const QString &key, const QVariant &value)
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

QStringList RegistryStore::recentDocuments() const
{
    const QVariant value = openStore(m_path)->value(RecentDocumentsKey);
    // One path alone comes back from an ini file as a plain string.
    if (value.userType() == QMetaType::QString)
        return {value.toString()};
    if (value.userType() != QMetaType::QStringList)
        return {};
    QStringList paths = value.toStringList();
    paths.removeAll(QString());
    return paths.mid(0, RecentDocumentsLimit);
}

void RegistryStore::addRecentDocument(const QString &path)
{
    QStringList paths = recentDocuments();
    paths.removeAll(path);
    paths.prepend(path);
    writeValue(RecentDocumentsKey, paths.mid(0, RecentDocumentsLimit));
}

void RegistryStore::removeRecentDocument(const QString &path)
{
    QStringList paths = recentDocuments();
    if (paths.removeAll(path) > 0)
        writeValue(RecentDocumentsKey, paths);
}
