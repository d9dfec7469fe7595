#include "documents/filedrop.h"

#include "sheet/protectionguard.h"
#include "sheet/sleeve.h"
#include "documents/audiotags.h"
#include "documents/slotorder.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

QStringList droppedLocalPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths.append(url.adjusted(QUrl::StripTrailingSlash).toLocalFile());
    return paths;
}

QString droppedName(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString listedName(const QString &path, bool tagTitles)
{
    return tagTitles ? taggedName(QFile::encodeName(path), droppedName(path)) : droppedName(path);
}

int dropFiles(Sleeve &sleeve, const QStringList &paths, bool tagTitles)
{
    Sheet &sheet = sleeve.sheet();
    ProtectionGuard guard(sheet);
    const int n = sleeve.rowCount();
    SlotOrder::checkOnSheet(sheet, n, sleeve.layout());
    const int slotCount = SlotOrder::count(n, sleeve.layout());

    // A single space counts as filled: only an empty text is a free slot.
    int next = slotCount;
    while (next > 0) {
        const SlotOrder::Slot slot = SlotOrder::at(n, next - 1, sleeve.layout());
        if (!sheet.CellText(slot.row, slot.col).isEmpty())
            break;
        --next;
    }
    int added = 0;
    for (const QString &path : paths) {
        if (next >= slotCount)
            break;
        const SlotOrder::Slot slot = SlotOrder::at(n, next++, sleeve.layout());
        sheet.SetCellText(slot.row, slot.col, listedName(path, tagTitles));
        ++added;
    }
    return added;
}
