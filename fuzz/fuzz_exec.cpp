// The Exec line of the desktop entry: for any program path the association
// accepts, a reader that follows freedesktop.org's rules for desktop entries
// as GLib does (string escapes, then field codes, then quoting) gets back the
// program and the document, and the first argument that GLib looks up before
// it expands field codes is a program that exists.
#include "fuzzsupport.h"
#include "settings/desktopfiles.h"

#include <QStringDecoder>
#include <QStringList>

namespace {

const QChar Document(0xE000); // stands for the document's path in place of %f

// The escapes of a string value: \s \n \t \r \\.
QString unescapeString(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar e = value.at(++i);
        switch (e.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '\\': out += QLatin1Char('\\'); break;
        default: FUZZ_REQUIRE(false); // no other escape is written
        }
    }
    return out;
}

QString expandFieldCodes(const QString &exec)
{
    QString out;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec.at(i) != QLatin1Char('%')) {
            out += exec.at(i);
            continue;
        }
        FUZZ_REQUIRE(i + 1 < exec.size());
        const QChar code = exec.at(++i);
        FUZZ_REQUIRE(code == QLatin1Char('%') || code == QLatin1Char('f'));
        out += code == QLatin1Char('%') ? QChar(QLatin1Char('%')) : Document;
    }
    return out;
}

// Arguments apart at blanks; in double quotes \" \` \$ \\ are the characters
// themselves; a reserved character outside quotes is no valid Exec line.
QStringList splitArguments(const QString &exec)
{
    static const QString reserved = QStringLiteral("\t\n\"'\\><~|&;$*?#()`");
    QStringList args;
    QString current;
    bool inArgument = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (c == QLatin1Char(' ')) {
            if (inArgument)
                args.append(current);
            current.clear();
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c != QLatin1Char('"')) {
            FUZZ_REQUIRE(!reserved.contains(c));
            current += c;
            continue;
        }
        for (++i;; ++i) {
            FUZZ_REQUIRE(i < exec.size()); // the quote is closed
            const QChar q = exec.at(i);
            if (q == QLatin1Char('"'))
                break;
            if (q == QLatin1Char('\\')) {
                FUZZ_REQUIRE(i + 1 < exec.size());
                const QChar e = exec.at(++i);
                FUZZ_REQUIRE(QStringLiteral("\"`$\\").contains(e));
                current += e;
            } else {
                FUZZ_REQUIRE(q != QLatin1Char('`') && q != QLatin1Char('$'));
                current += q;
            }
        }
    }
    if (inArgument)
        args.append(current);
    return args;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString program = utf8(fuzzBytes(data, size));
    if (utf8.hasError() || !DesktopFiles::programPathProblem(program).isEmpty()) {
        FUZZ_REQUIRE(utf8.hasError() || !DesktopFiles::programPathProblem(program).isEmpty());
        return 0;
    }
    const QByteArray entry = DesktopFiles::desktopEntry(program, QStringLiteral("/icon.svg"));
    QString exec;
    for (const QByteArray &line : entry.split('\n'))
        if (line.startsWith("Exec="))
            exec = QString::fromUtf8(line.mid(5));
    FUZZ_REQUIRE(exec == DesktopFiles::execLine(program));
    const QString unescaped = unescapeString(exec);

    const QStringList launched = splitArguments(expandFieldCodes(unescaped));
    const QStringList looked = splitArguments(unescaped);
    if (program.contains(QLatin1Char('%'))) {
        FUZZ_REQUIRE(launched == (QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                              QStringLiteral("exec \"$0\" \"$@\""), program, Document}));
        FUZZ_REQUIRE(looked.value(0) == QLatin1String("/bin/sh"));
    } else {
        FUZZ_REQUIRE(launched == (QStringList{program, Document}));
        FUZZ_REQUIRE(looked.value(0) == program);
    }
    return 0;
}
