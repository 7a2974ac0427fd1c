#pragma once

#include "comm/comm_seams.h"
#include "service/calibration_service.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace q720 {

// "Kalibration Q720": the calibration values of the instrument, one check box a calibration
// item. "Kalibration..." runs the checked items one after the other, each in its own dialog;
// "Speichern" is enabled once one of them found a new value.
class CalibrationDialog : public QDialog {
    Q_OBJECT
public:
    // Runs the dialog of one item with the selection as it stands; its value after
    // "Kalibration OK", nothing after "Abbrechen".
    using ItemRunner =
        std::function<std::optional<int64_t>(CalibrationItem, const CalibrationSelection&)>;

    CalibrationDialog(const CommSeams& seams, const CalibrationSelection& selection,
                      QWidget* parent = nullptr);

    // The item dialogs; tests put their own in place.
    void SetItemRunner(ItemRunner runner) { runItem_ = std::move(runner); }
    // What "Speichern" sends; when it fails the dialog stays open with its values.
    void SetSaver(CalibrationSaver save) { saver_ = std::move(save); }
    const CalibrationSelection& Selection() const { return selection_; }
    QCheckBox* Box(CalibrationItem item) const { return boxes_[static_cast<int>(item)]; }

    // "Speichern": closes only once the values are in the instrument.
    void accept() override;
    // "Abbrechen" (and Esc, and closing the window) asks before new values are dropped.
    void reject() override;

    // The dialog of each item as the program runs it, modal on `parent`.
    static std::optional<int64_t> RunItemDialog(const CommSeams& seams, CalibrationItem item,
                                                const CalibrationSelection& selection,
                                                QWidget* parent);

private:
    void Calibrate();
    void UpdateCalibrateButton();
    void ShowValues();
    void Store(CalibrationItem item, int64_t value);
    void ShowHelp();

    CommSeams seams_;
    CalibrationSelection selection_;
    ItemRunner runItem_;
    std::array<QCheckBox*, kCalibrationItems> boxes_{};
    std::array<QLineEdit*, kCalibrationItems> fields_{};
    QPushButton* calibrate_ = nullptr;
    QPushButton* save_ = nullptr;
    CalibrationSaver saver_;
};

} // namespace q720
