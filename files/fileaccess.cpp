/*
 * Reads whole regular files up to a size limit and replaces files through a temporary one that is
 * renamed over the target, writing straight only to streams and devices. Both directions first run
 * a check (readProblem, replaceProblem) whose empty answer means go on and whose text is the
 * reason shown to the user. A single-call save picks between ExportFile and QSaveFile by the
 * durability asked for. ExportFile needs open, write and commit in that order; destroyed without a
 * commit, it removes its temporary. Temporaries of killed programs are found later by the process
 * number that open() puts in their names.
 */
#include "files/fileaccess.h"

#include "files/fileerror.h"
#include "files/nativename.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Gives the free functions below a tr(); its context has to stay the same as the one in the
// QT_TRANSLATE_NOOP marks of sizeText(), or the unit names lose their translations.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(FileAccess)
};

} // namespace

namespace FileAccess {

namespace {

QString exactSize(qint64 bytes)
{
    return Text::tr("%1 байт").arg(QLocale().toString(bytes));
}

QString tooLarge(qint64 size, qint64 limit)
{
    QString sizeShown = sizeText(size), limitShown = sizeText(limit);
    // A file just over the limit would read "64 МиБ больше допустимых 64 МиБ".
    if (sizeShown == limitShown) {
        // Three significant digits hide a small excess: 67108865 bytes against a limit of 67108864
        // both show as 64 МиБ.
        sizeShown = exactSize(size);
        limitShown = exactSize(limit);
    }
    return Text::tr("файл размером %1 больше допустимых %2").arg(sizeShown, limitShown);
}

#ifdef Q_OS_UNIX
// The file types that are never read as documents nor replaced by a save.
QString kindProblem(mode_t mode)
{
    QString kind;
    // Regular files are not tested for, so a caller has to rule them out first; otherwise they
    // would end in the last branch as a special kind.
    if (S_ISFIFO(mode))
        kind = Text::tr("именованный канал (FIFO)");
    else if (S_ISCHR(mode))
        kind = Text::tr("символьное устройство");
    else if (S_ISBLK(mode))
        kind = Text::tr("блочное устройство");
    else if (S_ISSOCK(mode))
        kind = Text::tr("сокет");
    else if (S_ISDIR(mode))
        kind = Text::tr("папка");
    else
        kind = Text::tr("файл особого вида");
    return Text::tr("это не обычный файл, а %1").arg(kind);
}

// Writes all of `data` to `fd`; returns errno of a failure, 0 on success.
int writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qint64 left = data.size();
    // One write() may take only part of the data, so the loop goes on from where the last one
    // stopped.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            // A signal came before any byte was written: the same piece is tried again.
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A zero result sets no errno and would keep the loop turning for ever, so it counts as an
        // I/O error.
        if (n == 0)
            return EIO;
        p += n;
        left -= n;
    }
    return 0;
}

// Compares the text of the path only. These names stand for descriptors that are already open;
// with output redirected to a file, stat() calls them regular files, and a rename would replace a
// file instead of writing into the stream.
bool isStandardStream(const QString &path)
{
    return path == QLatin1String("/dev/stdout") || path == QLatin1String("/dev/stderr")
        || path.startsWith(QLatin1String("/dev/fd/")) || path.startsWith(QLatin1String("/proc/self/fd/"));
}

QString writeStream(const QString &path, const QByteArray &data)
{
    // Without O_CREAT the target has to exist already. O_NOCTTY keeps a terminal opened here from
    // becoming the controlling one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return FileError::reason(errno);
    const int error = writeAll(fd, data);
    // Some file systems report a failed write only on close, so its result counts too; an earlier
    // write error takes precedence.
    const bool closed = ::close(fd) == 0;
    if (error != 0)
        return FileError::reason(error);
    return closed ? QString() : FileError::reason(errno);
}
#endif

} // namespace

