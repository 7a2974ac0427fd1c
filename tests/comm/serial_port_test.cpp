/*
 * Runs CSerialPort against the simulated instrument behind a pseudo-terminal. Frames go out with
 * Send and come back through Queued, WaitForQueued and Take, while the PtyInstrument's device
 * records the last request and can inject faults. The fixture starts the instrument and opens the
 * port on its device path before each test, so any second CSerialPort on that device meets a held
 * port. Other tests cover why an open fails, the lock files in the configured lock folders (stale,
 * busy and planted), opening again after the far end vanished, lower bounds on wire timing, and
 * FindPortLock's lookup rules.
 */
#include "comm/port_lock.h"
#include "comm/serial_port.h"

#include "sim/pty_instrument.h"
#include "support/frames.h"
#include "support/serial_port_io.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

#ifdef Q_OS_UNIX
#include "support/acting_as.h"

#include <sys/stat.h>
#include <unistd.h>
#endif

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

// The '=' answer; the waits for 11 bytes below rely on kVersion being 11 bytes long.
const QByteArray kVersion = Response("\x02=001.24\x03");

// A process number no process can have: they stay below the kernel's limit.
qint64 PidThatCannotRun() {
    // Returns the kernel's pid_max, which no process id reaches, or 0 when the file cannot be
    // read; the callers reject 0 with ASSERT_GT.
    QFile limit(QStringLiteral("/proc/sys/kernel/pid_max"));
    if (!limit.open(QIODevice::ReadOnly))
        return 0;
    return limit.readAll().trimmed().toLongLong();
}

// Each test starts with the instrument running and this port already holding its device, so any
// other CSerialPort opened on that device is refused as busy.
class SerialPortOnATerminal : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(instrument.Start(&error)) << error.toStdString();
        ASSERT_TRUE(port.Open(instrument.DevicePath())) << port.LastOpenFailureText().toStdString();
    }

    PtyInstrument instrument;
    CSerialPort port;
};

TEST_F(SerialPortOnATerminal, ExchangesAFrameWithTheInstrument) {
    EXPECT_TRUE(port.IsOpen());
    // A freshly opened port has nothing queued, Take returns empty without waiting, and a
    // zero-length write reports zero bytes.
    EXPECT_EQ(Queued(port), 0u);
    EXPECT_EQ(Take(port), QByteArray()); // nothing queued: at once, nothing
    EXPECT_EQ(port.Write(nullptr, 0), 0u);

    Send(port, Request('='));
    ASSERT_TRUE(WaitForQueued(port, kVersion.size()));
    EXPECT_EQ(Take(port), kVersion);
    // The device side saw exactly the request bytes that were sent.
    EXPECT_EQ(instrument.WithDevice([](Q720Device& d) { return d.LastRequest(); }), Request('='));
}

TEST_F(SerialPortOnATerminal, QueryCountsBytesTheDriverStillHolds) {
    // With this fault set, the '=' answer arrives as 40 bytes that end in the real answer: after
    // 35 are taken, the five left are kVersion's last five.
    instrument.WithDevice([](Q720Device& d) { d.AddFault({FaultKind::Garbage, '=', 1, 29}); });
    Send(port, Request('='));
    ASSERT_TRUE(WaitForQueued(port, 40));
    EXPECT_EQ(Take(port, 35).size(), 35);
    EXPECT_EQ(Queued(port), 5u);

    // Five bytes now wait in the port object, eleven more arrive in the driver.
    Send(port, Request('='));
    // 16 is the 5 left over plus the 11 of the second answer, and Take returns them in arrival
    // order.
    ASSERT_TRUE(WaitForQueued(port, 16));
    EXPECT_EQ(Take(port), kVersion.right(5) + kVersion);
}

TEST_F(SerialPortOnATerminal, PurgeClearsThePortObjectAndTheDriver) {
    Send(port, Request('='));
    ASSERT_TRUE(WaitForQueued(port, 11));
    EXPECT_EQ(Take(port, 3).size(), 3);
    Send(port, Request('='));
    // After 3 of the first 11 bytes are taken, 8 wait; the second answer raises that to 19 before
    // the purge, so the purge must empty both stores.
    ASSERT_TRUE(WaitForQueued(port, 19));
    EXPECT_TRUE(port.Purge(kPurgeAll));
    EXPECT_EQ(Queued(port), 0u);
    EXPECT_EQ(Take(port), QByteArray());
}

