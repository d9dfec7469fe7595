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

// Fills both headings and every slot of the rows the sleeve is laid out for;
// `name` makes the names those of another album.
inline void fillSleeve(Sleeve &sleeve, const QString &name = QStringLiteral("Композиция номер"))
{
    Sheet &sheet = sleeve.sheet();
    sheet.SetCellText(3, 3, QStringLiteral("Сборник"));
    sheet.SetCellText(3, 5, QStringLiteral("Диск 1"));
    for (int col : {3, 5})
        for (int k = 1; k <= SleeveMap::slotsPerColumn(sleeve.previousRowCount()); ++k)
            sheet.SetCellText(SleeveMap::slotRow(k), col, QStringLiteral("%1 - %2 %3.mp3").arg(col).arg(name).arg(k));
}

inline void changeRowCountTo(Sleeve &sleeve, int n)
{
    sleeve.setRowsText(QString::number(n));
    ChangeRowCount(sleeve);
}

// A document of 104 rows with everything filled.
inline void writeFullDocument(const QString &path, const QString &name = QStringLiteral("Композиция номер"))
{
    Sleeve sleeve;
    changeRowCountTo(sleeve, 104);
    fillSleeve(sleeve, name);
    SaveAs answers(path);
    if (!writeDocument(sleeve, path, answers))
        qFatal("the document was not written");
}
