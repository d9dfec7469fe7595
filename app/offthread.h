#pragma once

#include <atomic>
#include <functional>

class QWidget;

// Runs `work` in a thread of its own while `owner`'s event loop goes on, and
// returns once it has ended: reading music files (drops, CUE sheets) can
// neither hold the window nor take its stack. When the work lasts longer
// than half a second a window-modal progress window says so, and its
// "Остановить" sets the flag that `work` hands to the guarded tag reader, so
// that the file being read is given up at once.
// From the start to the end no window of the program takes input but that
// progress window: a key, a click or a drop meanwhile would change the sleeve
// under the command that reads. What `work` throws is thrown again here, on
// the interface thread, for the command to show.
void runOffThread(QWidget *owner, const std::function<void(const std::atomic_bool &cancel)> &work);

// Whether a runOffThread is under way: the window's own handlers that react
// to the focus leaving a control wait, for the progress window takes it.
bool offThreadWorkRunning();
