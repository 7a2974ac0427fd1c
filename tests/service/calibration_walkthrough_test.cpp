#include "service/calibration_service.h"

#include "comm/device_commands.h"
#include "service_bench.h"

#include <cmath>
#include <gtest/gtest.h>

namespace q720 {
namespace {

using test::Bench;

// Each item as its dialog takes it, with the simulated instrument's own output, frequency and
// sensor current as the technician's meters: the values found are those it left the factory
// with, whatever the values stored before.
void CalibrateEverything(Bench& b, CalibrationSelection& s) {
    const int32_t zero = static_cast<int32_t>(ZeroFromPoints(s.output));
    const int32_t full = s.output.end;
    const bool voltage = s.voltageOutput;
    for (CalibrationItem item :
         {voltage ? CalibrationItem::VoltageStart : CalibrationItem::CurrentStart,
          voltage ? CalibrationItem::VoltageEnd : CalibrationItem::CurrentEnd}) {
        const OutputItem& spec = OutputItemOf(item);
        ASSERT_TRUE(
            DriveCalibrationOutput(b.seams, s.module, NominalOutputValue(spec, zero, full)));
        const double measured = *b.device.OutputLevel() * spec.divisor;
        ASSERT_TRUE(InWindow(spec, measured)) << measured;
        int64_t value = OutputValueFromMeasured(spec, zero, full, measured);
        ASSERT_TRUE(DriveCalibrationOutput(b.seams, s.module, value));
        // Then +1 and -1 until the voltmeter shows the target within its tolerance.
        const double target = spec.target * spec.divisor;
        const double tolerance = voltage ? 0.0025 : 0.00025;
        for (int step = 0; step < 100; ++step) {
            const double shown = *b.device.OutputLevel() * spec.divisor;
            if (std::fabs(shown - target) <= tolerance)
                break;
            value += shown < target ? 1 : -1;
            ASSERT_TRUE(DriveCalibrationOutput(b.seams, s.module, value));
        }
        (item == CalibrationItem::CurrentStart || item == CalibrationItem::VoltageStart
             ? s.output.start
             : s.output.end) = static_cast<int32_t>(value);
    }
    s.outputRecalibrated = true;
    ASSERT_TRUE(DriveCalibrationOutput(b.seams, s.module, kQuartzDriveValue));
    s.quartz = static_cast<int32_t>(QuartzValue(b.device.QuartzFrequency()));
    ASSERT_TRUE(DriveCalibrationOutput(b.seams, s.module, 0));
    b.device.SetSensorCurrent(0.5);
    s.sensorStart = DetermineSensorCurrent(b.seams, s.module).value_or(-1);
    b.device.SetSensorCurrent(27.0);
    s.sensorEnd = DetermineSensorCurrent(b.seams, s.module).value_or(-1);
}

TEST(CalibrationWalkThrough, FindsTheInstrumentsOwnValuesAgain) {
    struct Case {
        const char* model;
        CalibrationValues drifted;
    };
    // Values drifted away from the hardware since the last calibration; the voltage window
    // leaves less than a step to the output's drift.
    const Case cases[] = {{"720I", {380, 3980, 150, 0, 60, 870}},
                          {"720U", {410, 4000, 150, 0, 60, 870}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        sim::DeviceSettings settings;
        settings.modelCode = c.model;
        Bench b(settings);
        CDeviceCommands drift(b.seams);
        ASSERT_TRUE(drift.EnterServiceMode(0));
        ASSERT_TRUE(drift.WriteCalibrationValues(0, c.drifted));
        ASSERT_TRUE(drift.StoreServiceData(0));
        ASSERT_TRUE(drift.LeaveServiceMode(0));

        CDeviceInfo device;
        const auto edit = [&b](CalibrationSelection& s, const CalibrationSaver& save) {
            CalibrateEverything(b, s);
            EXPECT_TRUE(save(s));
        };
        EXPECT_EQ(RunCalibrationService(b.seams, 0, device, edit, QDate(2026, 1, 2)),
                  ServiceOutcome::Written);
        EXPECT_EQ(b.device.StoredService().calibrationValues,
                  (CalibrationValues{410, 4000, -120, 0, 45, 890}));
        EXPECT_TRUE(b.messages.Boxes().empty());
    }
}

} // namespace
} // namespace q720
