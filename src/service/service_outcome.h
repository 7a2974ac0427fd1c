#pragma once

#include <QString>

namespace q720 {

// How a service function ended.
enum class ServiceOutcome {
    ReadFailed,  // a read before the dialog failed; nothing was written
    Cancelled,   // the dialog was cancelled (the calibration still ends service mode)
    Unchanged,   // confirmed without a change: nothing was sent
    Refused,     // the text is no serial number: nothing was sent
    Written,     // every command succeeded
    WriteFailed, // a command after the dialog failed
    Stopped,     // a stop request ended it before its next step; nothing new was written
};

// Where a service function leaves the instrument's service mode.
enum class ServiceMode {
    NotEntered,   // '(' was never sent
    Ended,        // ')' was answered
    MayStillBeOn, // ')' went unanswered: the instrument may still be in service mode
};

// How a stopped service function tells where it left the instrument.
inline QString ServiceModeText(ServiceMode mode) {
    switch (mode) {
    case ServiceMode::NotEntered:
        return QStringLiteral("service mode was not entered");
    case ServiceMode::Ended:
        return QStringLiteral("service mode was ended");
    case ServiceMode::MayStillBeOn:
        break;
    }
    return QStringLiteral("service mode could not be ended");
}

} // namespace q720
