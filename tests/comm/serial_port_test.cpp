#include "comm/serial_port.h"

#include "sim/pty_instrument.h"
#include "support/frames.h"
#include "support/serial_port_io.h"
#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace q720 {
namespace {

using sim::FaultKind;
using sim::PtyInstrument;
using sim::Q720Device;
using sim::test::Request;
using sim::test::Response;
using test::Queued;
using test::Send;
using test::Take;
using test::WaitForQueued;

const QByteArray kVersion = Response("\x02=001.24\x03");

class SerialPortPtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(instrument.Start(&error)) << error.toStdString();
        ASSERT_TRUE(port.Open(instrument.DevicePath())) << port.LastOpenFailureText().toStdString();
    }

    PtyInstrument instrument;
    CSerialPort port;
};

TEST_F(SerialPortPtyTest, ExchangesAFrameWithTheInstrument) {
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(Queued(port), 0u);
    EXPECT_EQ(Take(port), QByteArray()); // nothing queued: at once, nothing
    EXPECT_EQ(port.Write(nullptr, 0), 0u);

    Send(port, Request('='));
    ASSERT_TRUE(WaitForQueued(port, kVersion.size()));
    EXPECT_EQ(Take(port), kVersion);
    EXPECT_EQ(instrument.WithDevice([](Q720Device& d) { return d.LastRequest(); }), Request('='));
}

TEST_F(SerialPortPtyTest, QueryCountsBytesTheDriverStillHolds) {
    instrument.WithDevice([](Q720Device& d) { d.AddFault({FaultKind::Garbage, '=', 1, 29}); });
    Send(port, Request('='));
    ASSERT_TRUE(WaitForQueued(port, 40));
    EXPECT_EQ(Take(port, 35).size(), 35);
    EXPECT_EQ(Queued(port), 5u);

    // Five bytes now wait in the port object, eleven more arrive in the driver.
    Send(port, Request('='));
    ASSERT_TRUE(WaitForQueued(port, 16));
    EXPECT_EQ(Take(port), kVersion.right(5) + kVersion);
}

TEST_F(SerialPortPtyTest, PurgeClearsThePortObjectAndTheDriver) {
    Send(port, Request('='));
    ASSERT_TRUE(WaitForQueued(port, 11));
    EXPECT_EQ(Take(port, 3).size(), 3);
    Send(port, Request('='));
    ASSERT_TRUE(WaitForQueued(port, 19));
    EXPECT_TRUE(port.Purge(kPurgeAll));
    EXPECT_EQ(Queued(port), 0u);
    EXPECT_EQ(Take(port), QByteArray());
}

