#pragma once

#include "comm/serial_port.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace q720::test {

inline void Send(CSerialPort& port, const QByteArray& bytes) {
    EXPECT_EQ(port.Write(reinterpret_cast<const uint8_t*>(bytes.constData()),
                         static_cast<uint32_t>(bytes.size())),
              static_cast<uint32_t>(bytes.size()));
}

inline uint32_t Queued(CSerialPort& port) {
    uint32_t queued = 0;
    EXPECT_TRUE(port.Query(nullptr, &queued));
    return queued;
}

// Polls as the transaction engine does until `count` bytes are queued; the bound only stops a
// hang, so it is generous for a loaded machine.
inline bool WaitForQueued(CSerialPort& port, uint32_t count) {
    const QDeadlineTimer deadline(30000);
    while (Queued(port) < count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

inline QByteArray Take(CSerialPort& port, uint32_t max = 64) {
    QByteArray buffer(static_cast<qsizetype>(max), '\0');
    return buffer.left(port.Read(reinterpret_cast<uint8_t*>(buffer.data()), max));
}

} // namespace q720::test
