/*
 * Assembles one request frame at a time from single bytes, moving through EOT, SOH, two address
 * digits, STX, command, payload, ETX and two checksum characters, and copying each accepted byte
 * into frame_.bytes so the checksum can be checked against the raw frame. Feed is the only entry
 * point. Restart throws away the frame in progress. Finish hands the frame back and leaves the
 * parser idle for the next one. The PayloadLength callback decides for each command whether its
 * payload is counted or scanned up to ETX.
 */
#include "sim/request_parser.h"

namespace q720::sim {

// Starts over: an EOT becomes the first byte of a new frame and the parser waits for SOH, while
// any other byte leaves it idle.
void RequestParser::Restart(uint8_t byte) {
    frame_ = RequestFrame{};
    if (byte == kEot) {
        frame_.bytes.append(static_cast<char>(byte));
        state_ = State::Soh;
    } else {
        state_ = State::Idle;
    }
}

std::optional<RequestFrame> RequestParser::Finish(bool intact) {
    frame_.intact = intact;
    // Moves the frame out and then resets it, so the caller owns the bytes and the next Feed
    // starts from Idle.
    RequestFrame done = std::move(frame_);
    frame_ = RequestFrame{};
    state_ = State::Idle;
    return done;
}

std::optional<RequestFrame> RequestParser::Feed(uint8_t byte, const PayloadLength& payloadLength) {
    const char c = static_cast<char>(byte);
    const bool isDigit = c >= '0' && c <= '9';
    // In Idle the switch restarts anyway, and inside a counted payload EOT is ordinary data, so
    // only those two cases skip this check.
    if (state_ != State::Idle && !(state_ == State::Payload && expected_ >= 0) && byte == kEot) {
        Restart(byte);
        return std::nullopt;
    }
    switch (state_) {
    case State::Idle:
        Restart(byte);
        return std::nullopt;
    case State::Soh:
        if (byte != kSoh) {
            Restart(byte);
            return std::nullopt;
        }
        state_ = State::Address1;
        break;
    case State::Address1:
    case State::Address2:
        if (!isDigit) {
            Restart(byte);
            return std::nullopt;
        }
        // The two digits build a value from 0 to 99: '4' then '2' gives 4, then 42.
        frame_.address = frame_.address * 10 + (c - '0');
        state_ = state_ == State::Address1 ? State::Address2 : State::Stx;
        break;
    case State::Stx:
        if (byte != kStx) {
            Restart(byte);
            return std::nullopt;
        }
        state_ = State::Command;
        break;
    case State::Command:
        frame_.command = c;
        // 0 skips straight to ETX, a positive count reads exactly that many bytes, and a negative
        // value scans for ETX.
        expected_ = payloadLength(c);
        state_ = expected_ == 0 ? State::Etx : State::Payload;
        break;
    case State::Payload:
        // The ETX is appended here and the function returns early, so it never lands in the
        // payload and is not appended a second time at the bottom.
        if (expected_ < 0 && byte == kEtx) {
            frame_.bytes.append(c);
            state_ = State::Sum1;
            return std::nullopt;
        }
        frame_.payload.append(c);
        // A scanned payload of more than kMaxPayload (27) bytes drops the frame. The byte cannot
        // be EOT here, so Restart leaves the parser idle.
        if (expected_ < 0 && frame_.payload.size() > kMaxPayload) {
            Restart(byte);
            return std::nullopt;
        }
        if (frame_.payload.size() == expected_)
            state_ = State::Etx;
        break;
    case State::Etx:
        frame_.bytes.append(c);
        // A wrong byte where ETX belongs after a counted payload ends the frame at once as broken,
        // with that byte kept in bytes.
        if (byte != kEtx)
            return Finish(false);
        state_ = State::Sum1;
        return std::nullopt;
    case State::Sum1:
        state_ = State::Sum2;
        break;
    case State::Sum2: {
        frame_.bytes.append(c);
        // SOH through ETX: everything but the EOT and the two digits.
        const QByteArray summed = frame_.bytes.mid(1, frame_.bytes.size() - 3);
        // The frame is intact only if the two received characters equal the upper-case hex of the
        // sum, so lower-case digits count as broken.
        return Finish(frame_.bytes.right(2) == HexDigits(ByteSum(summed)));
    }
    }
    frame_.bytes.append(c);
    return std::nullopt;
}

} // namespace q720::sim
