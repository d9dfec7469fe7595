#include "lists/directoryscanner.h"

#include "sheet/conversion.h"
#include "documents/audiotags.h"
#include "lists/scanmask.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QVector>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#else
#include <QDirIterator>
#include <QFileInfo>
#endif

#include <algorithm>

namespace {

struct FolderEntry {
    QString name;          // as shown: bytes that are not UTF-8 become the replacement character
    QByteArray nameBytes;  // as the file system has it, to enter the folder by
    bool isFolder = false; // a link to a folder counts as a folder
    bool isLink = false;
};

// Every entry of a folder but "." and "..", in the order the file system
// lists them; none when the folder cannot be opened.
QVector<FolderEntry> readFolder(const QByteArray &path)
{
    QVector<FolderEntry> entries;
#ifdef Q_OS_UNIX
    // The entry types come with the listing itself: no call per file, so a
    // large tree lists as fast as the file system can.
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return entries;
    while (const dirent *entry = ::readdir(dir)) {
        const char *raw = entry->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        FolderEntry e;
        e.nameBytes = raw;
        e.name = QFile::decodeName(e.nameBytes);
        e.isFolder = entry->d_type == DT_DIR;
        e.isLink = entry->d_type == DT_LNK;
        if (entry->d_type == DT_UNKNOWN || e.isLink) {
            const QByteArray full = path + raw;
            struct stat st;
            if (entry->d_type == DT_UNKNOWN && ::lstat(full.constData(), &st) == 0) {
                e.isLink = S_ISLNK(st.st_mode);
                e.isFolder = S_ISDIR(st.st_mode);
            }
            if (e.isLink)
                e.isFolder = ::stat(full.constData(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        entries.append(std::move(e));
    }
    ::closedir(dir);
#else
    QDirIterator it(QFile::decodeName(path), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        FolderEntry e;
        e.name = info.fileName();
        e.nameBytes = QFile::encodeName(e.name);
        e.isFolder = info.isDir();
        e.isLink = info.isSymLink() || info.isJunction();
        entries.append(std::move(e));
    }
#endif
    return entries;
}

// One order for every folder, on every system and in every interface
// language: by name, small and capital letters alike, numbers by their value
// ("track 2" before "track 10"), letters as Unicode's root collation sorts
// them (digits, Latin, Cyrillic). The English collation of ICU is the root
// one unchanged; the C locale would compare code points instead. Names equal
// but for case keep their bytes' order, so the order never depends on the
// listing.
void sortByName(QVector<FolderEntry> &entries)
{
    // A collator is costly to open and not to be shared between threads.
    thread_local const QCollator collator = [] {
        QCollator c{QLocale(QLocale::English)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    struct Keyed {
        QCollatorSortKey key;
        const FolderEntry *entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(entries.size()));
    for (const FolderEntry &entry : entries)
        keyed.push_back({collator.sortKey(entry.name), &entry});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        const int order = a.key.compare(b.key);
        return order != 0 ? order < 0 : a.entry->nameBytes < b.entry->nameBytes;
    });
    QVector<FolderEntry> sorted;
    sorted.reserve(entries.size());
    for (const Keyed &k : keyed)
        sorted.append(*k.entry);
    entries = std::move(sorted);
}

// Visits every entry of a folder but "." and "..", by name (sortByName),
// until `visit` returns false. Nothing is visited when the folder cannot be
// opened.
template <typename Visit> void listFolder(const QByteArray &path, Visit visit)
{
    QVector<FolderEntry> entries = readFolder(path);
    sortByName(entries);
    for (const FolderEntry &entry : entries)
        if (!visit(entry))
            break;
}

} // namespace

bool DirectoryScanner::start(const ScanParameters &parameters)
{
    if (!prepare(parameters))
        return false;
    run();
    return true;
}

bool DirectoryScanner::prepare(const ScanParameters &parameters)
{
    if (parameters == m_last)
        return false;
    const int limit = StrToInt(parameters.level);
    m_last = parameters;
    m_mask = ScanMask(parameters.mask);
    m_levelLimit = limit;
    m_tagTitles = parameters.tagTitles;
    m_stopped = false;
    return true;
}

void DirectoryScanner::run()
{
    FindFile(folderPath(m_last.path), 1);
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
    walk(QFile::encodeName(folder), level);
}

void DirectoryScanner::walk(const QByteArray &folder, quint8 level)
{
    progress();
    const QString prefix = QStringLiteral("--").repeated(std::max(int(level) - 1, 0));
    listFolder(folder, [&](const FolderEntry &entry) {
        if (m_stopped)
            return false;
        const QString line = prefix + entry.name;
        if (entry.isFolder) {
            if (m_levelLimit != 0)
                emitLine(line);
            if (m_levelLimit > level && !entry.isLink)
                walk(folder + entry.nameBytes + '/', quint8(level + 1));
        } else {
            if (m_mask.takes(entry.name)) {
                // The tags are read by the name's bytes: a name that is not
                // UTF-8 would not be found again by its decoded form.
                emitLine(m_tagTitles ? prefix
                                 + taggedName(folder + entry.nameBytes, entry.name,
                                              {GuardedTagFile::DefaultBudget, &m_stopped})
                                     : line);
                progress();
            }
        }
        return !m_stopped;
    });
}
