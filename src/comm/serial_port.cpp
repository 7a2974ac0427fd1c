#include "comm/serial_port.h"

#include "model/string_table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <thread>

#ifdef Q_OS_UNIX
#include <QFile>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace q720 {

namespace {

// The driver queue the PC software asks for; QSerialPort offers the receive side only.
constexpr qint64 kReceiveQueue = 10000;
// Longest wait for one byte to be taken by the driver.
constexpr int kByteWriteWaitMs = 1000;

bool IsLineError(QSerialPort::SerialPortError error) {
    switch (error) {
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::ResourceError:
    case QSerialPort::UnknownError:
        return true;
    default:
        return false;
    }
}

} // namespace

OpenFailure ClassifyOpenFailure(bool exists, bool accessible, QSerialPort::SerialPortError error) {
    if (!exists || error == QSerialPort::DeviceNotFoundError)
        return OpenFailure::NotFound;
    if (!accessible)
        return OpenFailure::PermissionDenied;
    // The path may be opened, so a refusal comes from a lock or an exclusive open elsewhere.
    if (error == QSerialPort::PermissionError)
        return OpenFailure::Busy;
    if (error == QSerialPort::UnsupportedOperationError)
        return OpenFailure::NotASerialPort;
    return OpenFailure::Other;
}

CSerialPort::CSerialPort() = default;

CSerialPort::~CSerialPort() {
    Close();
}

QString CSerialPort::DefaultPortPath(int portNumber) {
    if (portNumber <= 0)
        return {};
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(portNumber);
#else
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
#endif
}

void CSerialPort::SetPathResolver(PathResolver resolver) {
    resolver_ = std::move(resolver);
}

QString CSerialPort::OpenFailureText(OpenFailure failure) {
    switch (failure) {
    case OpenFailure::None:
        return {};
    case OpenFailure::NotFound:
        return QCoreApplication::translate("q720::CSerialPort", "the device does not exist");
    case OpenFailure::PermissionDenied:
        return QCoreApplication::translate("q720::CSerialPort",
                                           "permission denied - add the user to the dialout group");
    case OpenFailure::Busy:
    case OpenFailure::StaleLock:
        return QCoreApplication::translate("q720::CSerialPort",
                                           "the port is in use by another program");
    case OpenFailure::NotASerialPort:
        return QCoreApplication::translate("q720::CSerialPort", "the device is not a serial port");
    case OpenFailure::PlantedLock:
        return QCoreApplication::translate("q720::CSerialPort",
                                           "the port's lock file is not a regular file");
    case OpenFailure::BadSettings:
        return QCoreApplication::translate("q720::CSerialPort",
                                           "the port does not accept the line settings");
    case OpenFailure::Other:
        break;
    }
    return QCoreApplication::translate("q720::CSerialPort", "the port cannot be opened");
}

QString CSerialPort::LastOpenFailureText() const {
    if (failure_ == OpenFailure::StaleLock)
        return LoadText(IDS_STALE_PORT_LOCK).arg(staleLock_.pid).arg(staleLock_.path);
    if (failure_ == OpenFailure::PlantedLock)
        return LoadText(IDS_PLANTED_PORT_LOCK).arg(failureDetail_);
    QString text = OpenFailureText(failure_);
    if (failure_ == OpenFailure::Other && !failureDetail_.isEmpty())
        text += QStringLiteral(" (%1)").arg(failureDetail_);
    return text;
}

bool CSerialPort::Fail(OpenFailure failure, const QString& detail) {
    failure_ = failure;
    failureDetail_ = detail;
    if (port_) {
        port_->close();
        port_.reset();
    }
    return false;
}

bool CSerialPort::Open(int portNumber, uint32_t baudRate, uint8_t parity, uint8_t dataBits,
                       uint8_t stopBits) {
    const QString path = portNumber <= 0
                             ? QString()
                             : (resolver_ ? resolver_(portNumber) : DefaultPortPath(portNumber));
    return Open(path, baudRate, parity, dataBits, stopBits);
}

