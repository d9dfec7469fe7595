/*
 * Builds the texts that tie a document type to the program on a freedesktop system, and edits the
 * list of default applications; it works on strings and bytes alone, so reading and writing the
 * files is left to the caller. The desktop entry gets its Exec line from the quoting helpers,
 * which apply their escapes in a fixed order. The default list is edited line by line, so that
 * lines not concerned keep their bytes. Setting the default yields a record of what was altered,
 * and the removal takes that record back to restore the earlier text as closely as later edits
 * allow.
 */
#include "settings/desktopfiles.h"

#include <QByteArrayList>
#include <QCoreApplication>

namespace DesktopFiles {

namespace {

// Gives tr() a translation context, since the functions here belong to no class.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(DesktopFiles)
};

const QByteArray DefaultGroup = QByteArrayLiteral("[Default Applications]");

// An empty argument needs quotes too, or it would vanish from the command line. The percent sign
// is not in the set: execArgument doubles it whether or not there are quotes.
bool needsQuoting(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument) {
        if (reserved.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// The escapes of a string value in a desktop entry, which a reader undoes
// before it looks at quotes and field codes.
QString escapeString(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

// Any line that opens with a bracket ends the group before it, even when the header is malformed.
bool isGroupLine(const QByteArray &line)
{
    return line.trimmed().startsWith('[');
}

bool isDefaultGroup(const QByteArray &line)
{
    return line.trimmed() == DefaultGroup;
}

// The key of a "key=value" line, empty for comments and other lines.
QByteArray keyOf(const QByteArray &line)
{
    // Trimming also drops the CR of a CRLF file, so keys compare equal with either line ending.
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t.startsWith('#'))
        return {};
    const int eq = t.indexOf('=');
    return eq < 0 ? QByteArray() : t.left(eq).trimmed();
}

// A line in parts that join back to the same bytes, so a changed value leaves the key's spacing
// and the line ending alone.
struct Entry {
    QByteArray head;  // the key and '=', as the line has them
    QByteArray value; // everything after '=' (without a trailing CR)
    bool cr = false;
};

Entry splitEntry(const QByteArray &line)
{
    Entry e;
    QByteArray body = line;
    if (body.endsWith('\r')) {
        e.cr = true;
        body.chop(1);
    }
    const int eq = body.indexOf('=');
    e.head = body.left(eq + 1);
    e.value = body.mid(eq + 1);
    return e;
}

QByteArray joinEntry(const Entry &e)
{
    return e.head + e.value + (e.cr ? QByteArrayLiteral("\r") : QByteArray());
}

// The value with every `id` taken out together with its separator.
QByteArray valueWithout(const QByteArray &value, const QByteArray &id)
{
    QByteArrayList kept;
    // The empty token after a final semicolon is kept, and so the semicolon is too: "a;b;" without
    // "a" gives "b;", and "a;" gives an empty value.
    for (const QByteArray &token : value.split(';')) {
        if (token.trimmed() != id)
            kept.append(token);
    }
    return kept.join(';');
}

// The first non-empty id is the one taken as the current default.
QByteArray firstId(const QByteArray &value)
{
    for (const QByteArray &token : value.split(';')) {
        if (!token.trimmed().isEmpty())
            return token.trimmed();
    }
    return {};
}

} // namespace

// The order matters, as a reader undoes the string escapes first and the quoting after. For
// /opt/a$b the quoting gives "/opt/a\$b", and the string escape then doubles the backslash:
// "/opt/a\\$b".
QString execArgument(const QString &argument)
{
    QString out;
    if (needsQuoting(argument)) {
        out += QLatin1Char('"');
        for (const QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += c;
        }
        out += QLatin1Char('"');
    } else {
        out = argument;
    }
    out.replace(QLatin1Char('%'), QLatin1String("%%"));
    return escapeString(out);
}

// Returns the reason a path can't be put into an entry, or an empty string when it can.
QString programPathProblem(const QString &programPath)
{
    // Qt gives no path at all for a program whose path is not UTF-8.
    if (programPath.isEmpty())
        return Text::tr("путь к ней не удалось прочитать (в нём есть байты не в кодировке UTF-8, "
                        "или файла программы больше нет)");
    if (programPath.contains(QChar::ReplacementCharacter) || !programPath.isValidUtf16())
        return Text::tr("в нём есть байты не в кодировке UTF-8");
    for (const QChar c : programPath) {
        // The control characters below the space, DEL, and the second control range up to 0x9f.
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0))
            return Text::tr("в нём есть управляющие символы");
    }
    return {};
}

QString execLine(const QString &programPath)
{
    // With a percent sign in the path, sh is started instead: the path arrives as $0 and the
    // opened file in "$@", and exec puts the program in the shell's place.
    if (!programPath.contains(QLatin1Char('%')))
        return execArgument(programPath) + QStringLiteral(" %f");
    // The shell gets the path after the field codes are expanded.
    return QStringLiteral("/bin/sh -c ") + execArgument(QStringLiteral("exec \"$0\" \"$@\"")) + QLatin1Char(' ')
        + execArgument(programPath) + QStringLiteral(" %f");
}

QByteArray mimePackage()
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"%1\">\n"
               "    <comment>Tarnisol disc sleeve</comment>\n"
               "    <comment xml:lang=\"ru\">Конверт для диска Tarnisol</comment>\n"
               "    <sub-class-of type=\"text/plain\"/>\n"
               "    <glob pattern=\"*.tnl\"/>\n"
               "  </mime-type>\n"
               "</mime-info>\n")
        .arg(MimeType)
        .toUtf8();
}

