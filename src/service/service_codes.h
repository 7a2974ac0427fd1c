#pragma once

#include <QString>

class QSettings;

namespace q720 {

// The codes that unlock the hidden service functions. They are only compared, whole.
inline constexpr char kSerialNumberCode[] = "5550193827004";
inline constexpr char kCalibrationCode[] = "5550284716004";
inline constexpr char kModuleAddressCode[] = "5550375605004";

inline bool MatchesServiceCode(const QString& stored, const char* code) {
    return stored == QLatin1String(code);
}

// Which service functions the codes in the settings store unlock.
struct ServiceAccess {
    bool serialNumber = false;
    bool calibration = false;
    bool moduleAddress = false;
};

ServiceAccess ReadServiceAccess(const QSettings& store);

} // namespace q720