TEST_F(SerialPortPtyTest, VanishedDeviceDeliversNothingAndNeverHangs) {
    instrument.Stop(); // like pulling the adapter: the far end of the terminal is gone
    // An engine's worth of polling: two receive windows of 20 ms steps. A hang is bounded by the
    // test's ctest timeout, not by a stopwatch here.
    for (int i = 0; i < 10; ++i) {
        Send(port, Request('='));
        uint32_t errors = 0, queued = 0;
        port.Query(&errors, &queued);
        EXPECT_EQ(Take(port), QByteArray());
        QThread::msleep(20);
    }
    EXPECT_TRUE(port.Close());
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(SerialPortPtyTest, ReopenClosesTheOldPortFirst) {
    CSerialPort second;
    EXPECT_FALSE(second.Open(instrument.DevicePath()));
    EXPECT_EQ(second.LastOpenFailure(), OpenFailure::Busy);

    EXPECT_FALSE(port.Open(QStringLiteral("/nonexistent/ttyQ720")));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(second.Open(instrument.DevicePath())) << second.LastOpenFailureText().toStdString();
}

TEST_F(SerialPortPtyTest, OpensByNumberThroughTheCallersMapping) {
    port.SetPathResolver([this](int n) { return n == 3 ? instrument.DevicePath() : QString(); });
    ASSERT_TRUE(port.Open(3));
    Send(port, Request('='));
    ASSERT_TRUE(WaitForQueued(port, 11));
    EXPECT_EQ(Take(port), kVersion);
    EXPECT_FALSE(port.Open(4));
    EXPECT_FALSE(port.IsOpen());
}

// Real time on a pseudo-terminal: only lower bounds, which a slow machine can never break.
TEST_F(SerialPortPtyTest, WriteLastsTheRequestsTimeOnTheWire) {
    // A terminal takes the bytes at once; on a line a 33-byte request needs 33 x 25/6 ms.
    const QByteArray request(33, '\0');
    QElapsedTimer timer;
    timer.start();
    Send(port, request);
    EXPECT_GE(timer.nsecsElapsed(), 33 * 25'000'000LL / 6);
}

TEST_F(SerialPortPtyTest, WaitForBytesEndsWithTheAnswerOrAfterItsTime) {
    Send(port, Request('='));
    EXPECT_EQ(port.WaitForBytes(kVersion.size(), 30000), static_cast<uint32_t>(kVersion.size()));
    EXPECT_EQ(Take(port), kVersion);

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(port.WaitForBytes(1, 50), 0u); // nothing comes: the whole time
    EXPECT_GE(timer.elapsed(), 50);
}

TEST(PacedInstrument, AnswersNoEarlierThanTheRequestTakesOnTheWire) {
    PtyInstrument instrument;
    QString error;
    ASSERT_TRUE(instrument.Start(&error)) << error.toStdString();
    // The bare toolkit port, which does not wait for the wire after writing.
    QSerialPort port(instrument.DevicePath());
    ASSERT_TRUE(port.open(QIODevice::ReadWrite));
    QElapsedTimer timer;
    timer.start();
    port.write(Request('='));
    ASSERT_TRUE(port.waitForBytesWritten(30000));
    while (port.bytesAvailable() < kVersion.size())
        ASSERT_TRUE(port.waitForReadyRead(30000));
    // 9 request and 11 answer bytes, 25/6 ms each.
    EXPECT_GE(timer.nsecsElapsed(), (9 + 11) * 25'000'000LL / 6);
    EXPECT_EQ(port.readAll(), kVersion);
}

TEST(SerialPortTest, OpenOfAMissingDeviceFailsAndLeavesThePortClosed) {
    CSerialPort port;
    EXPECT_FALSE(port.Open(QStringLiteral("/nonexistent/ttyQ720")));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.LastOpenFailure(), OpenFailure::NotFound);
    EXPECT_FALSE(port.LastOpenFailureText().isEmpty());
    EXPECT_FALSE(port.Open(0));
#ifdef Q_OS_UNIX
    EXPECT_FALSE(port.Open(QStringLiteral("ttyQ720None"))); // a bare name is a device name
    EXPECT_EQ(port.Path(), "/dev/ttyQ720None");
#endif
    // A closed port answers at once and quietly.
    uint32_t queued = 7;
    EXPECT_FALSE(port.Query(nullptr, &queued));
    EXPECT_EQ(queued, 0u);
    EXPECT_FALSE(port.Purge(kPurgeAll));
    EXPECT_EQ(Take(port), QByteArray());
    EXPECT_EQ(port.Write(reinterpret_cast<const uint8_t*>("ab"), 2), 2u);
}

TEST(SerialPortTest, DefaultPathsFollowTheComNumber) {
#ifdef Q_OS_WIN
    EXPECT_EQ(CSerialPort::DefaultPortPath(3), "COM3");
#else
    EXPECT_EQ(CSerialPort::DefaultPortPath(1), "/dev/ttyS0");
    EXPECT_EQ(CSerialPort::DefaultPortPath(3), "/dev/ttyS2");
#endif
    EXPECT_EQ(CSerialPort::DefaultPortPath(0), QString());
}

TEST(SerialPortTest, OpenFailuresAreToldApart) {
    using E = QSerialPort::SerialPortError;
    EXPECT_EQ(ClassifyOpenFailure(false, true, E::NoError), OpenFailure::NotFound);
    EXPECT_EQ(ClassifyOpenFailure(true, false, E::NoError), OpenFailure::PermissionDenied);
    EXPECT_EQ(ClassifyOpenFailure(true, true, E::PermissionError), OpenFailure::Busy);
    EXPECT_EQ(ClassifyOpenFailure(true, true, E::DeviceNotFoundError), OpenFailure::NotFound);
    EXPECT_EQ(ClassifyOpenFailure(true, true, E::ResourceError), OpenFailure::Other);
    EXPECT_TRUE(CSerialPort::OpenFailureText(OpenFailure::PermissionDenied).contains("dialout"));
}

TEST(SerialPortTest, RefusesSomethingThatIsNoSerialPort) {
    test::TempDir dir;
    dir.Write("plain.txt", "not a port");
    CSerialPort port;
    EXPECT_FALSE(port.Open(dir.Path("plain.txt")));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.LastOpenFailure(), OpenFailure::NotASerialPort);
}

} // namespace
} // namespace q720
