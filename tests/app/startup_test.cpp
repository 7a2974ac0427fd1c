/*
 * Tests program start-up and command-line parsing on the AppTest fixture. Each test seeds stored
 * settings with Set, queues box answers with messages.Expect before any start that should show a
 * box, and starts the program with Start or StartWith. It then checks the app's members, the frame
 * and document, the recorded boxes, lines and beeps, and the stored settings. Where values written
 * at exit matter, StoredAfterExit is called first. After it the port is closed, and later Stored
 * reads see what exit wrote.
 */
#include "app_fixture.h"

#include "app/command_line.h"
#include "model/string_table.h"

#include <QFile>

using namespace q720;
using namespace q720::test;

// Suites named after the behaviour they check, all on the program fixture.
namespace {
using StartUp = AppTest;
using SimulateOption = AppTest;
} // namespace

namespace {

// One row of the parameterised start-up test: settings written as "Group/Key" paths before start,
// then the expected three enabled flags and display interval.
struct StartupCase {
    const char* name;
    std::vector<std::pair<const char*, QVariant>> entries;
    bool serialNumber;
    bool calibration;
    bool moduleAddress;
    int displayInterval;
};

// Failure messages name the case, not its bytes.
void PrintTo(const StartupCase& c, std::ostream* os) {
    *os << c.name;
}

// Fixture that gives each TEST_P body both the program fixture and one StartupCase through
// GetParam.
class StartUpSettings : public AppTest, public ::testing::WithParamInterface<StartupCase> {};

// A code unlocks only under its own key and only as an exact match. A trailing blank, another
// key's code or a code one digit shorter all leave every flag false. The interval is 2500 unless
// Settings/DisplayInterval is stored.
const StartupCase kStartupCases[] = {
    {"Empty", {}, false, false, false, 2500},
    {"SerialNumberCode", {{"Service/PW-SerialNumber", "5550193827004"}}, true, false, false, 2500},
    {"CalibrationCode", {{"Service/PW-Calibration", "5550284716004"}}, false, true, false, 2500},
    {"ModuleAddressCode", {{"Service/PW-ModuleAdress", "5550375605004"}}, false, false, true, 2500},
    {"AllCodes",
     {{"Service/PW-SerialNumber", "5550193827004"},
      {"Service/PW-Calibration", "5550284716004"},
      {"Service/PW-ModuleAdress", "5550375605004"}},
     true,
     true,
     true,
     2500},
    {"TrailingBlankDoesNotUnlock",
     {{"Service/PW-Calibration", "5550284716004 "}},
     false,
     false,
     false,
     2500},
    {"CodeOfAnotherFunction",
     {{"Service/PW-SerialNumber", "5550284716004"}},
     false,
     false,
     false,
     2500},
    {"ShortCode", {{"Service/PW-SerialNumber", "555019382700"}}, false, false, false, 2500},
    {"StoredInterval", {{"Settings/DisplayInterval", 1000}}, false, false, false, 1000},
};

} // namespace

TEST_P(StartUpSettings, ReadsServiceCodesAndInterval) {
    const StartupCase& c = GetParam();
    for (const auto& [path, value] : c.entries) {
        // The path is split at '/', so parts[0] is the group and parts[1] the key; every entry
        // path therefore needs a '/'.
        const QStringList parts = QString::fromLatin1(path).split(QLatin1Char('/'));
        Set(parts[0], parts[1], value);
    }
    // ASSERT stops the case here if start fails, so the member checks below run only on a started
    // app.
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->m_serialNumberEnabled, c.serialNumber);
    EXPECT_EQ(app->m_calibrationEnabled, c.calibration);
    EXPECT_EQ(app->m_moduleAddressEnabled, c.moduleAddress);
    EXPECT_EQ(app->m_displayInterval, c.displayInterval);
    // No case stores CommPort, so every case expects port 0, a closed port and no box.
    EXPECT_EQ(app->m_commPort, 0);
    EXPECT_FALSE(app->IsPortOpen());
    EXPECT_TRUE(messages.Boxes().empty());
}

