/*
 * Pure decisions drawn from what the instrument reported about itself.
 */
#include "comm/device_rules.h"

#include "entry/formats.h"
#include "model/constants.h"

namespace q720 {

bool PassesDeviceGate(const CDeviceInfo& device) {
    return device.deviceName == kDeviceName;
}

int OutputGate(uint8_t outputRange, const QByteArray& model) {
    if (outputRange <= 1 && model == "Q7x2")
        return kVoltageInsteadOfCurrent;
    if ((outputRange == 2 || outputRange == 3) && model == "Q7x1")
        return kCurrentInsteadOfVoltage;
    return kOutputGatePasses;
}

bool SensorBlockCarriesInput(double firmware) {
    return firmware > 1.23;
}

bool IsOldFirmware(double firmware) {
    return firmware < 1.24;
}

uint8_t OutputVariant(uint8_t reportedRange, double softwareVersion,
                      const std::array<uint8_t, 4>& statusBytes) {
    // The variant is the range code plus 4 when the software is above 0.07 and status byte 3 bit 5
    // is clear, plus 2 when status byte 2 bit 4 is clear. For example, range 1 on version 1.24
    // with both bits clear gives 7.
    uint8_t variant = reportedRange;
    if (softwareVersion > 0.07 && !TestBit(statusBytes[2], 5))
        variant += 4;
    if (!TestBit(statusBytes[1], 4))
        variant += 2;
    return variant;
}

} // namespace q720
