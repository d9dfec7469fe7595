#include "collection/collectionrun.h"

#include "collection/album.h"
#include "files/fileaccess.h"
#include "files/fileerror.h"
#include "sheet/sheetpage.h"
#include "sheet/layout.h"
#include "sheet/layouts.h"
#include "sheet/sheetexport.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Collection)
};

// Room left in a file name for " (999)" and ".pdf", in bytes of the name.
constexpr int NameBytes = 200;

// A sleeve made for the one PDF or a sheet of labels waits here for the
// albums before it: drawn as a page of its own, or to be drawn with the other
// labels of its sheet. Neither when the album failed.
struct Page {
    CollectionRun::AlbumResult result;
    QByteArray pdf;
    std::optional<Sleeve::Snapshot> label;
};

// The second album of a name is "NAME (2)", the third "NAME (3)"; a name that
// is taken (by an album of its own or an earlier clash) is passed over. Each
// name's count goes on where it stopped, so many albums of one name cost no
// more to name than as many distinct ones.
class AlbumNames
{
public:
    QString take(const QString &name)
    {
        QString unique = name;
        if (m_taken.contains(unique)) {
            int &n = m_next[name];
            n = std::max(n, 2);
            do
                unique = QStringLiteral("%1 (%2)").arg(name).arg(n++);
            while (m_taken.contains(unique));
        }
        m_taken.insert(unique);
        return unique;
    }

private:
    QSet<QString> m_taken;
    QHash<QString, int> m_next; // the next number to try, for names that clashed
};

// What the workers share; every member below the mutex is guarded by it.
struct Shared {
    const QStringList &albums;
    const bool onePdf;
    // The sleeves come back to the run in album order: for the one PDF, and
    // for a sheet of labels, whose labels are consecutive albums.
    const bool inOrder;
    const QString folder; // the target folder, for the file per album
    const QPageSize paper;
    const Layout &layout;
    const std::optional<LabelStock> stock;
    const int ahead; // albums made in order before their turn, at most
    std::atomic<bool> &stop;
    const std::function<void(int)> &onRead;
    std::mutex mutex;
    std::condition_variable changed;
    int next = 0;    // the next album a worker takes
    int named = 0;   // albums named so far: names go out in album order
    int written = 0; // pages of the one PDF written so far
    AlbumNames names;
    std::map<int, Page> pages;
    QString failure; // a write that no later album could escape: it ended the run

    Shared(const QStringList &a, bool one, QString f, QPageSize p, const Layout &l, std::optional<LabelStock> st,
           int ahead, std::atomic<bool> &s, const std::function<void(int)> &read)
        : albums(a), onePdf(one), inOrder(one || st.has_value()), folder(std::move(f)), paper(std::move(p)), layout(l),
          stock(std::move(st)), ahead(ahead), stop(s), onRead(read)
    {
    }
};

// Waits in short steps, so that a stop is seen though nobody calls.
template <typename Predicate> void waitFor(Shared &s, std::unique_lock<std::mutex> &lock, Predicate ready)
{
    while (!ready())
        s.changed.wait_for(lock, std::chrono::milliseconds(20));
}

// A full disk, a quota, the file size limit, a disk that is read-only or
// failing: every later sleeve would fail alike.
bool failsEveryFile(int systemError)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EROFS:
    case EIO:
        return true;
    default:
        return false;
    }
}

QString notWritten(const QString &path, const QString &cause)
{
    return Text::tr("файл «%1» не записан: %2").arg(QDir::toNativeSeparators(path), cause);
}

// One file of the folder form, renamed into place when whole. The cause of a
// failure, empty on success; `systemError` the system's code for it.
QString writeExport(const QString &path, const QByteArray &pdf, int &systemError)
{
    FileAccess::ExportFile file(path);
    QString cause = file.open();
    if (cause.isEmpty())
        cause = file.write(pdf);
    if (cause.isEmpty())
        cause = file.commit();
    systemError = file.systemError();
    return cause;
}

// The target folder and the folders above it, made where missing; the
// reason it is not there, empty when it is.
QString makeTargetFolder(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return (info.isFile() ? Text::tr("«%1» — файл, а не папка") : Text::tr("«%1» — не папка"))
            .arg(QDir::toNativeSeparators(path));
    if (info.isDir())
        return {};
    QString made;
    for (const QString &part : info.absoluteFilePath().split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        made += QLatin1Char('/') + part;
        if (::mkdir(QFile::encodeName(made).constData(), 0777) != 0 && errno != EEXIST)
            return Text::tr("папка «%1» не создана: %2").arg(QDir::toNativeSeparators(path), FileError::reason(errno));
    }
    return QFileInfo(path).isDir() ? QString()
                                   : Text::tr("папка «%1» не создана").arg(QDir::toNativeSeparators(path));
}

} // namespace

