// What one undo step costs on a full 104-row sleeve: the time the history adds
// to a command (the sleeve kept before and after, compared, pushed), the time
// of undo and of redo, and the memory one step holds. Prints medians; asserts
// nothing.
#include "benchsleeve.h"
#include "benchutil.h"
#include "commands/sleevecommands.h"
#include "commands/sleevehistory.h"
#include "sheet/rowcountchange.h"
#include "sheet/envelopelayout.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <functional>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

void full104(Sleeve &sleeve)
{
    changeRowCountTo(sleeve, 104);
    fillSleeve(sleeve);
    // The whole list area, both panels.
    SelectRange(sleeve.sheet(), 3, 4, 5, quint8(2 * 104 + 5));
}

double msOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// These take microseconds: in milliseconds they would round to nothing.
void reportMicroseconds(const char *what, QVector<double> ms)
{
    for (double &v : ms)
        v *= 1000.0;
    report(what, ms, "us");
}

// Bytes the C library has handed out and not got back; 0 where it cannot tell.
size_t heapInUse()
{
#ifdef __GLIBC__
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    // Steps per run: alternating alignments of the list area, so that every
    // step changes every list cell.
    const int steps = 40;

    QVector<double> bare, recorded, undone, redone, rowsRecorded, kib, rowsKib;
    for (int run = 0; run < runs; ++run) {
        Sleeve plain;
        full104(plain);
        for (int i = 0; i < steps; ++i)
            bare.append(msOf([&] { SleeveCommands::alignSelection(plain, i % 2 ? 2 : 4); }));

        Sleeve sleeve;
        full104(sleeve);
        SleeveHistory history(sleeve);
        const size_t heapBefore = heapInUse();
        for (int i = 0; i < steps; ++i)
            recorded.append(msOf([&] {
                history.record(SleeveStep::Alignment, [&] { SleeveCommands::alignSelection(sleeve, i % 2 ? 2 : 4); });
            }));
        kib.append(double(heapInUse() - heapBefore) / steps / 1024.0);
        for (int i = 0; i < steps; ++i)
            undone.append(msOf([&] { history.undo(); }));
        for (int i = 0; i < steps; ++i)
            redone.append(msOf([&] { history.redo(); }));

        // The largest kind of step: the row count, where the sheet itself grows.
        Sleeve growing;
        full104(growing);
        SleeveHistory rowsHistory(growing);
        const size_t rowsHeapBefore = heapInUse();
        for (int i = 0; i < steps; ++i)
            rowsRecorded.append(msOf([&] {
                rowsHistory.record(SleeveStep::RowCount, [&] {
                    growing.setRowsText(QString::number(i % 2 ? 104 : 103));
                    SleeveCommands::rowCountInput(growing);
                });
            }));
        rowsKib.append(double(heapInUse() - rowsHeapBefore) / steps / 1024.0);
    }

    reportMicroseconds("align the list at 104 rows, no history", bare);
    reportMicroseconds("align the list at 104 rows, as an undo step", recorded);
    reportMicroseconds("undo one step at 104 rows", undone);
    reportMicroseconds("redo one step at 104 rows", redone);
    report("row count 104 <-> 103 as an undo step", rowsRecorded);
    std::printf("%-48s median %9.1f KiB  (%d steps a run)\n", "heap held by one alignment step", median(kib), steps);
    std::printf("%-48s median %9.1f KiB  (%d steps a run)\n", "heap held by one row count step", median(rowsKib),
                steps);
    return 0;
}