bool CSerialPort::Open(const QString& path, uint32_t baudRate, uint8_t parity, uint8_t dataBits,
                       uint8_t stopBits) {
    // A failed reopen must not leave the old port open.
    Close();
    path_ = path;
#ifdef Q_OS_UNIX
    // A bare name means a device, as the toolkit reads it: ttyUSB0 is /dev/ttyUSB0.
    if (!path.isEmpty() && !path.contains(QLatin1Char('/')))
        path_ = QStringLiteral("/dev/") + path;
#endif
    failure_ = OpenFailure::None;
    failureDetail_.clear();
    if (path_.isEmpty())
        return Fail(OpenFailure::NotFound);

    bool exists = true;
    bool accessible = true;
#ifdef Q_OS_UNIX
    exists = QFileInfo::exists(path_);
    const QByteArray native = QFile::encodeName(path_);
    accessible = !exists || faccessat(AT_FDCWD, native.constData(), R_OK | W_OK, AT_EACCESS) == 0;
#endif
    if (!exists || !accessible)
        return Fail(ClassifyOpenFailure(exists, accessible, QSerialPort::NoError));

    // The device itself, not the link it was named by: its lock file is named after it, so every
    // name of one device meets one lock (root is not kept out by the exclusive flag).
    QString device = path_;
#ifdef Q_OS_UNIX
    if (const QString real = QFileInfo(path_).canonicalFilePath(); !real.isEmpty())
        device = real;
#endif
    // The toolkit reads a lock file it finds with a blocking open: a FIFO at that name would
    // hold the program for ever.
    if (const std::optional<QString> planted = FindPlantedPortLock(device, lockFolders_))
        return Fail(OpenFailure::PlantedLock, *planted);

    port_ = std::make_unique<QSerialPort>();
    port_->setPortName(device);
    port_->setReadBufferSize(kReceiveQueue);
    if (!port_->open(QIODevice::ReadWrite)) {
        OpenFailure failure = ClassifyOpenFailure(exists, accessible, port_->error());
        if (failure == OpenFailure::Busy) {
            // The toolkit leaves a dead owner's lock when it may not delete the file.
            const std::optional<PortLock> lock = FindPortLock(device, lockFolders_);
            if (lock && lock->ownerGone) {
                staleLock_ = *lock;
                failure = OpenFailure::StaleLock;
            }
        }
        return Fail(failure, port_->errorString());
    }
    if (!Configure(baudRate, parity, dataBits, stopBits))
        return Fail(OpenFailure::BadSettings, port_->errorString());
    port_->clearError();
    return true;
}

bool CSerialPort::Configure(uint32_t baudRate, uint8_t parity, uint8_t dataBits, uint8_t stopBits) {
    static constexpr QSerialPort::Parity kParity[] = {
        QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
        QSerialPort::MarkParity, QSerialPort::SpaceParity};
    static constexpr QSerialPort::StopBits kStopBits[] = {
        QSerialPort::OneStop, QSerialPort::OneAndHalfStop, QSerialPort::TwoStop};
    if (baudRate == 0 || parity > 4 || stopBits > 2 || dataBits < 5 || dataBits > 8)
        return false;
    baudRate_ = baudRate;
    parity_ = parity;
    dataBits_ = dataBits;
    stopBits_ = stopBits;
    // Handshake and modem lines stay as the driver has them: on a pseudo-terminal the modem
    // line calls fail, which says nothing about the line.
    return port_->setBaudRate(static_cast<qint32>(baudRate)) &&
           port_->setDataBits(static_cast<QSerialPort::DataBits>(dataBits)) &&
           port_->setParity(kParity[parity]) && port_->setStopBits(kStopBits[stopBits]);
}

bool CSerialPort::Reopen() {
    const QString path = path_;
    return Open(path, baudRate_, parity_, dataBits_, stopBits_);
}

void CSerialPort::NoteLineError() {
    if (port_ && IsLineError(port_->error()))
        failed_ = true;
}

bool CSerialPort::Close() {
    failed_ = false;
    if (port_) {
        port_->close();
        port_.reset();
    }
    return true;
}

bool CSerialPort::IsOpen() const {
    return port_ && port_->isOpen();
}

qint64 CSerialPort::DriverQueued() const {
#ifdef Q_OS_UNIX
    int queued = 0;
    if (ioctl(port_->handle(), FIONREAD, &queued) == 0)
        return std::max(queued, 0);
    return 0;
#else
    return -1; // unknown: pull to find out
#endif
}

bool CSerialPort::Purge(uint32_t flags) {
    if (!IsOpen())
        return false;
    QSerialPort::Directions directions;
    if (flags & (kPurgeRxAbort | kPurgeRxClear))
        directions |= QSerialPort::Input;
    if (flags & (kPurgeTxAbort | kPurgeTxClear))
        directions |= QSerialPort::Output;
    if (!directions)
        return true;
    const bool cleared = port_->clear(directions);
    if ((directions & QSerialPort::Input) && port_->bytesAvailable() > 0)
        port_->readAll();
    return cleared;
}

