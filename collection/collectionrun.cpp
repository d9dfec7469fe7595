#include "collection/collectionrun.h"

#include "collection/album.h"
#include "sheet/sheetpage.h"
#include "sheet/layout.h"
#include "sheet/layouts.h"
#include "sheet/sheetexport.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Collection)
};

// Room left in a file name for " (999)" and ".pdf", in bytes of the name.
constexpr int NameBytes = 200;

// A sleeve drawn into the one PDF waits here for the pages before it.
struct Page {
    CollectionRun::AlbumResult result;
    std::optional<Sleeve::Snapshot> sleeve;
};

// What the workers share; every member below the mutex is guarded by it.
struct Shared {
    const QVector<Album> &albums;
    // The sleeves come back to the run to be drawn in album order: for the
    // one PDF, and for a sheet of labels, whose labels are consecutive albums.
    const bool inOrder;
    const QString folder; // the target folder, for the file per album
    const QPageSize paper;
    const Layout &layout;
    const std::optional<LabelStock> stock;
    std::atomic<bool> &stop;
    std::mutex mutex;
    std::condition_variable changed;
    int next = 0;    // the next album a worker takes
    int named = 0;   // albums named so far: names go out in album order
    int written = 0; // pages of the one PDF written so far
    QSet<QString> names;
    std::map<int, Page> pages;

    Shared(const QVector<Album> &a, bool order, QString f, QPageSize p, const Layout &l, std::optional<LabelStock> st,
           std::atomic<bool> &s)
        : albums(a), inOrder(order), folder(std::move(f)), paper(std::move(p)), layout(l), stock(std::move(st)), stop(s)
    {
    }
};

// Waits in short steps, so that a stop is seen though nobody calls.
template <typename Predicate> void waitFor(Shared &s, std::unique_lock<std::mutex> &lock, Predicate ready)
{
    while (!ready())
        s.changed.wait_for(lock, std::chrono::milliseconds(20));
}

