#pragma once

#include "dialogs/config_dialog.h"

namespace q720 {

// Configuration > Limits: status, mode, low and high value of limits 1 and 2; limits 3 and 4
// are carried through hidden.
class LimitsDialog : public ConfigurationDialog {
    Q_OBJECT
public:
    explicit LimitsDialog(IUserMessages& messages, QWidget* parent = nullptr);

    void Load(const CConfig& config);
    void WriteBack(CConfig& config) const;
};

} // namespace q720
