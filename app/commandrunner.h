#pragma once

#include <functional>

class QWidget;

// Runs one command of a window. An error it raises is shown in a message box
// over `owner` (or over the window the user is in, when `owner` is disabled
// behind a secondary window) and the steps already done stay done, as the
// program's general error handler does. True when the command ran through.
// The failure is never lost, it is shown here: a caller that does nothing
// after the command leaves the flag, one that goes on asks it (so this alone
// of the functions that tell of a failure is not [[nodiscard]]; nor are the
// window's runners built on it).
bool runCommand(QWidget *owner, const std::function<void()> &command);
