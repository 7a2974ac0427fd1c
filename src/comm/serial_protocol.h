#pragma once

#include "comm/comm_log.h"
#include "comm/protocol.h"

#include <array>

namespace q720 {

inline constexpr uint8_t kEot = 0x04;
inline constexpr uint8_t kSoh = 0x01;
inline constexpr uint8_t kStx = 0x02;
inline constexpr uint8_t kEtx = 0x03;
inline constexpr uint8_t kNak = 0x15;

// The transaction engine on the serial line: framing, checksum, timed read and evaluation.
class CSerialProtocol : public CProtocol {
public:
    static constexpr int kFrameSize = 36;
    // Timing of every transaction, in milliseconds.
    static constexpr uint32_t kSendDelay = 10;
    static constexpr uint32_t kPollInterval = 20;
    static constexpr uint32_t kTimePerByte = 10;

    explicit CSerialProtocol(const CommSeams& seams);

    // Names the trace of this operation (see CCommLog).
    void OpenTrace(const QString& fileName) {
        log_.Open(TaggedTraceName(fileName, seams_.traceTag));
    }
    // The version command '=' read on this object; 0.0 until then.
    double FirmwareVersion() const { return firmwareVersion_; }
    void SetFirmwareVersion(double version) { firmwareVersion_ = version; }

    // Two upper-case hex digits of the byte sum modulo 256.
    static std::array<uint8_t, 2> Checksum(const uint8_t* data, uint32_t count);
    const uint8_t* RequestFrame() const { return request_.data(); }
    uint32_t RequestLength() const { return transaction_.requestLength; }

protected:
    uint8_t Receive(Transaction& transaction) override;
    uint8_t Send(Transaction& transaction) override;
    uint32_t ReadTimed(uint8_t* buffer, uint32_t expected) override;
    uint32_t Write(const uint8_t* buffer, uint32_t length) override;
    void BuildRequest(char command) override;
    void DiscardLateBytes() override;

private:
    uint8_t Evaluate(uint32_t reported);

    char command_ = 0;
    CCommLog log_;
    double firmwareVersion_ = 0.0;
    std::array<uint8_t, kFrameSize> request_{};
    std::array<uint8_t, kFrameSize> response_{};
    uint32_t received_ = 0; // bytes the last timed read took
};

} // namespace q720
