#pragma once

// The sleeves the benchmarks work on: every heading and slot filled.

#include "documents/documentfile.h"
#include "sheet/rowcountchange.h"
#include "sheet/envelopelayout.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"

#include <QString>

// A save that writes to `path` and answers every question with yes.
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

// Fills both headings and every slot of the rows the sleeve is laid out for.
inline void fillSleeve(Sleeve &sleeve)
{
    Sheet &sheet = sleeve.sheet();
    sheet.SetCellText(3, 3, QStringLiteral("Сборник"));
    sheet.SetCellText(3, 5, QStringLiteral("Диск 1"));
    for (int col : {3, 5})
        for (int k = 1; k <= SleeveMap::slotsPerColumn(sleeve.previousRowCount()); ++k)
            sheet.SetCellText(SleeveMap::slotRow(k), col, QStringLiteral("%1 - Композиция номер %2.mp3").arg(col).arg(k));
}

inline void changeRowCountTo(Sleeve &sleeve, int n)
{
    sleeve.setRowsText(QString::number(n));
    ChangeRowCount(sleeve);
}

// A document of 104 rows with everything filled.
inline void writeFullDocument(const QString &path)
{
    Sleeve sleeve;
    changeRowCountTo(sleeve, 104);
    fillSleeve(sleeve);
    SaveAs answers(path);
    writeDocument(sleeve, path, answers);
}
