#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

namespace q720 {

// What is known of the connected instrument, plus its latest measure data. Never stored in a file.
struct CDeviceInfo {
    // Stores the reported model code and derives the model row and device name from it.
    void SetModel(const QByteArray& modelCode);

    QByteArray deviceName;
    QByteArray model;
    double softwareVersion = -1.0;
    QByteArray deviceConfigName;
    QByteArray calibrationDate;
    int32_t serialNumber = 0;
    double minDisplayedValue = 0.0;
    uint8_t outputVariant = 0;
    double actualValue = 0.0;
    double analogOutputPercent = 0.0;
    uint8_t relayBits = 0;
    std::array<uint8_t, 4> statusBytes{0, 0, 0, 0};
};

} // namespace q720