TEST_F(SerialPortOnATerminal, VanishedDeviceDeliversNothingAndNeverHangs) {
    instrument.Stop(); // like pulling the adapter: the far end of the terminal is gone
    // An engine's worth of polling: two receive windows of 20 ms steps. A hang is bounded by the
    // test's ctest timeout, not by a stopwatch here.
    for (int i = 0; i < 10; ++i) {
        Send(port, Request('='));
        uint32_t errors = 0, queued = 0;
        // Each round sends, queries and takes on the dead line, and every Take must come back
        // empty.
        port.Query(&errors, &queued);
        EXPECT_EQ(Take(port), QByteArray());
        QThread::msleep(20);
    }
    // Close still succeeds on a port whose device vanished.
    EXPECT_TRUE(port.Close());
    EXPECT_FALSE(port.IsOpen());
}

// An adapter pulled and plugged in again: the port knows it failed, and opening it again on the
// same name talks to the instrument that came back.
TEST(SerialPortReconnect, AFailedPortOpensAgainOnTheDeviceThatCameBack) {
    test::TempDir dir;
    sim::InstrumentOptions options;
    options.linkPath = dir.Path("q720");
    auto first = std::make_unique<PtyInstrument>(options);
    QString error;
    ASSERT_TRUE(first->Start(&error)) << error.toStdString();
    CSerialPort port;
    ASSERT_TRUE(port.Open(options.linkPath)) << port.LastOpenFailureText().toStdString();
    EXPECT_FALSE(port.Failed());

    first.reset(); // pulled
    // Up to three rounds of request, 50 ms wait and Query, stopping as soon as one of these calls
    // has marked the port failed.
    for (int i = 0; i < 3 && !port.Failed(); ++i) {
        Send(port, Request('='));
        port.WaitForBytes(kVersion.size(), 50);
        uint32_t errors = 0, queued = 0;
        port.Query(&errors, &queued);
    }
    EXPECT_TRUE(port.Failed());
    EXPECT_TRUE(port.IsOpen()) << "it stays open until it is opened again";

    PtyInstrument second(options); // plugged in again, on the same name
    ASSERT_TRUE(second.Start(&error)) << error.toStdString();
    // Reopen opens the same link path again, which the second instrument created from the same
    // options.
    ASSERT_TRUE(port.Reopen()) << port.LastOpenFailureText().toStdString();
    EXPECT_FALSE(port.Failed());
    Send(port, Request('='));
    ASSERT_TRUE(WaitForQueued(port, static_cast<uint32_t>(kVersion.size())));
    EXPECT_EQ(Take(port), kVersion);
}

TEST_F(SerialPortOnATerminal, ReopenClosesTheOldPortFirst) {
    CSerialPort second;
    // The fixture's port holds the device, so a second open is refused as Busy.
    EXPECT_FALSE(second.Open(instrument.DevicePath()));
    EXPECT_EQ(second.LastOpenFailure(), OpenFailure::Busy);

    // A failed Open on another path first releases the device this port held and leaves it closed,
    // which is why the second port then gets in.
    EXPECT_FALSE(port.Open(QStringLiteral("/nonexistent/ttyQ720")));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(second.Open(instrument.DevicePath())) << second.LastOpenFailureText().toStdString();
}

// One device under two names meets one lock: root is not kept out by the exclusive flag, and
// two conversations on one line would mix their frames.
TEST_F(SerialPortOnATerminal, ADeviceHeldUnderOneNameIsBusyUnderAnother) {
    test::TempDir dir;
    const QString link = dir.Path("by-id-q720");
    // A symlink gives the same pseudo-terminal a second name.
    ASSERT_TRUE(QFile::link(instrument.DevicePath(), link));
    CSerialPort second;
    EXPECT_FALSE(second.Open(link));
    EXPECT_EQ(second.LastOpenFailure(), OpenFailure::Busy);
    // The lock follows the device, not the name: once the first port closes, the link opens, and
    // the original path is then busy in turn.
    ASSERT_TRUE(port.Close());
    EXPECT_TRUE(second.Open(link)) << second.LastOpenFailureText().toStdString();
    EXPECT_FALSE(port.Open(instrument.DevicePath()));
    EXPECT_EQ(port.LastOpenFailure(), OpenFailure::Busy);
}

