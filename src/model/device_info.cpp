/*
 * Maps the two known model codes to their model rows and the device name; any other code is kept
 * as reported, with no device name.
 */
#include "model/device_info.h"

#include "model/constants.h"

namespace q720 {

void CDeviceInfo::SetModel(const QByteArray& modelCode) {
    model = modelCode;
    deviceName.clear();
    if (modelCode == "720I") {
        model = "Q7x1";
        deviceName = kDeviceName;
    } else if (modelCode == "720U") {
        model = "Q7x2";
        deviceName = kDeviceName;
    }
}

} // namespace q720
