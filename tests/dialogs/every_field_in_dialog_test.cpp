// Every field a dialog edits is shown by its control and comes back from it on OK, alone: a
// control forgotten in a dialog, or loaded but never written back, fails by the field's name.
#include "dialog_controls.h"
#include "support/distinct_config.h"
#include "support/one_field_change.h"

#include <gtest/gtest.h>

namespace q720::test {
namespace {

template <class Dialog>
CConfig ThroughDialog(MessageRecorder& messages, const CConfig& shown, const CConfig& before) {
    const auto dialog = Open<Dialog>(messages, shown);
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << "a rule refused the value";
    CConfig after = before;
    dialog->WriteBack(after);
    return after;
}

// What the user gets back from the field's dialog after OK, when it showed `shown`.
CConfig ThroughItsDialog(ConfigDialog which, const CConfig& shown, const CConfig& before) {
    MessageRecorder messages;
    switch (which) {
    case ConfigDialog::System:
        return ThroughDialog<SystemDialog>(messages, shown, before);
    case ConfigDialog::Sensor:
        return ThroughDialog<SensorDialog>(messages, shown, before);
    case ConfigDialog::AnalogOutput:
        return ThroughDialog<AnalogOutputDialog>(messages, shown, before);
    case ConfigDialog::Limits:
        return ThroughDialog<LimitsDialog>(messages, shown, before);
    case ConfigDialog::RelayControl:
        return ThroughDialog<RelayControlDialog>(messages, shown, before);
    case ConfigDialog::ParameterProtection:
        return ThroughDialog<ProtectionDialog>(messages, shown, before);
    case ConfigDialog::ConfigurationName:
        return ThroughDialog<ConfigNameDialog>(messages, shown, before);
    case ConfigDialog::None:
        break;
    }
    return before;
}

TEST(EveryFieldInItsDialog, ShownAndTakenBackAlone) {
    // Values with room on both sides of every range, so one change passes the rules.
    CConfig original = DistinctConfig();
    original.passNumber = 1234;
    int checked = 0;
    for (const FieldElement& which : EveryFieldElement()) {
        if (which.field->dialog == ConfigDialog::None || which.field->controls[which.element] == 0)
            continue;
        SCOPED_TRACE(which.Name());
        ++checked;
        const CConfig changed = WithOneChange(original, which);
        const CConfig after = ThroughItsDialog(which.field->dialog, changed, original);
        EXPECT_EQ(DifferingElements(original, after), std::vector{which.Name()});
    }
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace q720::test
