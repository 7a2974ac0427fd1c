#pragma once

#include "model/user_messages.h"

namespace q720 {

// Messages nobody sees, for a last attempt after a failure the user has been told of: every box
// is answered as its safe default.
class SilentMessages final : public IUserMessages {
public:
    void Beep(BeepKind) override {}
    BoxAnswer ShowMessageBox(BoxOwner, const QString&, const QString&, BoxButtons buttons,
                             BoxIcon) override {
        return buttons == BoxButtons::Ok      ? BoxAnswer::Ok
               : buttons == BoxButtons::YesNo ? BoxAnswer::No
                                              : BoxAnswer::Cancel;
    }
};

} // namespace q720
