/*
 * Turns the cause of a failed file operation into a short phrase for the user. For a QFileDevice
 * it works backwards: the error text is compared with a few sentences of Qt's own, then with the
 * system's message for each code, and the code found picks the phrase. Text that matches nothing
 * ends in a general phrase, so Qt's wording is not passed on.
 */
#include "files/fileerror.h"

#include <QCoreApplication>
#include <QFileDevice>

#include <cerrno>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(FileError)
};

// The highest error code the C library names on the systems the program runs on.
constexpr int LastSystemErrorCode = 200;

// The code behind a reason Qt gave: Qt words its reasons with the system's
// message for the code, so the code is the one whose message it is.
int systemErrorCode(const QFileDevice &file)
{
    const QString given = file.errorString();
    if (given.isEmpty())
        return 0;
    // Qt's own words for what the system would call so.
    const QString name = file.fileName();
    // Qt's sentences may come translated, so each is looked up in the translation in use; compared
    // in English they would stop matching once one is installed.
    const auto qt = [](const char *context, const char *text) { return QCoreApplication::translate(context, text); };
    if (given == qt("QIODevice", "Unknown error"))
        return 0;
    if (given == qt("QSaveFile", "Existing file %1 is not writable").arg(name)
        || given == qt("QSaveFile", "QSaveFile cannot open '%1' without direct write fallback enabled.").arg(name))
        return EACCES;
    if (given == qt("QSaveFile", "Filename refers to a directory") || given == qt("QIODevice", "file to open is a directory"))
        return EISDIR;
    // The message is looked for at the end, since other words may stand before it; where two codes
    // share a message, the lower one is returned.
    for (int code = 1; code <= LastSystemErrorCode; ++code) {
        const QString message = qt_error_string(code);
        if (!message.isEmpty() && given.endsWith(message))
            return code;
    }
    // A reason was given but fits no code: -1 keeps this apart from 0, which means no reason and
    // lets the caller's fallback through.
    return -1;
}

} // namespace

namespace FileError {

QString reason(int code)
{
    switch (code) {
    case ENOENT:
        return Text::tr("нет такого файла или папки");
    case ENOTDIR:
        return Text::tr("часть пути не является папкой");
    case EACCES:
    case EPERM:
        return Text::tr("нет прав доступа");
    case ENOSPC:
        return Text::tr("на диске нет места");
#ifdef EDQUOT
    case EDQUOT:
        return Text::tr("исчерпана дисковая квота");
#endif
    case EROFS:
        return Text::tr("файловая система доступна только для чтения");
    case EISDIR:
        return Text::tr("это папка, а не файл");
    case EFBIG:
        return Text::tr("файл больше предельного размера, разрешённого программе");
    case ENAMETOOLONG:
        return Text::tr("слишком длинное имя файла");
    case ELOOP:
        return Text::tr("слишком много символических ссылок в пути");
    case EMFILE:
    case ENFILE:
        return Text::tr("открыто слишком много файлов");
    case EBUSY:
    case ETXTBSY:
        return Text::tr("файл занят другой программой");
    case EEXIST:
        return Text::tr("файл уже существует");
    case EIO:
        return Text::tr("ошибка ввода-вывода");
    case ENOMEM:
        return Text::tr("не хватает памяти");
    case EINVAL:
        return Text::tr("недопустимое имя файла");
    case ENXIO:
    case ENODEV:
        return Text::tr("устройство недоступно");
    default:
        break;
    }
    return Text::tr("системная ошибка %1").arg(code);
}

QString reason(const QFileDevice &file, const QString &fallback)
{
    const int code = systemErrorCode(file);
    if (code == 0 && !fallback.isEmpty())
        return fallback;
    // A -1 ends here even when a fallback was passed; in the switch it would be printed as a
    // system code.
    if (code <= 0)
        return Text::tr("ошибка ввода-вывода");
    return reason(code);
}

} // namespace FileError
