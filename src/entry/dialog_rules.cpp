/*
 * Holds one static rules list per configuration dialog. DialogRules maps a dialog to its list.
 * RunDialogRules walks a list in order: it looks up each rule's field and the control of its
 * element, then calls the matching field check. Texts and codes come from callbacks, so the same
 * walk serves a dialog's edits and a stored configuration alike. The first check that throws ends
 * the walk.
 */
#include "entry/dialog_rules.h"

#include "entry/field_check.h"
#include "entry/field_text.h"
#include "model/codepage.h"

namespace q720 {

namespace {

using K = RuleKind;

// clang-format off

const DialogRule kSystem[] = {
    {K::Range, &CConfig::machineFactor},
    {K::Code, &CConfig::fixTime},
    {K::Code, &CConfig::displayMode},
    {K::Range, &CConfig::minDisplayedActual},
    {K::Code, &CConfig::alarmDefinition},
};

// A Pair rule is keyed by the low end of the pair; its high end is found through the field's pair
// description.
const DialogRule kSensor[] = {
    {K::Range, &CConfig::sensorCurrentMin},
    {K::Range, &CConfig::sensorCurrentMax},
    {K::Code, &CConfig::sensorType},
    {K::Code, &CConfig::sensorInput},
    // Both currents' ranges before their pair.
    {K::Pair, &CConfig::sensorCurrentMin},
};

const DialogRule kAnalogOutput[] = {
    {K::Range, &CConfig::outputZero},
    {K::Range, &CConfig::outputFull},
    {K::Code, &CConfig::outputRange},
    {K::Range, &CConfig::outputTimeConstant},
};

// Limit by limit, so an error in limit 1 stops before limit 2 is looked at; limits 3 and 4 are
// carried unchecked.
const DialogRule kLimits[] = {
    // Limit 1
    {K::Range, &CConfig::limitLow, 0},
    {K::Range, &CConfig::limitHigh, 0},
    {K::Code, &CConfig::limitMode, 0},
    {K::Code, &CConfig::limitStatus, 0},
    {K::Pair, &CConfig::limitLow, 0},
    // Limit 2
    {K::Range, &CConfig::limitLow, 1},
    {K::Range, &CConfig::limitHigh, 1},
    {K::Code, &CConfig::limitMode, 1},
    {K::Code, &CConfig::limitStatus, 1},
    {K::Pair, &CConfig::limitLow, 1},
};

// Every entry is a code rule except the delay time, so a run without a code callback checks only
// the delay time's range.
const DialogRule kRelayControl[] = {
    {K::Code, &CConfig::relayA},
    {K::Code, &CConfig::relayB},
    {K::Code, &CConfig::acknowledgeA},
    {K::Code, &CConfig::acknowledgeB},
    {K::Code, &CConfig::relay3A},
    {K::Code, &CConfig::relay3B},
    {K::Code, &CConfig::relay4A},
    {K::Code, &CConfig::relay4B},
    {K::Code, &CConfig::actuatorSelection},
    {K::Range, &CConfig::delayTime},
};

const DialogRule kParameterProtection[] = {
    {K::Range, &CConfig::passNumber},
};
// clang-format on

} // namespace

// The spans point into the static arrays above, so they stay valid for the whole program.
std::span<const DialogRule> DialogRules(ConfigDialog dialog) {
    switch (dialog) {
    case ConfigDialog::System:
        return kSystem;
    case ConfigDialog::Sensor:
        return kSensor;
    case ConfigDialog::AnalogOutput:
        return kAnalogOutput;
    case ConfigDialog::Limits:
        return kLimits;
    case ConfigDialog::RelayControl:
        return kRelayControl;
    case ConfigDialog::ParameterProtection:
        return kParameterProtection;
    case ConfigDialog::ConfigurationName: // the name has a keystroke rule only
    case ConfigDialog::None:
        break;
    }
    // Also reached by any enum value not listed, which gives an empty span and so no checks.
    return {};
}

void RunDialogRules(ConfigDialog dialog, const ElementText& text, const ElementCode& code) {
    // An empty span does nothing, as for ConfigurationName.
    for (const DialogRule& rule : DialogRules(dialog)) {
        const ConfigField& field = FieldOf(rule.field);
        const int element = rule.element;
        // The element picks the control too: the limit 2 rules, with element 1, report against the
        // field's second control.
        const int control = field.controls[size_t(element)];
        switch (rule.kind) {
        case RuleKind::Code:
            // Without a code callback the rule is skipped, which is how the dialogs run it.
            if (code)
                CheckFieldCode(field, element, control, code(field, element));
            break;
        case RuleKind::Range:
            CheckFieldRange(field, element, control, text(field, element));
            break;
        case RuleKind::Pair:
            // The high end's text is read for the same element as the low end, so limit 2's low
            // value is compared with limit 2's high value.
            CheckFieldPair(field, element, control, text(field, element),
                           text(*FindConfigField(field.pair.highField), element));
            break;
        }
    }
}

void RunDialogRules(ConfigDialog dialog, const CConfig& config, bool codes) {
    // The display text is converted to CP-1252 bytes, so the checks see the same bytes a dialog
    // edit would hold.
    const auto text = [&config](const ConfigField& field, int element) {
        return ToCp1252(ValueText(config, field, element));
    };
    const auto code = [&config](const ConfigField& field, int element) {
        return CodeOf(config, field, element);
    };
    // Passing an empty ElementCode when codes is false makes every Code rule pass over.
    RunDialogRules(dialog, text, codes ? ElementCode(code) : ElementCode());
}

} // namespace q720
