#pragma once

#include "dialogs/config_dialog.h"

#include <array>
#include <cstdint>

class QCheckBox;

namespace q720 {

// Configuration > Parameter Protection: one check box per item the instrument can lock at its
// front panel (ticked: not locked, bit 0), and the pass number.
class ProtectionDialog : public ConfigurationDialog {
    Q_OBJECT
public:
    explicit ProtectionDialog(IUserMessages& messages, QWidget* parent = nullptr);

    void Load(const CConfig& config);
    void WriteBack(CConfig& config) const;

    // The member of check box `id`; false for an unknown ID.
    bool Checked(int id) const;

private:
    struct Box {
        int id;
        QCheckBox* box;
        bool checked;
    };
    void PullBoxes();
    void PushBoxes();

    std::vector<Box> boxes_;
    // The dialog's copy of the four bytes: bits without a box pass through it.
    std::array<uint8_t, 4> bytes_{};
};

} // namespace q720
