#pragma once

#include "dialogs/config_dialog.h"

namespace q720 {

// Configuration > Configuration Name: the short name that identifies the configuration.
class ConfigNameDialog : public ConfigurationDialog {
    Q_OBJECT
public:
    explicit ConfigNameDialog(IUserMessages& messages, QWidget* parent = nullptr);

    // The stored name up to its first blank.
    void Load(const CConfig& config);
    void WriteBack(CConfig& config) const;
};

} // namespace q720
