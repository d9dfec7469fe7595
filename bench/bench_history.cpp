// What one undo step costs on a full 104-row sleeve: the time the history adds
// to a command (the sleeve kept before and after, compared, pushed), the time
// of undo and of redo, and the memory one step holds. Prints medians; asserts
// nothing.
#include "benchutil.h"
#include "commands/sleevecommands.h"
#include "commands/sleevehistory.h"
#include "sheet/rowcountchange.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <functional>
#include <malloc.h>

namespace {

void fill(Sleeve &sleeve, int n)
{
    Sheet &sheet = sleeve.sheet();
    sheet.SetCellText(3, 3, QStringLiteral("Сборник"));
    sheet.SetCellText(3, 5, QStringLiteral("Диск 1"));
    for (int col : {3, 5})
        for (int k = 1; k <= SleeveMap::slotsPerColumn(n); ++k)
            sheet.SetCellText(SleeveMap::slotRow(k), col, QStringLiteral("%1 - Композиция номер %2.mp3").arg(col).arg(k));
}

void full104(Sleeve &sleeve)
{
    sleeve.setRowsText(QStringLiteral("104"));
    ChangeRowCount(sleeve);
    fill(sleeve, 104);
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

// These take microseconds: report() would round them to nothing.
void reportMicroseconds(const char *what, QVector<double> ms)
{
    for (double &v : ms)
        v *= 1000.0;
    std::printf("%-48s median %9.1f us  (min %.1f, max %.1f, %d runs)\n", what, median(ms),
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()), int(ms.size()));
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    // Steps per run: alternating alignments of the list area, so that every
    // step changes every list cell.
    const int steps = 40;

    QVector<double> bare, recorded, undone, redone, kib, rowsKib;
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
            rowsHistory.record(SleeveStep::RowCount, [&] {
                growing.setRowsText(QString::number(i % 2 ? 104 : 103));
                SleeveCommands::rowCountInput(growing);
            });
        rowsKib.append(double(heapInUse() - rowsHeapBefore) / steps / 1024.0);
    }

    reportMicroseconds("align the list at 104 rows, no history", bare);
    reportMicroseconds("align the list at 104 rows, as an undo step", recorded);
    reportMicroseconds("undo one step at 104 rows", undone);
    reportMicroseconds("redo one step at 104 rows", redone);
    std::printf("%-48s median %9.1f KiB  (%d steps a run)\n", "heap held by one alignment step", median(kib), steps);
    std::printf("%-48s median %9.1f KiB  (%d steps a run)\n", "heap held by one row count step", median(rowsKib),
                steps);
    return 0;
}