// All three values go in through one arg() call, which doesn't search inserted text again. In a
// chain of calls, a "%2" within the program's path would be replaced by the icon.
QByteArray desktopEntry(const QString &programPath, const QString &iconPath)
{
    // The entry only opens documents, as the association of the document type
    // does; the program's own menu entry comes with its installation.
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Version=1.0\n"
               "Name=Tarnisol\n"
               "GenericName=Disc sleeve\n"
               "GenericName[ru]=Конверт для диска\n"
               "Comment=Opens Tarnisol sleeve documents\n"
               "Comment[ru]=Открывает документы конвертов Tarnisol\n"
               "Exec=%1\n"
               "Icon=%2\n"
               "MimeType=%3;\n"
               "NoDisplay=true\n"
               "Terminal=false\n")
        .arg(execLine(programPath), escapeString(iconPath), MimeType)
        .toUtf8();
}

// Puts `desktopId` first for the type, and reports in the result how the text was changed.
MimeappsChange withDefaultApplication(const QByteArray &mimeappsList, const QString &mimeType,
                                      const QString &desktopId)
{
    const QByteArray type = mimeType.toUtf8();
    const QByteArray id = desktopId.toUtf8();
    const QByteArray newLine = type + '=' + id + ';';
    MimeappsChange change;
    change.text = mimeappsList;

    // A final newline yields an empty last element, so joining the lines gives it back.
    QByteArrayList lines = mimeappsList.split('\n');
    int group = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (isDefaultGroup(lines.at(i))) {
            group = i;
            break;
        }
    }
    change.changed = true;
    change.writtenLine = newLine;
    if (group < 0) {
        change.groupAdded = change.lineAdded = true;
        // The new header must start its own line; the added newline is noted so that the removal
        // can drop it.
        if (!change.text.isEmpty() && !change.text.endsWith('\n')) {
            change.text += '\n';
            change.lineEndAdded = true;
        }
        change.text += DefaultGroup + '\n' + newLine + '\n';
        return change;
    }
    for (int i = group + 1; i < lines.size() && !isGroupLine(lines.at(i)); ++i) {
        if (keyOf(lines.at(i)) != type)
            continue;
        Entry e = splitEntry(lines.at(i));
        // Already the default: the text stays as it was, and the record tells the removal to leave
        // it alone.
        if (firstId(e.value) == id) {
            change.changed = false;
            change.writtenLine.clear();
            return change;
        }
        // Kept whole for an exact restore. With id "b", the value "a;b;" becomes "b;a;", without a
        // duplicate.
        change.originalLine = lines.at(i);
        // In front of the applications the user had.
        e.value = id + ';' + valueWithout(e.value, id);
        change.writtenLine = joinEntry(e);
        lines[i] = change.writtenLine;
        change.text = lines.join('\n');
        return change;
    }
    change.lineAdded = true;
    lines.insert(group + 1, newLine);
    change.text = lines.join('\n');
    return change;
}

// `change` may be null; then nothing is known of the earlier text, and just the id is taken out of
// the type's line.
QByteArray withoutDefaultApplication(const QByteArray &mimeappsList, const QString &mimeType,
                                     const QString &desktopId, const MimeappsChange *change)
{
    if (change && !change->changed)
        return mimeappsList;
    const QByteArray type = mimeType.toUtf8();
    const QByteArray id = desktopId.toUtf8();
    QByteArrayList lines = mimeappsList.split('\n');
    int group = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (isDefaultGroup(lines.at(i))) {
            group = i;
            break;
        }
    }
    if (group < 0)
        return mimeappsList;
    for (int i = group + 1; i < lines.size() && !isGroupLine(lines.at(i)); ++i) {
        if (keyOf(lines.at(i)) != type)
            continue;
        const bool added = change && change->lineAdded;
        // The line is still byte for byte as written, so the earlier state can be put back
        // exactly. Otherwise it was edited since, and only the id goes, leaving the other
        // applications in place.
        if (change && lines.at(i) == change->writtenLine) {
            if (added)
                lines.removeAt(i);
            else
                lines[i] = change->originalLine;
        } else {
            Entry e = splitEntry(lines.at(i));
            const QByteArray rest = valueWithout(e.value, id);
            if (rest == e.value)
                break;
            e.value = rest;
            // A line that was there before stays even with no application left in it; an added one
            // goes once it is empty.
            if (added && firstId(rest).isEmpty())
                lines.removeAt(i);
            else
                lines[i] = joinEntry(e);
        }
        break;
    }
    // An added header goes only if nothing but empty lines follows it up to the next group, so
    // entries put there since keep their group.
    if (change && change->groupAdded) {
        bool empty = true;
        int end = group + 1;
        for (; end < lines.size() && !isGroupLine(lines.at(end)); ++end)
            empty = empty && lines.at(end).isEmpty();
        if (empty) {
            const bool atEnd = end == lines.size();
            lines.removeAt(group);
            QByteArray out = lines.join('\n');
            // The added newline goes only when the group was last; before another group it still
            // separates lines. A text "x" without a newline thus comes back as "x".
            if (atEnd && change->lineEndAdded && out.endsWith('\n'))
                out.chop(1);
            return out;
        }
    }
    return lines.join('\n');
}

} // namespace DesktopFiles