QString sizeText(qint64 bytes)
{
    const struct {
        qint64 unit;
        const char *name;
    } units[] = {{qint64(1) << 40, QT_TRANSLATE_NOOP("FileAccess", "ТиБ")},
                 {qint64(1) << 30, QT_TRANSLATE_NOOP("FileAccess", "ГиБ")},
                 {qint64(1) << 20, QT_TRANSLATE_NOOP("FileAccess", "МиБ")},
                 {qint64(1) << 10, QT_TRANSLATE_NOOP("FileAccess", "КиБ")}};
    // Runs from the largest unit down and takes the first that fits: 1536 bytes are 1.5 КиБ, while
    // 1023 fall through to plain bytes.
    for (const auto &u : units) {
        if (bytes >= u.unit)
            return QLocale().toString(double(bytes) / double(u.unit), 'g', 3) + QLatin1Char(' ') + Text::tr(u.name);
    }
    return Text::tr("%1 байт").arg(bytes);
}

QString followLinks(const QString &path)
{
#ifdef Q_OS_UNIX
    QString current = path;
    // As many links as the system itself follows before it gives up.
    for (int hop = 0; hop < 40; ++hop) {
        const QByteArray name = QFile::encodeName(current);
        struct stat st;
        // lstat() looks at the link itself. A path that does not exist is returned as well, so a
        // link to a file yet to be made gives the name to create.
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        QByteArray target(4096, '\0');
        const ssize_t n = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (n <= 0)
            return current;
        // readlink() adds no terminating null; the length it returns is the only end of the
        // target.
        target.truncate(n);
        const QString next = QFile::decodeName(target);
        // A relative target counts from the link's own folder: /a/link pointing to b.txt gives
        // /a/b.txt.
        current = next.startsWith(QLatin1Char('/')) ? next : QFileInfo(current).path() + QLatin1Char('/') + next;
    }
    // A loop of links ends here too, but the saving functions have already had replaceProblem()
    // refuse it.
    return current;
#else
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
#endif
}

