/*
 * Drives the parameter read and write procedures end to end against the simulated instrument. Each
 * test builds a Document whose Job() hands ReadParameters or WriteParameters the device record,
 * the config and the window that hears the outcome, while the Bench's main window receives
 * per-transaction activity messages. Reads are checked for what lands in the config and device
 * records, the change counters and the request count. Writes are checked for what reaches the
 * simulated EEPROM and for the WriteOutcome posted with WM_WRITE_DONE. Refusals by model or output
 * range, old-firmware handling and trace files are covered case by case.
 */
#include "comm/parameter_procedures.h"

#include "bench.h"
#include "support/distinct_config.h"
#include "support/temp_dir.h"
#include "trace_dir_guard.h"

#include <QDir>
#include <gtest/gtest.h>

namespace q720 {
namespace {

using Message = test::NotificationRecorder::Message;
using test::Bench;
using test::DistinctConfig;

// The fields that travel to the instrument and back.
void ExpectTransferredEqual(const CConfig& a, const CConfig& b) {
    // passNumber and the change counters are left out, so tests check those separately.
    EXPECT_EQ(a.configName, b.configName);
    EXPECT_EQ(a.machineFactor, b.machineFactor);
    EXPECT_EQ(a.fixTime, b.fixTime);
    EXPECT_EQ(a.displayMode, b.displayMode);
    EXPECT_EQ(a.minDisplayedActual, b.minDisplayedActual);
    EXPECT_EQ(a.alarmDefinition, b.alarmDefinition);
    EXPECT_EQ(a.sensorType, b.sensorType);
    EXPECT_EQ(a.sensorInput, b.sensorInput);
    EXPECT_EQ(a.sensorSupply, b.sensorSupply);
    EXPECT_EQ(a.triggerLevel, b.triggerLevel);
    EXPECT_EQ(a.sensorCurrentMin, b.sensorCurrentMin);
    EXPECT_EQ(a.sensorCurrentMax, b.sensorCurrentMax);
    EXPECT_EQ(a.outputZero, b.outputZero);
    EXPECT_EQ(a.outputFull, b.outputFull);
    EXPECT_EQ(a.outputRange, b.outputRange);
    EXPECT_EQ(a.outputTimeConstant, b.outputTimeConstant);
    // Only the first two limit slots transfer; slots 2 and 3 keep their values, as
    // ReadsEveryGroupAndTheIdentity checks.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(a.limitLow[i], b.limitLow[i]);
        EXPECT_EQ(a.limitHigh[i], b.limitHigh[i]);
        EXPECT_EQ(a.limitMode[i], b.limitMode[i]);
        EXPECT_EQ(a.limitStatus[i], b.limitStatus[i]);
    }
    EXPECT_EQ(a.relayA, b.relayA);
    EXPECT_EQ(a.relayB, b.relayB);
    EXPECT_EQ(a.acknowledgeA, b.acknowledgeA);
    EXPECT_EQ(a.acknowledgeB, b.acknowledgeB);
    EXPECT_EQ(a.relay3A, b.relay3A);
    EXPECT_EQ(a.relay3B, b.relay3B);
    EXPECT_EQ(a.relay4A, b.relay4A);
    EXPECT_EQ(a.relay4B, b.relay4B);
    EXPECT_EQ(a.actuatorSelection, b.actuatorSelection);
    EXPECT_EQ(a.delayTime, b.delayTime);
}

// A document's records and the window that hears how a procedure ended.
struct Document {
    CDeviceInfo device;
    CConfig config;
    test::NotificationRecorder window;
    // Binds the three records by reference, so the procedures fill this Document's own members.
    ParameterJob Job() { return {0, window, device, config}; }
};

// Preloads the instrument's parameters so a read has distinct values to bring back.
sim::DeviceSettings WithParameters(const CConfig& parameters) {
    sim::DeviceSettings settings;
    settings.parameters = parameters;
    return settings;
}

TEST(ReadingParameters, ReadsEveryGroupAndTheIdentity) {
    Bench b(WithParameters(DistinctConfig()));
    b.device.SetStatusBytes({0xFE, 0x9F, 0xFD, 0xFC});
    Document doc;
    ASSERT_TRUE(ReadParameters(b.seams, doc.Job()));

    ExpectTransferredEqual(doc.config, DistinctConfig());
    // The read changed the default config, so both counters become 1; the next test shows they
    // stay 0 when nothing differs.
    EXPECT_EQ(doc.config.unwrittenChanges, 1U);
    EXPECT_EQ(doc.config.unsavedChanges, 1U);
    // Limits 3 and 4 and the protection stay as they were.
    EXPECT_EQ(doc.config.limitLow[2], 0.0);
    EXPECT_EQ(doc.config.passNumber, 7316);

    EXPECT_EQ(doc.device.deviceName, "Q720");
    EXPECT_EQ(doc.device.model, "Q7x1");
    EXPECT_EQ(doc.device.serialNumber, 12345678);
    EXPECT_EQ(doc.device.softwareVersion, 1.24);
    EXPECT_EQ(doc.device.calibrationDate, "15.03.2006");
    EXPECT_EQ(doc.device.statusBytes, (std::array<uint8_t, 4>{0xFE, 0x9F, 0xFD, 0xFC}));
    EXPECT_EQ(doc.device.outputVariant, 1);
    EXPECT_EQ(doc.window.Outcomes(), (std::vector<Message>{{WM_READ_DONE, 0, 0}}));
    EXPECT_TRUE(b.messages.Boxes().empty());
    // Twelve requests cover the identity and every parameter group.
    EXPECT_EQ(b.device.RequestCount(), 12);
}

TEST(ReadingParameters, AnInstrumentHoldingTheSameParametersChangesNothing) {
    Bench b(WithParameters(DistinctConfig()));
    Document doc;
    doc.config = DistinctConfig();
    ASSERT_TRUE(ReadParameters(b.seams, doc.Job()));
    EXPECT_EQ(doc.config.unwrittenChanges, 0U);
    EXPECT_EQ(doc.config.unsavedChanges, 0U);
}

TEST(ReadingParameters, NotificationsFollowEachTransactionInOrder) {
    Bench b;
    Document doc;
    ASSERT_TRUE(ReadParameters(b.seams, doc.Job()));
    // Each transaction yields four activity messages in two pairs, first value 1 then 2, each
    // going from 1 to 0. Over 12 transactions that makes 48 messages in strict order.
    const std::vector<Message> transaction{{WM_COMM_ACTIVITY, 1, 1},
                                           {WM_COMM_ACTIVITY, 1, 0},
                                           {WM_COMM_ACTIVITY, 2, 1},
                                           {WM_COMM_ACTIVITY, 2, 0}};
    std::vector<Message> expected;
    for (int i = 0; i < 12; ++i)
        expected.insert(expected.end(), transaction.begin(), transaction.end());
    EXPECT_EQ(b.mainWindow.messages, expected);
    EXPECT_EQ(doc.window.messages, (std::vector<Message>{{WM_READ_DONE, 0, 0}}));
}

TEST(ReadingParameters, AFailureHalfWayKeepsWhatWasStored) {
    Bench b(WithParameters(DistinctConfig()));
    b.device.SetStatusBytes({0x12, 0xFF, 0x34, 0x56});
    // The 'E' request gets no answer, and the box queued below acknowledges the timeout text.
    b.device.AddFault({sim::FaultKind::NoAnswer, 'E', -1});
    b.messages.Expect(BoxAnswer::Ok);
    Document doc;
    EXPECT_FALSE(ReadParameters(b.seams, doc.Job()));

    EXPECT_EQ(doc.window.Outcomes(), (std::vector<Message>{{WM_READ_FAILED, 0, 0}}));
    EXPECT_EQ(b.messages.Lines(),
              std::vector<QString>{
                  "Error Message  < Communication >: No answer from Q720 received !\n-> Timeout"});
    // System, sensor and status were read; the analog output and everything after it were not.
    EXPECT_EQ(doc.config.machineFactor, DistinctConfig().machineFactor);
    EXPECT_EQ(doc.config.sensorSupply, DistinctConfig().sensorSupply);
    EXPECT_EQ(doc.device.statusBytes[0], 0x12);
    EXPECT_EQ(doc.device.statusBytes[3], 0x56);
    // 2000.0 and the empty name are what the freshly built config holds, because those groups come
    // after the failure.
    EXPECT_EQ(doc.config.outputFull, 2000.0);
    EXPECT_EQ(doc.config.configName, "");
    // The counter still records the groups that changed before the failure.
    EXPECT_EQ(doc.config.unwrittenChanges, 1U);
}

TEST(WritingParameters, WritesEveryGroupAndStoresThemInTheEeprom) {
    Bench b;
    Document doc;
    doc.config = DistinctConfig();
    // Sentinel values that a delivered WM_WRITE_DONE must overwrite.
    WriteOutcome outcome{9, 0.0};
    doc.window.onMessage = [&](const Message& m) {
        if (m.message == WM_WRITE_DONE)
            outcome = *reinterpret_cast<const WriteOutcome*>(m.lParam);
    };
    ASSERT_TRUE(WriteParameters(b.seams, doc.Job()));

    ExpectTransferredEqual(b.device.Eeprom(), DistinctConfig());
    // Exactly one EEPROM store, after all groups were written.
    EXPECT_EQ(b.device.EepromStoreCount(), 1);
    ASSERT_EQ(doc.window.Outcomes().size(), 1U);
    EXPECT_EQ(doc.window.Outcomes()[0].message, WM_WRITE_DONE);
    EXPECT_EQ(outcome.oldFirmware, 0U);
    EXPECT_EQ(outcome.version, 1.24);
    // A write also refreshes the device record's threshold and serial number.
    EXPECT_EQ(doc.device.minDisplayedValue, DistinctConfig().minDisplayedActual);
    EXPECT_EQ(doc.device.serialNumber, 12345678);
    // The store command is the last one.
    EXPECT_EQ(b.device.LastRequest().at(5), '@');
    EXPECT_TRUE(b.messages.Boxes().empty());
}

TEST(WritingParameters, AFailureStopsBeforeTheEepromStore) {
    Bench b;
    // The instrument answers 'H' with error code 0x0A, and the box text below shows that code.
    b.device.AddFault({sim::FaultKind::DeviceError, 'H', 1, 0x0A});
    b.messages.Expect(BoxAnswer::Ok);
    Document doc;
    doc.config = DistinctConfig();
    EXPECT_FALSE(WriteParameters(b.seams, doc.Job()));
    EXPECT_EQ(doc.window.Outcomes(), (std::vector<Message>{{WM_WRITE_FAILED, 0, 0}}));
    // The failure stops the procedure before the store command.
    EXPECT_EQ(b.device.EepromStoreCount(), 0);
    EXPECT_EQ(b.messages.Boxes().at(0).text, "Q720 has sent Error 0A .");
}

TEST(ParameterTransfer, RefusalsStopTheTransfer) {
    struct {
        const char* name;
        QByteArray modelCode;
        uint8_t outputRange;
        bool write;
        std::vector<Message> outcomes;
        int requests; // the commands sent before the refusal
    } const cases[] = {
        {"unknown model, read",
         "720X",
         0,
         false,
         {{WM_READ_FAILED, 1, 0}, {WM_READ_FAILED, 0, 0}},
         1},
        {"unknown model, write",
         "720X",
         0,
         true,
         {{WM_WRITE_FAILED, 1, 0}, {WM_WRITE_FAILED, 0, 0}},
         1},
        {"current range into a voltage output",
         "720U",
         1,
         true,
         {{WM_WRITE_FAILED, 2, 0}, {WM_WRITE_FAILED, 0, 0}},
         6}, // identity, System and Sensor

        {"voltage range into a current output",
         "720I",
         2,
         true,
         {{WM_WRITE_FAILED, 3, 0}, {WM_WRITE_FAILED, 0, 0}},
         6},
    };
    // wParam 1 marks an unknown model, 2 a current range sent to a voltage model and 3 a voltage
    // range sent to a current model, each followed by a plain failure with 0. No message box is
    // shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::DeviceSettings settings;
        settings.modelCode = c.modelCode;
        Bench b(settings);
        Document doc;
        doc.config.outputRange = c.outputRange;
        // The snapshot lets the test prove that a refused transfer left the config unchanged.
        const CConfig before = doc.config;
        const bool ok =
            c.write ? WriteParameters(b.seams, doc.Job()) : ReadParameters(b.seams, doc.Job());
        EXPECT_FALSE(ok);
        EXPECT_EQ(doc.window.Outcomes(), c.outcomes);
        EXPECT_EQ(b.device.RequestCount(), c.requests);
        EXPECT_EQ(b.device.EepromStoreCount(), 0);
        ExpectTransferredEqual(doc.config, before);
        EXPECT_EQ(doc.config.unwrittenChanges, 0U);
        // The instrument's parameters stay at their defaults because nothing was written.
        ExpectTransferredEqual(b.device.Parameters(), CConfig());
        EXPECT_TRUE(b.messages.Boxes().empty());
    }
}