TEST_F(SerialPortOnATerminal, ABusyPortNamesALockWhoseOwnerNoLongerRuns) {
    const qint64 stale = PidThatCannotRun();
    ASSERT_GT(stale, 0);
    const qint64 live = QCoreApplication::applicationPid();
    // The port is held; the lock in the folder tells whether by a live process.
    const QString lockName = "LCK..pts_" + instrument.DevicePath().section('/', -1);
    struct Case {
        qint64 pid;
        OpenFailure failure;
        QString text;
    };
    test::TempDir folder;
    const QString lock = folder.Path(lockName);
    for (const Case& k :
         {Case{stale, OpenFailure::StaleLock,
               QString("the port is locked by process %1, which no longer runs: remove %2")
                   .arg(stale)
                   .arg(lock)},
          Case{live, OpenFailure::Busy, "the port is in use by another program"}}) {
        SCOPED_TRACE(k.pid);
        folder.Write(lockName, QByteArray::number(k.pid) + "\nq720\nhost\n");
        CSerialPort second;
        second.SetLockFolders({folder.Path("none"), folder.Path(".")});
        // Both opens fail because the fixture's port holds the device. The lock's pid decides only
        // which failure is reported: a pid at pid_max gives StaleLock with a removal hint, the
        // test's own pid gives Busy. The first lock folder does not exist and is passed over.
        EXPECT_FALSE(second.Open(instrument.DevicePath()));
        EXPECT_EQ(second.LastOpenFailure(), k.failure);
        EXPECT_EQ(second.LastOpenFailureText(), k.text);
    }
}

// Something planted at the lock file's name (a FIFO would hold the toolkit's blocking read of
// it for ever) refuses the open at once, and says where.
TEST_F(SerialPortOnATerminal, APlantedLockFileRefusesTheOpenWithoutWaiting) {
    CSerialPort free;
    // Closing the fixture's port frees the device, so only the planted file can refuse the open.
    ASSERT_TRUE(port.Close());
    const QString lockName = "LCK..pts_" + instrument.DevicePath().section('/', -1);
    for (const char* kind : {"fifo", "link"}) {
        SCOPED_TRACE(kind);
        test::TempDir folder;
        const QByteArray lock = QFile::encodeName(folder.Path(lockName));
        // One round plants a FIFO and the other a symlink to /dev/null at the lock file's name;
        // both must be refused as PlantedLock with the same text.
        if (QByteArray(kind) == "fifo")
            ASSERT_EQ(::mkfifo(lock.constData(), 0666), 0);
        else
            ASSERT_EQ(::symlink("/dev/null", lock.constData()), 0);
        free.SetLockFolders({folder.Path(".")});
        EXPECT_FALSE(free.Open(instrument.DevicePath()));
        EXPECT_EQ(free.LastOpenFailure(), OpenFailure::PlantedLock);
        EXPECT_EQ(free.LastOpenFailureText(),
                  QString("the port's lock file %1 is not a regular file: remove it")
                      .arg(folder.Path(lockName)));
    }
}

TEST_F(SerialPortOnATerminal, OpensByNumberThroughTheCallersMapping) {
    // The resolver maps only number 3 to the pseudo-terminal; every other number gets an empty
    // path.
    port.SetPathResolver([this](int n) { return n == 3 ? instrument.DevicePath() : QString(); });
    ASSERT_TRUE(port.Open(3));
    Send(port, Request('='));
    ASSERT_TRUE(WaitForQueued(port, 11));
    EXPECT_EQ(Take(port), kVersion);
    // Number 4 resolves to an empty path, so the open fails and the port opened on 3 ends up
    // closed.
    EXPECT_FALSE(port.Open(4));
    EXPECT_FALSE(port.IsOpen());
}

// Real time on a pseudo-terminal: only lower bounds, which a slow machine can never break.
TEST_F(SerialPortOnATerminal, WriteLastsTheRequestsTimeOnTheWire) {
    // A terminal takes the bytes at once; on a line a 33-byte request needs 33 x 25/6 ms.
    const QByteArray request(33, '\0');
    QElapsedTimer timer;
    timer.start();
    Send(port, request);
    // 33 × 25/6 ms is 137.5 ms, that is 137,500,000 ns; Send must last at least that long even
    // though the terminal accepts the bytes at once.
    EXPECT_GE(timer.nsecsElapsed(), 33 * 25'000'000LL / 6);
}

TEST_F(SerialPortOnATerminal, WaitForBytesEndsWithTheAnswerOrAfterItsTime) {
    Send(port, Request('='));
    // With a 30 s limit the call returns as soon as the 11 bytes are there and reports that count.
    EXPECT_EQ(port.WaitForBytes(kVersion.size(), 30000), static_cast<uint32_t>(kVersion.size()));
    EXPECT_EQ(Take(port), kVersion);

    QElapsedTimer timer;
    timer.start();
    // With nothing sent, WaitForBytes returns 0, and only after the full 50 ms.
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
    // The timer covers the written request and the whole answer, so both directions' pacing
    // counts: 20 bytes at 25/6 ms each make about 83.3 ms.
    ASSERT_TRUE(port.waitForBytesWritten(30000));
    while (port.bytesAvailable() < kVersion.size())
        ASSERT_TRUE(port.waitForReadyRead(30000));
    // 9 request and 11 answer bytes, 25/6 ms each.
    EXPECT_GE(timer.nsecsElapsed(), (9 + 11) * 25'000'000LL / 6);
    EXPECT_EQ(port.readAll(), kVersion);
}

