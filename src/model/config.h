#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

namespace q720 {

// The parameter set of one instrument. Texts are 8-bit (Windows-1252) bytes, kept unchanged.
class CConfig {
public:
    CConfig() { SetDefaults(); }

    // Standard values for every field; the change flags are left alone.
    void SetDefaults();

    // Write-back family: stores only a real change and then raises both change flags.
    void SetIfChanged(double& field, double value);
    void SetIfChanged(uint8_t& field, uint8_t value);
    void SetIfChanged(int32_t& field, int32_t value);
    void SetIfChanged(QByteArray& field, const QByteArray& value);

    QByteArray configName;
    double machineFactor;
    uint8_t fixTime;
    uint8_t displayMode;
    double minDisplayedActual;
    uint8_t alarmDefinition;
    uint8_t sensorType;
    uint8_t sensorInput;
    double sensorSupply;
    double triggerLevel;
    double sensorCurrentMin;
    double sensorCurrentMax;
    double outputZero;
    double outputFull;
    uint8_t outputRange;
    double outputTimeConstant;
    std::array<double, 4> limitLow;
    std::array<double, 4> limitHigh;
    std::array<uint8_t, 4> limitMode;
    std::array<uint8_t, 4> limitStatus;
    uint8_t relayA;
    uint8_t relayB;
    uint8_t acknowledgeA;
    uint8_t acknowledgeB;
    uint8_t relay3A;
    uint8_t relay3B;
    uint8_t relay4A;
    uint8_t relay4B;
    uint8_t actuatorSelection;
    int32_t delayTime;
    uint8_t protectionBits1;
    uint8_t protectionBits2;
    uint8_t protectionBits3;
    uint8_t protectionBits4;
    int32_t passNumber;

    uint32_t unwrittenChanges = 0;
    uint32_t unsavedChanges = 0;

private:
    void MarkChanged() { unwrittenChanges = unsavedChanges = 1; }
};

} // namespace q720
