#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

// Reading and replacing the files the program is handed. Whoever hands them
// over (a dialog, the command line, the settings, a script) may name a FIFO,
// a device, a huge sparse file or a name that is not UTF-8; none of them may
// block the program, exhaust its memory or be replaced by a file of its own.
// The causes come back as Russian phrases for the caller's sentence.
namespace FileAccess {

// Limits no real file reaches: a document of 104 rows is a few hundred KiB,
// a playlist of the longest runs a few MiB, the settings a few KiB.
constexpr qint64 DocumentLimit = 64 * 1024 * 1024;
constexpr qint64 SettingsLimit = 8 * 1024 * 1024;

struct ReadResult {
    enum Status {
        Read,       // `data` holds the whole file
        CannotOpen, // missing, no permission, a folder: the readers stop without a word
        Refused,    // not a regular file, too large, a read error: `problem` says why
    };
    Status status = CannotOpen;
    QByteArray data;
    QString problem;
    bool ok() const { return status == Read; }
};

// Reads the whole of a regular file of at most `limit` bytes. The kind of
// file is known before anything could block: a FIFO or a device is never read.
// A name that is not exact (below) is refused too.
[[nodiscard]] ReadResult readRegularFile(const QString &path, qint64 limit);

// Why the file at `path` may not be read, checked as readRegularFile does
// (without reading it); empty when it is a regular file within `limit`, and
// also when it does not exist.
[[nodiscard]] QString readProblem(const QString &path, qint64 limit);

enum class Target {
    RegularOnly, // a document, the settings: only a regular file is replaced
    Stream,      // dump, render: a FIFO, a terminal or standard output is written into
};

// Replaces the file at `path` (through its symbolic links) atomically with
// `data`: the old file stays whole until the new one is complete. A file that
// is there keeps its permission bits and, when root saves it, its owner and
// group; a file nobody may write is refused, also to root. Anything but a
// regular file is refused, or with Target::Stream written into when it is a
// FIFO or a character device, and so is a name that is not exact (below).
// Returns the cause of a failure, empty on success.
//
// Documents and settings are forced to the disk before they take the old
// file's place (Durability::Forced). An export (a rendered sleeve, a
// collection's sleeves) is only renamed over it (Durability::Renamed): it is
// made again in a moment, and forcing each of a thousand sleeves to the disk
// costs more than drawing it.
enum class Durability { Forced, Renamed };
[[nodiscard]] QString writeFile(const QString &path, const QByteArray &data, Target target = Target::RegularOnly,
                  Durability durability = Durability::Forced);

// An export written while it is made (a PDF of many pages): into a file beside
// `path` under a temporary name, which commit() renames over `path` (not
// forced to the disk), with the rules of writeFile. Destroyed without a commit,
// the temporary file goes and `path` stays as it was.
class ExportFile
{
public:
    explicit ExportFile(QString path, Target target = Target::RegularOnly);
    ~ExportFile();
    ExportFile(const ExportFile &) = delete;
    ExportFile &operator=(const ExportFile &) = delete;

    // Each gives the cause of a failure, empty on success; systemError()
    // then tells the system's code for it (0 when it gave none).
    [[nodiscard]] QString open();
    [[nodiscard]] QString write(const QByteArray &data);
    [[nodiscard]] QString commit();
    int systemError() const;

private:
    struct Private;
    Private *d;
};

// The temporary files of exports to `name` in `folder` whose program is gone:
// what a killed program left behind. `name` is a file name, or "*.pdf" for
// every name so ending. Removed; returns how many.
int removeLeftExports(const QString &folder, const QString &name);

// Why writeFile would refuse to replace the file at `path` before it writes a
// byte (not a regular file, protected from writing, a name that is not
// exact); empty when it would try.
[[nodiscard]] QString replaceProblem(const QString &path, Target target = Target::RegularOnly);

// Where `path` leads after its symbolic links; `path` itself when it is none.
QString followLinks(const QString &path);

// A name that holds the replacement character stands for bytes that were not
// UTF-8 in the file name the user chose: saving to it would make a file of
// another name, and opening it finds a file of another name or none. Such a
// name is refused for saving, and for reading unless a file of exactly that
// name exists. Returns the cause, empty when the name is exact.
enum class NameUse { Read, Save };
[[nodiscard]] QString inexactNameProblem(const QString &path, NameUse use);

// So that a write over the file size limit (ulimit -f) fails with a message
// and leaves the old file, instead of ending the program.
void ignoreFileSizeSignal();

// "64 МиБ", "1 ГиБ", "512 байт".
QString sizeText(qint64 bytes);

} // namespace FileAccess
