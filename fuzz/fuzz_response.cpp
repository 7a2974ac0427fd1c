// Answers every request with the same arbitrary bytes, as a damaged line or a confused
// instrument would, and runs the engine's evaluation and the field decoding over them.
#include "comm/device_commands.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using namespace q720;

// Queues the input again after every request; a receive purge drops what was not read.
class ServingLine final : public ISerialLine {
public:
    ServingLine(const uint8_t* data, size_t size, IClock& clock)
        : data_(data), size_(size), next_(size), clock_(clock) {}
    bool Purge(uint32_t flags) override {
        if (flags & kPurgeRxClear)
            next_ = size_;
        return true;
    }
    bool Query(uint32_t* errors, uint32_t* queued) override {
        if (errors)
            *errors = 0;
        if (queued)
            *queued = static_cast<uint32_t>(std::min<size_t>(size_ - next_, UINT32_MAX));
        return true;
    }
    uint32_t Read(uint8_t* buffer, uint32_t max) override {
        const size_t n = std::min<size_t>(max, size_ - next_);
        std::memcpy(buffer, data_ + next_, n);
        next_ += n;
        return static_cast<uint32_t>(n);
    }
    uint32_t WaitForBytes(uint32_t count, uint32_t timeoutMs) override {
        uint32_t queued = 0;
        Query(nullptr, &queued);
        if (queued < count)
            clock_.Sleep(timeoutMs); // nothing more ever comes
        return queued;
    }
    uint32_t Write(const uint8_t*, uint32_t count) override {
        next_ = 0;
        return count;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t next_;
    IClock& clock_;
};

class SilentUser final : public IUserMessages {
public:
    void Beep(BeepKind) override {}
    BoxAnswer ShowMessageBox(BoxOwner, const QString&, const QString&, BoxButtons,
                             BoxIcon) override {
        return BoxAnswer::Ok;
    }
};

class NoWindow final : public INotifications {
public:
    intptr_t Notify(uint32_t, uintptr_t, intptr_t) override { return 0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VirtualClock clock;
    ServingLine line(data, size, clock);
    SilentUser user;
    NoWindow window;
    const CommSeams seams{line, clock, user, window};

    CConfig config;
    QByteArray text;
    double version = 0;
    int32_t number = 0;
    std::array<uint8_t, 4> status{};
    MeasureValues measure;

    CDeviceCommands device(seams);
    const bool system = device.ReadSystem(0, config);
    // Only a frame that starts with STX and echoes the command can pass.
    if (system && (size < 31 || data[0] != 0x02 || data[1] != 'A'))
        __builtin_trap();
    device.SetFirmwareVersion(1.24);
    device.ReadSensor(0, config);
    device.ReadAnalogOutput(0, config);
    device.ReadLimit(0, 2, config);
    device.ReadRelayControl(0, config);
    device.ReadConfigurationName(0, config);
    device.ReadModelCode(0, text);
    device.ReadFirmwareVersion(0, version);
    device.ReadSerialNumber(0, number);
    device.ReadCalibrationDate(0, text);
    device.ReadStatusBytes(0, status);
    device.ReadMeasureValues(0, measure);
    device.SaveToEeprom(0);

    // The close-time probe: quiet mode has paths of its own.
    CProtocol::SetQuietMode(true);
    device.ReadFirmwareVersion(0, version);
    CProtocol::SetQuietMode(false);
    return 0;
}
