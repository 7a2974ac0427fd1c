#pragma once

#include "dialogs/config_dialog.h"

namespace q720 {

// Configuration > Sensor: sensor type, the sensor current monitoring window and the sensor
// input. A digital IQ input needs an active sensor, so picking it sets the type.
class SensorDialog : public ConfigurationDialog {
    Q_OBJECT
public:
    explicit SensorDialog(IUserMessages& messages, QWidget* parent = nullptr);

    // Loading does not force the type: a stored passive sensor with IQ input stays as it is.
    void Load(const CConfig& config);
    void WriteBack(CConfig& config) const;

private:
    void ApplyEnabling();
};

} // namespace q720
