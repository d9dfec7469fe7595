// The settings file: any bytes read and written unchanged come back byte for
// byte; a value set reads back, and every other line stays as it was.
#include "fuzzsupport.h"
#include "settings/inifile.h"

#include <QByteArrayList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 5)
        return 0;
    static const char *const sections[] = {"Size F1", "Position F1", "Size F2", "Position F2"};
    static const char *const keys[] = {"Width", "Height", "X", "Y"};
    const QString section = QLatin1String(sections[data[0] % 4]);
    const QString key = QLatin1String(keys[data[1] % 4]);
    const int value = int(quint32(data[2]) << 24 | quint32(data[3]) << 16 | quint32(data[4]) << 8 | data[0]);
    const QByteArray before = fuzzBytes(data + 5, size - 5);

    IniFile ini = IniFile::fromContent(before);
    FUZZ_REQUIRE(ini.content() == before);
    const int other = ini.readInteger(QStringLiteral("Size F1"), QStringLiteral("Width"), 630);
    ini.setInteger(section, key, value);
    FUZZ_REQUIRE(ini.readInteger(section, key, value ^ 1) == value);
    if (section != QLatin1String("Size F1") || key != QLatin1String("Width"))
        FUZZ_REQUIRE(ini.readInteger(QStringLiteral("Size F1"), QStringLiteral("Width"), 630) == other);

    // Apart from one changed line and a few new ones in one place (and a
    // line end given to a last line that had none), the lines are the old ones.
    const QByteArrayList a = before.split('\n'), b = ini.content().split('\n');
    qsizetype head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    qsizetype tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    const qsizetype removed = a.size() - head - tail, added = b.size() - head - tail;
    FUZZ_REQUIRE(removed <= 1 && added <= 5);
    if (removed == 1) {
        const QByteArray &old = a[head], &now = b[head];
        const bool lineEndGiven = now == old + '\r' || now == old;
        const bool keyChanged = now.toLower().contains(key.toLower().toLatin1());
        FUZZ_REQUIRE(lineEndGiven || keyChanged);
    }
    return 0;
}
