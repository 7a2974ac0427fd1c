#pragma once

#include "dialogs/config_dialog.h"

namespace q720 {

// Configuration > System: machine factor, fix time, the instrument's display selection (shown
// only), minimal displayed actual value and global alarm definition.
class SystemDialog : public ConfigurationDialog {
    Q_OBJECT
public:
    explicit SystemDialog(IUserMessages& messages, QWidget* parent = nullptr);

    void Load(const CConfig& config);
    void WriteBack(CConfig& config) const;
};

} // namespace q720
