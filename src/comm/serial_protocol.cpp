#include "comm/serial_protocol.h"

#include "entry/formats.h"

#include <algorithm>
#include <cstring>

namespace q720 {

CSerialProtocol::CSerialProtocol(const CommSeams& seams) : CProtocol(seams) {
    transaction_.request = request_.data();
    transaction_.response = response_.data();
}

std::array<uint8_t, 2> CSerialProtocol::Checksum(const uint8_t* data, uint32_t count) {
    uint8_t sum = 0;
    for (uint32_t i = 0; i < count; ++i)
        sum = static_cast<uint8_t>(sum + data[i]);
    const QByteArray digits = FormatHexByte(sum);
    return {static_cast<uint8_t>(digits[0]), static_cast<uint8_t>(digits[1])};
}

void CSerialProtocol::BuildRequest(char command) {
    // Execute has checked that the address has two digits and the payload fits.
    command_ = command;
    const auto n = static_cast<uint32_t>(sendPayload_.Length());
    uint8_t* frame = request_.data();
    frame[0] = kEot;
    frame[1] = kSoh;
    frame[2] = static_cast<uint8_t>('0' + transaction_.module / 10);
    frame[3] = static_cast<uint8_t>('0' + transaction_.module % 10);
    frame[4] = kStx;
    frame[5] = static_cast<uint8_t>(command);
    std::memcpy(frame + 6, sendPayload_.Data(), n);
    frame[6 + n] = kEtx;
    const auto sum = Checksum(frame + 1, 6 + n);
    frame[7 + n] = sum[0];
    frame[8 + n] = sum[1];
    transaction_.requestLength = n + 9;
}

uint8_t CSerialProtocol::Send(Transaction& transaction) {
    seams_.mainWindow.Notify(WM_COMM_ACTIVITY, 1, 1);
    seams_.clock.Sleep(kSendDelay);
    seams_.line.Purge(kPurgeAll);
    seams_.line.Query(nullptr, nullptr);
    Write(transaction.request, transaction.requestLength);
    seams_.mainWindow.Notify(WM_COMM_ACTIVITY, 1, 0);
    receiveRepeat_ = 0;
    log_.DumpRequest(transaction.request, transaction.requestLength);
    return state::kReceive;
}

uint8_t CSerialProtocol::Receive(Transaction& transaction) {
    seams_.mainWindow.Notify(WM_COMM_ACTIVITY, 2, 1);
    const uint8_t next = Evaluate(ReadTimed(transaction.response, transaction.responseLength));
    seams_.mainWindow.Notify(WM_COMM_ACTIVITY, 2, 0);
    log_.DumpResponse(transaction.response, received_, transaction.responseLength);
    return next;
}

uint32_t CSerialProtocol::Write(const uint8_t* buffer, uint32_t length) {
    return seams_.line.Write(buffer, length);
}

uint32_t CSerialProtocol::ReadTimed(uint8_t* buffer, uint32_t expected) {
    constexpr uint32_t kMaxRead = kFrameSize - 1; // one byte stays for the terminating zero
    const uint32_t answerDelay = std::min(seams_.answerDelayMs, kMaxAnswerDelayMs);
    const uint32_t budget = extraReadTime_ + answerDelay + kTimePerByte * expected;
    // A clock that stood still would keep us here for ever; a real one needs fewer rounds.
    const uint32_t maxRounds = 2 * (budget / kPollInterval) + 2;
    uint32_t last = seams_.clock.TickCount();
    uint32_t elapsed = 0;
    for (uint32_t round = 0; round < maxRounds; ++round) {
        // Ends early once the answer is complete; a silent line takes the whole step.
        seams_.line.WaitForBytes(expected, kPollInterval);
        uint32_t errors = 0;
        uint32_t queued = 0;
        if (!seams_.line.Query(&errors, &queued))
            queued = 0;
        if (queued >= expected) {
            received_ = std::min(seams_.line.Read(buffer, kMaxRead), kMaxRead);
            buffer[received_] = 0;
            return 1;
        }
        // What came before the device went away is taken below; nothing more can come. The
        // resends still go out as usual, only their windows no longer wait.
        if (seams_.line.DeviceGone())
            break;
        const uint32_t now = seams_.clock.TickCount();
        if (now >= last) // nothing is counted across a wrap of the tick counter
            elapsed += now - last;
        last = now;
        if (elapsed >= budget)
            break;
    }
    received_ = std::min(seams_.line.Read(buffer, kMaxRead), kMaxRead);
    buffer[received_] = 0;
    return received_;
}

void CSerialProtocol::DiscardLateBytes() {
    // A direct line has nothing late, nor has a line whose device went away: the purge before the
    // send is all they need.
    const uint32_t quiet = std::min(seams_.answerDelayMs, kMaxAnswerDelayMs);
    if (quiet == 0 || seams_.line.DeviceGone())
        return;
    // The rest of a failed answer would stand in front of the next one, after the purge: wait
    // until the line has kept quiet for the answer delay. Bounded, for a line that never does.
    uint32_t queued = 0;
    if (!seams_.line.Query(nullptr, &queued))
        return;
    for (int round = 0; round < 2 * kFrameSize; ++round) {
        const uint32_t now = seams_.line.WaitForBytes(queued + 1, quiet);
        if (now <= queued)
            break;
        queued = now;
    }
    seams_.line.Purge(kPurgeRxAbort | kPurgeRxClear);
}

uint8_t CSerialProtocol::Evaluate(uint32_t reported) {
    transaction_.validResponse = false;
    if (reported == 0)
        return receiveRepeat_ == 0 ? state::kSilentOnce : state::kSilentTwice;
    const uint8_t* frame = response_.data();
    const uint32_t length = transaction_.responseLength;
    if (frame[0] != kStx)
        return frame[0] == kNak ? state::kNak : state::kUnintelligible;
    // Behind a short frame lie a zero and the stale end of an earlier response, whose checksum
    // digits could match by chance.
    if (received_ < length)
        return state::kBadChecksum;
    const auto sum = Checksum(frame, length - 2);
    if (frame[length - 2] != sum[0] || frame[length - 1] != sum[1])
        return state::kBadChecksum;
    if (frame[1] != static_cast<uint8_t>(command_))
        return state::kOtherCommand;
    transaction_.status =
        static_cast<uint8_t>(HexDigitValue(frame[2]) * 16 + HexDigitValue(frame[3]));
    transaction_.validResponse = true;
    extraReadTime_ = 0;
    return transaction_.status;
}

} // namespace q720
