#include "directoryscanner.h"

#include "conversion.h"
#include "scanmask.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

bool DirectoryScanner::start(const ScanParameters &parameters)
{
    if (parameters == m_last)
        return false;
    const int limit = StrToInt(parameters.level);
    m_last = parameters;
    m_mask = parameters.mask;
    m_levelLimit = limit;
    m_stopped = false;
    FindFile(folderPath(parameters.path), 1);
    return true;
}

QString DirectoryScanner::folderPath(const QString &path)
{
    QString folder = QDir::fromNativeSeparators(path);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void DirectoryScanner::FindFile(const QString &folder, quint8 level)
{
    progress();
    // Hidden, system and broken entries alike; no sorting, the file system's own order.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QString prefix = QStringLiteral("--").repeated(std::max(int(level) - 1, 0));
    while (!m_stopped && it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString line = prefix + info.fileName();
        if (info.isDir()) {
            if (m_levelLimit != 0)
                emitLine(line);
            if (m_levelLimit > level && !info.isSymLink() && !info.isJunction())
                FindFile(folder + info.fileName() + QLatin1Char('/'), quint8(level + 1));
        } else {
            for (int n = ScanMask::acceptances(m_mask, info.fileName()); n > 0; --n) {
                emitLine(line);
                progress();
            }
        }
    }
}
