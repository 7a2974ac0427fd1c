#pragma once

#include "dialogs/config_dialog.h"

namespace q720 {

// Configuration > Relay Control: actuator, delay time, and the relay source and acknowledge
// of control A and B; the relay 3 and 4 sources are carried through hidden.
class RelayControlDialog : public ConfigurationDialog {
    Q_OBJECT
public:
    explicit RelayControlDialog(IUserMessages& messages, QWidget* parent = nullptr);

    void Load(const CConfig& config);
    void WriteBack(CConfig& config) const;

    // The visible relay lists have no items for limits 3 and 4 (codes 4, 5): the codes above
    // sit two positions lower. -1: no position for the code.
    static int PositionOfSource(int code);
    static int SourceOfPosition(int position);
};

} // namespace q720
