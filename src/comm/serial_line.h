#pragma once

#include <cstdint>

namespace q720 {

// Purge flags, with the values the transaction engine passes.
inline constexpr uint32_t kPurgeTxAbort = 0x01;
inline constexpr uint32_t kPurgeRxAbort = 0x02;
inline constexpr uint32_t kPurgeTxClear = 0x04;
inline constexpr uint32_t kPurgeRxClear = 0x08;
inline constexpr uint32_t kPurgeAll = 0x0F;

// The port operations the transaction engine needs. The real line is a serial port; tests wire
// an in-memory line to the simulated instrument. Reads take what is queued; only WaitForBytes
// waits for the instrument, and a write returns once its bytes are on the wire.
class ISerialLine {
public:
    virtual ~ISerialLine() = default;
    // Discards what the selected buffers hold.
    virtual bool Purge(uint32_t flags) = 0;
    // Clears the error state; reports the error flags and the number of received bytes queued.
    virtual bool Query(uint32_t* errors, uint32_t* queued) = 0;
    // Takes at most `max` of the bytes already queued; never waits for more.
    virtual uint32_t Read(uint8_t* buffer, uint32_t max) = 0;
    // Waits until at least `count` received bytes are queued, at most `timeoutMs` (the whole of
    // it when they never come, also on a closed or vanished line); returns the number queued.
    // An in-memory line passes exactly that time on its clock, so that an answer is noticed at
    // the moment it is complete.
    virtual uint32_t WaitForBytes(uint32_t count, uint32_t timeoutMs) = 0;
    // Sends the bytes one at a time and returns `count`: a byte that cannot be sent is not
    // reported, the missing answer tells the engine.
    virtual uint32_t Write(const uint8_t* buffer, uint32_t count) = 0;
    // True once the device behind the open line went away (an adapter pulled, the terminal of a
    // network relay closed): nothing can arrive until the line is opened again. A line that only
    // keeps silent (a cable pulled, an instrument switched off) cannot tell, and says false.
    virtual bool DeviceGone() const { return false; }
};

} // namespace q720