QString readProblem(const QString &path, qint64 limit)
{
#ifdef Q_OS_UNIX
    struct stat st;
    // A missing file or a folder is no problem here: the answer is empty, and readRegularFile()
    // deals with both when it opens the path.
    if (path.isEmpty() || ::stat(NativeName::encode(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return {};
    if (!S_ISREG(st.st_mode))
        return kindProblem(st.st_mode);
    if (st.st_size > limit)
        return tooLarge(st.st_size, limit);
    return {};
#else
    const QFileInfo info(path);
    if (info.exists() && !info.isDir() && !info.isFile())
        return Text::tr("это не обычный файл");
    if (info.isFile() && info.size() > limit)
        return tooLarge(info.size(), limit);
    return {};
#endif
}

ReadResult readRegularFile(const QString &path, qint64 limit)
{
    // An empty path, a folder or a failed open returns this result with its initial status and no
    // text; Refused is set only together with a problem.
    ReadResult result;
    if (path.isEmpty())
        return result;
    auto refuse = [&result](const QString &problem) {
        result.status = ReadResult::Refused;
        result.problem = problem;
        return result;
    };
    QString problem = inexactNameProblem(path, NameUse::Read);
    if (problem.isEmpty())
        problem = readProblem(path, limit);
    if (!problem.isEmpty())
        return refuse(problem);
#ifdef Q_OS_UNIX
    // Not blocking even when the name was swapped for a FIFO since the check.
    const int fd = ::open(NativeName::encode(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return result;
    struct stat st;
    // Asks the open descriptor, not the path, so the answer is about the very file that will be
    // read, whatever the name pointed to during the check.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        return folder ? result : refuse(kindProblem(st.st_mode));
    }
    QByteArray data;
    // The spare byte lets the end of the file show without growing the buffer: a file of 10 bytes
    // gets 11, the first read fills 10 and the next returns 0. It also lets a file at the limit be
    // told from a longer one.
    data.resize(qsizetype(std::min<qint64>(st.st_size, limit)) + 1);
    qint64 got = 0;
    int error = 0;
    for (;;) {
        if (got == data.size()) {
            // More than the limit has arrived, which is enough to refuse; the rest stays unread.
            if (got > limit)
                break;
            // Doubling stops at one byte over the limit: with a limit of 100, 80 full bytes grow
            // to 101, not 160. As got is at least 1 and at most the limit here, the buffer always
            // grows. A file that reports size 0 but has content starts at 1 byte and gets there
            // the same way.
            data.resize(qsizetype(std::min<qint64>(got * 2, limit + 1)));
        }
        const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    if (error != 0)
        return refuse(Text::tr("ошибка чтения: %1").arg(FileError::reason(error)));
    // The file grew while it was read.
    if (got > limit)
        return refuse(tooLarge(got, limit));
    // Cuts off the part of the buffer that no read filled.
    data.truncate(qsizetype(got));
    result.data = data;
#else
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return result;
    // One byte over the limit is asked for, so that a file too long is noticed without reading all
    // of it.
    result.data = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return refuse(FileError::reason(file));
    if (result.data.size() > limit)
        return refuse(tooLarge(result.data.size(), limit));
#endif
    result.status = ReadResult::Read;
    return result;
}

QString replaceProblem(const QString &path, Target target)
{
    const QString inexact = inexactNameProblem(path, NameUse::Save);
    if (!inexact.isEmpty())
        return inexact;
#ifdef Q_OS_UNIX
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) != 0) {
        // A new file, or a link to one yet to be made. A loop of links is no
        // new file: the save would replace the link itself.
        return errno == ENOENT ? QString() : FileError::reason(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        // Only a stream target may be a FIFO or a character device; block devices, sockets and
        // folders are refused for either target.
        if (target == Target::Stream && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)))
            return {};
        return kindProblem(st.st_mode);
    }
    // Output redirected to a regular file arrives here; it is written into, not replaced, so the
    // permission checks below do not apply.
    if (target == Target::Stream && isStandardStream(path))
        return {};
    // Root may write anything; a file that nobody may write is still meant to stay.
    if ((st.st_mode & 0222) == 0)
        return Text::tr("файл защищён от записи");
    // Renaming over a file needs rights to its folder only, so the right to write the file itself
    // has to be asked for separately.
    if (::access(name.constData(), W_OK) != 0)
        return Text::tr("нет прав на запись в файл");
    return {};
#else
    Q_UNUSED(target);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return Text::tr("это не обычный файл");
    return {};
#endif
}

QString writeFile(const QString &path, const QByteArray &data, Target target, Durability durability)
{
    if (durability == Durability::Renamed) {
        // If open() or write() fails, this object is destroyed uncommitted and takes its temporary
        // with it. ExportFile asks for no flush to disk.
        ExportFile file(path, target);
        QString cause = file.open();
        if (cause.isEmpty())
            cause = file.write(data);
        return cause.isEmpty() ? file.commit() : cause;
    }
    const QString problem = replaceProblem(path, target);
    if (!problem.isEmpty())
        return problem;
#ifdef Q_OS_UNIX
    struct stat st;
    const bool exists = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    // These targets cannot be swapped by a rename; what was written before a failure stays
    // written.
    if (exists && (!S_ISREG(st.st_mode) || (target == Target::Stream && isStandardStream(path))))
        return writeStream(path, data);
    // The link stays a link: its target is what gets replaced.
    const QString replaced = followLinks(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(replaced).absolutePath());
    // The new file is created in this folder and renamed there, which takes both write and search
    // rights.
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return errno == EACCES ? Text::tr("нет прав на запись в папку") : FileError::reason(errno);
    QSaveFile file(replaced);
    if (!file.open(QIODevice::WriteOnly))
        return FileError::reason(file);
    const int fd = file.handle();
    // The replacement is a new file, so the old one's mode has to be carried over, and its owner
    // when root saves: other users generally cannot give files away.
    if (exists) {
        if (::geteuid() == 0 && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
            (void)::fchown(fd, st.st_uid, st.st_gid);
        // After the owner: changing it clears the set-id bits.
        (void)::fchmod(fd, st.st_mode & 07777);
    }
    // Writing to the descriptor goes past QSaveFile's buffer, so an error is the system's own code
    // for the write that failed.
    const int error = writeAll(fd, data);
    if (error != 0) {
        // Discards the temporary; the old file stays as it was.
        file.cancelWriting();
        return FileError::reason(error);
    }
    if (!file.commit()) {
        // A flush cut short on commit leaves Qt without a reason.
        return FileError::reason(file, Text::tr("файл записан не полностью"));
    }
    return {};
#else
    Q_UNUSED(target);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return FileError::reason(file);
    return {};
#endif
}

QString inexactNameProblem(const QString &path, NameUse use)
{
    // U+FFFD stands where bytes could not be decoded, and encoding it back gives other bytes than
    // the name had; an unpaired surrogate has no UTF-8 form either.
    if (!path.contains(QChar::ReplacementCharacter) && path.isValidUtf16())
        return {};
    // A name found by the bytes of a listing (a collection's CUE sheet) is read by them.
    if (use == NameUse::Read && !path.contains(QChar::ReplacementCharacter)
        && NativeName::decode(NativeName::encode(path)) == path)
        return {};
    // A file may really have this sign in its name, and then reading it is exact. A save gets no
    // such exception.
    if (use == NameUse::Read && QFileInfo::exists(path))
        return {};
    return use == NameUse::Read
        ? Text::tr("в имени файла были байты не в кодировке UTF-8 (на их месте знак «\uFFFD»), "
                         "и файла с таким именем нет")
        : Text::tr("в имени файла были байты не в кодировке UTF-8 (на их месте знак «\uFFFD»): "
                         "файл получил бы другое имя");
}

void ignoreFileSizeSignal()
{
#ifdef Q_OS_UNIX
    // By default this signal kills the program when a write passes the file size limit; ignored,
    // the write fails with EFBIG and is reported like any other error.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace FileAccess

namespace FileAccess {

struct ExportFile::Private {
    QString path;
    Target target;
    QString temporary; // empty when the target itself is written: a stream
    QString replaced;  // the file the temporary one is renamed to
    QFile file;
    bool committed = false;
    int error = 0; // the system's code for the last failure

    // Keeps the code for systemError() and words it for the user in one step. A refusal by
    // replaceProblem() does not come through here and leaves the code alone.
    QString failed(int code)
    {
        error = code;
        return FileError::reason(code);
    }
};

ExportFile::ExportFile(QString path, Target target) : d(new Private{std::move(path), target, {}, {}, {}})
{
}

int ExportFile::systemError() const
{
    return d->error;
}

ExportFile::~ExportFile()
{
    // A stream has no temporary, so nothing is removed for it; the file is closed before its name
    // goes.
    if (!d->committed && !d->temporary.isEmpty()) {
        d->file.close();
        QFile::remove(d->temporary);
    }
    delete d;
}


#ifdef Q_OS_UNIX
QString ExportFile::open()
{
    const QString problem = replaceProblem(d->path, d->target);
    if (!problem.isEmpty())
        return problem;
    struct stat st;
    const bool exists = ::stat(QFile::encodeName(d->path).constData(), &st) == 0;
    // Opened directly, with d->temporary left empty: commit() and the destructor take that as
    // nothing to rename or remove.
    if (exists && (!S_ISREG(st.st_mode) || (d->target == Target::Stream && isStandardStream(d->path)))) {
        const int fd = ::open(QFile::encodeName(d->path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0 || !d->file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
            return d->failed(errno);
        return {};
    }
    d->replaced = followLinks(d->path);
    const QFileInfo info(d->replaced);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (::access(folder.constData(), W_OK | X_OK) != 0) {
        // Copied at once, since later calls may change errno.
        const int error = errno;
        // The comma expression records the code for systemError() while the user gets the clearer
        // text about the folder.
        return error == EACCES ? (d->error = error, Text::tr("нет прав на запись в папку")) : d->failed(error);
    }
    // Created as any new file is, under the user's umask; a file that was
    // there lends its mode and, for root, its owner.
    int fd = -1;
    // Process 4321 writing report.csv gets a name like .report.csv.4321-0a1b2c3d.tmp, in the
    // target's own folder because a rename cannot cross file systems. Only a name already taken is
    // worth another try.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        // The program's process number in the name tells a later run whether
        // the temporary is still being written or was left by a killed program.
        d->temporary = info.absolutePath() + QStringLiteral("/.") + info.fileName()
            + QStringLiteral(".%1-%2.tmp")
                  .arg(qint64(::getpid()))
                  .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // O_EXCL fails on an existing name, so the file is surely new and no other program's
        // temporary is overwritten.
        fd = ::open(QFile::encodeName(d->temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                    0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        // No file was created under this name; left set, it would make the destructor remove one
        // that belongs to another program.
        d->temporary.clear();
        return d->failed(error);
    }
    if (exists) {
        // The owner goes before the mode, as in writeFile().
        if (::geteuid() == 0 && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
            (void)::fchown(fd, st.st_uid, st.st_gid);
        (void)::fchmod(fd, st.st_mode & 07777);
    }
    // Written straight through: a failed write says why at once.
    if (!d->file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        // d->temporary stays set, so the destructor removes the empty file.
        return FileError::reason(d->file);
    }
    return {};
}

QString ExportFile::write(const QByteArray &data)
{
    // Goes round QFile to the descriptor, so nothing waits in a buffer; repeated calls append in
    // order.
    const int error = writeAll(d->file.handle(), data);
    return error == 0 ? QString() : d->failed(error);
}

QString ExportFile::commit()
{
    d->file.close();
    if (d->temporary.isEmpty()) {
        d->committed = true;
        return {};
    }
    // Replaces the target in one step: whoever opens it finds the old file or the whole new one.
    // On failure committed stays false and the destructor removes the temporary.
    if (::rename(QFile::encodeName(d->temporary).constData(), QFile::encodeName(d->replaced).constData()) != 0)
        return d->failed(errno);
    d->committed = true;
    return {};
}
namespace {

// The process that writes the temporary `entry` of an export to `name`
// (". NAME . PID - eight hex digits .tmp", as open() names them); 0 when
// `entry` is no such temporary.
pid_t exportWriter(const QString &entry, const QString &name)
{
    // The greedy first group leaves only the last number as the process:
    // .a.12.csv.4321-0a1b2c3d.tmp gives a.12.csv and 4321. Ten digits at most cannot overflow
    // toLongLong().
    static const QRegularExpression form(QStringLiteral("^\\.(.+)\\.([1-9][0-9]{0,9})-[0-9a-f]{8}\\.tmp$"));
    const QRegularExpressionMatch m = form.match(entry);
    if (!m.hasMatch())
        return 0;
    const QString target = m.captured(1);
    // A name starting with "*" matches by its ending, with at least one character before it:
    // "*.csv" takes report.csv but not .csv.
    const bool matches = name.startsWith(QLatin1Char('*')) ? target.size() > name.size() - 1 && target.endsWith(name.mid(1))
                                                           : target == name;
    const qint64 pid = m.captured(2).toLongLong();
    // Ten digits can exceed pid_t, and a cut number would name another process. The form allows no
    // leading zero, so 0 is free to mean no match; passed to kill(), it would address the
    // program's own group.
    return matches && pid <= std::numeric_limits<pid_t>::max() ? pid_t(pid) : 0;
}

} // namespace

int removeLeftExports(const QString &folder, const QString &name)
{
    int removed = 0;
    const QDir dir(folder);
    // The temporaries start with a dot, so they are listed only with QDir::Hidden.
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const pid_t writer = exportWriter(entry, name);
        // Only the temporary of a program that is gone: a running export,
        // of this program or another, keeps its own.
        if (writer == 0 || ::kill(writer, 0) == 0 || errno != ESRCH)
            continue;
        if (::unlink(QFile::encodeName(dir.filePath(entry)).constData()) == 0)
            ++removed;
    }
    return removed;
}
#else
int removeLeftExports(const QString &, const QString &)
{
    // The temporaries made on these systems carry no process number, so a left one cannot be told
    // from one in use.
    return 0;
}

QString ExportFile::open()
{
    const QString problem = replaceProblem(d->path, d->target);
    if (!problem.isEmpty())
        return problem;
    d->temporary = d->path + QStringLiteral(".tmp");
    d->file.setFileName(d->temporary);
    return d->file.open(QIODevice::WriteOnly) ? QString() : FileError::reason(d->file);
}

QString ExportFile::write(const QByteArray &data)
{
    return d->file.write(data) == data.size() ? QString() : FileError::reason(d->file);
}

QString ExportFile::commit()
{
    d->file.close();
    // QFile::rename() does not overwrite an existing file, so the old one has to go first.
    QFile::remove(d->path);
    if (!QFile::rename(d->temporary, d->path))
        return FileError::reason(d->file);
    d->committed = true;
    return {};
}
#endif

} // namespace FileAccess
