// The sleeve without a window: the row count change 25 -> 104, 104 -> 25 and
// the whole cycle, and opening and saving a full 104-row document. Prints the
// median of several runs of each; asserts nothing.
//   bench_documents [RUNS]
#include "benchutil.h"
#include "documents/documentfile.h"
#include "sheet/rowcountchange.h"
#include "sheet/sheet.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

class SaveAs : public DocumentQuestions
{
public:
    explicit SaveAs(QString path) : m_path(std::move(path)) {}
    QString chooseSaveFile(const QString &) override { return m_path; }
    bool confirmOverwrite(const QString &) override { return true; }
    bool confirmLosingCharacters(int) override { return true; }

private:
    QString m_path;
};

void fill(Sleeve &sleeve, int n)
{
    Sheet &sheet = sleeve.sheet();
    sheet.SetCellText(3, 3, QStringLiteral("Сборник"));
    sheet.SetCellText(3, 5, QStringLiteral("Диск 1"));
    for (int col : {3, 5})
        for (int k = 1; k <= SleeveMap::slotsPerColumn(n); ++k)
            sheet.SetCellText(SleeveMap::slotRow(k), col, QStringLiteral("%1 - Композиция номер %2.mp3").arg(col).arg(k));
}

void changeTo(Sleeve &sleeve, int n)
{
    sleeve.setRowsText(QString::number(n));
    ChangeRowCount(sleeve);
}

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
        fill(*sleeve, 25);
    };
    const auto full104 = [&] {
        fresh25();
        changeTo(*sleeve, 104);
        fill(*sleeve, 104);
    };

    report("row count change 25 -> 104", timings(runs, fresh25, [&] { changeTo(*sleeve, 104); }));
    report("row count change 104 -> 25", timings(runs, full104, [&] { changeTo(*sleeve, 25); }));
    report("row count change 25 -> 104 -> 25", timings(runs, fresh25, [&] {
               changeTo(*sleeve, 104);
               changeTo(*sleeve, 25);
           }));
    report("save a full 104-row document", timings(runs, full104, [&] {
               SaveAs answer(file);
               SaveDocument(*sleeve, answer);
           }));
    report("open a full 104-row document",
           timings(runs, [&] { sleeve = std::make_unique<Sleeve>(); }, [&] { OpenDocument(*sleeve, file); }));
    const QString copy = dir.filePath(QStringLiteral("copy.tnl"));
    report("open and save a full 104-row document", timings(runs, [&] { sleeve = std::make_unique<Sleeve>(); }, [&] {
               OpenDocument(*sleeve, file);
               SaveAs answer(copy);
               SaveDocument(*sleeve, answer);
           }));
    return 0;
}