TEST(ParameterTransfer, OutputRangesEachModelTakes) {
    struct {
        QByteArray modelCode;
        uint8_t outputRange;
    } const cases[] = {{"720U", 3}, {"720U", 2}, {"720I", 4}, {"720I", 1}, {"720U", 5}};
    // 720U takes ranges 2, 3 and 5 and 720I takes 1 and 4, while the refusal cases reject 1 on
    // 720U and 2 on 720I.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modelCode.constData());
        SCOPED_TRACE(int(c.outputRange));
        sim::DeviceSettings settings;
        settings.modelCode = c.modelCode;
        Bench b(settings);
        Document doc;
        doc.config.outputRange = c.outputRange;
        EXPECT_TRUE(WriteParameters(b.seams, doc.Job()));
        EXPECT_EQ(b.device.Eeprom().outputRange, c.outputRange);
    }
}

TEST(WritingParameters, OldFirmwareGetsAnAnalogSensorInput) {
    struct {
        QByteArray firmware;
        uint32_t oldFirmware;
        uint8_t sensorInputAfter;
    } const cases[] = {{"1.23", 1, 0}, {"1.24", 0, 1}, {"1.30", 0, 1}};
    // Firmware 1.23 reports oldFirmware 1 and has sensorInput forced to 0, which counts as one
    // unwritten change; 1.24 and 1.30 keep the input at 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firmware.constData());
        sim::DeviceSettings settings;
        settings.firmware = c.firmware;
        Bench b(settings);
        Document doc;
        doc.config.sensorInput = 1;
        WriteOutcome outcome{9, 0.0};
        doc.window.onMessage = [&](const Message& m) {
            if (m.message == WM_WRITE_DONE)
                outcome = *reinterpret_cast<const WriteOutcome*>(m.lParam);
        };
        ASSERT_TRUE(WriteParameters(b.seams, doc.Job()));
        EXPECT_EQ(outcome.oldFirmware, c.oldFirmware);
        // version is the firmware string read as a number, e.g. "1.23" gives 1.23.
        EXPECT_EQ(outcome.version, c.firmware.toDouble());
        EXPECT_EQ(doc.config.sensorInput, c.sensorInputAfter);
        EXPECT_EQ(doc.config.unwrittenChanges, c.sensorInputAfter == 0 ? 1U : 0U);
        EXPECT_EQ(b.device.Eeprom().sensorInput, c.sensorInputAfter);
    }
}

