/*
 * Loads a shared library, calls its named entry and accepts the returned stamp only when its
 * version text and table size match this build. Otherwise it fills *why with one of four reasons:
 * missing file, load failure, no stamp, or other build.
 */
#include "model/module_loading.h"

#include "model/constants.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstring>

namespace q720 {

const void* LoadModule(const QString& path, const char* entryName, size_t tableSize,
                       const QString& program, QString* why) {
    // why is written without a null check, so callers must pass a valid pointer.
    const QString shown = QDir::toNativeSeparators(path);
    // Told apart, as the toolkit's message for a missing file names the last of the variants
    // of the name it tried.
    if (!QFileInfo::exists(path)) {
        *why = QStringLiteral("%1 is missing").arg(shown);
        return nullptr;
    }
    // Going out of scope does not unload the library, so the returned stamp stays valid.
    QLibrary library(path);
    if (!library.load()) {
        *why = QStringLiteral("cannot be loaded: %1").arg(library.errorString());
        return nullptr;
    }
    using Entry = const ModuleStamp* (*)();
    const auto entry = reinterpret_cast<Entry>(library.resolve(entryName));
    // A missing entry and an entry returning null both count as no module.
    const ModuleStamp* stamp = entry ? entry() : nullptr;
    if (!stamp) {
        *why = QStringLiteral("%1 is no module of %2").arg(shown, program);
        return nullptr;
    }
    // The size check catches a table whose layout differs even when the version text matches.
    if (std::strcmp(stamp->version, kApplicationVersion) != 0 || stamp->tableSize != tableSize) {
        *why = QStringLiteral("%1 belongs to another version of %2").arg(shown, program);
        return nullptr;
    }
    return stamp;
}

} // namespace q720
