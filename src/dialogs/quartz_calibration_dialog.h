#pragma once

#include "comm/comm_seams.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace q720 {

class RuledEdit;

// The quartz frequency: drives the output with 2047 steps so that the PWM frequency can be
// counted, and computes the correction from the count. The value can't be edited, only
// determined again.
class QuartzCalibrationDialog : public QDialog {
    Q_OBJECT
public:
    QuartzCalibrationDialog(const CommSeams& seams, uint8_t module, QWidget* parent = nullptr);

    std::optional<int64_t> Value() const { return value_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Determine();

    CommSeams seams_;
    uint8_t module_;
    bool opened_ = false;
    std::optional<int64_t> value_;
    RuledEdit* measured_ = nullptr;
    QLineEdit* valueField_ = nullptr;
    QPushButton* determine_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace q720
