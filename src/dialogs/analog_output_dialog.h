#pragma once

#include "dialogs/config_dialog.h"

namespace q720 {

// Configuration > Analog Output: the measuring range mapped onto the output signal, the
// signal range and the time constant.
class AnalogOutputDialog : public ConfigurationDialog {
    Q_OBJECT
public:
    explicit AnalogOutputDialog(IUserMessages& messages, QWidget* parent = nullptr);

    void Load(const CConfig& config);
    void WriteBack(CConfig& config) const;
};

} // namespace q720
