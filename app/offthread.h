#pragma once

#include <atomic>
#include <functional>

class QWidget;

// Runs `work` in a thread of its own while `owner`'s event loop goes on, and
// returns once it has ended: reading music files (drops, CUE sheets) can
// neither hold the window nor take its stack. When the work lasts longer
// than half a second a window-modal progress window says so, and its
// "Остановить" sets the flag that `work` hands to the guarded tag reader, so
// that the file being read is given up at once. The owner takes no input
// meanwhile, so nothing changes under the work.
void runOffThread(QWidget *owner, const std::function<void(const std::atomic_bool &cancel)> &work);
