#pragma once

#include "model/config_fields.h"

#include <QByteArray>
#include <functional>
#include <span>

// The rules each configuration dialog runs on OK, in the order it runs them, so that the first
// broken one is the one reported. The dialogs walk them over their edits, q720ctl check over a
// file's values as the dialogs would show them.
namespace q720 {

enum class RuleKind {
    Code,  // the code is one of its table's: a dialog's list offers no other, a file may hold one
    Range, // the field's range rule
    Pair,  // the low/high rule of the pair whose low end the field is
};

struct DialogRule {
    RuleKind kind;
    ConfigMember field;
    int element = 0;
};

// The rules of one dialog, first to last; none for a dialog without range rules.
std::span<const DialogRule> DialogRules(ConfigDialog dialog);

// The configuration dialogs in the order of the Configuration menu, the order in which a whole
// parameter set is checked.
inline constexpr ConfigDialog kConfigurationDialogs[] = {
    ConfigDialog::System,
    ConfigDialog::Sensor,
    ConfigDialog::AnalogOutput,
    ConfigDialog::Limits,
    ConfigDialog::RelayControl,
    ConfigDialog::ParameterProtection,
    ConfigDialog::ConfigurationName,
};

// An element's text as its dialog shows it, and its code.
using ElementText = std::function<QByteArray(const ConfigField& field, int element)>;
using ElementCode = std::function<int(const ConfigField& field, int element)>;

// Runs the dialog's rules in their order; the first broken one throws as the field rules do.
// Without `code` the code rules are passed over, as the dialogs' own lists keep to their tables.
void RunDialogRules(ConfigDialog dialog, const ElementText& text, const ElementCode& code = {});
// The same over a parameter set's values as the dialog shows them when it opens; with `codes`
// the code rules too, since a file may hold a code that the dialog's lists do not offer.
void RunDialogRules(ConfigDialog dialog, const CConfig& config, bool codes);

} // namespace q720
