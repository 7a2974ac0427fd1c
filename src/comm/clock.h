#pragma once

#include <cstdint>

namespace q720 {

// Millisecond tick count and sleep, as the transaction engine times its windows.
class IClock {
public:
    virtual ~IClock() = default;
    virtual uint32_t TickCount() = 0;
    virtual void Sleep(uint32_t ms) = 0;
};

// The real clock: a steady clock and a thread sleep.
class SteadyClock final : public IClock {
public:
    uint32_t TickCount() override;
    void Sleep(uint32_t ms) override;
};

// Time that passes only when somebody sleeps or advances it: time-out paths run in
// microseconds and their elapsed times are exact.
class VirtualClock final : public IClock {
public:
    explicit VirtualClock(uint32_t start = 0) : now_(start) {}
    uint32_t TickCount() override { return now_; }
    void Sleep(uint32_t ms) override { now_ += ms; }
    void Advance(uint32_t ms) { now_ += ms; }

private:
    uint32_t now_;
};

} // namespace q720
