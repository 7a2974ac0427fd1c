/*
 * Builds the About texts from device info: the model and calibration date as Latin-1, the version
 * with two decimals, the serial number as an integer, and the name cut at its first blank.
 */
#include "entry/identity_texts.h"

#include "entry/formats.h"

namespace q720 {

IdentityTexts ComputeIdentityTexts(const CDeviceInfo& device) {
    IdentityTexts texts;
    texts.type = QString::fromLatin1(device.model);
    texts.softwareVersion = FormatFixed(device.softwareVersion, 2);
    texts.serialNumber = FormatLong(device.serialNumber);
    texts.calibrationDate = QString::fromLatin1(device.calibrationDate);
    texts.name = QString::fromLatin1(TextUpToBlank(device.deviceConfigName));
    return texts;
}

} // namespace q720