TEST(OpeningAPort, OpenOfAMissingDeviceFailsAndLeavesThePortClosed) {
    CSerialPort port;
    // A missing path fails as NotFound with a non-empty text, and number 0 fails as well.
    EXPECT_FALSE(port.Open(QStringLiteral("/nonexistent/ttyQ720")));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.LastOpenFailure(), OpenFailure::NotFound);
    EXPECT_FALSE(port.LastOpenFailureText().isEmpty());
    EXPECT_FALSE(port.Open(0));
#ifdef Q_OS_UNIX
    EXPECT_FALSE(port.Open(QStringLiteral("ttyQ720None"))); // a bare name is a device name
    // Path() keeps the name the bare argument became, even after the open failed.
    EXPECT_EQ(port.Path(), "/dev/ttyQ720None");
#endif
    // A closed port answers at once and quietly.
    uint32_t queued = 7;
    // Query on a closed port returns false and zeroes the count it was given, here from 7.
    EXPECT_FALSE(port.Query(nullptr, &queued));
    EXPECT_EQ(queued, 0u);
    EXPECT_FALSE(port.Purge(kPurgeAll));
    EXPECT_EQ(Take(port), QByteArray());
    // Write on a closed port still reports the full length, 2 bytes.
    EXPECT_EQ(port.Write(reinterpret_cast<const uint8_t*>("ab"), 2), 2u);
}

TEST(OpeningAPort, DefaultPathsFollowTheComNumber) {
#ifdef Q_OS_WIN
    EXPECT_EQ(CSerialPort::DefaultPortPath(3), "COM3");
#else
    // On Unix COM n maps to /dev/ttyS(n-1), so 1 gives ttyS0 and 3 gives ttyS2; 0 has no path on
    // any platform.
    EXPECT_EQ(CSerialPort::DefaultPortPath(1), "/dev/ttyS0");
    EXPECT_EQ(CSerialPort::DefaultPortPath(3), "/dev/ttyS2");
#endif
    EXPECT_EQ(CSerialPort::DefaultPortPath(0), QString());
}

TEST(OpeningAPort, OpenFailuresAreToldApart) {
    using E = QSerialPort::SerialPortError;
    // With the first flag false the result is NotFound, and with the second false it is
    // PermissionDenied. With both true the toolkit error decides: PermissionError counts as Busy,
    // DeviceNotFoundError as NotFound and ResourceError as Other.
    EXPECT_EQ(ClassifyOpenFailure(false, true, E::NoError), OpenFailure::NotFound);
    EXPECT_EQ(ClassifyOpenFailure(true, false, E::NoError), OpenFailure::PermissionDenied);
    EXPECT_EQ(ClassifyOpenFailure(true, true, E::PermissionError), OpenFailure::Busy);
    EXPECT_EQ(ClassifyOpenFailure(true, true, E::DeviceNotFoundError), OpenFailure::NotFound);
    EXPECT_EQ(ClassifyOpenFailure(true, true, E::ResourceError), OpenFailure::Other);
    // The text for PermissionDenied names the dialout group.
    EXPECT_TRUE(CSerialPort::OpenFailureText(OpenFailure::PermissionDenied).contains("dialout"));
}

TEST(OpeningAPort, RefusesSomethingThatIsNoSerialPort) {
    test::TempDir dir;
    dir.Write("plain.txt", "not a port");
    CSerialPort port;
    // A regular file at the path is refused as NotASerialPort rather than NotFound.
    EXPECT_FALSE(port.Open(dir.Path("plain.txt")));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.LastOpenFailure(), OpenFailure::NotASerialPort);
}

