#pragma once

// Modules the programs load only when a command needs them (the report and printing, the
// commissioning history), so that a start or a short command pays the dynamic loader for
// nothing else. Each module exports one function that returns its table of entry points; both
// sides are built from one tree and pass the core's own types, so a module of another build is
// refused rather than called.

#include <QString>
#include <cstddef>

namespace q720 {

// Every table starts with this, so that the program can tell a module of its own build.
struct ModuleStamp {
    const char* version; // kApplicationVersion of the module's build
    size_t tableSize;    // sizeof the table the module was built with
};

// Loads the module at path and returns what its entry returns when that is a table of this
// build and size; nullptr otherwise, with *why saying what is wrong (program names the program
// the module belongs to). The module stays loaded.
const void* LoadModule(const QString& path, const char* entryName, size_t tableSize,
                       const QString& program, QString* why);

template <typename Table>
const Table* LoadModule(const QString& path, const char* entryName, const QString& program,
                        QString* why) {
    return static_cast<const Table*>(LoadModule(path, entryName, sizeof(Table), program, why));
}

} // namespace q720
