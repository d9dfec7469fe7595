#include "settings/inifile.h"

#include "files/fileaccess.h"
#include "sheet/conversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(IniFile)
};

const QString FileName = QStringLiteral("tarnisol.ini");

// One line of the file: its bytes and the line end that closed it ("\r\n",
// "\n", or nothing for a last line without one).
struct Line {
    QByteArray body;
    QByteArray end;
};

QList<Line> splitLines(const QByteArray &content)
{
    QList<Line> lines;
    qsizetype from = 0;
    while (from < content.size()) {
        const qsizetype nl = content.indexOf('\n', from);
        Line line;
        if (nl < 0) {
            line.body = content.mid(from);
            from = content.size();
        } else {
            line.body = content.mid(from, nl - from);
            line.end = "\n";
            if (line.body.endsWith('\r')) {
                line.body.chop(1);
                line.end = "\r\n";
            }
            from = nl + 1;
        }
        lines.append(line);
    }
    return lines;
}

QByteArray joinLines(const QList<Line> &lines)
{
    QByteArray out;
    for (const Line &line : lines)
        out += line.body + line.end;
    return out;
}

bool sameName(const QByteArray &a, const QByteArray &b)
{
    // As the Windows profile functions compare them: letter case does not count.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isSectionLine(const QByteArray &line, QByteArray *name = nullptr)
{
    const QByteArray t = line.trimmed();
    if (t.size() < 2 || !t.startsWith('[') || !t.endsWith(']'))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Where a key of a section is: the line of the first "key=" in any section of
// that name, and the first such section (-1 for either when there is none).
struct Place {
    int keyLine = -1;
    int sectionLine = -1;
    int sectionEnd = -1; // the line after that section's last line
};

Place findKey(const QList<Line> &lines, const QByteArray &section, const QByteArray &key)
{
    Place place;
    bool inSection = false;
    QByteArray current;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &body = lines.at(i).body;
        if (isSectionLine(body, &current)) {
            if (inSection && place.sectionEnd < 0)
                place.sectionEnd = i;
            inSection = sameName(current, section);
            if (inSection && place.sectionLine < 0)
                place.sectionLine = i;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = body.indexOf('=');
        if (eq >= 0 && sameName(body.left(eq).trimmed(), key)) {
            place.keyLine = i;
            break;
        }
    }
    if (place.sectionLine >= 0 && place.sectionEnd < 0)
        place.sectionEnd = int(lines.size());
    return place;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
    const FileAccess::ReadResult file = FileAccess::readRegularFile(m_path, FileAccess::SettingsLimit);
    if (file.ok()) {
        m_content = file.data;
        return;
    }
    if (file.status == FileAccess::ReadResult::Refused) {
        m_problem = file.problem;
        m_readable = false;
    } else if (QFileInfo::exists(m_path)) {
        // There but unreadable: writing would put a few keys in place of all of it.
        m_problem = Text::tr("файл не читается");
        m_readable = false;
    }
}

IniFile IniFile::fromContent(const QByteArray &content)
{
    IniFile ini{QString()};
    ini.m_content = content;
    return ini;
}

static QString &pathOverride()
{
    static QString path;
    return path;
}

void IniFile::setDefaultPathOverride(const QString &path)
{
    pathOverride() = path;
}

QString IniFile::userSettingsFolder()
{
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Tarnisol");
}

#ifdef Q_OS_WIN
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
    // A folder that cannot be made fails the first save, which names the cause.
    QDir().mkpath(config);
    return QDir(config).filePath(FileName);
}
#else
namespace {

// Where earlier versions kept the file: beside the program (so a program run
// from its build tree wrote into it), or, installed, in a folder of the
// program's name inside the settings folder.
QStringList oldPlaces(const QString &folder)
{
    QStringList places{QDir(folder + QStringLiteral("/Tarnisol")).filePath(FileName)};
    const QString programDir = QCoreApplication::applicationDirPath();
    if (!programDir.isEmpty())
        places.append(QDir(programDir).filePath(FileName));
    return places;
}

// A file found at an old place is read once and written at the new one; the
// old file stays as it was. Returns where the settings are: `path`, or the
// old file when the copy cannot be written (the settings are not lost, and
// a save that fails there too says why).
QString moveFromOldPlace(const QString &path, const QString &folder)
{
    if (QFileInfo::exists(path))
        return path;
    for (const QString &old : oldPlaces(folder)) {
        const FileAccess::ReadResult file = FileAccess::readRegularFile(old, FileAccess::SettingsLimit);
        if (!file.ok())
            continue;
        if (!FileAccess::writeFile(path, file.data).isEmpty())
            return old;
        return path;
    }
    return path;
}

} // namespace

QString IniFile::defaultPath()
{
    if (!pathOverride().isEmpty())
        return pathOverride();
    // One folder for the store and this file, installed or run from the build
    // tree. Settled once for the run, as the store's place is.
    static const QString path = [] {
        const QString folder = userSettingsFolder();
        // A folder that cannot be made fails the first save, which names the cause.
        QDir().mkpath(folder);
        return moveFromOldPlace(QDir(folder).filePath(FileName), folder);
    }();
    return path;
}
#endif

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QList<Line> lines = splitLines(m_content);
    const Place place = findKey(lines, section.toUtf8(), key.toUtf8());
    if (place.keyLine < 0)
        return defaultValue;
    const QByteArray &body = lines.at(place.keyLine).body;
    int value = 0;
    return tryStrToInt(QString::fromUtf8(body.mid(body.indexOf('=') + 1).trimmed()), value) ? value : defaultValue;
}

void IniFile::setInteger(const QString &section, const QString &key, int value)
{
    QList<Line> lines = splitLines(m_content);
    const QByteArray number = QByteArray::number(value);
    const Place place = findKey(lines, section.toUtf8(), key.toUtf8());
    if (place.keyLine >= 0) {
        Line &line = lines[place.keyLine];
        const QByteArray changed = line.body.left(line.body.indexOf('=') + 1) + number;
        if (changed == line.body)
            return;
        line.body = changed;
    } else {
        // New lines end as the file's first line does; a new file as Windows writes it.
        const QByteArray end = lines.isEmpty() || lines.first().end.isEmpty() ? QByteArray("\r\n") : lines.first().end;
        QList<Line> added;
        int at = place.sectionEnd;
        if (place.sectionLine < 0) {
            at = int(lines.size());
            if (!lines.isEmpty() && !lines.last().body.trimmed().isEmpty())
                added.append({QByteArray(), end});
            added.append({'[' + section.toUtf8() + ']', end});
        } else {
            while (at > place.sectionLine + 1 && lines.at(at - 1).body.trimmed().isEmpty())
                --at;
        }
        added.append({key.toUtf8() + '=' + number, end});
        // A last line without its line end gets one before anything follows it.
        if (at > 0 && lines.at(at - 1).end.isEmpty())
            lines[at - 1].end = end;
        for (int i = 0; i < added.size(); ++i)
            lines.insert(at + i, added.at(i));
    }
    m_content = joinLines(lines);
    m_changed = true;
}

bool IniFile::save()
{
    if (!m_readable)
        return false;
    if (!m_changed)
        return true;
    m_problem = FileAccess::writeFile(m_path, m_content);
    if (!m_problem.isEmpty())
        return false;
    m_changed = false;
    return true;
}
