#pragma once

#include "comm/ascii_buffer.h"
#include "comm/comm_seams.h"
#include "model/string_table.h"

#include <cstdint>

namespace q720 {

// The one value that drives a transaction. 0 is success, 1 to 240 an error code of the device;
// the device status of a valid response is fed into the same value, so a device status of 241
// to 255 acts as the engine's code of that value.
namespace state {
inline constexpr uint8_t kSuccess = 0;
inline constexpr uint8_t kNoAnswer = 241;
inline constexpr uint8_t kResendLast = 242;
inline constexpr uint8_t kResend = 243;
inline constexpr uint8_t kSend = 244;
inline constexpr uint8_t kSilentTwice = 245;
inline constexpr uint8_t kSilentOnce = 246;
inline constexpr uint8_t kReceive = 247;
inline constexpr uint8_t kIncomplete = 248;
inline constexpr uint8_t kNoEcho = 249;
inline constexpr uint8_t kWrongEcho = 250;
inline constexpr uint8_t kNak = 251;
inline constexpr uint8_t kUnintelligible = 252;
inline constexpr uint8_t kOtherCommand = 253;
inline constexpr uint8_t kBadChecksum = 254;
inline constexpr uint8_t kReceiveAgain = 255;
} // namespace state

namespace text {
// Shown instead of sending a request whose payload would not match its layout.
inline constexpr char kValueDoesNotFit[] = QT_TRANSLATE_NOOP(
    "StringTable",
    "The value %1 can't be sent to Q720 (negative, too large or not a number).\n-> Nothing "
    "has been sent");
} // namespace text

struct Transaction {
    uint8_t module = 0;
    uint8_t status = 0; // of the last valid response
    uint32_t requestLength = 0;
    uint32_t responseLength = 0;
    uint8_t* request = nullptr;
    uint8_t* response = nullptr;
    bool validResponse = false; // the last receive step decoded a device status
};

// The transaction engine: one request, one response, resends within fixed limits, and one
// error box for a transaction that finally fails.
class CProtocol {
public:
    // Longest request payload and response data that fit the frame buffers.
    static constexpr int kMaxPayload = 27;
    static constexpr int kMaxData = 28;

    explicit CProtocol(const CommSeams& seams) : seams_(seams) {}
    virtual ~CProtocol() = default;
    CProtocol(const CProtocol&) = delete;
    CProtocol& operator=(const CProtocol&) = delete;

    // Failures of transactions run in quiet mode stay silent where no answer came at all (the
    // probe whether an instrument is connected at all).
    static void SetQuietMode(bool on);
    static bool QuietMode();

    // Frames the send payload for `module` and `command`, runs the transaction and copies the
    // `expectedLength` data characters of the response into the receive payload, whatever the
    // outcome. Only after true is the receive payload the instrument's answer.
    bool Execute(uint8_t module, char command, int expectedLength);

    CAsciiBuffer& SendPayload() { return sendPayload_; }
    CAsciiBuffer& ReceivePayload() { return receivePayload_; }
    // Added to every receive window, for the device's long operations; cleared by every valid
    // response.
    void SetExtraReadTime(uint32_t ms) { extraReadTime_ = ms; }
    uint32_t ExtraReadTime() const { return extraReadTime_; }
    uint8_t Attempts() const { return attempts_; }
    const Transaction& CurrentTransaction() const { return transaction_; }

protected:
    // Waits for and evaluates one response; returns the next state.
    virtual uint8_t Receive(Transaction& transaction) = 0;
    // Transmits the request frame; returns the next state.
    virtual uint8_t Send(Transaction& transaction) = 0;
    // Collects response bytes within the time budget; returns the count taken, or 1 when the
    // expected frame arrived early.
    virtual uint32_t ReadTimed(uint8_t* buffer, uint32_t expected) = 0;
    virtual uint32_t Write(const uint8_t* buffer, uint32_t length) = 0;
    // Builds the request frame of the current transaction from the send payload.
    virtual void BuildRequest(char command) = 0;
    // Before a resend: lets the rest of a failed answer arrive and drops it.
    virtual void DiscardLateBytes() = 0;

    // Information beep, then the box with the message (IDS_DEVICE_ERROR gets the code as %1).
    void ShowError(StringId messageId, uint8_t code = 0);

    CommSeams seams_;
    Transaction transaction_;
    CAsciiBuffer sendPayload_;
    CAsciiBuffer receivePayload_;
    uint8_t attempts_ = 0;
    uint8_t receiveRepeat_ = 0;
    uint32_t extraReadTime_ = 0;

private:
    bool Run();
    bool Refuse(const QByteArray& what);
};

} // namespace q720
