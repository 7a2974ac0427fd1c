/*
 * Runs the calibration's exchange with the instrument. One run reads the status bytes, then reads
 * the six values inside service mode and hands a selection to the dialog. It writes back through a
 * saver the dialog may call again and again, and leaves service mode once entering it has been
 * tried. The dialogs' own commands, which drive the output and read the sensor current, each build
 * a fresh command object traced to the same log file.
 */
#include "service/calibration_service.h"

#include "comm/device_commands.h"
#include "comm/stop_request.h"
#include "entry/formats.h"
#include "model/silent_messages.h"

#include <optional>

namespace q720 {

const char kCalibrationLogName[] = "Q720ServiceLog.txt";

namespace {

constexpr int kOutputTypeByte = 1; // status byte 2
constexpr int kCurrentOutputBit = 7;

// What "Speichern" sends; false at the first failure.
bool WriteBack(CDeviceCommands& commands, uint8_t module, CDeviceInfo& device,
               const CalibrationValues& read, const CalibrationSelection& selection,
               const QDate& today) {
    QByteArray sent;
    // Order matters: the values go first, then the date, then the store. The record's date changes
    // only after the date was accepted, even if the store then fails.
    if (!commands.WriteCalibrationValues(module, ValuesToWrite(read, selection)) ||
        !commands.WriteCalibrationDate(module, today, sent))
        return false;
    device.calibrationDate = CalibrationDateText(today);
    return commands.StoreServiceData(module);
}

} // namespace

QByteArray CalibrationDateText(const QDate& date) {
    // Only the last two digits of the year are formatted, after a fixed "20".
    return FormatC("%02d.%02d.20%02d", date.day(), date.month(), date.year() % 100);
}

bool LeaveServiceModeQuietly(const CommSeams& seams, uint8_t module, const QString& traceName) {
    SilentMessages silent;
    // Keeps the same line, clock and window but uses a message sink that shows nothing, so a
    // failing leave raises no box.
    const CommSeams quiet{seams.line, seams.clock, silent, seams.mainWindow, seams.answerDelayMs};
    CDeviceCommands commands(quiet);
    commands.OpenTrace(traceName);
    return commands.LeaveServiceMode(module);
}

ServiceOutcome RunCalibrationService(const CommSeams& seams, uint8_t module, CDeviceInfo& device,
                                     const CalibrationEditor& edit, const QDate& today,
                                     ServiceMode* mode) {
    // Maps whether ')' was answered onto the caller's mode, when one was given.
    const auto leftAs = [mode](bool left) {
        if (mode)
            *mode = left ? ServiceMode::Ended : ServiceMode::MayStillBeOn;
    };
    if (mode)
        *mode = ServiceMode::NotEntered;
    CDeviceCommands commands(seams);
    commands.OpenTrace(QString::fromLatin1(kCalibrationLogName));
    if (StopRequested())
        return ServiceOutcome::Stopped;
    if (!commands.ReadStatusBytes(module, device.statusBytes))
        return StopRequested() ? ServiceOutcome::Stopped : ServiceOutcome::ReadFailed;
    if (StopRequested())
        return ServiceOutcome::Stopped;
    CalibrationValues read{};
    // A '(' whose answer was lost may still have switched the instrument over.
    if (!commands.EnterServiceMode(module) || StopRequested() ||
        !commands.ReadCalibrationValues(module, read)) {
        leftAs(LeaveServiceModeQuietly(seams, module, QString::fromLatin1(kCalibrationLogName)));
        return StopRequested() ? ServiceOutcome::Stopped : ServiceOutcome::ReadFailed;
    }

    // A cleared bit 7 of status byte 2 means voltage output.
    const bool voltageOutput = !TestBit(device.statusBytes[kOutputTypeByte], kCurrentOutputBit);
    CalibrationSelection selection = SelectionFromValues(read, voltageOutput, module);
    // A failed save keeps the dialog open with every value determined, so nothing measured is
    // lost to a refused value or a line that came back.
    std::optional<bool> saved;
    // Stays empty until the dialog saves, and each save overwrites it, so only the last attempt
    // decides the outcome.
    const CalibrationSaver save = [&](const CalibrationSelection& s) {
        saved = WriteBack(commands, module, device, read, s, today);
        return *saved;
    };
    const bool stopped = StopRequested();
    if (!stopped)
        edit(selection, save);
    // Service mode is left even when a stop skipped the dialog, because '(' has been sent by now.
    const bool left = commands.LeaveServiceMode(module);
    leftAs(left);
    if (stopped)
        return ServiceOutcome::Stopped;
    // With no save the outcome is Cancelled, unless the leave failed.
    if (!saved)
        return left ? ServiceOutcome::Cancelled : ServiceOutcome::WriteFailed;
    return *saved && left ? ServiceOutcome::Written : ServiceOutcome::WriteFailed;
}

bool DriveCalibrationOutput(const CommSeams& seams, uint8_t module, int64_t value) {
    CDeviceCommands commands(seams);
    commands.OpenTrace(QString::fromLatin1(kCalibrationLogName));
    return commands.WriteCalibrationValue(module, value);
}

std::optional<int32_t> DetermineSensorCurrent(const CommSeams& seams, uint8_t module) {
    std::array<int32_t, kSensorReadings> readings{};
    for (int32_t& reading : readings) {
        // A fresh command object serves each reading, and the first failure ends the loop without
        // further readings.
        CDeviceCommands commands(seams);
        commands.OpenTrace(QString::fromLatin1(kCalibrationLogName));
        if (!commands.ReadCalibrationMeasurement(module, kSensorCurrentChannel, reading))
            return std::nullopt;
    }
    return SensorCurrentValue(readings);
}

} // namespace q720
