/*
 * Reads the three service-code settings from the store and turns each one into a flag that is set
 * only when the stored text equals its code exactly.
 */
#include "service/service_codes.h"

#include "model/settings_catalogue.h"

namespace q720 {

ServiceAccess ReadServiceAccess(const QSettings& store) {
    const auto matches = [&store](const TextSetting& setting, const char* code) {
        return MatchesServiceCode(ReadSetting(store, setting), code);
    };
    return ServiceAccess{
        .serialNumber = matches(settings::kServiceSerialNumber, kSerialNumberCode),
        .calibration = matches(settings::kServiceCalibration, kCalibrationCode),
        .moduleAddress = matches(settings::kServiceModuleAddress, kModuleAddressCode),
    };
}

} // namespace q720
