#include "settings/registrystore.h"

#include "sheet/sleeveerror.h"

#include <QSettings>
#include <memory>

const QString RegistryStore::TemplateKey = QStringLiteral("Шаблон");
const QString RegistryStore::InstallDirKey = QStringLiteral("InstallDir");
const QString RegistryStore::FitTextKey = QStringLiteral("FitText");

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

QVariant RegistryStore::read(const QString &key) const
{
    const auto store = openStore(m_path);
    if (store->status() == QSettings::FormatError)
        throw SleeveError(QStringLiteral("Хранилище настроек «%1» повреждено.").arg(store->fileName()));
    return store->value(key);
}

QString RegistryStore::readString(const QString &key) const
{
    const QVariant value = read(key);
    if (!value.isValid())
        return {};
    if (value.userType() != QMetaType::QString)
        throw SleeveError(QStringLiteral("Значение «%1» в хранилище настроек не является строкой.").arg(key));
    return value.toString();
}

void RegistryStore::write(const QString &key, const QVariant &value)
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
    write(TemplateKey, path);
}

bool RegistryStore::fitText() const
{
    const QVariant value = read(FitTextKey);
    if (!value.isValid())
        return true;
    // The registry holds a number, the ini file its text.
    const QString text = value.toString().trimmed();
    if (text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("0"))
        return false;
    throw SleeveError(QStringLiteral("Значение «%1» в хранилище настроек должно быть 0 или 1, а не «%2».")
                          .arg(FitTextKey, text));
}

void RegistryStore::setFitText(bool on)
{
    write(FitTextKey, on ? 1 : 0);
}

QString RegistryStore::installDir() const
{
    return readString(InstallDirKey);
}

void RegistryStore::setInstallDir(const QString &dir)
{
    write(InstallDirKey, dir);
}
