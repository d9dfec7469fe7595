#pragma once

#include <QString>
#include <QStringList>

// The settings file "tarnisol.ini": sections of integer values, written as
// "[Section]" and "Key=Value" lines. Beside the program when that folder is
// writable, else in the user's config folder.
// Not QSettings: it writes a section name with a space as "[Size%20F1]" and
// ends lines with LF, where the file has always said "[Size F1]" with CRLF.

class IniFile
{
public:
    explicit IniFile(QString path = defaultPath());

    static QString defaultPath();
    // Tests keep their settings in a folder of their own.
    static void setDefaultPathOverride(const QString &path);
    const QString &path() const { return m_path; }

    // A missing file, section or key, or a value that is no integer, gives the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // Writes at once; returns false when the file cannot be written.
    bool writeInteger(const QString &section, const QString &key, int value);

private:
    QStringList readLines() const;

    QString m_path;
};
