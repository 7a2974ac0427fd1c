#pragma once

#include "comm/clock.h"
#include "comm/serial_line.h"
#include "sim/q720_device.h"

#include <QByteArray>
#include <cstdint>
#include <deque>

namespace q720::sim {

// An in-memory serial line wired to a Q720Device. Bytes written go to the device one by one;
// reply bytes become readable at (time of the last request byte) + reply delay + (i + 1) byte
// times, where a byte time is 10 bits at 2400 baud (25/6 ms) when pacing is on, 0 when off.
// A reply never overtakes the one before it on the line.
class SimulatedLine final : public ISerialLine {
public:
    SimulatedLine(Q720Device& device, IClock& clock, bool pace = true);

    bool Purge(uint32_t flags) override; // receive-clear drops what has not been read
    bool Query(uint32_t* errors, uint32_t* queued) override;
    uint32_t Read(uint8_t* buffer, uint32_t max) override;
    // Sleeps on the clock until the count-th byte has arrived (to the next whole millisecond)
    // or for the whole time-out.
    uint32_t WaitForBytes(uint32_t count, uint32_t timeoutMs) override;
    uint32_t Write(const uint8_t* buffer, uint32_t count) override;

    void Disconnect(); // the far end is gone: nothing arrives any more
    bool IsConnected() const { return connected_; }
    // The port's own device went away (an adapter pulled): as Disconnect, and the line says so.
    void RemoveDevice();
    bool DeviceGone() const override { return gone_; }

    // By default a receive purge also drops reply bytes still on their way. Off, they arrive
    // after the purge as they would on a real line, so late answers can be tested.
    void SetPurgeDropsInFlight(bool drop) { purgeDropsInFlight_ = drop; }

    // Everything written so far, and how often the receive side was purged.
    const QByteArray& Written() const { return written_; }
    int PurgeCount() const { return purges_; }

private:
    struct Pending {
        uint64_t due; // in sixths of a millisecond since the line was made
        uint8_t byte;
    };

    uint64_t Now(); // sixths of a millisecond, wrap of the tick count included
    uint32_t Arrived();

    Q720Device& device_;
    IClock& clock_;
    bool pace_;
    bool connected_ = true;
    bool gone_ = false;
    bool purgeDropsInFlight_ = true;
    uint32_t lastTick_;
    uint64_t elapsedMs_ = 0;
    std::deque<Pending> pending_;
    QByteArray written_;
    int purges_ = 0;
};

} // namespace q720::sim
