/*
 * Runs one request and response as a state machine over a single status byte. Execute checks the
 * address, the expected length and the payload, then records the transaction, has the subclass
 * build the frame and hands over to Run. Run calls the subclass's Send and Receive, resending
 * within fixed limits, until it reaches success or a failure, and each failure shows one message
 * box. Quiet mode is one flag shared by every instance, and a missing echo in quiet mode also
 * switches it off.
 */
#include "comm/protocol.h"

#include "entry/formats.h"
#include "model/string_table.h"

#include <algorithm>

namespace q720 {

namespace {

// A file-level flag, so setting it through any CProtocol affects all of them.
bool quietMode = false;

// Device statuses that ask for another send or receive without the engine counting them as a
// failed attempt. A device that keeps answering them would hold the program for ever; the
// fourth one in a transaction ends it as a device error.
constexpr int kMaxLoopingStatuses = 3;

// Checked only after a valid response, that is when the device itself answered with one of these
// codes.
bool IsLoopingStatus(uint8_t code) {
    using namespace state;
    return code == kResendLast || code == kResend || code == kSend || code == kSilentOnce ||
           code == kReceive || code == kReceiveAgain;
}

// Any code not listed here, including every error code of the device, gets the generic
// device-error text.
StringId MessageFor(uint8_t code) {
    switch (code) {
    case state::kNoAnswer:
        return IDS_NO_ANSWER;
    case state::kIncomplete:
        return IDS_NOT_ALL_DATA;
    case state::kNoEcho:
        return IDS_NO_ECHO;
    case state::kWrongEcho:
        return IDS_WRONG_ECHO;
    case state::kNak:
        return IDS_DEVICE_WRONG_CHECKSUM;
    case state::kBadChecksum:
        return IDS_PC_WRONG_CHECKSUM;
    case state::kUnintelligible:
        return IDS_UNINTELLIGIBLE;
    case state::kOtherCommand:
        return IDS_OTHER_COMMAND;
    default:
        return IDS_DEVICE_ERROR;
    }
}

} // namespace

void CProtocol::SetQuietMode(bool on) {
    quietMode = on;
}

bool CProtocol::QuietMode() {
    return quietMode;
}

bool CProtocol::Execute(uint8_t module, char command, int expectedLength) {
    bool ok = false;
    // The checks run in this order, and only the first one that fails shows its box; nothing is
    // sent after a refusal.
    if (module > 99)
        ok = Refuse(FormatC("module address %d", module));
    else if (expectedLength < 0 || expectedLength > kMaxData)
        ok = Refuse(FormatC("response length %d", expectedLength));
    else if (!sendPayload_.Sendable())
        ok = Refuse(sendPayload_.Rejected());
    else if (sendPayload_.Length() > kMaxPayload)
        ok = Refuse(FormatC("payload of %d characters", sendPayload_.Length()));
    else {
        transaction_.module = module;
        // The response is the expected data plus 7 more characters: an expectedLength of 10 waits
        // for 17.
        transaction_.responseLength = static_cast<uint32_t>(expectedLength) + 7;
        BuildRequest(command);
        ok = Run();
    }
    receivePayload_.Clear();
    // The receive payload is refilled after a refusal or failure too, and the clamp keeps the copy
    // in range: a refused length of 40 copies 28.
    const int length = std::clamp(expectedLength, 0, kMaxData);
    if (transaction_.response)
        receivePayload_.Assign(transaction_.response + 4, length);
    return ok;
}

bool CProtocol::Run() {
    using namespace state;
    uint8_t code = kSend;
    int loopingStatuses = 0;
    attempts_ = 0;
    for (;;) {
        switch (code) {
        case kSuccess:
            return true;
        case kNoAnswer:
            ShowError(IDS_NO_ANSWER);
            return false;
        case kResendLast:
            if (quietMode)
                return false;
            [[fallthrough]];
        case kResend:
            ++attempts_;
            DiscardLateBytes();
            [[fallthrough]];
        case kSend:
            code = Send(transaction_);
            continue;
        case kSilentTwice:
            if (quietMode)
                return false;
            // The first silence resends, the second resends as the last try, and the third shows
            // the no-answer box.
            code = attempts_ == 0 ? kResend : attempts_ == 1 ? kResendLast : kNoAnswer;
            continue;
        case kSilentOnce:
            ++receiveRepeat_;
            [[fallthrough]];
        case kReceive:
        case kReceiveAgain:
            code = Receive(transaction_);
            if (transaction_.validResponse && IsLoopingStatus(code) &&
                ++loopingStatuses > kMaxLoopingStatuses) {
                ShowError(IDS_DEVICE_ERROR, code);
                return false;
            }
            continue;
        case kNoEcho:
            // In quiet mode a missing echo ends at once, and quiet mode is cleared for the
            // transactions that follow.
            if (quietMode) {
                quietMode = false;
                ShowError(IDS_NO_ECHO);
                return false;
            }
            [[fallthrough]];
        case kIncomplete:
        case kWrongEcho:
        case kNak:
        case kUnintelligible:
        case kOtherCommand:
        case kBadChecksum:
            // attempts_ counts resends, so these errors allow four sends in all: after the fourth
            // failure attempts_ is 3 and the box is shown.
            if (attempts_ > 2) {
                ShowError(MessageFor(code));
                return false;
            }
            code = kResend;
            continue;
        default: // an error code of the device
            ShowError(IDS_DEVICE_ERROR, code);
            return false;
        }
    }
}

bool CProtocol::Refuse(const QByteArray& what) {
    seams_.messages.Beep(BeepKind::Information);
    seams_.messages.ShowMessageBox(
        BoxOwner::MainWindow, text::Text(text::kValueDoesNotFit).arg(QString::fromLatin1(what)),
        LoadText(IDS_COMMUNICATION_CAPTION), BoxButtons::Ok, BoxIcon::Information);
    return false;
}

void CProtocol::ShowError(StringId messageId, uint8_t code) {
    QString message = LoadText(messageId);
    // Only the device-error text takes the code, formatted by FormatHexByte.
    if (messageId == IDS_DEVICE_ERROR)
        message = message.arg(QString::fromLatin1(FormatHexByte(code)));
    seams_.messages.Beep(BeepKind::Information);
    seams_.messages.ShowMessageBox(BoxOwner::MainWindow, message,
                                   LoadText(IDS_COMMUNICATION_CAPTION), BoxButtons::Ok,
                                   BoxIcon::Information);
}

} // namespace q720
