#pragma once

#include "sim/wire_fields.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <optional>

namespace q720::sim {

struct RequestFrame {
    int address = 0;
    char command = 0;
    QByteArray payload;
    bool intact = false; // checksum right and ETX where it belongs
    QByteArray bytes;    // the frame as received, EOT to the last checksum digit
};

// Assembles request frames byte by byte, the way the instrument's receiver does: it waits for
// EOT, and an EOT anywhere outside a payload starts a new frame (a request cut short by the PC
// is dropped rather than glued to the next one). Payloads of known commands are taken by their
// length, so any byte may occur in a text field; unknown commands run to the first ETX.
class RequestParser {
public:
    // Request payload length of a command, -1 when the instrument does not know it.
    using PayloadLength = std::function<int(char command)>;

    // Returns a frame as soon as it is complete or found broken.
    std::optional<RequestFrame> Feed(uint8_t byte, const PayloadLength& payloadLength);

    // Longest payload of an unknown command before the frame is dropped.
    static constexpr int kMaxPayload = 27;

private:
    enum class State { Idle, Soh, Address1, Address2, Stx, Command, Payload, Etx, Sum1, Sum2 };

    void Restart(uint8_t byte);
    std::optional<RequestFrame> Finish(bool intact);

    State state_ = State::Idle;
    RequestFrame frame_;
    int expected_ = 0; // payload length, -1 while scanning for ETX
};

} // namespace q720::sim
