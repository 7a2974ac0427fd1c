/*
 * Tests how InstrumentLink opens a device for a numbered interface, for a path, or for a simulated
 * instrument, and how a failure reaches the user. The fixture gives each test its own settings
 * file in a temporary directory, a link that reads that store, and a MessageRecorder that captures
 * message boxes and beeps in place of showing them. Each failure case prepares a device that
 * cannot be opened and returns its path, and the test maps that path to Com3 before opening. A
 * last test checks how a --simulate argument is taken out of a command line.
 */
#include "sim/instrument_link.h"

#include "comm/port_link.h"
#include "sim/pty_instrument.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QSettings>
#include <functional>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace q720::sim {
namespace {

using test::MessageRecorder;
using test::TempDir;

class LinkOpening : public ::testing::Test {
protected:
    // dir must stay declared before store, because members are built in declaration order and
    // store's file path comes from dir; link in turn reads store.
    TempDir dir;
    QSettings store{dir.Path("settings.ini"), QSettings::IniFormat};
    InstrumentLink link{store};
    MessageRecorder messages;
};

TEST_F(LinkOpening, ComNumberOpensTheDeviceTheSettingsMapItTo) {
    PtyInstrument instrument;
    QString error;
    ASSERT_TRUE(instrument.Start(&error)) << error.toStdString();
    // The path is stored with blanks around it, so the lookup must trim it for the port path to
    // equal DevicePath exactly.
    StorePortDevice(store, 3, QStringLiteral(" %1 ").arg(instrument.DevicePath()));

    // The text "3" is taken as an interface number and resolves through the same mapping as
    // OpenInterface(3).
    ASSERT_TRUE(link.OpenNamed("3", messages));
    EXPECT_EQ(link.Port().Path(), instrument.DevicePath());
    // The link is closed so that the second open starts from a closed link.
    link.Close();
    ASSERT_TRUE(link.OpenInterface(3, messages, BoxOwner::None));
    EXPECT_EQ(link.Port().Path(), instrument.DevicePath());
    // A successful open raises no box.
    EXPECT_TRUE(messages.Boxes().empty());

    // A number without an entry means the built-in port.
    EXPECT_EQ(MappedPortDevice(store, 4), CSerialPort::DefaultPortPath(4));
}

// Why a device could not be opened, as the user reads it below the "not available" line.
struct FailureCase {
    // Used as the suffix of each test name and by PrintTo.
    const char* name;
    // Gets the temporary directory, an instrument it may start and a port it may hold open, and
    // returns the device path to map to Com3.
    std::function<QString(TempDir&, PtyInstrument&, CSerialPort& holder)> prepare;
    // The text expected after "device: " on the second line of the box.
    QString reason;
    // Set where root, which may open any file, would defeat the setup.
    bool needsUnprivilegedUser;
};

const FailureCase kFailures[] = {
    {"MissingDevice", [](TempDir& d, PtyInstrument&, CSerialPort&) { return d.Path("ttyGone"); },
     "the device does not exist", false},
    {"RegularFile",
     [](TempDir& d, PtyInstrument&, CSerialPort&) {
         d.Write("plain.txt", "not a port");
         return d.Path("plain.txt");
     },
     "the device is not a serial port", false},
    {"PermissionDenied",
     [](TempDir& d, PtyInstrument&, CSerialPort&) {
         d.Write("locked", "");
         // With every permission bit cleared, an ordinary user's open fails with permission
         // denied.
         QFile::setPermissions(d.Path("locked"), QFileDevice::Permissions());
         return d.Path("locked");
     },
     "permission denied - add the user to the dialout group\n"
     "(sudo usermod -aG dialout $USER, then log out and in again)",
     true},
    {"PortHeldElsewhere",
     [](TempDir&, PtyInstrument& instrument, CSerialPort& holder) {
         QString error;
         // EXPECT rather than ASSERT, because ASSERT_* needs a function returning void and this
         // lambda returns the path.
         EXPECT_TRUE(instrument.Start(&error)) << error.toStdString();
         // holder keeps the terminal open until the end of the test, so the link finds the port
         // busy.
         EXPECT_TRUE(holder.Open(instrument.DevicePath()));
         return instrument.DevicePath();
     },
     "the port is in use by another program", false},
};

// Lets gtest print a case by its name instead of dumping the struct, which holds a std::function.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// Each failure case gets a fresh directory, settings store, link and recorder from the fixture.
class LinkFailure : public LinkOpening, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LinkFailure, IsOneBoxWithTheDeviceAndTheReason) {
    const FailureCase& c = GetParam();
#ifdef Q_OS_UNIX
    if (c.needsUnprivilegedUser && geteuid() == 0)
        GTEST_SKIP() << "running as root, which may open any file";
#endif
    PtyInstrument instrument;
    CSerialPort holder;
    // instrument and holder outlive this call, so whatever prepare started or holds stays that way
    // while the link tries to open.
    const QString device = c.prepare(dir, instrument, holder);
    StorePortDevice(store, 3, device);

