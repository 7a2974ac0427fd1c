#pragma once

#include "comm/comm_seams.h"
#include "service/calibration_math.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace q720 {

// One point of the sensor current measurement: with the calibrator feeding the set current,
// the value is the mean of ten readings of the input. "Kalibration OK" only for a value in
// the item's range.
class SensorCalibrationDialog : public QDialog {
    Q_OBJECT
public:
    SensorCalibrationDialog(const CommSeams& seams, CalibrationItem item, uint8_t module,
                            QWidget* parent = nullptr);

    std::optional<int32_t> Value() const { return value_; }

private:
    void Determine();

    CommSeams seams_;
    const SensorItem& item_;
    uint8_t module_;
    std::optional<int32_t> value_;
    QLineEdit* valueField_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace q720
