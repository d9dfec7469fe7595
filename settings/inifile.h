#pragma once

#include <QByteArray>
#include <QString>

// The settings file "tarnisol.ini": sections of integer values, "[Section]" and
// "Key=Value" lines. In the user's settings folder beside the settings store
// (on Windows beside the program when that folder is writable, else in the
// user's config folder). The file is read whole when the object is made and
// kept as its bytes: whatever the program does not change (other sections,
// comments, bytes that are not UTF-8, its line ends) is written back exactly,
// and all changes go to disk in one atomic save.
// Not QSettings: it writes a section name with a space as "[Size%20F1]" and
// ends lines with LF, where the file has always said "[Size F1]" with CRLF.
class IniFile
{
public:
    explicit IniFile(QString path = defaultPath());
    // The same over text in memory, with no file behind it.
    static IniFile fromContent(const QByteArray &content);

    static QString defaultPath();
    // "$XDG_CONFIG_HOME/Tarnisol" (~/.config/Tarnisol): the settings store and
    // this file, whether the program is installed or run from its build tree.
    // A file at the places of earlier versions is read once and written here.
    static QString userSettingsFolder();
    // Tests keep their settings in a folder of their own.
    static void setDefaultPathOverride(const QString &path);
    const QString &path() const { return m_path; }
    const QByteArray &content() const { return m_content; }

    // A missing file, section or key, or a value that is no integer, gives the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // Changes the value in memory: the key's line keeps its spelling, a new
    // key goes at the end of its section, a new section at the end of the file.
    void setInteger(const QString &section, const QString &key, int value);

    // Writes the changes, if any, in one atomic save. False when the file was
    // not read (not a regular file, larger than any settings file, unreadable),
    // so that it is never replaced by a part of it, or when it cannot be written.
    [[nodiscard]] bool save();
    // Why the file was not read or not written; empty when it was.
    const QString &problem() const { return m_problem; }

private:
    QString m_path;
    QByteArray m_content;
    bool m_readable = true;
    bool m_changed = false;
    QString m_problem;
};
