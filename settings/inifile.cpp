#include "settings/inifile.h"

#include "sheet/conversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
const QString FileName = QStringLiteral("tarnisol.ini");

bool isSectionLine(const QString &line, QString *name = nullptr)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}
}

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

static QString &pathOverride()
{
    static QString path;
    return path;
}

void IniFile::setDefaultPathOverride(const QString &path)
{
    pathOverride() = path;
}

QString IniFile::defaultPath()
{
    if (!pathOverride().isEmpty())
        return pathOverride();
    const QString programDir = QCoreApplication::applicationDirPath();
    const QFileInfo dir(programDir);
    const QString beside = QDir(programDir).filePath(FileName);
    const QFileInfo besideFile(beside);
    // An installed program (its data beside ../share) keeps settings per user,
    // even when the one running it could write to the program's folder.
    const bool installed = QFileInfo::exists(QDir(programDir).filePath(QStringLiteral("../share/tarnisol")));
    if (!programDir.isEmpty() && !installed && dir.isWritable() && (!besideFile.exists() || besideFile.isWritable()))
        return beside;
    QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config/Tarnisol");
    QDir().mkpath(config);
    return QDir(config).filePath(FileName);
}

QStringList IniFile::readLines() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Plain ASCII in practice; anything else is kept as it came.
    QString text = QString::fromLocal8Bit(file.read(1 << 20));
    text.remove(QLatin1Char('\r'));
    return text.split(QLatin1Char('\n'));
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    QString current;
    bool inSection = false;
    for (const QString &line : readLines()) {
        if (isSectionLine(line, &current)) {
            inSection = current.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        int value = 0;
        return tryStrToInt(line.mid(eq + 1).trimmed(), value) ? value : defaultValue;
    }
    return defaultValue;
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    QStringList lines = readLines();
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    const QString entry = key + QLatin1Char('=') + QString::number(value);
    int sectionStart = -1;
    int sectionEnd = lines.size();
    QString current;
    for (int i = 0; i < lines.size(); ++i) {
        if (!isSectionLine(lines[i], &current))
            continue;
        if (sectionStart >= 0) {
            sectionEnd = i;
            break;
        }
        if (current.compare(section, Qt::CaseInsensitive) == 0)
            sectionStart = i;
    }
    if (sectionStart < 0) {
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(entry);
    } else {
        bool replaced = false;
        for (int i = sectionStart + 1; i < sectionEnd && !replaced; ++i) {
            const int eq = lines[i].indexOf(QLatin1Char('='));
            if (eq >= 0 && lines[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
                lines[i] = entry;
                replaced = true;
            }
        }
        if (!replaced) {
            int at = sectionEnd;
            while (at > sectionStart + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, entry);
        }
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLocal8Bit());
    return file.commit();
}
