// The simulated instrument as one program after another finds it on its terminal.
#include "sim/pty_instrument.h"

#include "comm/serial_port.h"
#include "support/frames.h"
#include "support/serial_port_io.h"

#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

#ifdef Q_OS_LINUX
#include "support/acting_as.h"

#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace q720::sim {
namespace {

using q720::test::Send;
using q720::test::Take;
using q720::test::WaitForQueued;
using test::Request;
using test::Response;

const QByteArray kVersion = Response("\x02=001.24\x03");
constexpr uint32_t kHeldBackMs = 1000;

// An instrument that answers at once, but the model code only a second after the request.
class ProgramsInTurn : public ::testing::Test {
protected:
    static InstrumentOptions HoldingBackTheModel() {
        InstrumentOptions options;
        options.pace = false;
        options.faults.push_back({FaultKind::Delay, '<', 1, static_cast<int>(kHeldBackMs)});
        return options;
    }

    void SetUp() override {
        instrument.SetTrace([this](const QByteArray&, const Reply&) { ++requests; });
        QString error;
        ASSERT_TRUE(instrument.Start(&error)) << error.toStdString();
    }

    bool WaitForRequests(int count) {
        const QDeadlineTimer deadline(30000);
        while (requests < count && !deadline.hasExpired())
            QThread::msleep(5);
        return requests >= count;
    }

    // Nothing comes while the answer held back for the program before would, and the port's own
    // request is answered alone.
    static void ExpectOnlyItsOwnAnswers(CSerialPort& port) {
        EXPECT_EQ(port.WaitForBytes(1, kHeldBackMs + 500), 0u);
        EXPECT_EQ(Take(port), QByteArray());
        Send(port, Request('='));
        ASSERT_TRUE(WaitForQueued(port, static_cast<uint32_t>(kVersion.size())));
        EXPECT_EQ(Take(port), kVersion);
    }

    std::atomic<int> requests{0};
    PtyInstrument instrument{HoldingBackTheModel()};
};

TEST_F(ProgramsInTurn, AnAnswerOnItsWayWhenAProgramClosesNeverReachesTheNext) {
    CSerialPort first;
    ASSERT_TRUE(first.Open(instrument.DevicePath())) << first.LastOpenFailureText().toStdString();
    Send(first, Request('<'));
    ASSERT_TRUE(WaitForRequests(1));
    first.Close();

    CSerialPort next;
    ASSERT_TRUE(next.Open(instrument.DevicePath())) << next.LastOpenFailureText().toStdString();
    ExpectOnlyItsOwnAnswers(next);
}

#ifdef Q_OS_LINUX
// The killed program had the port to itself, an answer unread in the terminal and one still
// held back; the next one runs under an ordinary user, whom an exclusive open keeps out.
TEST_F(ProgramsInTurn, AKilledProgramLeavesThePortFreeAndEmptyToAnotherUser) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const QString device = instrument.DevicePath();
    const QByteArray path = QFile::encodeName(device);
    ASSERT_EQ(::chmod(path.constData(), 0666), 0);
    const QByteArray version = Request('=');
    const QByteArray model = Request('<');
    const int versionSize = static_cast<int>(kVersion.size());

    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        // System calls only: the test's other threads did not come along.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int fd =
            ::setuid(q720::test::kNobody) == 0 ? ::open(path.constData(), O_RDWR | O_NOCTTY) : -1;
        if (fd < 0 || ::ioctl(fd, TIOCEXCL) != 0 ||
            ::write(fd, version.constData(), version.size()) != version.size())
            ::_exit(1);
        int queued = 0;
        for (int i = 0; i < 30000 && queued < versionSize; ++i) {
            ::usleep(1000);
            ::ioctl(fd, FIONREAD, &queued);
        }
        if (::write(fd, model.constData(), model.size()) != model.size())
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    const bool asked = WaitForRequests(2);
    {
        q720::test::ActingAs nobody(q720::test::kNobody);
        EXPECT_TRUE(nobody.Ok());
        CSerialPort other;
        EXPECT_FALSE(other.Open(device));
        EXPECT_EQ(other.LastOpenFailure(), OpenFailure::Busy);
    }
    ::kill(program, SIGKILL);
    ASSERT_EQ(::waitpid(program, nullptr, 0), program);
    ASSERT_TRUE(asked);

    q720::test::ActingAs nobody(q720::test::kNobody);
    ASSERT_TRUE(nobody.Ok());
    CSerialPort next;
    // The instrument learns of the program's end a moment after it.
    const QDeadlineTimer deadline(10000);
    while (!next.Open(device) && next.LastOpenFailure() == OpenFailure::Busy &&
           !deadline.hasExpired())
        QThread::msleep(10);
    ASSERT_TRUE(next.IsOpen()) << next.LastOpenFailureText().toStdString();
    ExpectOnlyItsOwnAnswers(next);
}
#endif

} // namespace
} // namespace q720::sim
