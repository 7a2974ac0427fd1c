#pragma once

#include "comm/comm_seams.h"
#include "model/device_info.h"
#include "service/calibration_math.h"
#include "service/service_outcome.h"

#include <QDate>
#include <functional>
#include <optional>

namespace q720 {

extern const char kCalibrationLogName[];

// Sends the selection after "Speichern": the six values, today's date and '*'. False at the
// first failure (the engine has said why); the same values may then be sent again.
using CalibrationSaver = std::function<bool(const CalibrationSelection&)>;
// The selection dialog: works on the selection and saves it through `save`, again after a
// failure if the user wants. How the last save went decides the outcome.
using CalibrationEditor = std::function<void(CalibrationSelection&, const CalibrationSaver& save)>;

// Reads the status bytes into `device`, enters service mode, reads the six values and hands
// them to `edit`. A save writes the values, the date (`today`) and '*', and the record takes
// the date as the instrument gives it back ("15.03.2006"). Service mode is left with ')' when
// the dialog ends, saved or not. Without a save the outcome is Cancelled, after a failed last save
// WriteFailed.
// Every path that has sent '(' sends ')', a failed read of the values too (a last attempt without
// a box of its own); `mode` tells where service mode was left.
ServiceOutcome RunCalibrationService(const CommSeams& seams, uint8_t module, CDeviceInfo& device,
                                     const CalibrationEditor& edit, const QDate& today,
                                     ServiceMode* mode = nullptr);

// Sends ')' once more after a failure, without boxes: the user has been told of the failure.
bool LeaveServiceModeQuietly(const CommSeams& seams, uint8_t module, const QString& traceName);

// The calibration date as the instrument delivers it: "day.month.20year".
QByteArray CalibrationDateText(const QDate& date);

// The commands the calibration dialogs send themselves, each on its own command object and
// traced with the service. Drives the analog output with converter steps ('3'); a value
// outside 0 to 4095 is refused with a message and never sent.
bool DriveCalibrationOutput(const CommSeams& seams, uint8_t module, int64_t value);
// Ten readings of the sensor current input; nothing when one of them failed (the engine has
// said why), as a mean with a stand-in reading is no calibration.
std::optional<int32_t> DetermineSensorCurrent(const CommSeams& seams, uint8_t module);

} // namespace q720