// The second album of a name is "NAME (2)", the third "NAME (3)".
QString uniqueName(QSet<QString> &taken, const QString &name)
{
    QString unique = name;
    for (int n = 2; taken.contains(unique); ++n)
        unique = QStringLiteral("%1 (%2)").arg(name).arg(n);
    taken.insert(unique);
    return unique;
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

void work(Shared &s, const std::function<void(const CollectionRun::AlbumResult &)> &report)
{
    Sleeve sleeve;
    sleeve.startLayout(s.layout);
    const int total = int(s.albums.size());
    const int window = 4 * std::max(1, QThread::idealThreadCount());
    for (;;) {
        int i;
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            // The one PDF takes its pages in order: no worker runs far ahead.
            waitFor(s, lock, [&] { return s.stop || !s.inOrder || s.next < s.written + window; });
            if (s.stop || s.next >= total)
                return;
            i = s.next++;
        }
        const Album &album = s.albums[i];
        CollectionRun::AlbumResult result;
        result.number = i + 1;
        result.total = total;
        result.folder = album.folder;
        AlbumContent content;
        try {
            content = AlbumContent::read(album, sleeve.layout().slotCount(sleeve.layout().rows.max), &s.stop);
        } catch (const SleeveError &e) {
            result.error = e.message();
        } catch (const std::exception &e) {
            result.error = QString::fromLocal8Bit(e.what());
        }
        {
            // Each album is named in its turn, so "(2)" goes to the later one.
            std::unique_lock<std::mutex> lock(s.mutex);
            waitFor(s, lock, [&] { return s.named == i; });
            if (result.error.isEmpty())
                result.album = uniqueName(s.names, CollectionRun::albumName(content.header1, content.header2));
            ++s.named;
            s.changed.notify_all();
        }
        // Stopped after its reading, the album is neither made nor reported.
        if (result.error.isEmpty() && s.stop)
            return;
        std::optional<Sleeve::Snapshot> made;
        if (result.error.isEmpty()) {
            try {
                sleeve.reset();
                sleeve.setStock(s.stock);
                sleeve.sheet().setFitText(true);
                result.names = fillAlbumSleeve(sleeve, content);
                placeAlbumCover(sleeve, album, &s.stop);
                result.leftOut = int(content.names.size()) - result.names;
                if (s.inOrder) {
                    made = sleeve.snapshot();
                } else {
                    result.file = QDir(s.folder).filePath(result.album + QStringLiteral(".pdf"));
                    exportSheetPdf(sleeve.sheet(), result.file, sleevePage(sleeve, s.paper));
                }
            } catch (const SleeveError &e) {
                result.error = e.message();
                result.file.clear();
            }
        }
        if (!s.inOrder) {
            report(result);
            continue;
        }
        std::lock_guard<std::mutex> lock(s.mutex);
        s.pages[i] = Page{result, std::move(made)};
        s.changed.notify_all();
    }
}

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
    if (!onePdf && !QDir().mkpath(options.target)) {
        summary.error = Text::tr("папка «%1» не создана").arg(QDir::toNativeSeparators(options.target));
        return summary;
    }
    const QVector<Album> albums = Album::find(options.root, warn);
    summary.total = int(albums.size());
    if (onFound)
        onFound(summary.total);
    if (albums.isEmpty())
        return summary;

    Shared shared(albums, onePdf || options.stock.has_value(), options.target, options.paper, layout, options.stock,
                  m_stop);
    const int threads = std::min<int>(options.threads > 0 ? options.threads : std::max(1, QThread::idealThreadCount()),
                                      summary.total);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] { work(shared, report); });

    if (shared.inOrder) {
        // The pages go in in album order, drawn here from what the workers
        // made: an album a page, or on a sheet of labels an album a label.
        std::optional<PdfPages> pdf;
        if (onePdf)
            pdf.emplace(options.target);
        const int perPage = options.stock ? std::max(1, options.stock->labelCount()) : 1;
        std::vector<std::unique_ptr<Sleeve>> onPage;
        QVector<AlbumResult> waiting; // the albums of the page being filled, made or not
        // Draws the page of the sleeves in onPage and reports its albums.
        auto finishPage = [&] {
            QVector<const Sheet *> sheets;
            for (const auto &sleeve : onPage)
                sheets.append(&sleeve->sheet());
            if (!sheets.isEmpty()) {
                const SheetPage page = sleevePage(*onPage.front(), options.paper);
                QString file = options.target;
                if (pdf) {
                    pdf->addPage(sheets, page);
                } else {
                    // A sheet a file, named for its first album.
                    const auto first = std::find_if(waiting.begin(), waiting.end(),
                                                    [](const AlbumResult &r) { return r.error.isEmpty(); });
                    file = QDir(options.target).filePath(first->album + QStringLiteral(".pdf"));
                    PdfPages one(file);
                    one.addPage(sheets, page);
                    one.finish();
                }
                for (AlbumResult &r : waiting)
                    if (r.error.isEmpty())
                        r.file = file;
            }
            for (const AlbumResult &r : std::as_const(waiting))
                report(r);
            waiting.clear();
            onPage.clear();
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
                if (done.sleeve) {
                    onPage.push_back(std::make_unique<Sleeve>());
                    onPage.back()->restore(*done.sleeve);
                }
                waiting.append(done.result);
                if (int(onPage.size()) == perPage || page + 1 == summary.total)
                    finishPage();
            } catch (const SleeveError &e) {
                summary.error = e.message();
                m_stop = true;
                break;
            }
            std::lock_guard<std::mutex> lock(shared.mutex);
            shared.written = page + 1;
            shared.changed.notify_all();
        }
        for (std::thread &w : workers)
            w.join();
        workers.clear();
        if (!m_stop && pdf && pdf->pageCount() > 0) {
            try {
                pdf->finish();
            } catch (const SleeveError &e) {
                summary.error = e.message();
            }
        }
    }
    for (std::thread &w : workers)
        w.join();
    summary.stopped = m_stop && summary.error.isEmpty();
    return summary;
}
