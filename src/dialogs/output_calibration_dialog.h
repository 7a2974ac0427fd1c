#pragma once

#include "comm/comm_seams.h"
#include "service/calibration_math.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;

namespace q720 {

class RuledEdit;

// One point of the analog output (current or voltage, start or end): drives the output with
// its nominal steps, takes the voltmeter's reading, computes the steps for it and lets the user
// adjust them by one while the output follows. Closing it, either way, drives the output to 0.
class OutputCalibrationDialog : public QDialog {
    Q_OBJECT
public:
    // `zero` and `full`: the output's zero-point and full-scale steps.
    OutputCalibrationDialog(const CommSeams& seams, CalibrationItem item, bool voltageOutput,
                            uint8_t module, int32_t zero, int32_t full, QWidget* parent = nullptr);

    // The steps shown, once they read as a number.
    std::optional<int64_t> Value() const;
    int64_t NominalValue() const { return nominal_; }

    void done(int result) override;
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Determine();
    void Apply();
    void Step(int delta);
    void SetValue(int64_t value);

    CommSeams seams_;
    const OutputItem& item_;
    bool voltageOutput_;
    uint8_t module_;
    int32_t zero_;
    int32_t full_;
    int64_t nominal_;
    bool opened_ = false;
    bool settingValue_ = false;
    RuledEdit* measured_ = nullptr;
    RuledEdit* value_ = nullptr;
    QPushButton* determine_ = nullptr;
    QPushButton* plus_ = nullptr;
    QPushButton* minus_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace q720
