/*
 * Turns a drop of files into names in the sleeve's list. Local paths are taken from the mime data,
 * each gives a name from its last part or its audio tags, and the names go in from the slot after
 * the last filled one. That slot is found twice, once to limit how many files are listed and again
 * when the names are put in.
 */
#include "documents/filedrop.h"

#include "sheet/protectionguard.h"
#include "sheet/sleeve.h"
#include "documents/audiotags.h"
#include "documents/slotnames.h"
#include "documents/slotorder.h"
#include "files/nativename.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

// Stripping the trailing slash lets a folder given as "/a/Music/" yield "Music" instead of an
// empty name.
QStringList droppedLocalPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    // By the bytes of the name: a name that is not UTF-8 stays the file's.
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths.append(NativeName::decode(QByteArray::fromPercentEncoding(
                url.adjusted(QUrl::StripTrailingSlash).path(QUrl::FullyEncoded).toLatin1())));
    return paths;
}

QString droppedName(const QString &path)
{
    // Without a "/" lastIndexOf gives -1, so the whole path is kept.
    return NativeName::shown(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

QString listedName(const QString &path, bool tagTitles, const GuardedTagFile::Limits &limits)
{
    return tagTitles ? taggedName(NativeName::encode(path), droppedName(path), limits) : droppedName(path);
}

QStringList listedNames(const QStringList &paths, int most, bool tagTitles, const GuardedTagFile::Limits &limits)
{
    QStringList names;
    // A negative length would make mid() take the whole list, hence the floor of 0.
    for (const QString &path : paths.mid(0, std::max(most, 0)))
        names.append(listedName(path, tagTitles, limits));
    return names;
}

namespace {

// The first free slot of a drop: the one after the last filled one. A
// single space counts as filled: only an empty text is a free slot.
int firstDropSlot(const Sleeve &sleeve, int n)
{
    // Counts down from the end, so gaps are passed over: with 50 slots and the last text at index
    // 11 it stops at 12. An empty list gives 0, a full one 50.
    int next = SlotOrder::count(n, sleeve.layout());
    while (next > 0) {
        const SlotOrder::Slot slot = SlotOrder::at(n, next - 1, sleeve.layout());
        if (!sleeve.sheet().CellText(slot.row, slot.col).isEmpty())
            break;
        --next;
    }
    return next;
}

} // namespace

int freeSlotsForDrop(const Sleeve &sleeve)
{
    const int n = sleeve.rowCount();
    SlotOrder::checkOnSheet(sleeve.sheet(), n, sleeve.layout());
    return SlotOrder::count(n, sleeve.layout()) - firstDropSlot(sleeve, n);
}

int dropFiles(Sleeve &sleeve, const QStringList &paths, bool tagTitles, const std::function<void(int names)> &makeRoom,
              const NameLister &listNames)
{
    if (makeRoom)
        makeRoom(int(paths.size()));
    // Counted only after makeRoom, which may change the row count.
    const int most = freeSlotsForDrop(sleeve);
    return dropNames(sleeve, listNames ? listNames(paths, most) : listedNames(paths, most, tagTitles));
}

int dropNames(Sleeve &sleeve, const QStringList &names)
{
    ProtectionGuard guard(sleeve.sheet());
    const int n = sleeve.rowCount();
    SlotOrder::checkOnSheet(sleeve.sheet(), n, sleeve.layout());
    return SlotNames::put(sleeve, firstDropSlot(sleeve, n), names);
}
