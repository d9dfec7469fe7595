// The sleeve without a window: the row count change 25 -> 104, 104 -> 25 and
// the whole cycle, and opening and saving a full 104-row document. Prints the
// median of several runs of each; asserts nothing.
//   bench_documents [RUNS]
#include "benchsleeve.h"
#include "benchutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// `prepare` runs untimed before each run of `work`.
QVector<double> timings(int runs, const std::function<void()> &prepare, const std::function<void()> &work)
{
    QVector<double> ms;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        ms.append(double(timer.nsecsElapsed()) / 1e6);
    }
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = runCount(argc, argv, 15);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("full.tnl"));

    std::unique_ptr<Sleeve> sleeve;
    const auto fresh25 = [&] {
        sleeve = std::make_unique<Sleeve>();
        fillSleeve(*sleeve);
    };
    const auto full104 = [&] {
        fresh25();
        changeRowCountTo(*sleeve, 104);
        fillSleeve(*sleeve);
    };

    report("row count change 25 -> 104", timings(runs, fresh25, [&] { changeRowCountTo(*sleeve, 104); }));
    report("row count change 104 -> 25", timings(runs, full104, [&] { changeRowCountTo(*sleeve, 25); }));
    report("row count change 25 -> 104 -> 25", timings(runs, fresh25, [&] {
               changeRowCountTo(*sleeve, 104);
               changeRowCountTo(*sleeve, 25);
           }));
    report("save a full 104-row document", timings(runs, full104, [&] {
               SaveAs answer(file);
               if (!SaveDocument(*sleeve, answer))
                   qFatal("the document was not saved");
           }));
    report("open a full 104-row document",
           timings(runs, [&] { sleeve = std::make_unique<Sleeve>(); }, [&] {
               if (!OpenDocument(*sleeve, file))
                   qFatal("the document did not open");
           }));
    const auto openAndSave = [&](const QString &copy) {
        return timings(runs, [&] { sleeve = std::make_unique<Sleeve>(); }, [&] {
            SaveAs answer(copy);
            if (!OpenDocument(*sleeve, file) || !SaveDocument(*sleeve, answer))
                qFatal("the document did not open or was not saved");
        });
    };
    report("open and save a full 104-row document", openAndSave(dir.filePath(QStringLiteral("copy.tnl"))));
    // The save waits until the disk has the file; in memory that wait is gone
    // and what is left is the program's own work.
    QTemporaryDir memory(QStringLiteral("/dev/shm/tarnisol-bench-XXXXXX"));
    if (memory.isValid())
        report("  the same, saved to memory (/dev/shm)", openAndSave(memory.filePath(QStringLiteral("copy.tnl"))));
    return 0;
}
