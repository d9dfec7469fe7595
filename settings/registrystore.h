#pragma once

#include <QString>

// The program's values that outlive a run: the template document ("Шаблон")
// and the program folder ("InstallDir"). On Windows they are the registry
// values under HKEY_CURRENT_USER\Software\Tarnisol; elsewhere an ini file in
// the user's config folder holds the same names.
class RegistryStore
{
public:
    RegistryStore();
    // Tests point the store at a file of their own.
    explicit RegistryStore(const QString &iniPath);

    static const QString TemplateKey;   // "Шаблон"
    static const QString InstallDirKey; // "InstallDir"

    // A missing value reads as empty; a value that is no string, and a store
    // that is no regular file or is far too large, throw SleeveError.
    QString templatePath() const;
    // Throws SleeveError when the store cannot be written.
    void setTemplatePath(const QString &path);
    QString installDir() const;
    void setInstallDir(const QString &dir);

    QString location() const { return m_path; }

private:
    // Throws SleeveError when the store is no regular file or is far too large.
    void checkFile() const;
    QString readString(const QString &key) const;
    void writeString(const QString &key, const QString &value);

    QString m_path; // empty: the platform's own place
};
