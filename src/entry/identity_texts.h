#pragma once

#include "model/device_info.h"

#include <QString>

namespace q720 {

// The five texts of the About Q720 dialog, as q720ctl info prints them too.
struct IdentityTexts {
    QString type;            // "Q7x1"
    QString softwareVersion; // "1.24"
    QString serialNumber;    // "12345"
    QString calibrationDate; // "15.03.2006"
    QString name;            // "ABCD"
};

IdentityTexts ComputeIdentityTexts(const CDeviceInfo& device);

} // namespace q720
