// The engine behind a serial-over-network relay: the simulated instrument on a pseudo-terminal,
// socat carrying it over a TCP connection on 127.0.0.1 (without nodelay, so small writes wait
// for acknowledgements) to a second pseudo-terminal, which the PC opens as its port. Real time:
// only outcomes are asserted; the ctest timeout bounds a hang.
#include "comm/parameter_procedures.h"
#include "comm/serial_port.h"
#include "sim/pty_instrument.h"
#include "support/message_recorder.h"
#include "support/notification_recorder.h"
#include "support/temp_dir.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace q720 {
namespace {

using sim::Fault;
using sim::FaultKind;
using sim::Q720Device;

// A TCP port on the loopback interface that nobody listens on just now.
int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// Whether /proc/net/tcp lists a socket on 127.0.0.1:`port` in `state` (0A listening, 01
// established).
bool LoopbackSocketIn(int port, const char* state) {
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray local = QByteArray("0100007F:") + QByteArray::number(port, 16).toUpper();
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && fields[1] == local.rightJustified(13, '0') && fields[3] == state)
            return true;
    }
    return false;
}

template <class Condition> bool WaitFor(Condition condition) {
    const QDeadlineTimer deadline(10000); // only against a hang
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

class TransfersOverANetworkRelay : public ::testing::Test {
protected:
    void SetUp() override {
        const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (socat.isEmpty())
            GTEST_SKIP() << "socat is not installed (Debian package socat, scripts/install-deps.sh "
                            "installs it): the network relay cannot be tested";
        QString error;
        ASSERT_TRUE(instrument.Start(&error)) << error.toStdString();

        const int tcpPort = FreeLoopbackPort();
        ASSERT_GT(tcpPort, 0);
        const QString tcp = QString::number(tcpPort);
        server.start(socat, {QStringLiteral("TCP-LISTEN:%1,bind=127.0.0.1,reuseaddr").arg(tcp),
                             QStringLiteral("FILE:%1,rawer").arg(instrument.DevicePath())});
        ASSERT_TRUE(server.waitForStarted(10000));
        ASSERT_TRUE(WaitFor([&] { return LoopbackSocketIn(tcpPort, "0A"); }));
        const QString link = dir.Path(QStringLiteral("relay"));
        client.start(socat, {QStringLiteral("PTY,link=%1,rawer").arg(link),
                             QStringLiteral("TCP:127.0.0.1:%1").arg(tcp)});
        ASSERT_TRUE(client.waitForStarted(10000));
        ASSERT_TRUE(WaitFor(
            [&] { return QFileInfo(link).isSymLink() && LoopbackSocketIn(tcpPort, "01"); }));
        ASSERT_TRUE(port.Open(link)) << port.LastOpenFailureText().toStdString();
    }

    void TearDown() override {
        port.Close();
        for (QProcess* relay : {&client, &server}) {
            if (relay->state() != QProcess::NotRunning) {
                relay->kill();
                relay->waitForFinished(10000);
            }
        }
        instrument.Stop();
    }

    bool WriteParameters(uint32_t answerDelay) {
        CommSeams seams{port, clock, messages, window, answerDelay};
        CDeviceInfo device;
        CConfig config;
        return q720::WriteParameters(seams, {0, window, device, config});
    }
    int Requests() {
        return instrument.WithDevice([](Q720Device& d) { return d.RequestCount(); });
    }

    test::TempDir dir;
    sim::PtyInstrument instrument;
    QProcess server;
    QProcess client;
    CSerialPort port;
    SteadyClock clock;
    test::MessageRecorder messages;
    test::NotificationRecorder window;
};

TEST_F(TransfersOverANetworkRelay, AnswerDelayCoversAnswersThatComeLate) {
    ASSERT_TRUE(WriteParameters(400));
    const int requests = Requests();
    // Every answer 250 ms late besides the relay's own delay: after the two windows of a direct
    // line (2 x 70 ms for an acknowledgement), within those of the answer delay.
    instrument.WithDevice([](Q720Device& d) { d.AddFault(Fault{FaultKind::Delay, 0, -1, 250}); });
    EXPECT_TRUE(WriteParameters(400));
    EXPECT_EQ(Requests(), 2 * requests) << "no request was sent again";
    EXPECT_TRUE(messages.Boxes().empty());
}

TEST_F(TransfersOverANetworkRelay, AnswerAfterItsWindowsIsDiscardedBeforeTheResend) {
    ASSERT_TRUE(WriteParameters(300));
    const int requests = Requests();
    // One acknowledgement comes after both windows of 70 + 300 ms, within the answer delay after
    // them. Kept, it would pass for the resend's answer, and the resend's own answer would stand
    // in front of the next command's.
    instrument.WithDevice([](Q720Device& d) { d.AddFault(Fault{FaultKind::Delay, 'B', 1, 800}); });
    EXPECT_TRUE(WriteParameters(300));
    EXPECT_EQ(Requests(), 2 * requests + 1) << "one resend, nothing more";
    EXPECT_TRUE(messages.Boxes().empty());
}

} // namespace
} // namespace q720
