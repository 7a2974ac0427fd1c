#pragma once

#include "dialogs/analog_output_dialog.h"
#include "dialogs/config_name_dialog.h"
#include "dialogs/limits_dialog.h"
#include "dialogs/protection_dialog.h"
#include "dialogs/relay_control_dialog.h"
#include "dialogs/sensor_dialog.h"
#include "dialogs/system_dialog.h"
#include "support/message_recorder.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The configuration dialogs as the tests open them: loaded, shown and active, their boxes going
// to a recorder.
namespace q720::test {

template <class Dialog>
std::unique_ptr<Dialog> Open(MessageRecorder& messages, const CConfig& config = {}) {
    auto dialog = std::make_unique<Dialog>(messages);
    dialog->Load(config);
    dialog->show();
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    return dialog;
}

// The dialog of this ID: 512 System, 528 Sensor, 544 Analog Output, 560 Limits, 608 Relay
// Control, 640 Parameter Protection, 728 Configuration Name.
inline std::unique_ptr<ConfigurationDialog> OpenById(MessageRecorder& messages, int dialogId,
                                                     const CConfig& config = {}) {
    switch (dialogId) {
    case 512:
        return Open<SystemDialog>(messages, config);
    case 528:
        return Open<SensorDialog>(messages, config);
    case 544:
        return Open<AnalogOutputDialog>(messages, config);
    case 560:
        return Open<LimitsDialog>(messages, config);
    case 608:
        return Open<RelayControlDialog>(messages, config);
    case 640:
        return Open<ProtectionDialog>(messages, config);
    case 728:
        return Open<ConfigNameDialog>(messages, config);
    }
    ADD_FAILURE() << "no configuration dialog " << dialogId;
    return nullptr;
}

} // namespace q720::test