TEST(LockFileLookup, FindsTheToolkitsLockFileAndWhetherItsOwnerRuns) {
    const qint64 stale = PidThatCannotRun();
    ASSERT_GT(stale, 0);
    const qint64 live = QCoreApplication::applicationPid();
    struct Case {
        const char* device;
        const char* file;
        QByteArray contents;
        qint64 pid;
        bool gone;
    };
    // Each case pairs a device path with the lock name made from it (/dev/ dropped, other slashes
    // turned into underscores, so /tmp/q720 gives LCK.._tmp_q720) and the lock's contents with the
    // expected pid and owner state. Blanks before the pid are skipped, and contents that are not a
    // number or are empty give pid 0 with ownerGone false.
    const Case cases[] = {
        {"/dev/ttyUSB0", "LCK..ttyUSB0", QByteArray::number(stale) + "\nq720\nhost\n", stale, true},
        {"/dev/ttyUSB0", "LCK..ttyUSB0", QByteArray::number(live) + "\nq720\nhost\n", live, false},
        {"/dev/pts/3", "LCK..pts_3", "      " + QByteArray::number(stale) + "\n", stale, true},
        {"/tmp/q720", "LCK.._tmp_q720", "not a number\n", 0, false},
        {"/dev/ttyS0", "LCK..ttyS0", "", 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        // The lock sits only in the second folder, beside an unrelated LCK..other, so the lookup
        // must pass over the empty first folder and ignore other names.
        test::TempDir first, second;
        second.Write(k.file, k.contents);
        second.Write("LCK..other", QByteArray::number(stale));
        const std::optional<PortLock> lock =
            FindPortLock(k.device, {first.Path("."), second.Path(".")});
        ASSERT_TRUE(lock.has_value());
        // Paths are compared canonically because the folders are given with a trailing '.'.
        EXPECT_EQ(QFileInfo(lock->path).canonicalFilePath(),
                  QFileInfo(second.Path(k.file)).canonicalFilePath());
        EXPECT_EQ(lock->pid, k.pid);
        EXPECT_EQ(lock->ownerGone, k.gone);

        // The first folder that holds a lock is the toolkit's.
        first.Write(k.file, QByteArray::number(live));
        EXPECT_EQ(FindPortLock(k.device, {first.Path("."), second.Path(".")})->pid, live);
    }
    test::TempDir empty;
    // When no folder holds a matching file, no lock is found at all.
    EXPECT_EQ(FindPortLock("/dev/ttyUSB0", {empty.Path(".")}), std::nullopt);
}

#ifdef Q_OS_UNIX
TEST(StaleLockOfAnotherUser, AnotherUserIsToldOfTheLockAKilledRootProgramLeft) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to leave a lock file that another user cannot remove";
    // The first lock folder must be world-writable with the sticky bit set, where a file root
    // creates cannot be removed by another user; anywhere else the test skips.
    const QString folder = PortLockFolders().first();
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 ||
        (st.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        GTEST_SKIP() << folder.toStdString() << " is not the shared sticky lock folder here";
    PtyInstrument instrument;
    QString error;
    ASSERT_TRUE(instrument.Start(&error)) << error.toStdString();
    const QString device = instrument.DevicePath();
    // Lets the unprivileged user open the pseudo-terminal itself, so that only the lock can refuse
    // it.
    ASSERT_EQ(::chmod(QFile::encodeName(device).constData(), 0666), 0);

    // The toolkit's own lock, as root's program left it when killed mid-transfer.
    const QString lock = folder + "/LCK.." + device.mid(5).replace('/', '_');
    const qint64 stale = PidThatCannotRun();
    ASSERT_GT(stale, 0);
    QFile file(lock);
    // NewOnly refuses an existing file, so a real lock already at this name stops the test instead
    // of being overwritten.
    ASSERT_TRUE(file.open(QIODevice::NewOnly)) << lock.toStdString();
    file.write(QByteArray::number(stale) + "\nq720\nhost\n");
    file.close();
    // Removes the lock file when the test leaves this scope, even when an assertion returns early;
    // the deleter only calls remove, since file lives on the stack.
    const std::unique_ptr<QFile, void (*)(QFile*)> removeLock(&file, [](QFile* f) { f->remove(); });

    CSerialPort port;
    {
        // Switches the effective user for this block only: the open fails as nobody, and the
        // failure is read after root is back.
        test::ActingAs nobody(test::kNobody);
        ASSERT_TRUE(nobody.Ok());
        EXPECT_FALSE(port.Open(device));
    }
    EXPECT_EQ(port.LastOpenFailure(), OpenFailure::StaleLock);
    EXPECT_EQ(port.LastOpenFailureText(),
              QString("the port is locked by process %1, which no longer runs: remove %2")
                  .arg(stale)
                  .arg(lock));

    // Doing what the message says is enough.
    ASSERT_TRUE(file.remove());
    // Once the lock is gone, nobody opens the device; this ActingAs lasts until the test ends, so
    // Close also runs as nobody.
    test::ActingAs nobody(test::kNobody);
    EXPECT_TRUE(port.Open(device)) << port.LastOpenFailureText().toStdString();
    port.Close();
}
#endif

} // namespace
} // namespace q720
