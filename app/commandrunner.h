#pragma once

#include <functional>

class QWidget;

// Runs one command of a window. An error it raises is shown in a message box
// over `owner` (or over the window the user is in, when `owner` is disabled
// behind a secondary window) and the steps already done stay done, as the
// program's general error handler does. True when the command ran through.
bool runCommand(QWidget *owner, const std::function<void()> &command);
