#pragma once

#include "comm/port_lock.h"
#include "comm/serial_line.h"

#include <QSerialPort>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace q720 {

// Error flag reported by Query when the driver had an I/O error (the value of Windows' CE_IOE).
inline constexpr uint32_t kLineErrorIo = 0x0400;

// Why the last Open failed, so that the caller can tell the user what to do about it.
enum class OpenFailure {
    None,
    NotFound,         // no such device
    PermissionDenied, // the user may not open it (not in the dialout group)
    Busy,             // another program has it open
    StaleLock,        // a lock file names a process that no longer runs, and it stays
    PlantedLock,      // something that is no lock file (a FIFO, a device) stands at its name
    NotASerialPort,   // the path names something else, e.g. a plain file
    BadSettings,      // the device refused the line settings
    Other,
};

// The serial port the instrument hangs on, driven synchronously: no operation waits for the
// line except WaitForBytes, and Write, which returns once its bytes are on the wire. Used from
// one thread only.
class CSerialPort final : public ISerialLine {
public:
    // The device path for a 1-based COM number (outside Windows the settings keep a mapping).
    using PathResolver = std::function<QString(int portNumber)>;

    CSerialPort();
    ~CSerialPort() override;
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // "COMn" on Windows, /dev/ttyS<n-1> elsewhere.
    static QString DefaultPortPath(int portNumber);
    void SetPathResolver(PathResolver resolver);
    // Where to look for the lock file of a busy port (PortLockFolders unless a test says).
    void SetLockFolders(QStringList folders) { lockFolders_ = std::move(folders); }

    // Closes the port if it is open, then opens and configures the port with that number or
    // path. Parity code 0 none, 1 odd, 2 even, 3 mark, 4 space; stop-bits code 0 one, 1 one and
    // a half, 2 two. On failure the port stays closed and LastOpenFailure tells why.
    bool Open(int portNumber, uint32_t baudRate = 2400, uint8_t parity = 0, uint8_t dataBits = 8,
              uint8_t stopBits = 0);
    bool Open(const QString& path, uint32_t baudRate = 2400, uint8_t parity = 0,
              uint8_t dataBits = 8, uint8_t stopBits = 0);
    bool Close(); // always true
    bool IsOpen() const;
    // The device went away under the open port (a USB adapter pulled): the port stays open, but
    // nothing goes through it any more until it is opened again.
    bool Failed() const { return failed_; }
    // Opens the same path with the same line settings again, as after an unplugged adapter came
    // back.
    bool Reopen();
    QString Path() const { return path_; } // of the open port, or of the last attempt

    OpenFailure LastOpenFailure() const { return failure_; }
    // A short text for the user, e.g. "permission denied - add the user to the dialout group".
    QString LastOpenFailureText() const;
    static QString OpenFailureText(OpenFailure failure);

    bool Purge(uint32_t flags) override;
    bool Query(uint32_t* errors, uint32_t* queued) override;
    uint32_t Read(uint8_t* buffer, uint32_t max) override;
    uint32_t WaitForBytes(uint32_t count, uint32_t timeoutMs) override;
    // Returns no earlier than the bytes' own time on the wire (10 bits a byte at the baud rate)
    // after it began, and once the driver's queue is empty.
    uint32_t Write(const uint8_t* buffer, uint32_t count) override;
    bool DeviceGone() const override { return failed_; }

private:
    bool Fail(OpenFailure failure, const QString& detail = {});
    bool Configure(uint32_t baudRate, uint8_t parity, uint8_t dataBits, uint8_t stopBits);
    qint64 DriverQueued() const; // bytes the driver holds that QSerialPort has not pulled yet
    void DrainOutput(uint32_t count);
    uint32_t QueuedNow(); // as Query counts, leaving the error state alone
    void NoteLineError();

    std::unique_ptr<QSerialPort> port_;
    PathResolver resolver_;
    QString path_;
    uint32_t baudRate_ = 2400;
    uint8_t parity_ = 0;
    uint8_t dataBits_ = 8;
    uint8_t stopBits_ = 0;
    bool failed_ = false;
    OpenFailure failure_ = OpenFailure::None;
    QString failureDetail_;
    QStringList lockFolders_ = PortLockFolders();
    PortLock staleLock_;
};

// What a failed open means, from what the system said about the path and what the toolkit said
// when opening it: the toolkit reports a busy port as a permission error.
OpenFailure ClassifyOpenFailure(bool exists, bool accessible, QSerialPort::SerialPortError error);

} // namespace q720