bool CollectionRun::isSinglePdf(const QString &target)
{
    return target.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

QString CollectionRun::albumName(const QString &artist, const QString &title)
{
    QString name = artist.isEmpty() ? title : title.isEmpty() ? artist : artist + QStringLiteral(" - ") + title;
    for (QChar &c : name)
        if (c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('_');
    name = name.trimmed();
    // A leading dot would hide the file, and "." or ".." name no file at all.
    if (name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    if (name.isEmpty())
        name = QStringLiteral("_");
    while (name.toUtf8().size() > NameBytes)
        name.chop(name.size() > 1 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    return name.trimmed();
}

namespace {

// Makes albums until none is left or the run stops (false then), or until it
// has made `count` (true).
bool work(Shared &s, const std::function<void(const CollectionRun::AlbumResult &)> &report, int count)
{
    Sleeve sleeve;
    sleeve.startLayout(s.layout);
    const int total = int(s.albums.size());
    for (int done = 0; done < count; ++done) {
        int i;
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            // The one PDF takes its pages in order: no worker runs far ahead.
            waitFor(s, lock, [&] { return s.stop || !s.inOrder || s.next < s.written + s.ahead; });
            if (s.stop || s.next >= total)
                return false;
            i = s.next++;
        }
        CollectionRun::AlbumResult result;
        result.number = i + 1;
        result.total = total;
        result.folder = s.albums[i];
        Album album;
        AlbumContent content;
        try {
            album = Album::inFolder(result.folder);
            content = AlbumContent::read(album, sleeve.layout().slotCount(sleeve.layout().rows.max), &s.stop);
        } catch (...) {
            result.error = SleeveError::currentMessage();
        }
        if (s.onRead)
            s.onRead(result.number);
        {
            // Each album is named in its turn, so "(2)" goes to the later one.
            std::unique_lock<std::mutex> lock(s.mutex);
            // A worker that died before its turn (see run) stops the others.
            waitFor(s, lock, [&] { return s.named == i || s.stop; });
            if (result.error.isEmpty())
                result.album = s.names.take(CollectionRun::albumName(content.header1, content.header2));
            ++s.named;
            s.changed.notify_all();
        }
        // Stopped after its reading, the album is neither made nor reported.
        if (result.error.isEmpty() && s.stop)
            return false;
        Page made;
        if (result.error.isEmpty()) {
            try {
                sleeve.reset();
                sleeve.setStock(s.stock);
                sleeve.sheet().setFitText(true);
                result.names = fillAlbumSleeve(sleeve, content);
                result.cover = placeAlbumCover(sleeve, album, &s.stop);
                result.leftOut = int(content.names.size()) - result.names;
                if (s.stock) {
                    made.label = sleeve.snapshot();
                } else {
                    const SheetPage page = sleevePage(sleeve, s.paper);
                    made.pdf = s.onePdf ? PdfPages::drawPage(sleeve.sheet(), page) : sheetPdf(sleeve.sheet(), page);
                }
            } catch (...) {
                result.error = SleeveError::currentMessage();
            }
        }
        if (s.inOrder) {
            made.result = result;
            std::lock_guard<std::mutex> lock(s.mutex);
            s.pages[i] = std::move(made);
            s.changed.notify_all();
            continue;
        }
        if (result.error.isEmpty()) {
            const QString path = QDir(s.folder).filePath(result.album + QStringLiteral(".pdf"));
            int systemError = 0;
            const QString cause = writeExport(path, made.pdf, systemError);
            if (cause.isEmpty()) {
                result.file = path;
            } else {
                result.error = notWritten(path, cause);
                if (failsEveryFile(systemError)) {
                    // The first such failure ends the run; those that meet
                    // it on the way are no news.
                    std::lock_guard<std::mutex> lock(s.mutex);
                    const bool first = s.failure.isEmpty();
                    if (first)
                        s.failure = result.error;
                    s.stop = true;
                    if (!first)
                        return false;
                }
            }
        }
        report(result);
    }
    return true;
}

// A thread keeps the font engines it made for the fit, each size of each
// font, until it ends: each worker is a fresh thread every so many albums,
// so that a collection of any size costs what a small one does.
constexpr int AlbumsAThread = 32;

} // namespace

CollectionRun::Summary CollectionRun::run(const Options &options)
{
    Summary summary;
    std::mutex callbacks;
    auto warn = [&](const QString &text) {
        std::lock_guard<std::mutex> lock(callbacks);
        ++summary.warnings;
        if (onWarning)
            onWarning(text);
    };
    auto report = [&](const AlbumResult &result) {
        std::lock_guard<std::mutex> lock(callbacks);
        ++(result.error.isEmpty() ? summary.made : summary.failed);
        if (!result.cover.isEmpty())
            ++summary.warnings;
        if (onAlbum)
            onAlbum(result);
    };

    if (!Layouts::byName(options.layout)) {
        summary.error = Text::tr("вида конверта «%1» нет").arg(options.layout);
        return summary;
    }
    const Layout &layout = *Layouts::byName(options.layout);
    if (options.stock && !layout.applyDisc) {
        summary.error = Text::tr("лист наклеек бывает только у наклейки на диск");
        return summary;
    }
    const QFileInfo root(options.root);
    if (!root.isDir()) {
        summary.error = Text::tr("папка «%1» не найдена").arg(QDir::toNativeSeparators(options.root));
        return summary;
    }
    const bool onePdf = isSinglePdf(options.target);
    if (onePdf) {
        const QFileInfo written(FileAccess::followLinks(options.target));
        FileAccess::removeLeftExports(written.absolutePath(), written.fileName());
    } else {
        summary.error = makeTargetFolder(options.target);
        if (!summary.error.isEmpty())
            return summary;
        FileAccess::removeLeftExports(options.target, QStringLiteral("*.pdf"));
    }
    const QStringList albums = Album::find(options.root, warn);
    summary.total = int(albums.size());
    if (onFound)
        onFound(summary.total);
    if (albums.isEmpty())
        return summary;

    const int threads = std::min<int>(options.threads > 0 ? options.threads : std::max(1, QThread::idealThreadCount()),
                                      summary.total);
    Shared shared(albums, onePdf, options.target, options.paper, layout, options.stock, 4 * threads, m_stop,
                  onAlbumRead);
    // What escapes a worker (a callback's exception, memory running out
    // between albums) stops the run and is its error: it would end the program.
    QString workerError;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            bool more = true;
            while (more)
                std::thread([&] {
                    try {
                        more = work(shared, report, AlbumsAThread);
                    } catch (...) {
                        const QString message = SleeveError::currentMessage();
                        {
                            std::lock_guard<std::mutex> lock(callbacks);
                            if (workerError.isEmpty())
                                workerError = message;
                        }
                        more = false;
                        m_stop = true;
                        // The others may wait for this one's album: they stop too.
                        std::lock_guard<std::mutex> wake(shared.mutex);
                        shared.changed.notify_all();
                    }
                }).join();
        });
    // Also when this thread's own part throws: threads left running would end the program.
    const auto joinWorkers = qScopeGuard([&] {
        for (std::thread &w : workers)
            if (w.joinable()) {
                m_stop = true;
                w.join();
            }
    });

    if (shared.inOrder) {
        // The pages go in in album order: an album a page, drawn by the
        // workers, or on a sheet of labels an album a label, drawn here.
        std::optional<PdfPages> pdf;
        if (onePdf)
            pdf.emplace(options.target);
        const int perPage = options.stock ? std::max(1, options.stock->labelCount()) : 1;
        std::vector<std::unique_ptr<Sleeve>> onPage;
        QVector<AlbumResult> waiting; // the albums of the page being filled, made or not
        // Adds the page of the sleeves in onPage (a sheet a file in a folder,
        // named for its first album) and reports its albums; false when the
        // file could not be written.
        auto finishPage = [&](QByteArray drawn) {
            QString file = options.target;
            if (!drawn.isEmpty() || !onPage.empty()) {
                QVector<const Sheet *> sheets;
                for (const auto &sleeve : onPage)
                    sheets.append(&sleeve->sheet());
                if (drawn.isEmpty())
                    drawn = PdfPages::drawPage(sheets, sleevePage(*onPage.front(), options.paper));
                QString cause;
                if (pdf) {
                    cause = pdf->addPage(drawn);
                } else {
                    const auto first = std::find_if(waiting.begin(), waiting.end(),
                                                    [](const AlbumResult &r) { return r.error.isEmpty(); });
                    file = QDir(options.target).filePath(first->album + QStringLiteral(".pdf"));
                    int systemError = 0;
                    cause = writeExport(file, drawn, systemError);
                }
                if (!cause.isEmpty()) {
                    summary.error = notWritten(file, cause);
                    return false;
                }
            }
            for (AlbumResult &r : waiting) {
                if (r.error.isEmpty())
                    r.file = file;
                report(r);
            }
            waiting.clear();
            onPage.clear();
            return true;
        };
        for (int page = 0; page < summary.total && !m_stop; ++page) {
            Page done;
            {
                std::unique_lock<std::mutex> lock(shared.mutex);
                waitFor(shared, lock, [&] { return m_stop || shared.pages.count(page) > 0; });
                if (m_stop)
                    break;
                done = std::move(shared.pages[page]);
                shared.pages.erase(page);
            }
            try {
                if (done.label) {
                    onPage.push_back(std::make_unique<Sleeve>());
                    onPage.back()->restore(*done.label);
                }
                waiting.append(done.result);
                const bool full = !options.stock || int(onPage.size()) == perPage || page + 1 == summary.total;
                if (full && !finishPage(std::move(done.pdf)))
                    m_stop = true;
            } catch (const SleeveError &e) {
                summary.error = e.message();
                m_stop = true;
            }
            if (m_stop)
                break;
            std::lock_guard<std::mutex> lock(shared.mutex);
            shared.written = page + 1;
            shared.changed.notify_all();
        }
        for (std::thread &w : workers)
            w.join();
        workers.clear();
        if (!m_stop && pdf && pdf->pageCount() > 0) {
            const QString cause = pdf->finish();
            if (!cause.isEmpty())
                summary.error = notWritten(options.target, cause);
        }
    }
    for (std::thread &w : workers)
        w.join();
    if (summary.error.isEmpty())
        summary.error = shared.failure;
    if (summary.error.isEmpty())
        summary.error = workerError;
    summary.stopped = m_stop && summary.error.isEmpty();
    return summary;
}
