// Steps of the list editor and the scanner: edit, scan.
#include "batch/batchsteps.h"
#include "commands/listgrowth.h"
#include "documents/textlines.h"
#include "files/fileaccess.h"
#include "sheet/conversion.h"
#include "sheet/sheet.h"
#include "lists/directoryscanner.h"
#include "lists/listeditormodel.h"
#include "lists/scantransfer.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Batch)
};

// The scanner is created once for the run and remembers the last scan it
// started, as the window does: the same scan twice lists nothing the second time.
DirectoryScanner &scanner()
{
    static DirectoryScanner theScanner;
    return theScanner;
}

// One line a header or entry; a closing line break ends the last line.
TextLines readEditLines(const QString &path)
{
    const FileAccess::ReadResult file = FileAccess::readRegularFile(path, FileAccess::DocumentLimit);
    if (!file.ok())
        throw SleeveError(Text::tr("Не удалось открыть файл «%1»: %2.")
                              .arg(path, file.status == FileAccess::ReadResult::CannotOpen
                                             ? Text::tr("нет такого файла или нет прав на чтение")
                                             : file.problem));
    // Checked a piece at a time: the whole text decoded at once would cost
    // twice its bytes again.
    constexpr qsizetype Piece = 64 * 1024;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString buffer(utf8.requiredSpace(Piece), Qt::Uninitialized);
    const QByteArrayView bytes(file.data);
    for (qsizetype at = 0; at < bytes.size() && !utf8.hasError(); at += Piece)
        utf8.appendToBuffer(buffer.data(), bytes.sliced(at, std::min(Piece, bytes.size() - at)));
    if (utf8.hasError())
        throw SleeveError(Text::tr("Файл «%1» записан не в кодировке UTF-8.").arg(path));
    const qsizetype mark = file.data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    return TextLines(file.data, TextLines::Encoding::Utf8, TextLines::Breaks::CrLf, Sheet::MaxTextLength, mark);
}

void runEdit(BatchContext &c, const QStringList &args)
{
    TextLines lines = readEditLines(args[0]);
    const bool closingBreak = lines.endsWithBreak();
    // Every line is checked before the editor opens on the sleeve.
    for (TextLines check = lines; !check.atEnd();) {
        check.next();
        if (check.tooLong())
            throw SleeveError(Text::tr("Файл «%1», строка %2: %3.")
                                  .arg(args[0])
                                  .arg(check.number())
                                  .arg(TextLines::tooLongReason()));
    }
    auto nextLine = [&lines] { return lines.next(); };
    const Sleeve::Snapshot opening = c.sleeve.snapshot();
    ListEditorModel editor;
    editor.loadFromSleeve(c.sleeve);
    editor.setHeader1(nextLine());
    editor.setHeader2(nextLine());
    for (int place = 0; place < editor.placeCount(); ++place)
        editor.setEntryAt(place, nextLine());
    const qsizetype surplus = lines.countRest() - (closingBreak ? 1 : 0);
    if (surplus > 0)
        c.warn(Text::tr("в списке нет места для последних строк файла: %1").arg(surplus));
    c.history.recordSince(SleeveStep::ListEdit, opening, [&] { editor.writeToSleeve(c.sleeve); });
}

const QStringList ScanModes = {QStringLiteral("replace"), QStringLiteral("append"), QStringLiteral("replace-both"),
                               QStringLiteral("append-both")};

QString readScan(const QStringList &tokens, int &pos, QStringList &args)
{
    QString problem = BatchArgs::fixed(4)(tokens, pos, args);
    if (problem.isEmpty())
        problem = BatchArgs::integerError(args[2], 0, 99);
    if (problem.isEmpty() && !ScanModes.contains(args[3]))
        problem = QStringLiteral("'%1' is not one of %2").arg(args[3], ScanModes.join(QLatin1Char('|')));
    return problem;
}

void runScan(BatchContext &c, const QStringList &args)
{
    const Sleeve::Snapshot opening = c.sleeve.snapshot();
    ListEditorModel editor;
    QObject::connect(&editor, &ListEditorModel::namesLeftOut,
                     [&](int leftOut, int names) { c.warn(leftOutMessage(leftOut, names)); });
    editor.loadFromSleeve(c.sleeve);

    // The arrows show the level as a plain decimal number.
    const QString level = QString::number(StrToInt(args[2]));
    QStringList lines;
    DirectoryScanner &walk = scanner();
    walk.setLineSink([&lines](const QString &line) { lines.append(line); });
    walk.start({args[1], args[0], level, c.tagTitles});
    walk.setLineSink({});

    ScanTransfer options;
    options.addAll = true;
    options.append = args[3].startsWith(QLatin1String("append"));
    options.bothColumns = args[3].endsWith(QLatin1String("-both"));
    transferScanLines(editor, lines, int(lines.size()), options);
    c.history.recordSince(SleeveStep::ListEdit, opening, [&] { editor.writeToSleeve(c.sleeve); });
    c.music.set({args[0]});
}

BatchStepRegistrar editStep({QStringLiteral("edit"), BatchArgs::fixed(1), runEdit});
BatchStepRegistrar scanStep({QStringLiteral("scan"), readScan, runScan});

} // namespace
