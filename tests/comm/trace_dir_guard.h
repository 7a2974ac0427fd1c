#pragma once

#include "comm/comm_log.h"

namespace q720::test {

// Sets the process-wide trace folder for one test and switches tracing off again afterwards.
class TraceDirectoryGuard {
public:
    explicit TraceDirectoryGuard(const QString& directory) { SetTraceDirectory(directory); }
    ~TraceDirectoryGuard() { SetTraceDirectory(QString()); }
    TraceDirectoryGuard(const TraceDirectoryGuard&) = delete;
    TraceDirectoryGuard& operator=(const TraceDirectoryGuard&) = delete;
};

} // namespace q720::test
