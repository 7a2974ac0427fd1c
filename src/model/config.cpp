/*
 * Fills a parameter set with its standard values and stores new values into fields only when they
 * really differ. Each stored change raises both change flags through MarkChanged.
 */
#include "model/config.h"

#include <cmath>

namespace q720 {

void CConfig::SetDefaults() {
    configName.clear();
    machineFactor = 1.0;
    fixTime = 0;
    displayMode = 0;
    minDisplayedActual = 1.0;
    alarmDefinition = 1;
    sensorType = 1;
    sensorInput = 0;
    sensorSupply = 12.0;
    triggerLevel = 0.0;
    sensorCurrentMin = 1.5;
    sensorCurrentMax = 25.0;
    outputZero = 0.0;
    outputFull = 2000.0;
    outputRange = 0;
    outputTimeConstant = 0.0;
    limitLow = {200.0, 400.0, 0.0, 0.0};
    limitHigh = {300.0, 500.0, 0.0, 0.0};
    limitMode = {0, 0, 0, 0};
    limitStatus = {0, 0, 0, 0};
    relayA = 2;
    relayB = 3;
    acknowledgeA = 0;
    acknowledgeB = 0;
    relay3A = 0;
    relay3B = 0;
    relay4A = 0;
    relay4B = 0;
    actuatorSelection = 1;
    delayTime = 0;
    protectionBits1 = 0;
    protectionBits2 = 0;
    protectionBits3 = 0;
    protectionBits4 = 0;
    // Lies inside the 1..9999 range that the field table sets for passNumber.
    passNumber = 7316;
}

void CConfig::SetIfChanged(double& field, double value) {
    // A NaN never compares below the tolerance, so it always counts as a change.
    if (std::fabs(field - value) < 1e-7)
        return;
    field = value;
    MarkChanged();
}

void CConfig::SetIfChanged(uint8_t& field, uint8_t value) {
    if (field == value)
        return;
    field = value;
    MarkChanged();
}

void CConfig::SetIfChanged(int32_t& field, int32_t value) {
    if (field == value)
        return;
    field = value;
    MarkChanged();
}

void CConfig::SetIfChanged(QByteArray& field, const QByteArray& value) {
    // Byte-for-byte comparison of the stored 8-bit text, so any differing byte, even in a
    // character that looks alike, is stored and marked.
    if (field == value)
        return;
    field = value;
    MarkChanged();
}

} // namespace q720
