/*
 * Loads the history and printing modules from the program's module folder the first time they are
 * asked for, and lets tests replace where they come from. Each Load instantiation keeps its single
 * attempt in a function-local static. Later calls return the same table, or the stored reason for
 * a failure, without loading again.
 */
#include "app/desktop_modules.h"

#include <QCoreApplication>
#include <QDir>

namespace q720 {

namespace {

// Each module has its own Table type, so each gets its own cached static. Only the file and entry
// names passed on the first call are ever used.
template <typename Table>
const Table* Load(const char* fileName, const char* entryName, QString* why) {
    struct Loaded {
        const Table* table = nullptr;
        QString why;
    };
    static const Loaded loaded = [&] {
        Loaded result;
        const QString path =
            QDir::cleanPath(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/" Q720_MODULE_DIR "/") + QString::fromUtf8(fileName));
        result.table = LoadModule<Table>(path, entryName, QStringLiteral("q720"), &result.why);
        return result;
    }();
    // why is optional: a caller that passes null still gets null back on a failure, only without
    // the reason.
    if (!loaded.table && why)
        *why = loaded.why;
    return loaded.table;
}

DesktopModules& Current() {
    static DesktopModules modules = LoadedDesktopModules();
    return modules;
}

} // namespace

DesktopModules LoadedDesktopModules() {
    return {[](QString* why) {
                return Load<DesktopHistoryModule>(Q720_HISTORY_MODULE, kDesktopHistoryEntry, why);
            },
            [](QString* why) {
                return Load<DesktopPrintingModule>(Q720_PRINTING_MODULE, kDesktopPrintingEntry,
                                                   why);
            }};
}

// Replaces the whole pair held by Current(), which starts from LoadedDesktopModules(). Without
// this call, both modules come from the folder.
void SetDesktopModules(const DesktopModules& modules) {
    Current() = modules;
}

const DesktopModules& CurrentDesktopModules() {
    return Current();
}

} // namespace q720
