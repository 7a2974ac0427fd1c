#include "service/service_codes.h"

#include <QSettings>

namespace q720 {

ServiceAccess ReadServiceAccess(const QSettings& store) {
    const auto matches = [&store](const char* key, const char* code) {
        return MatchesServiceCode(store.value(QLatin1String(key)).toString(), code);
    };
    return ServiceAccess{
        .serialNumber = matches("Service/PW-SerialNumber", kSerialNumberCode),
        .calibration = matches("Service/PW-Calibration", kCalibrationCode),
        .moduleAddress = matches("Service/PW-ModuleAdress", kModuleAddressCode),
    };
}

} // namespace q720
