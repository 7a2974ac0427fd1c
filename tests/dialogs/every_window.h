#pragma once

#include "comm/bench.h"
#include "history/history_store.h"
#include "support/temp_dir.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <span>

// Every dialog and window the program opens besides its main window, each as a user meets it:
// filled, shown and active. For the tests that walk them all (screen readers, keyboard).
namespace q720::test {

// What the windows need to live: the boxes they may show, the simulated instrument in service
// mode for the service dialogs and About Q720, and a history with a record in it.
struct WindowContext {
    WindowContext();

    Bench bench;
    TempDir dir;
    HistoryStore history;
};

struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>(WindowContext&)> open;
};

std::span<const WindowCase> EveryWindow();

// The case's window, shown and active.
std::unique_ptr<QWidget> ShowWindow(const WindowCase& c, WindowContext& context);

} // namespace q720::test
