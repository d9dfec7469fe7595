/*
 * Turns the counter text into a line count and copies that many scan lines into the list editor's
 * grid. transferScanLines() settles the first place, then the end, and then moves through lines
 * and places in step.
 */
#include "lists/scantransfer.h"

#include "sheet/conversion.h"
#include "lists/listeditormodel.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(ScanTransfer)
};

} // namespace

int scanCounterValue(const QString &counterText)
{
    int count = 0;
    if (!tryStrToInt(counterText, count))
        throw SleeveError(Text::tr("В поле «Общее количество» должно стоять целое число, а не «%1».")
                              .arg(quotedValue(counterText)));
    return count;
}

int scanTransferCount(const QString &counterText, int lineCount)
{
    return std::clamp(scanCounterValue(counterText), 0, lineCount);
}

bool transferScanLines(ListEditorModel &grid, const QStringList &lines, int count, const ScanTransfer &options)
{
    // Limited here as well, so lines[i] stays in range whatever count the caller gives.
    count = std::clamp<int>(count, 0, int(lines.size()));
    // Leaving before clearList() keeps the old entries when there is nothing to pass.
    if (count == 0)
        return false;
    // The lines meant to go in, to tell how many did not.
    int wanted = 0;
    // Each test adds 0 or 1, and selected indexes from count upwards do not matter.
    for (int i = 0; i < count; ++i)
        wanted += options.addAll || options.selected.contains(i);
    int start = 0;
    if (options.append) {
        start = grid.appendStart();
        if (start == ListEditorModel::NoPlace) {
            if (wanted > 0)
                grid.reportLeftOut(wanted, wanted);
            return false;
        }
    } else {
        grid.clearList();
    }

    // With m = 52, a start at place 60 lies in column 60 / 52 = 1, so without both columns the end
    // is 104; a start at 10 ends at 52.
    const int m = grid.rowsPerColumn();
    // Without "both columns" the lines stay in the column where they start.
    const int end = options.bothColumns ? grid.placeCount() : (start / m + 1) * m;
    int written = 0;
    for (int i = 0, place = start; i < count && place < end; ++i, ++place) {
        if (options.addAll || options.selected.contains(i)) {
            grid.setEntryAt(place, lines[i]);
            ++written;
        }
    }
    if (written < wanted)
        grid.reportLeftOut(wanted - written, wanted);
    return true;
}