// The name generator makes test names such as StartUpSettings.ReadsServiceCodesAndInterval/Empty.
INSTANTIATE_TEST_SUITE_P(, StartUpSettings, ::testing::ValuesIn(kStartupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An app that is built but not started holds -1 in both members; start-up replaces them, with 0
// and 2500 on empty settings.
TEST_F(StartUp, MembersHoldMinusOneUntilStartUp) {
    CQX1720App fresh(*settings, messages);
    EXPECT_EQ(fresh.m_commPort, -1);
    EXPECT_EQ(fresh.m_displayInterval, -1);
}

TEST_F(StartUp, EmptySettingsStartWithoutInterfaceAndWriteBothValuesAtExit) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(Frame().windowTitle(), "NoName - Tachometer Q720");
    EXPECT_TRUE(Doc().isNewDocument);
    // Exit writes both CommPort and DisplayInterval, so the interval read after StoredAfterExit
    // finds the written 2500.
    const QVariant port = StoredAfterExit("Settings", "CommPort");
    const QVariant interval = Stored("Settings", "DisplayInterval");
    ASSERT_TRUE(port.isValid() && interval.isValid());
    EXPECT_EQ(port.toInt(), 0);
    EXPECT_EQ(interval.toInt(), 2500);
    // Service codes are only ever read.
    EXPECT_FALSE(Stored("Service", "PW-SerialNumber").isValid());
}

// Port 5 maps to a device path that does not exist. The failed open shows one ownerless error box
// and beeps once. It also resets m_commPort to 0, and 0 is what exit stores.
TEST_F(StartUp, InterfaceThatCannotBeOpenedIsReportedAndForgottenAtExit) {
    Set("Settings", "CommPort", 5);
    settings->SetPortDevice(5, dir.Path("no-such-device"));
    messages.Expect(BoxAnswer::Ok);
    ASSERT_TRUE(Start());

    ASSERT_EQ(messages.Boxes().size(), 1u);
    const MessageRecorder::Box& box = messages.Boxes()[0];
    // The box text is the interface line, a newline, then the device path with the reason the open
    // failed.
    EXPECT_EQ(box.text, "The serial Interface Com5 is not available !\n" +
                            dir.Path("no-such-device") + ": the device does not exist");
    EXPECT_EQ(box.caption, "Error Message  < Interface >");
    EXPECT_EQ(box.owner, BoxOwner::None);
    EXPECT_EQ(box.icon, BoxIcon::Error);
    EXPECT_EQ(messages.Beeps(), std::vector<BeepKind>{BeepKind::Error});
    EXPECT_EQ(app->m_commPort, 0);
    EXPECT_FALSE(app->IsPortOpen());
    EXPECT_EQ(StoredAfterExit("Settings", "CommPort").toInt(), 0);
}

TEST_F(StartUp, StoredInterfaceIsOpenedAndClosedAtExit) {
    // After ConnectInstrument the start opens port 1, as the checks below expect.
    ConnectInstrument();
    Set("Settings", "DisplayInterval", 500);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(app->IsPortOpen());
    EXPECT_EQ(app->m_commPort, 1);
    // Changing the member after start shows that exit writes the live interval, 250, rather than
    // the stored 500.
    app->m_displayInterval = 250;
    EXPECT_EQ(StoredAfterExit("Settings", "CommPort").toInt(), 1);
    EXPECT_FALSE(app->IsPortOpen());
    EXPECT_EQ(Stored("Settings", "DisplayInterval").toInt(), 250);
}

TEST_F(StartUp, FileOnTheCommandLineIsOpened) {
    // Opening a file from the command line takes the title from its file name, keeps its full path
    // and makes it File1 of the recent file list.
    const QString path = WriteConfigFile("plant.qxc", 12.5);
    ASSERT_TRUE(StartWith(path));
    EXPECT_EQ(Frame().windowTitle(), "plant.qxc - Tachometer Q720");
    EXPECT_EQ(Doc().Config().machineFactor, 12.5);
    EXPECT_EQ(Doc().currentFilePath, path);
    EXPECT_EQ(Stored("Recent File List", "File1").toString(), path);
}

TEST_F(StartUp, RefusedFileOnTheCommandLineEndsStartUp) {
    const QByteArray header = "QX1720-Configuration-File";
    // The file holds a length byte and the header text, then a length byte and "1.15". It is
    // refused, so StartWith returns false and the frame stays hidden.
    dir.Write("other.qxc", char(header.size()) + header + char(4) + QByteArray("1.15"));
    messages.Expect(BoxAnswer::Ok);
    EXPECT_FALSE(StartWith(dir.Path("other.qxc")));
    EXPECT_EQ(messages.Lines(),
              std::vector<QString>{"File open: This file is not a Q720 configuration file !"});
    EXPECT_FALSE(Frame().isVisible());
}

TEST_F(StartUp, UnreadableFileOnTheCommandLineEndsStartUp) {
    messages.Expect(BoxAnswer::Ok);
    // A file that cannot be read gives a different message from a refused one, and start-up also
    // ends.
    EXPECT_FALSE(StartWith(dir.Path("missing.qxc")));
    EXPECT_EQ(messages.Lines(), std::vector<QString>{"Tachometer Q720: Failed to open document."});
}

// With simulate set, the stored port 4 is not opened, so no box appears although its device is
// missing. The open port is the simulated device, and exit keeps both CommPort 4 and the
// Ports/COM4 path.
TEST_F(SimulateOption, SimulatedInstrumentServesTheRunWithoutTouchingTheStoredInterface) {
    Set("Settings", "CommPort", 4);
    settings->SetPortDevice(4, dir.Path("no-such-device"));
    StartupOptions options;
    options.simulate = true;
    options.simulateOptions = "no-pace,model=720U";
    ASSERT_TRUE(Start(options));
    // The stored interface is neither opened (no box) nor replaced.
    EXPECT_TRUE(messages.Boxes().empty());
    EXPECT_TRUE(app->IsPortOpen());
    EXPECT_EQ(app->Port().Path(), app->SimulatedDevice());
    EXPECT_EQ(StoredAfterExit("Settings", "CommPort").toInt(), 4);
    EXPECT_EQ(Stored("Ports", "COM4").toString(), dir.Path("no-such-device"));
}

// "model=" with no value gives one box whose text starts with the fixed line and "model: ". Start
// still succeeds, no port is open, and the stored CommPort stays 4.
TEST_F(SimulateOption, BadSimulationOptionsAreReportedAndTheStoredInterfaceIsLeftAlone) {
    Set("Settings", "CommPort", 4);
    settings->SetPortDevice(4, dir.Path("no-such-device"));
    StartupOptions options;
    options.simulate = true;
    options.simulateOptions = "model=";
    messages.Expect(BoxAnswer::Ok);
    ASSERT_TRUE(Start(options));
    ASSERT_EQ(messages.Boxes().size(), 1u);
    EXPECT_TRUE(messages.Boxes()[0].text.startsWith("The simulated instrument could not be "
                                                    "started:\nmodel: "));
    EXPECT_FALSE(app->IsPortOpen());
    EXPECT_EQ(StoredAfterExit("Settings", "CommPort").toInt(), 4);
}

// "--simulate=" takes everything after its first '=' as the options, and "--" makes "-odd.qxc" a
// file. An unknown option is an Error, and so is a second file, though file keeps the first.
TEST(ProgramArguments, ChooseTheActionTheFileAndTheSimulation) {
    struct Case {
        QStringList args;
        CommandLine::Action action;
        QString file;
        bool simulate;
        QString options;
    };
    using A = CommandLine::Action;
    const Case cases[] = {
        {{}, A::Run, "", false, ""},
        {{"a.qxc"}, A::Run, "a.qxc", false, ""},
        {{"--simulate"}, A::Run, "", true, ""},
        {{"--simulate=model=720U,fault=nak:A", "b.qxc"},
         A::Run,
         "b.qxc",
         true,
         "model=720U,fault=nak:A"},
        {{"--", "-odd.qxc"}, A::Run, "-odd.qxc", false, ""},
        {{"--help"}, A::Help, "", false, ""},
        {{"--version"}, A::Version, "", false, ""},
        {{"--frobnicate"}, A::Error, "", false, ""},
        {{"a.qxc", "b.qxc"}, A::Error, "a.qxc", false, ""},
    };
    for (const Case& c : cases) {
        // Each failure is labelled with the joined arguments of its case.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CommandLine result = ParseCommandLine(c.args);
        EXPECT_EQ(result.action, c.action);
        EXPECT_EQ(result.file, c.file);
        EXPECT_EQ(result.simulate, c.simulate);
        EXPECT_EQ(result.simulateOptions, c.options);
        // Error text is present exactly when the action is Error.
        EXPECT_EQ(result.error.isEmpty(), c.action != A::Error);
    }
}
