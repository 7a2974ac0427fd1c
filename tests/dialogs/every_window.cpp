/*
 * Holds the table of every window case and the context those windows share. Each case pairs a name
 * with a factory that builds its window from a WindowContext and fills it with fixed data, so the
 * window opens as a user would meet it. ShowWindow runs a case's factory, shows and activates the
 * window, and waits until it is active. The WindowContext constructor puts the simulated
 * instrument into service mode and records one history entry, so the service dialogs and the
 * history window have data to show. It therefore has to run before any factory.
 */
#include "every_window.h"

#include "app/history_window.h"
#include "comm/device_commands.h"
#include "dialogs/about_dialog.h"
#include "dialogs/analog_output_dialog.h"
#include "dialogs/calibration_dialog.h"
#include "dialogs/config_name_dialog.h"
#include "dialogs/device_info_dialog.h"
#include "dialogs/differences_dialog.h"
#include "dialogs/display_interval_dialog.h"
#include "dialogs/interface_dialog.h"
#include "dialogs/limits_dialog.h"
#include "dialogs/output_calibration_dialog.h"
#include "dialogs/protection_dialog.h"
#include "dialogs/quartz_calibration_dialog.h"
#include "dialogs/relay_control_dialog.h"
#include "dialogs/sensor_calibration_dialog.h"
#include "dialogs/sensor_dialog.h"
#include "dialogs/serial_number_dialog.h"
#include "dialogs/system_dialog.h"
#include "entry/parameter_diff.h"
#include "model/config_file.h"
#include "service/calibration_math.h"

#include <QTest>
#include <gtest/gtest.h>

namespace q720::test {

namespace {

// Each configuration dialog reports through the bench's message sink and is loaded from a default
// CConfig before it is shown.
template <class Dialog> std::unique_ptr<QWidget> Configuration(WindowContext& c) {
    auto dialog = std::make_unique<Dialog>(c.bench.messages);
    dialog->Load(CConfig{});
    return dialog;
}

const WindowCase kWindows[] = {
    {"System", &Configuration<SystemDialog>},
    {"Sensor", &Configuration<SensorDialog>},
    {"AnalogOutput", &Configuration<AnalogOutputDialog>},
    {"Limits", &Configuration<LimitsDialog>},
    {"RelayControl", &Configuration<RelayControlDialog>},
    {"Protection", &Configuration<ProtectionDialog>},
    {"ConfigurationName", &Configuration<ConfigNameDialog>},
    {"Interface",
     [](WindowContext&) -> std::unique_ptr<QWidget> {
         // Interface number 1, with a lookup that gives number n the device /dev/ttyS(n−1).
         return std::make_unique<InterfaceDialog>(
             1, [](int port) { return QStringLiteral("/dev/ttyS%1").arg(port - 1); });
     }},
    {"DisplayInterval",
     [](WindowContext&) -> std::unique_ptr<QWidget> {
         return std::make_unique<DisplayIntervalDialog>(2500);
     }},
    {"About",
     [](WindowContext&) -> std::unique_ptr<QWidget> { return std::make_unique<AboutDialog>(); }},
    {"DeviceInformation",
     [](WindowContext& c) -> std::unique_ptr<QWidget> {
         auto dialog = std::make_unique<DeviceInfoDialog>(c.bench.seams);
         dialog->InitDialog();
         return dialog;
     }},
    {"History",
     [](WindowContext& c) -> std::unique_ptr<QWidget> {
         return std::make_unique<HistoryWindow>(c.history);
     }},
    {"Differences",
     [](WindowContext&) -> std::unique_ptr<QWidget> {
         // The read set differs from the default in two fields, so the comparison has differences
         // to list.
         CConfig before, read;
         read.machineFactor = 42.0;
         read.limitLow[1] = 450.0;
         auto window = std::make_unique<DifferencesDialog>();
         window->SetDifferences(CompareParameters(before, read), QStringLiteral("plant.qxc"));
         return window;
     }},
    {"SerialNumber",
     [](WindowContext& c) -> std::unique_ptr<QWidget> {
         auto dialog = std::make_unique<SerialNumberDialog>(c.bench.messages);
         dialog->SetText("4711");
         return dialog;
     }},
    {"Calibration",
     [](WindowContext& c) -> std::unique_ptr<QWidget> {
         return std::make_unique<CalibrationDialog>(
             c.bench.seams, SelectionFromValues({100, 3000, -120, 0, 45, 890}, false, 0));
     }},
    {"OutputCalibration",
     [](WindowContext& c) -> std::unique_ptr<QWidget> {
         return std::make_unique<OutputCalibrationDialog>(
             c.bench.seams, CalibrationItem::CurrentStart, false, 0, 100, 3000);
     }},
    {"QuartzCalibration",
     [](WindowContext& c) -> std::unique_ptr<QWidget> {
         return std::make_unique<QuartzCalibrationDialog>(c.bench.seams, 0);
     }},
    {"SensorCalibration",
     [](WindowContext& c) -> std::unique_ptr<QWidget> {
         return std::make_unique<SensorCalibrationDialog>(c.bench.seams,
                                                          CalibrationItem::SensorStart, 0);
     }},
};

} // namespace

WindowContext::WindowContext() {
    // Service mode must be entered first, because the service dialogs built from these seams talk
    // to the instrument in that mode.
    EXPECT_TRUE(CDeviceCommands(bench.seams).EnterServiceMode(0));
    // The history database lives in the test's temporary directory and is removed with it.
    EXPECT_TRUE(history.Open(dir.Path(QStringLiteral("history.sqlite"))));
    HistoryRecord record;
    record.operation = HistoryOperation::ReadParameters;
    record.model = "Q7x1";
    record.serialNumber = 4711;
    record.firmware = 1.24;
    record.program = "q720";
    record.file = "/plant/line.qxc";
    // The record's parameters are a stored default CConfig, which gives the history window a
    // complete entry to show.
    record.parameters = StoreConfig(CConfig{});
    EXPECT_TRUE(history.Record(record));
}

std::span<const WindowCase> EveryWindow() {
    return kWindows;
}

std::unique_ptr<QWidget> ShowWindow(const WindowCase& c, WindowContext& context) {
    std::unique_ptr<QWidget> window = c.open(context);
    window->show();
    window->activateWindow();
    // A window that never becomes active fails with its case name, but it is still returned to the
    // caller.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get())) << c.name;
    return window;
}

} // namespace q720::test
