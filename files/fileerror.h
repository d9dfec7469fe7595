#pragma once

#include <QString>

class QFileDevice;

// Why a file could not be read or written, as one of the program's own
// sentences in the interface's language, chosen from the system's error code
// (Qt's own reason is an English sentence of the C library). Lower case, no
// full stop: it ends a message such as "Не удалось сохранить документ «…»: …".
namespace FileError {

QString reason(int systemErrorCode);
// The reason behind the last failure of `file`; `fallback` when the system
// gave none, "ошибка ввода-вывода" when not given.
QString reason(const QFileDevice &file, const QString &fallback = QString());

} // namespace FileError
