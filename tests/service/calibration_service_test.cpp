/*
 * Drives RunCalibrationService against the simulated instrument on a Bench, with an edit callback
 * that receives the selection and a CalibrationSaver it may call any number of times. The command
 * letters on the line show the sequence: '>' before service mode, '(' to enter it, '6' to read the
 * values, '7', '9' and '*' for a save, and ')' to leave. The tests check the selection handed to
 * the callback, what ends up stored in the instrument and in the CDeviceInfo record, the boxes
 * shown, and that service mode is left after each failure past '('.
 */
#include "service/calibration_service.h"

#include "comm/trace_dir_guard.h"
#include "service_bench.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace q720 {
namespace {

using test::Bench;
using test::SentCommands;

// Date handed to the service; it comes back in the stored and the displayed date forms.
const QDate kToday(2026, 12, 13);

sim::DeviceSettings Voltage() {
    sim::DeviceSettings settings;
    settings.modelCode = "720U";
    return settings;
}

TEST(CalibrationFunction, SavedValuesAndDateGoIntoTheInstrument) {
    test::TempDir dir;
    test::TraceDirectoryGuard trace(dir.Path("trace"));
    Bench b;
    CDeviceInfo device;
    CalibrationSelection seen;
    // Records the selection as read, then changes the quartz and the start point and saves once.
    const auto edit = [&seen](CalibrationSelection& s, const CalibrationSaver& save) {
        seen = s;
        s.quartz = 2500;
        s.output.start = 800;
        s.outputRecalibrated = true;
        s.changed = true;
        save(s);
    };
    EXPECT_EQ(RunCalibrationService(b.seams, 0, device, edit, kToday), ServiceOutcome::Written);
    // One save sends '7', '9' and '*'; ')' follows once the callback returns.
    EXPECT_EQ(SentCommands(b), ">(679*)");
    // The instrument's {410, 4000, -120, 0, 45, 890}: a current output shown from 4 mA.
    EXPECT_FALSE(seen.voltageOutput);
    // A current output with zero 410 and full 4000 gives a start point of 410 + 0.2 x 3590 = 1128.
    EXPECT_EQ(seen.output.start, 1128);
    EXPECT_EQ(seen.output.end, 4000);
    EXPECT_EQ(seen.quartz, -120);
    EXPECT_EQ(seen.sensorStart, 45);
    EXPECT_EQ(seen.sensorEnd, 890);
    // 4000 - 3200 x 1.25 = 0.
    EXPECT_EQ(b.device.StoredService().calibrationValues,
              (CalibrationValues{0, 4000, 2500, 0, 45, 890}));
    // The instrument stores day, month and two-digit year run together; the record gets the dotted
    // form with the full year.
    EXPECT_EQ(b.device.StoredService().calibrationDate, "131226");
    EXPECT_EQ(device.calibrationDate, "13.12.2026");
    EXPECT_FALSE(b.device.InServiceMode());
    EXPECT_TRUE(b.messages.Boxes().empty());
    EXPECT_TRUE(dir.ReadAll("trace/Q720ServiceLog.txt").contains("PC->QX: "));
}

TEST(CalibrationFunction, VoltageOutputFromStatusByteTwo) {
    Bench b(Voltage());
    CDeviceInfo device;
    bool voltage = false;
    RunCalibrationService(
        b.seams, 0, device,
        [&voltage](CalibrationSelection& s, const CalibrationSaver&) { voltage = s.voltageOutput; },
        kToday);
    EXPECT_TRUE(voltage);
    // The test ties a voltage output to bit 0x80 of statusBytes[1] being clear.
    EXPECT_EQ(device.statusBytes[1] & 0x80, 0);
}

TEST(CalibrationFunction, UntouchedOutputValuesAreWrittenAsRead) {
    sim::DeviceSettings settings;
    settings.calibrationValues = {0, 4001, 7, 33, 45, 890};
    Bench b(settings);
    CDeviceInfo device;
    EXPECT_EQ(RunCalibrationService(
                  b.seams, 0, device,
                  [](CalibrationSelection& s, const CalibrationSaver& save) { save(s); }, kToday),
              ServiceOutcome::Written);
    // Saving an untouched selection still writes 0 to the fourth field, which was read as 33.
    EXPECT_EQ(b.device.StoredService().calibrationValues,
              (CalibrationValues{0, 4001, 7, 0, 45, 890}));
}

TEST(CalibrationFunction, CancelLeavesServiceModeAndWritesNothing) {
    Bench b;
    CDeviceInfo device;
    EXPECT_EQ(
        RunCalibrationService(
            b.seams, 0, device, [](CalibrationSelection&, const CalibrationSaver&) {}, kToday),
        ServiceOutcome::Cancelled);
    // A callback that never saves still leaves service mode: nothing follows '6' but ')'.
    EXPECT_EQ(SentCommands(b), ">(6)");
    EXPECT_EQ(b.device.StoredService().calibrationValues, b.device.Settings().calibrationValues);
    EXPECT_TRUE(device.calibrationDate.isEmpty());
}

TEST(CalibrationFunction, AFailureStopsTheServiceThere) {
    struct Case {
        char failing;
        ServiceOutcome outcome;
        QByteArray sent;
        bool dated;
    };
    // A failure at '>' comes before service mode, so nothing more is sent. The record's date is
    // filled once '9' has gone through, so failures at '*' or ')' leave it dated although the
    // outcome is WriteFailed.
    const Case cases[] = {
        {'>', ServiceOutcome::ReadFailed, ">", false},
        // A failed '(' or '6' still ends service mode, quietly.
        {'(', ServiceOutcome::ReadFailed, ">()", false},
        {'6', ServiceOutcome::ReadFailed, ">(6)", false},
        // A failed save stops that save; the dialog that gives up then still ends service mode.
        {'7', ServiceOutcome::WriteFailed, ">(67)", false},
        {'9', ServiceOutcome::WriteFailed, ">(679)", false},
        {'*', ServiceOutcome::WriteFailed, ">(679*)", true},
        {')', ServiceOutcome::WriteFailed, ">(679*)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        Bench b;
        // Fault fields as used here: kind, command letter, how many matching requests it hits, and
        // the error code the instrument sends.
        b.device.AddFault({sim::FaultKind::DeviceError, c.failing, 1, 0x0A});
        b.messages.Expect(BoxAnswer::Ok);
        CDeviceInfo device;
        bool edited = false;
        const auto edit = [&edited](CalibrationSelection& s, const CalibrationSaver& save) {
            edited = true;
            save(s);
        };
        EXPECT_EQ(RunCalibrationService(b.seams, 0, device, edit, kToday), c.outcome);
        EXPECT_EQ(SentCommands(b), c.sent);
        // The callback runs only once the values have been read.
        EXPECT_EQ(edited, c.outcome != ServiceOutcome::ReadFailed);
        EXPECT_EQ(b.messages.Boxes().size(), 1U);
        EXPECT_EQ(device.calibrationDate.isEmpty(), !c.dated);
    }
}

// Whatever goes wrong after '(', the instrument is given back its normal mode, and the caller
// learns whether that worked.
TEST(CalibrationFunction, EveryFaultAfterServiceCodeEndsServiceMode) {
    struct Case {
        const char* what;
        sim::Fault fault;
        ServiceMode mode;
    };
    // The first three faults hit '6', the request after '('; the last lets two requests through
    // and then leaves every later one unanswered, ')' included.
    const Case cases[] = {
        {"no answer", {sim::FaultKind::NoAnswer, '6', -1}, ServiceMode::Ended},
        {"device error", {sim::FaultKind::DeviceError, '6', 1, 0x0A}, ServiceMode::Ended},
        {"wrong checksum", {sim::FaultKind::WrongChecksum, '6', -1}, ServiceMode::Ended},
        // Everything after '(' is lost: ')' is tried, and the caller is told it may not have
        // come through.
        {"line gone", {sim::FaultKind::NoAnswer, 0, -1, 0, 2}, ServiceMode::MayStillBeOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b;
        b.device.AddFault(c.fault);
        b.messages.Expect(BoxAnswer::Ok);
        CDeviceInfo device;
        ServiceMode mode = ServiceMode::NotEntered;
        bool edited = false;
        EXPECT_EQ(RunCalibrationService(
                      b.seams, 0, device,
                      [&edited](CalibrationSelection&, const CalibrationSaver&) { edited = true; },
                      kToday, &mode),
                  ServiceOutcome::ReadFailed);
        EXPECT_FALSE(edited);
        // The last request is ')' in every case, whether or not it was answered.
        EXPECT_TRUE(SentCommands(b).endsWith(')')) << SentCommands(b).toStdString();
        EXPECT_EQ(mode, c.mode);
        // Only an answered ')' takes the instrument out of service mode.
        EXPECT_EQ(b.device.InServiceMode(), c.mode != ServiceMode::Ended);
        EXPECT_EQ(b.messages.Boxes().size(), 1U) << "the failure's box, none for the last ')'";
    }
}

TEST(CalibrationFunction, ValuesBeyondTheirFieldAreNeverSent) {
    struct Case {
        const char* name;
        void (*edit)(CalibrationSelection&);
        const char* value;
    };
    // For the zero-point case, ZeroFromPoints({0, 4095}) is 4095 - 4095 x 1.25 = -1023.75, which
    // RoundUp takes to -1022.
    const Case cases[] = {
        // 1941 Hz gives 11500 steps of quartz correction.
        {"quartz",
         [](CalibrationSelection& s) { s.quartz = static_cast<int32_t>(QuartzValue(1941.0)); },
         "11500"},
        // A start point far above the end makes value 0 fall below -999.
        {"zero point",
         [](CalibrationSelection& s) {
             s.output = {0, 4095};
             s.outputRecalibrated = true;
         },
         "-1022"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.messages.Expect(BoxAnswer::Ok);
        CDeviceInfo device;
        const auto edit = [&c](CalibrationSelection& s, const CalibrationSaver& save) {
            c.edit(s);
            // The saver refuses before anything is sent, so no '7' appears and the box names the
            // value.
            EXPECT_FALSE(save(s));
        };
        EXPECT_EQ(RunCalibrationService(b.seams, 0, device, edit, kToday),
                  ServiceOutcome::WriteFailed);
        EXPECT_EQ(SentCommands(b), ">(6)");
        ASSERT_EQ(b.messages.Boxes().size(), 1U);
        EXPECT_TRUE(b.messages.Boxes()[0].text.contains(c.value))
            << b.messages.Boxes()[0].text.toStdString();
        // Nothing was stored: the instrument still holds its settings' values.
        EXPECT_EQ(b.device.StoredService().calibrationValues,
                  b.device.Settings().calibrationValues);
    }
}

TEST(CalibrationFunction, AFailedSaveCanBeSentAgain) {
    // The line drops the first '7'; the same values go in with the second "Speichern".
    Bench b;
    b.device.AddFault({sim::FaultKind::DeviceError, '7', 1, 0x0A});
    b.messages.Expect(BoxAnswer::Ok);
    CDeviceInfo device;
    const auto edit = [](CalibrationSelection& s, const CalibrationSaver& save) {
        s.quartz = 2500;
        s.changed = true;
        EXPECT_FALSE(save(s));
        EXPECT_TRUE(save(s));
    };
    EXPECT_EQ(RunCalibrationService(b.seams, 0, device, edit, kToday), ServiceOutcome::Written);
    // The first save stops at its failed '7'; the second sends '7', '9' and '*' in full, so the
    // outcome is Written.
    EXPECT_EQ(SentCommands(b), ">(6779*)");
    EXPECT_EQ(b.device.StoredService().calibrationValues[2], 2500);
    EXPECT_EQ(device.calibrationDate, "13.12.2026");
}

TEST(CalibrationFunction, OutputDriveOnlyWithinTheConverterRange) {
    // -1 and 4096 fall just outside 0 to 4095; each one is refused with a box before any byte is
    // written.
    for (int64_t value : {int64_t{-1}, int64_t{4096}, int64_t{40950}}) {
        SCOPED_TRACE(value);
        Bench b;
        b.messages.Expect(BoxAnswer::Ok);
        EXPECT_FALSE(DriveCalibrationOutput(b.seams, 0, value));
        EXPECT_TRUE(SentCommands(b).isEmpty());
        ASSERT_EQ(b.messages.Boxes().size(), 1U);
        EXPECT_TRUE(
            b.messages.Boxes()[0].text.startsWith(QStringLiteral("The value %1 ").arg(value)));
    }
    Bench b;
    CDeviceInfo device;
    // Service mode first, as the calibration service has it.
    RunCalibrationService(
        b.seams, 0, device,
        [&b](CalibrationSelection&, const CalibrationSaver&) {
            // The top of the range is accepted and reaches the simulated instrument as its output
            // override.
            EXPECT_TRUE(DriveCalibrationOutput(b.seams, 0, 4095));
            EXPECT_EQ(b.device.OutputOverride(), 4095);
        },
        kToday);
}

TEST(CalibrationFunction, SensorCurrentIsTheMeanOfTenReadings) {
    sim::DeviceSettings settings;
    settings.sensorCurrentMa = 27.0;
    Bench b(settings);
    CDeviceInfo device;
    std::optional<int32_t> value;
    std::optional<int32_t> failed = 1;
    RunCalibrationService(
        b.seams, 0, device,
        [&](CalibrationSelection&, const CalibrationSaver&) {
            value = DetermineSensorCurrent(b.seams, 0);
            // The fault lets four '0' requests through, so the second reading fails on its fifth
            // '0'.
            b.device.AddFault({sim::FaultKind::DeviceError, '0', 1, 0x0A, 4});
            b.messages.Expect(BoxAnswer::Ok);
            failed = DetermineSensorCurrent(b.seams, 0);
        },
        kToday);
    EXPECT_EQ(value, 890);
    EXPECT_EQ(failed, std::nullopt);
    // Ten '0' requests for the first mean and five for the second, which stops at its failure.
    EXPECT_EQ(SentCommands(b), ">(6" + QByteArray(15, '0') + ")");
}

} // namespace
} // namespace q720