TEST(ParameterTransfer, TraceFileOnlyWithATraceFolder) {
    test::TempDir dir;
    // Without a trace folder, running in an empty current directory must create no file there; the
    // old directory is restored afterwards.
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.Path(".")));
    {
        Bench b;
        Document doc;
        ASSERT_TRUE(ReadParameters(b.seams, doc.Job()));
        ASSERT_TRUE(WriteParameters(b.seams, doc.Job()));
    }
    EXPECT_TRUE(QDir(dir.Path(".")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    QDir::setCurrent(old);

    // With a trace folder set, each procedure writes its own log.
    test::TraceDirectoryGuard trace(dir.Path("trace"));
    Bench b;
    Document doc;
    ASSERT_TRUE(ReadParameters(b.seams, doc.Job()));
    ASSERT_TRUE(WriteParameters(b.seams, doc.Job()));
    const QByteArray read = dir.ReadAll("trace/Q720_ReadLog.txt");
    const QByteArray write = dir.ReadAll("trace/Q720_WriteLog.txt");
    // The read log begins with the first request's bytes in hex.
    EXPECT_TRUE(read.startsWith("PC->QX: 0000  04 01 30 30 02 3C 03 "));
    // Twelve requests and twelve replies, matching the read's request count.
    EXPECT_EQ(read.count("PC->QX: "), 12);
    EXPECT_EQ(read.count("QX->PC: "), 12);
    EXPECT_EQ(write.count("PC->QX: "), 12);
    // The write log contains the raw store request.
    EXPECT_TRUE(write.contains("\x02@00\x03"));
}

} // namespace
} // namespace q720
