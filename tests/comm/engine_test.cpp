#include "comm/device_commands.h"

#include "bench.h"

#include <gtest/gtest.h>

namespace q720 {
namespace {

using sim::Fault;
using sim::FaultKind;
using test::Bench;

bool ReadSystem(CDeviceCommands& d) {
    CConfig config;
    return d.ReadSystem(0, config);
}
bool ReadCalibrationDate(CDeviceCommands& d) {
    QByteArray date;
    return d.ReadCalibrationDate(0, date);
}
bool Probe(CDeviceCommands& d) {
    double version = 0;
    return d.ReadFirmwareVersion(0, version);
}
bool SaveToEeprom(CDeviceCommands& d) {
    return d.SaveToEeprom(0);
}
bool WriteNegativeFactor(CDeviceCommands& d) {
    CConfig config;
    config.machineFactor = -2.0;
    return d.WriteSystem(0, config);
}

std::function<void(Bench&)> Always(FaultKind kind, int value = 0) {
    return [=](Bench& b) { b.device.AddFault(Fault{kind, 0, -1, value}); };
}
std::function<void(Bench&)> Once(FaultKind kind, int value = 0) {
    return [=](Bench& b) { b.device.AddFault(Fault{kind, 0, 1, value}); };
}

constexpr char kNoAnswer[] = "No answer from Q720 received !\n-> Timeout";
constexpr char kNoEcho[] =
    "PC received no Echo from Q720.\n-> Timeout or RS-232 Cable not connected";
constexpr char kDeviceNak[] = "Q720 received wrong CheckSum.\n-> Data collision";
constexpr char kBadChecksum[] = "PC received wrong CheckSum.\n-> Data collision";
constexpr char kUnintelligible[] = "PC received unintelligible response.\n-> Data collision";
constexpr char kOtherCommand[] = "PC received response to another command.";

struct EngineCase {
    const char* name;
    std::function<void(Bench&)> setup = {};
    bool (*call)(CDeviceCommands&) = ReadSystem;
    int dataLength = 24;
    bool quiet = false;
    bool pace = true;
    bool ok = false;
    int sends = 1;
    const char* box = nullptr; // the one box the user sees, if any
    uint32_t ms = 0;           // virtual time from the call to its return
};

// A ReadSystem answer (31 bytes) is complete 5 + 31 x 25/6 ms after the request, and the wait
// ends at that millisecond, 135; its window is 310 ms, 320 in whole polls of 20 ms. Every send
// waits 10 ms first.
const EngineCase kCases[] = {
    {.name = "answer", .ok = true, .ms = 10 + 135},
    {.name = "answer complete at once", .pace = false, .ok = true, .ms = 10 + 0},
    {.name = "silent",
     .setup = Always(FaultKind::NoAnswer),
     .sends = 3,
     .box = kNoAnswer,
     .ms = 3 * (10 + 2 * 320)},
    {.name = "cable gone",
     .setup = [](Bench& b) { b.line.Disconnect(); },
     .sends = 3,
     .box = kNoAnswer,
     .ms = 3 * (10 + 2 * 320)},
    {.name = "silent once",
     .setup = Once(FaultKind::NoAnswer),
     .ok = true,
     .sends = 2,
     .ms = (10 + 2 * 320) + (10 + 135)},
    {.name = "NAK",
     .setup = Always(FaultKind::Nak),
     .sends = 4,
     .box = kDeviceNak,
     .ms = 4 * (10 + 320)},
    {.name = "wrong checksum",
     .setup = Always(FaultKind::WrongChecksum),
     .sends = 4,
     .box = kBadChecksum,
     .ms = 4 * (10 + 135)},
    {.name = "lower-case checksum",
     .setup = Always(FaultKind::LowercaseChecksum),
     .call = ReadCalibrationDate,
     .dataLength = 6,
     .sends = 4,
     .box = kBadChecksum,
     .ms = 4 * (10 + 60)},
    {.name = "wrong echo",
     .setup = Always(FaultKind::WrongEcho),
     .sends = 4,
     .box = kOtherCommand,
     .ms = 4 * (10 + 135)},
    {.name = "unintelligible",
     .setup = Always(FaultKind::Unintelligible),
     .sends = 4,
     .box = kUnintelligible,
     .ms = 4 * (10 + 135)},
    {.name = "cut short",
     .setup = Always(FaultKind::CutShort),
     .sends = 4,
     .box = kBadChecksum,
     .ms = 4 * (10 + 320)},
    {.name = "device error",
     .setup = Always(FaultKind::DeviceError, 0x0A),
     .sends = 1,
     .box = "Q720 has sent Error 0A .",
     .ms = 10 + 135},
    {.name = "late once",
     .setup = Once(FaultKind::Delay, 1000),
     .ok = true,
     .sends = 2,
     .ms = (10 + 2 * 320) + (10 + 135)},
    {.name = "garbage before the answer once",
     .setup = Once(FaultKind::Garbage, 4),
     .ok = true,
     .sends = 2,
     .ms = 2 * (10 + 135)},
    {.name = "EEPROM store takes its extra time",
     .call = SaveToEeprom,
     .dataLength = 0,
     .ok = true,
     .ms = 10 + 430}, // 400 + 7 x 25/6
    {.name = "silent on the EEPROM store",
     .setup = Always(FaultKind::NoAnswer),
     .call = SaveToEeprom,
     .dataLength = 0,
     .sends = 3,
     .box = kNoAnswer,
     .ms = 3 * (10 + 2 * 4080)},
    // The port's device went away (an adapter pulled, a relay's terminal closed): the rule's
    // three sends still go out, but no window waits for an answer that cannot come.
    {.name = "device gone on the EEPROM store",
     .setup = [](Bench& b) { b.line.RemoveDevice(); },
     .call = SaveToEeprom,
     .dataLength = 0,
     .sends = 3,
     .box = kNoAnswer,
     .ms = 3 * (10 + 2 * 20)},
    // An answer that was in before the device went away still counts.
    {.name = "device gone after its answer came",
     .setup =
         [](Bench& b) {
             b.mainWindow.onMessage = [&b](const test::NotificationRecorder::Message& m) {
                 if (m == test::NotificationRecorder::Message{WM_COMM_ACTIVITY, 2, 1})
                     b.line.RemoveDevice();
             };
         },
     .pace = false,
     .ok = true,
     .ms = 10 + 0},
    {.name = "device status 'no answer'",
     .setup = Always(FaultKind::DeviceError, 0xF1),
     .sends = 1,
     .box = kNoAnswer,
     .ms = 10 + 135},
    {.name = "device status 'checksum wrong'",
     .setup = Always(FaultKind::DeviceError, 0xFE),
     .sends = 4,
     .box = kBadChecksum,
     .ms = 4 * (10 + 135)},
    {.name = "device status 'send' for ever",
     .setup = Always(FaultKind::DeviceError, 0xF4),
     .sends = 4,
     .box = "Q720 has sent Error F4 .",
     .ms = 4 * (10 + 135)},
    {.name = "device status 'receive again' for ever",
     .setup = Always(FaultKind::DeviceError, 0xFF),
     .sends = 3,
     .box = kNoAnswer,
     .ms = 3 * (10 + 135 + 2 * 320)},
    {.name = "quiet probe, silent",
     .setup = Always(FaultKind::NoAnswer),
     .call = Probe,
     .dataLength = 4,
     .quiet = true,
     .sends = 1,
     .ms = 10 + 2 * 120},
    {.name = "quiet probe, NAK",
     .setup = Always(FaultKind::Nak),
     .call = Probe,
     .dataLength = 4,
     .quiet = true,
     .sends = 4,
     .box = kDeviceNak,
     .ms = 4 * (10 + 120)},
    {.name = "quiet probe, device status 'no echo'",
     .setup = Always(FaultKind::DeviceError, 0xF9),
     .call = Probe,
     .dataLength = 4,
     .quiet = true,
     .sends = 1,
     .box = kNoEcho,
     .ms = 10 + 51}, // 5 + 11 x 25/6
    {.name = "value that does not fit",
     .call = WriteNegativeFactor,
     .dataLength = 0,
     .sends = 0,
     .box = "The value -2.0000E+00 can't be sent to Q720 (negative, too large or not a "
            "number).\n-> Nothing has been sent",
     .ms = 0},
};

TEST(RetriesAndTimeouts, PathsInVirtualTime) {
    for (const EngineCase& c : kCases) {
        SCOPED_TRACE(c.name);
        sim::DeviceSettings settings;
        if (!c.pace)
            settings.responseDelayMs = 0;
        Bench b(settings, c.pace);
        if (c.setup)
            c.setup(b);
        if (c.box)
            b.messages.Expect(BoxAnswer::Ok);
        CProtocol::SetQuietMode(c.quiet);
        CDeviceCommands device(b.seams);
        const bool ok = c.call(device);
        const bool quietAfter = CProtocol::QuietMode();
        CProtocol::SetQuietMode(false);

        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(b.Sends(), c.sends);
        EXPECT_EQ(b.Elapsed(), c.ms);
        if (c.box) {
            ASSERT_EQ(b.messages.Boxes().size(), 1U);
            const auto& box = b.messages.Boxes()[0];
            EXPECT_EQ(box.text, QString::fromLatin1(c.box));
            EXPECT_EQ(box.caption, "Error Message  < Communication >");
            EXPECT_EQ(box.owner, BoxOwner::MainWindow);
            EXPECT_EQ(box.buttons, BoxButtons::Ok);
            EXPECT_EQ(box.icon, BoxIcon::Information);
            EXPECT_EQ(b.messages.Beeps(), std::vector{BeepKind::Information});
        }
        EXPECT_TRUE(b.messages.AllAnswered());
        // A failure still leaves the expected number of characters (callers must not use them);
        // a success has had its fields taken.
        EXPECT_EQ(device.ReceivePayload().Length(), c.ok ? 0 : c.dataLength);
        EXPECT_EQ(device.ExtraReadTime(), 0U);
        // Only a device that reports "no echo" ends quiet mode.
        EXPECT_EQ(quietAfter, c.quiet && c.box != kNoEcho);
    }
}

TEST(RetriesAndTimeouts, ActivityNotificationsOfASilentAttempt) {
    Bench b;
    b.device.AddFault(Fault{FaultKind::NoAnswer, 0, -1});
    CProtocol::SetQuietMode(true);
    CDeviceCommands device(b.seams);
    double version = 0;
    EXPECT_FALSE(device.ReadFirmwareVersion(0, version));
    CProtocol::SetQuietMode(false);
    using M = test::NotificationRecorder::Message;
    EXPECT_EQ(b.mainWindow.messages, (std::vector<M>{{WM_COMM_ACTIVITY, 1, 1},
                                                     {WM_COMM_ACTIVITY, 1, 0},
                                                     {WM_COMM_ACTIVITY, 2, 1},
                                                     {WM_COMM_ACTIVITY, 2, 0},
                                                     {WM_COMM_ACTIVITY, 2, 1},
                                                     {WM_COMM_ACTIVITY, 2, 0}}));
}

// Behind a short answer lie a zero and the end of the previous answer. With these two sets of
// status bytes, the first 9 bytes of the second answer make the stale checksum digits match.
TEST(RetriesAndTimeouts, StaleBytesBehindAShortAnswerNeverPass) {
    Bench b;
    b.device.SetFixedMeasure(sim::MeasureValues{});
    b.device.SetStatusBytes({0x74, 0x06, 0x66, 0x76});
    CDeviceCommands device(b.seams);
    std::array<uint8_t, 4> status{};
    ASSERT_TRUE(device.ReadStatusBytes(0, status));

    const std::array<uint8_t, 4> next{0xCF, 0xB0, 0xB4, 0xEB};
    b.device.SetStatusBytes(next);
    b.device.AddFault(Fault{FaultKind::CutShort, '>', 1, 9});
    ASSERT_TRUE(device.ReadStatusBytes(0, status));
    EXPECT_EQ(status, next);
    EXPECT_EQ(b.Sends(), 3);
}

// A line with latency: every answer comes late, and bytes still on their way survive the purge
// before a send, as behind a network serial server. Two write commands in a row (7-byte answers,
// windows of 70 ms, 80 in whole polls), so that a late answer can spoil the one after it.
struct LatencyCase {
    const char* name;
    uint32_t answerDelay;
    std::function<void(Bench&)> setup;
    bool ok;
    int sends;
    uint32_t ms;
    const char* box = nullptr;
};

bool WriteTwoGroups(CDeviceCommands& d) {
    d.SetFirmwareVersion(1.24); // the sensor group's layout of the simulated instrument
    CConfig config;
    return d.WriteSystem(0, config) && d.WriteSensor(0, config);
}

const LatencyCase kLatencyCases[] = {
    // Each answer is complete 5 + 150 + 7 x 25/6 ms after its request, after both windows: the
    // resend's window takes the late first answer, and the rest of the second spoils the next
    // command's attempts, as behind a network relay.
    {"late answers, no answer delay", 0, Always(FaultKind::Delay, 150), false, 4, 440,
     kUnintelligible},
    // The extra time makes every window long enough; the answer ends the wait at 185.
    {"late answers, answer delay", 200, Always(FaultKind::Delay, 150), true, 2, 2 * (10 + 185)},
    // The first answer misses both windows of 70 + 100 ms (180 in polls) and arrives 420 to 445
    // ms after the request; before the resend the engine lets it come and waits 100 ms of quiet.
    {"one answer after its windows", 100,
     [](Bench& b) {
         b.device.AddFault(Fault{FaultKind::Delay, 'B', 1, 400});
     },
     true, 3, (10 + 2 * 180) + (445 - 370 + 100) + (10 + 35) + (10 + 35)},
    // A silent device: each window grows by the answer delay, and each resend waits its quiet
    // time first.
    {"silent, answer delay", 100, Always(FaultKind::NoAnswer), false, 3,
     3 * (10 + 2 * 180) + 2 * 100, kNoAnswer},
    // A device that went away sends nothing late either: no quiet time before a resend.
    {"device gone, answer delay", 100, [](Bench& b) { b.line.RemoveDevice(); }, false, 3,
     3 * (10 + 2 * 20), kNoAnswer},
};

TEST(RetriesAndTimeouts, LinesWithLatency) {
    for (const LatencyCase& c : kLatencyCases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.line.SetPurgeDropsInFlight(false);
        b.seams.answerDelayMs = c.answerDelay;
        c.setup(b);
        if (c.box)
            b.messages.Expect(BoxAnswer::Ok);
        CDeviceCommands device(b.seams);
        EXPECT_EQ(WriteTwoGroups(device), c.ok);
        EXPECT_EQ(b.Sends(), c.sends);
        EXPECT_EQ(b.Elapsed(), c.ms);
        EXPECT_EQ(b.messages.Lines(),
                  c.box
                      ? std::vector<QString>{QStringLiteral("Error Message  < Communication >: ") +
                                             QString::fromLatin1(c.box)}
                      : std::vector<QString>{});
    }
}

} // namespace
} // namespace q720
