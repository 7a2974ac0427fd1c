/*
 * Stands in for a serial port in memory. Write hands each byte to the device and queues any reply
 * bytes together with the time each becomes readable. Read, Query, WaitForBytes and Purge see only
 * the queued bytes whose time has come. Time is the clock's millisecond tick, added up in 64 bits
 * so that a wrapping 32-bit tick does not reset it, and kept in sixths of a millisecond. The queue
 * stays sorted by due time, which lets Arrived count from the front.
 */
#include "sim/simulated_line.h"

#include <algorithm>

namespace q720::sim {

namespace {
// 10 bits at 2400 baud are 25/6 ms: times are kept in sixths of a millisecond to stay exact.
constexpr uint64_t kByteTime = 25;
constexpr uint64_t kPerMs = 6;
} // namespace

SimulatedLine::SimulatedLine(Q720Device& device, IClock& clock, bool pace)
    : device_(device), clock_(clock), pace_(pace), lastTick_(clock.TickCount()) {}

uint64_t SimulatedLine::Now() {
    const uint32_t tick = clock_.TickCount();
    // Unsigned subtraction survives the wrap: a last tick of 0xFFFFFFF0 and a new tick of 0x10 add
    // 32 ms.
    elapsedMs_ += static_cast<uint32_t>(tick - lastTick_);
    lastTick_ = tick;
    return elapsedMs_ * kPerMs;
}

uint32_t SimulatedLine::Arrived() {
    const uint64_t now = Now();
    uint32_t count = 0;
    for (const Pending& p : pending_) {
        // Stopping at the first byte still in flight depends on the queue being in due order.
        if (p.due > now)
            break;
        ++count;
    }
    return count;
}

bool SimulatedLine::Purge(uint32_t flags) {
    if (flags & (kPurgeRxAbort | kPurgeRxClear)) {
        ++purges_;
        // Either every unread byte is dropped, or only those already arrived, so that bytes still
        // in flight turn up after the purge.
        if (purgeDropsInFlight_)
            pending_.clear();
        else
            pending_.erase(pending_.begin(), pending_.begin() + Arrived());
    }
    return true;
}

bool SimulatedLine::Query(uint32_t* errors, uint32_t* queued) {
    // The line never reports errors.
    if (errors)
        *errors = 0;
    if (queued)
        *queued = Arrived();
    return true;
}

uint32_t SimulatedLine::Read(uint8_t* buffer, uint32_t max) {
    const uint32_t count = std::min(Arrived(), max);
    for (uint32_t i = 0; i < count; ++i) {
        buffer[i] = pending_.front().byte;
        pending_.pop_front();
    }
    return count;
}

uint32_t SimulatedLine::WaitForBytes(uint32_t count, uint32_t timeoutMs) {
    const uint32_t arrived = Arrived();
    if (arrived >= count)
        return arrived;
    uint32_t wait = timeoutMs;
    // The wait can be shortened only when the count-th byte is already queued; otherwise the whole
    // time-out is slept.
    if (count > 0 && pending_.size() >= count) {
        const uint64_t now = Now();
        const uint64_t due = pending_[count - 1].due; // later than now: it has not arrived
        // Rounds up to a whole millisecond: a byte due 7 sixths from now gives (7 + 5) / 6 = 2 ms.
        wait = static_cast<uint32_t>(std::min<uint64_t>(wait, (due - now + kPerMs - 1) / kPerMs));
    }
    clock_.Sleep(wait);
    return Arrived();
}

uint32_t SimulatedLine::Write(const uint8_t* buffer, uint32_t count) {
    // Recorded even while disconnected, so tests see everything the PC sent.
    written_.append(reinterpret_cast<const char*>(buffer), count);
    if (!connected_)
        return count;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t now = Now();
        std::optional<Reply> reply = device_.Receive(buffer[i], clock_.TickCount());
        if (!reply || reply->bytes.isEmpty())
            continue;
        // A 10 ms delay gives now + 60. With pacing, the bytes fall due at +25, +50 and so on,
        // never earlier than the last queued byte.
        uint64_t start = now + uint64_t{reply->delayMs} * kPerMs;
        if (!pending_.empty())
            start = std::max(start, pending_.back().due);
        // Without pacing, all the bytes of a reply fall due at start.
        const uint64_t step = pace_ ? kByteTime : 0;
        for (qsizetype k = 0; k < reply->bytes.size(); ++k)
            pending_.push_back({start + step * static_cast<uint64_t>(k + 1),
                                static_cast<uint8_t>(reply->bytes[k])});
    }
    return count;
}

void SimulatedLine::Disconnect() {
    connected_ = false;
    // What reached the PC's buffer stays readable; what was still on its way is lost.
    pending_.erase(pending_.begin() + Arrived(), pending_.end());
}

void SimulatedLine::RemoveDevice() {
    Disconnect();
    // Set after Disconnect, so DeviceGone also implies the line is disconnected.
    gone_ = true;
}

} // namespace q720::sim
