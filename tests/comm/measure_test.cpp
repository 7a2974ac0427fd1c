/*
 * Exercises the measuring cycle and the instrument-information read against a simulated instrument
 * reached through a Bench, whose seams carry the port, the message boxes and the main-window
 * notifications. StartPolling reads the display threshold and runs one cycle. RunMeasureCycle then
 * does one request pair per tick and posts WM_MEASURE_DONE or WM_MEASURE_FAILED. StopPolling
 * clears the flag, so a pending tick sends nothing. ReadDeviceInformation reports to its own
 * dialog recorder, and every failure is expected to show exactly one message box, post one outcome
 * and keep only what was read before it.
 */
#include "comm/device_information.h"
#include "comm/measure_cycle.h"

#include "bench.h"
#include "support/temp_dir.h"
#include "trace_dir_guard.h"

#include <QFile>
#include <gtest/gtest.h>

namespace q720 {
namespace {

using Message = test::NotificationRecorder::Message;
using test::Bench;

// Outcome messages to compare with a recorder's Outcomes(), both parameters zero.
const Message kDone{WM_MEASURE_DONE, 0, 0};
const Message kFailed{WM_MEASURE_FAILED, 0, 0};

// Builds a bench whose instrument reports a known threshold, known status bytes and a fixed
// measurement, so each field copied into CDeviceInfo can be checked by value.
Bench MeasuringBench() {
    sim::DeviceSettings settings;
    settings.parameters.minDisplayedActual = 12.5;
    settings.statusBytes = std::array<uint8_t, 4>{0xFE, 0xF7, 0xEF, 0x5A};
    Bench b(settings, false);
    // Relay 3 only: relays 1 and 2 would pull the limit bits of status byte 2.
    b.device.SetFixedMeasure(sim::MeasureValues{1500.0, 37.5, 0x04});
    return b;
}

TEST(MeasurePolling, StartReadsTheThresholdAndRunsOneCycle) {
    Bench b = MeasuringBench();
    CDeviceInfo device;
    bool polling = false;
    // Three requests run here: the threshold read plus the first cycle's two requests.
    ASSERT_TRUE(StartPolling(b.seams, 0, device, polling));
    EXPECT_TRUE(polling);
    EXPECT_EQ(device.minDisplayedValue, 12.5);
    EXPECT_EQ(device.statusBytes, (std::array<uint8_t, 4>{0xFE, 0xF7, 0xEF, 0x5A}));
    EXPECT_EQ(device.actualValue, 1500.0);
    EXPECT_EQ(device.analogOutputPercent, 37.5);
    EXPECT_EQ(device.relayBits, 0x04);
    EXPECT_EQ(b.Sends(), 3); // 'A', '>', '?'
    EXPECT_EQ(b.mainWindow.Outcomes(), std::vector<Message>{kDone});
    // The main window arms its timer on WM_MEASURE_DONE, so the period counts from here: after
    // the last reply has been taken in.
    EXPECT_EQ(b.mainWindow.messages.back(), kDone);
    // A successful start shows no message box.
    EXPECT_TRUE(b.messages.Boxes().empty());
}

TEST(MeasurePolling, AFailedStartLeavesPollingOffAndTheRecordAlone) {
    Bench b = MeasuringBench();
    // The instrument never answers 'A', so the threshold read fails before any cycle runs.
    b.device.AddFault({sim::FaultKind::NoAnswer, 'A', -1});
    // Queues the answer to the one error box the engine shows.
    b.messages.Expect(BoxAnswer::Ok);
    CDeviceInfo device;
    device.minDisplayedValue = 7.0;
    bool polling = false;
    EXPECT_FALSE(StartPolling(b.seams, 0, device, polling));
    EXPECT_FALSE(polling);
    // The preset 7.0 surviving proves the failed read stored nothing.
    EXPECT_EQ(device.minDisplayedValue, 7.0);
    EXPECT_TRUE(b.mainWindow.Outcomes().empty());
    EXPECT_EQ(b.messages.Boxes().size(), 1U); // the engine's own box, once
}

TEST(MeasurePolling, AFailureAtEitherRequestEndsPolling) {
    // '>' and '?' are the cycle's two requests, and each run fails one of them with no answer.
    for (const char command : {'>', '?'}) {
        SCOPED_TRACE(command);
        Bench b = MeasuringBench();
        b.device.AddFault({sim::FaultKind::NoAnswer, command, -1});
        b.messages.Expect(BoxAnswer::Ok);
        CDeviceInfo device;
        // Polling is on, as it would be when a timer tick arrives.
        bool polling = true;
        RunMeasureCycle(b.seams, 0, device, polling);
        EXPECT_EQ(b.mainWindow.Outcomes(), std::vector<Message>{kFailed});
        EXPECT_EQ(b.messages.Boxes().size(), 1U);
        // The status bytes of a cycle whose second request failed stay stored.
        EXPECT_EQ(device.statusBytes[0], command == '?' ? 0xFE : 0x00);
        // In both runs the measurement keeps its default 0.0.
        EXPECT_EQ(device.actualValue, 0.0);
    }
}

TEST(MeasurePolling, ATickAfterStopDoesNothing) {
    Bench b = MeasuringBench();
    CDeviceInfo device;
    bool polling = false;
    ASSERT_TRUE(StartPolling(b.seams, 0, device, polling));
    // Counts the start's sends so the stale tick can be shown to add none.
    const int sends = b.Sends();
    StopPolling(b.mainWindow, polling);
    EXPECT_FALSE(polling);
    RunMeasureCycle(b.seams, 0, device, polling); // the tick that was pending
    EXPECT_EQ(b.Sends(), sends);
    // Stopping posts WM_MEASURE_FAILED after the start's WM_MEASURE_DONE, and the stale tick posts
    // nothing more.
    EXPECT_EQ(b.mainWindow.Outcomes(), (std::vector<Message>{kDone, kFailed}));
}

TEST(InstrumentInformation, ReadsTheIdentityAndTheOutputVariant) {
    struct Case {
        const char* name;
        QByteArray firmware;
        std::array<uint8_t, 4> status;
        uint8_t outputRange;
        uint8_t variant;
    };
    // The expected variants fit outputRange, plus 2 when status index 1 has bit 4 clear (0xEF),
    // plus 4 when index 2 has bit 5 clear (0xDF) on firmware 1.24. For example, "Both" gives 2 + 2
    // + 4 = 8, and firmware 0.07 drops the 4.
    const Case cases[] = {
        {"NoBitsClear", "1.24", {0xFF, 0xFF, 0xFF, 0xFF}, 1, 1},
        {"Byte3Bit5ClearAddsFour", "1.24", {0xFF, 0xFF, 0xDF, 0xFF}, 1, 5},
        {"OldFirmwareIgnoresByte3Bit5", "0.07", {0xFF, 0xFF, 0xDF, 0xFF}, 1, 1},
        {"Byte2Bit4ClearAddsTwo", "1.24", {0xFF, 0xEF, 0xFF, 0xFF}, 0, 2},
        {"Both", "1.24", {0xFF, 0xEF, 0xDF, 0xFF}, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::DeviceSettings settings;
        settings.firmware = c.firmware;
        settings.statusBytes = c.status;
        settings.parameters.outputRange = c.outputRange;
        // The space in this name is gone from deviceConfigName, as the expectation below shows.
        settings.parameters.configName = "AB CD";
        settings.serialNumber = 12345;
        Bench b(settings, false);
        test::NotificationRecorder dialog;
        CDeviceInfo device;
        ASSERT_TRUE(ReadDeviceInformation(b.seams, 0, dialog, device));
        EXPECT_EQ(dialog.messages, (std::vector<Message>{{WM_INFO_DONE, 0, 0}}));
        EXPECT_EQ(device.outputVariant, c.variant);
        EXPECT_EQ(device.model, "Q7x1");
        EXPECT_EQ(device.serialNumber, 12345);
        EXPECT_EQ(device.calibrationDate, "15.03.2006");
        EXPECT_EQ(device.deviceConfigName, "ABCD");
        // The full information read takes seven requests.
        EXPECT_EQ(b.Sends(), 7);
    }
}

TEST(InstrumentInformation, StopsAtTheFirstFailureAndTellsTheDialog) {
    // '<' is sent before 'K'. A fault at '<' leaves softwareVersion at -1.0, while a fault at 'K'
    // keeps the 1.24 already read.
    for (const char command : {'<', 'K'}) {
        SCOPED_TRACE(command);
        Bench b({}, false);
        b.device.AddFault({sim::FaultKind::NoAnswer, command, -1});
        b.messages.Expect(BoxAnswer::Ok);
        test::NotificationRecorder dialog;
        CDeviceInfo device;
        EXPECT_FALSE(ReadDeviceInformation(b.seams, 0, dialog, device));
        EXPECT_EQ(dialog.messages, (std::vector<Message>{{WM_INFO_FAILED, 0, 0}}));
        EXPECT_EQ(b.messages.Boxes().size(), 1U);
        // Nothing after the failed command was asked for.
        EXPECT_EQ(device.softwareVersion, command == '<' ? -1.0 : 1.24);
    }
}

TEST(InstrumentInformation, TracesIntoItsOwnFile) {
    test::TempDir dir;
    // Points trace output at a temporary folder for this test only.
    test::TraceDirectoryGuard guard(dir.Path("."));
    Bench b({}, false);
    test::NotificationRecorder dialog;
    CDeviceInfo device;
    ASSERT_TRUE(ReadDeviceInformation(b.seams, 0, dialog, device));
    QFile trace(dir.Path(QStringLiteral("Q720_InfoLog.txt")));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    // The information read writes its own Q720_InfoLog.txt.
    EXPECT_FALSE(trace.readAll().isEmpty());
}

} // namespace
} // namespace q720
