#pragma once

#include "model/config.h"

#include <QByteArray>

// The .qxc configuration file: a header text, a format version text and the parameter set.
namespace q720 {

// The file's bytes for a parameter set, always in the current format version.
QByteArray StoreConfig(const CConfig& config);

struct ConfigLoadResult {
    enum class Status {
        Ok,
        NotConfigFile, // the header text differs
        NewerVersion,  // written by a newer application; `version` holds its version text
        Truncated,     // the file ends before the last field (or claims more than it holds), or
                       // its version text is no number
    };
    Status status = Status::Truncated;
    QByteArray version; // the format version text as read, once the header was accepted
};

// Reads a parameter set from a file's bytes. `config` is assigned only on success, directly
// (no change flags are raised); its change flags are left to the caller.
ConfigLoadResult LoadConfig(const QByteArray& bytes, CConfig& config);

} // namespace q720
