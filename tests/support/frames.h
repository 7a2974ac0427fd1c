#pragma once

#include "sim/q720_device.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <optional>

namespace q720::sim::test {

// A request frame as the PC sends it, built here without the instrument's helpers.
inline QByteArray Request(char command, const QByteArray& payload = {}, int address = 0) {
    QByteArray body = "\x01" + QByteArray::number(address).rightJustified(2, '0') + "\x02";
    body += command;
    body += payload;
    body += '\x03';
    unsigned sum = 0;
    for (char c : body)
        sum += static_cast<uint8_t>(c);
    return "\x04" + body + QByteArray::number(sum & 0xFF, 16).toUpper().rightJustified(2, '0');
}

// Response bytes from their text without the checksum, e.g. "\x02=001.24\x03".
inline QByteArray Response(const QByteArray& body) {
    unsigned sum = 0;
    for (char c : body)
        sum += static_cast<uint8_t>(c);
    return body + QByteArray::number(sum & 0xFF, 16).toUpper().rightJustified(2, '0');
}

// Feeds every byte; only the last one may complete a request.
inline std::optional<Reply> Feed(Q720Device& device, const QByteArray& bytes, uint32_t nowMs = 0) {
    std::optional<Reply> reply;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        reply = device.Receive(static_cast<uint8_t>(bytes[i]), nowMs);
        if (reply && i + 1 < bytes.size())
            ADD_FAILURE() << "reply after byte " << i << " of " << bytes.size();
    }
    return reply;
}

// The reply bytes to a request, or "(none)" when the instrument stayed silent.
inline QByteArray Exchange(Q720Device& device, const QByteArray& bytes, uint32_t nowMs = 0) {
    std::optional<Reply> reply = Feed(device, bytes, nowMs);
    return reply ? reply->bytes : QByteArray("(none)");
}

// The status field of a response frame.
inline int Status(const QByteArray& response) {
    return response.size() >= 4 ? response.mid(2, 2).toInt(nullptr, 16) : -1;
}

} // namespace q720::sim::test
