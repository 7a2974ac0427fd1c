#pragma once

namespace q720 {

// How a service function ended.
enum class ServiceOutcome {
    ReadFailed,  // a read before the dialog failed; nothing was written
    Cancelled,   // the dialog was cancelled (the calibration still ends service mode)
    Unchanged,   // confirmed without a change: nothing was sent
    Refused,     // the text is no serial number: nothing was sent
    Written,     // every command succeeded
    WriteFailed, // a command after the dialog failed
};

} // namespace q720
