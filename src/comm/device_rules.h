#pragma once

#include "model/device_info.h"

#include <QByteArray>
#include <array>
#include <cstdint>

// Which instrument answers, and what it supports: pure functions of what it reported.
namespace q720 {

// Parameters are read and written only when the model code named a Q720.
bool PassesDeviceGate(const CDeviceInfo& device);

// Refusals of the output gate, as the failure notice's wParam.
inline constexpr int kOutputGatePasses = 0;
inline constexpr int kVoltageInsteadOfCurrent = 2; // a current range for a "Q7x2"
inline constexpr int kCurrentInsteadOfVoltage = 3; // a voltage range for a "Q7x1"
int OutputGate(uint8_t outputRange, const QByteArray& model);

// The sensor block carries `sensorInput` (22 characters instead of 20).
bool SensorBlockCarriesInput(double firmware);
// Firmware without the digital sensor input: `sensorInput` is cleared before a write.
bool IsOldFirmware(double firmware);

// The output range of the instrument from the reported range code, the software version and
// the status bytes (element 1 = status byte 2, element 2 = status byte 3).
uint8_t OutputVariant(uint8_t reportedRange, double softwareVersion,
                      const std::array<uint8_t, 4>& statusBytes);

} // namespace q720