    // Supplies the answer for the single box the failed open should raise.
    messages.Expect(BoxAnswer::Ok);
    EXPECT_FALSE(link.OpenInterface(3, messages, BoxOwner::MainWindow));
    EXPECT_FALSE(link.IsOpen());
    ASSERT_EQ(messages.Boxes().size(), 1u);
    const MessageRecorder::Box& box = messages.Boxes()[0];
    // Opened by number, the interface is named Com3, followed by the device path and the reason.
    EXPECT_EQ(box.text,
              "The serial Interface Com3 is not available !\n" + device + ": " + c.reason);
    EXPECT_EQ(box.caption, "Error Message  < Interface >");
    EXPECT_EQ(box.icon, BoxIcon::Error);
    EXPECT_EQ(box.buttons, BoxButtons::Ok);
    EXPECT_EQ(box.owner, BoxOwner::MainWindow);
    // Exactly one error beep goes with the box.
    EXPECT_EQ(messages.Beeps(), std::vector<BeepKind>{BeepKind::Error});

    // By path the interface is named by the path, with the same reason.
    messages.Clear();
    // The recorder is cleared and given a fresh answer, so the count below covers only the by-path
    // open.
    messages.Expect(BoxAnswer::Ok);
    EXPECT_FALSE(link.OpenNamed(device, messages));
    ASSERT_EQ(messages.Boxes().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].text, "The serial Interface " + device + " is not available !\n" +
                                            device + ": " + c.reason);
}

// The empty prefix and the name generator give tests such as
// LinkFailure.IsOneBoxWithTheDeviceAndTheReason/MissingDevice.
INSTANTIATE_TEST_SUITE_P(, LinkFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkOpening, SimulatedInstrumentServesThePort) {
    QString error;
    // On success the port's path is the device of the simulated instrument the link started.
    ASSERT_TRUE(link.OpenSimulated("no-pace,model=720U", &error)) << error.toStdString();
    EXPECT_TRUE(link.IsOpen());
    EXPECT_FALSE(link.SimulatedDevice().isEmpty());
    EXPECT_EQ(link.Port().Path(), link.SimulatedDevice());
}

TEST_F(LinkOpening, BadSimulationOptionsStartNothing) {
    QString error;
    // "model=" is refused during option parsing, and the error names the option first.
    EXPECT_FALSE(link.OpenSimulated("model=", &error));
    EXPECT_TRUE(error.startsWith("model: ")) << error.toStdString();
    EXPECT_FALSE(link.IsOpen());
    // A refused simulation leaves no device behind and reports only through the error text, never
    // a box.
    EXPECT_EQ(link.SimulatedDevice(), QString());
    EXPECT_TRUE(messages.Boxes().empty());
}

TEST(SimulateOptionInArguments, IsTakenOutBeforeTheEndOfOptions) {
    struct Case {
        QStringList args;
        bool found;
        QString options;
        QStringList rest;
    };
    // Covers a bare flag, a value after "=", an empty value, a longer name that must not match,
    // and a flag after "--", which is left alone.
    const Case cases[] = {
        {{"-o", "x"}, false, "", {"-o", "x"}},
        {{"--simulate", "-o", "x"}, true, "", {"-o", "x"}},
        {{"-o", "x", "--simulate=model=720U,no-pace"}, true, "model=720U,no-pace", {"-o", "x"}},
        {{"--simulate=", "f"}, true, "", {"f"}},
        {{"--simulated", "f"}, false, "", {"--simulated", "f"}},
        {{"--", "--simulate"}, false, "", {"--", "--simulate"}},
    };
    for (const Case& c : cases) {
        // The function edits the list in place, so each case works on a copy.
        QStringList args = c.args;
        QString options;
        EXPECT_EQ(TakeSimulateOption(args, options), c.found) << c.args.join(' ').toStdString();
        EXPECT_EQ(options, c.options) << c.args.join(' ').toStdString();
        EXPECT_EQ(args, c.rest) << c.args.join(' ').toStdString();
    }
}

} // namespace
} // namespace q720::sim