bool CSerialPort::Query(uint32_t* errors, uint32_t* queued) {
    if (errors)
        *errors = 0;
    if (queued)
        *queued = 0;
    if (!IsOpen())
        return false;
    qint64 driver = DriverQueued();
    if (driver < 0) {
        port_->waitForReadyRead(0);
        driver = 0;
    }
    if (errors && IsLineError(port_->error()))
        *errors = kLineErrorIo;
    NoteLineError();
    port_->clearError();
    if (queued)
        *queued =
            static_cast<uint32_t>(std::min<qint64>(port_->bytesAvailable() + driver, UINT32_MAX));
    return true;
}

uint32_t CSerialPort::Read(uint8_t* buffer, uint32_t max) {
    if (!IsOpen() || !buffer || max == 0)
        return 0;
    uint32_t taken = 0;
    // Two rounds at most: what QSerialPort holds, then what the driver held besides.
    for (int round = 0; round < 2 && taken < max; ++round) {
        if (port_->bytesAvailable() < max - taken && DriverQueued() != 0) {
            port_->waitForReadyRead(0);
            if (port_->error() == QSerialPort::TimeoutError)
                port_->clearError();
        }
        const qint64 n = port_->read(reinterpret_cast<char*>(buffer + taken), max - taken);
        if (n <= 0)
            break;
        taken += static_cast<uint32_t>(n);
    }
    return taken;
}

uint32_t CSerialPort::Write(const uint8_t* buffer, uint32_t count) {
    if (count == 0)
        return 0;
    if (!IsOpen() || !buffer)
        return count;
    QElapsedTimer timer;
    timer.start();
    for (uint32_t i = 0; i < count; ++i) {
        if (port_->write(reinterpret_cast<const char*>(buffer + i), 1) != 1)
            break;
        if (!port_->waitForBytesWritten(kByteWriteWaitMs) && IsLineError(port_->error())) {
            NoteLineError();
            break; // the device is gone: the missing answer tells the engine
        }
    }
    DrainOutput(count);
    if (port_->error() == QSerialPort::TimeoutError)
        port_->clearError();
    // A USB adapter reports its queue empty while its own buffer still holds the bytes, and the
    // answer's window must not start before the instrument can have the whole request.
    const qint64 wireNs = qint64{count} * 10 * 1'000'000'000 / std::max<uint32_t>(baudRate_, 1);
    const qint64 left = wireNs - timer.nsecsElapsed();
    if (left > 0)
        std::this_thread::sleep_for(std::chrono::nanoseconds(left));
    return count;
}

uint32_t CSerialPort::QueuedNow() {
    qint64 driver = DriverQueued();
    if (driver < 0) {
        port_->waitForReadyRead(0);
        driver = 0;
    }
    return static_cast<uint32_t>(std::min<qint64>(port_->bytesAvailable() + driver, UINT32_MAX));
}

uint32_t CSerialPort::WaitForBytes(uint32_t count, uint32_t timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    uint32_t queued = IsOpen() ? QueuedNow() : 0;
    while (queued < count) {
        const qint64 left = qint64{timeoutMs} - timer.elapsed();
        if (left <= 0)
            break;
        // Pulls what arrives into the port object, so that the next round waits for more.
        if (!IsOpen() || (!port_->waitForReadyRead(static_cast<int>(left)) &&
                          port_->error() != QSerialPort::TimeoutError)) {
            NoteLineError();
            // Closed or gone: the wait lasts its time all the same; DeviceGone tells the engine
            // that waiting on is no use.
            QThread::msleep(static_cast<unsigned long>(left));
            break;
        }
        if (port_->error() == QSerialPort::TimeoutError)
            port_->clearError();
        queued = QueuedNow();
    }
    return IsOpen() ? QueuedNow() : 0;
}

void CSerialPort::DrainOutput(uint32_t count) {
#ifdef Q_OS_UNIX
    // The request must be on the line before the engine starts timing the answer, as a write
    // on the original port returned only once its byte had gone. Bounded: a stuck line (or a
    // vanished adapter) must not hang the program.
    const qint64 bitsPerByte = 10;
    const qint64 budgetMs = 100 + 2 * count * bitsPerByte * 1000 / std::max<uint32_t>(baudRate_, 1);
    QElapsedTimer timer;
    timer.start();
    int pending = 0;
    while (ioctl(port_->handle(), TIOCOUTQ, &pending) == 0 && pending > 0 &&
           timer.elapsed() < budgetMs)
        QThread::msleep(1);
#else
    Q_UNUSED(count);
#endif
}

} // namespace q720
