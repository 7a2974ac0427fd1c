/*
 * Holds the table of every parameter-set field and answers lookups against it by script name, by
 * CConfig member and by dialog control. Each entry pairs a member pointer, held in a variant, with
 * its format, dialog controls and input rules. The lookups walk the table in order and return the
 * first match. CodeOf and SameParameters use std::visit to reach the member's value in a CConfig
 * whatever its type, so a field added to kFields takes part in both with no further code.
 */
#include "model/config_fields.h"

#include <bit>
#include <type_traits>

namespace q720 {

namespace {

using D = ConfigDialog;
using F = ValueFormat;
using K = KeystrokeRule;
using R = RangeRule;

// Five mantissa and two exponent digits for the General fields typed in the System dialog;
// kGeneralDigits6 allows six mantissa digits for output and limit values.
constexpr KeystrokeCheck kGeneralDigits5{K::RealDigits, 5, 2};
constexpr KeystrokeCheck kGeneralDigits6{K::RealDigits, 6, 2};
// Upper bound shared by the output values and the limits; the six mantissa digits of
// kGeneralDigits6 are enough to reach it, as in 500000.
constexpr double kValueMax = 500000;

// Each CConfig member except the two change flags appears here once, and each nonzero control
// number appears once, so a lookup's first match is also its only match. sensorSupply and
// triggerLevel have no dialog, and they and the four protection bytes keep all-zero controls.
const ConfigField kFields[] = {
    {.name = "configName",
     .label = IDS_CONFIG_NAME,
     .member = &CConfig::configName,
     .format = F::Text,
     .dialog = D::ConfigurationName,
     .controls = {677},
     .keystroke = {K::Name, 8}},
    {.name = "machineFactor",
     .label = IDS_MACHINE_FACTOR,
     .member = &CConfig::machineFactor,
     .format = F::General,
     .dialog = D::System,
     .controls = {514},
     .keystroke = kGeneralDigits5,
     .range = {R::Real, 1e-7, 9.9999e7}},
    {.name = "fixTime",
     .label = IDS_FIX_TIME,
     .member = &CConfig::fixTime,
     .format = F::Code,
     .codeTexts = IDS_FIX_TIME_CODES,
     .codeCount = 11,
     .dialog = D::System,
     .controls = {517}},
    {.name = "displayMode",
     .label = IDS_DISPLAY,
     .member = &CConfig::displayMode,
     .format = F::Code,
     .codeTexts = IDS_DISPLAY_CODES,
     .codeCount = 6,
     .dialog = D::System,
     .controls = {520}},
    {.name = "minDisplayedActual",
     .label = IDS_MIN_DISPLAYED_ACTUAL,
     .member = &CConfig::minDisplayedActual,
     .format = F::General,
     .dialog = D::System,
     .controls = {522},
     .keystroke = kGeneralDigits5,
     .range = {R::Real, 1e-12, 9.9999e12}},
    {.name = "sensorSupply",
     .label = IDS_SENSOR_SUPPLY,
     .member = &CConfig::sensorSupply,
     .format = F::Fixed2},
    {.name = "triggerLevel",
     .label = IDS_TRIGGER_LEVEL,
     .member = &CConfig::triggerLevel,
     .format = F::Fixed2},
    {.name = "sensorCurrentMin",
     .label = IDS_SENSOR_CURRENT_MIN,
     .member = &CConfig::sensorCurrentMin,
     .format = F::Fixed1,
     .dialog = D::Sensor,
     .controls = {538},
     .keystroke = {K::FixedDigits, 2, 1},
     .range = {R::Fixed, 0.5, 25, 1},
     .pair = {"sensorCurrentMax", IDS_SENSOR_CURRENT_MONITORING, IDS_SENSOR_CURRENT_MIN,
              IDS_SENSOR_CURRENT_MAX}},
    {.name = "sensorCurrentMax",
     .label = IDS_SENSOR_CURRENT_MAX,
     .member = &CConfig::sensorCurrentMax,
     .format = F::Fixed1,
     .dialog = D::Sensor,
     .controls = {541},
     .keystroke = {K::FixedDigits, 2, 1},
     .range = {R::Fixed, 0.5, 25, 1}},
    {.name = "alarmDefinition",
     .label = IDS_ALARM_DEFINITION,
     .member = &CConfig::alarmDefinition,
     .format = F::Code,
     .codeTexts = IDS_ALARM_CODES,
     .codeCount = 2,
     .dialog = D::System,
     .controls = {526}},
    {.name = "sensorType",
     .label = IDS_SENSOR_TYPE,
     .member = &CConfig::sensorType,
     .format = F::Code,
     .codeTexts = IDS_SENSOR_TYPE_PASSIVE,
     .codeCount = 2,
     .dialog = D::Sensor,
     .controls = {279}},
    {.name = "sensorInput",
     .label = IDS_SENSOR_INPUT,
     .member = &CConfig::sensorInput,
     .format = F::Code,
     .codeTexts = IDS_SENSOR_INPUT_ANALOG,
     .codeCount = 2,
     .dialog = D::Sensor,
     .controls = {281}},
    {.name = "outputZero",
     .label = IDS_ZERO_VALUE,
     .member = &CConfig::outputZero,
     .format = F::General,
     .dialog = D::AnalogOutput,
     .controls = {547},
     .keystroke = kGeneralDigits6,
     .range = {R::Real, 0, kValueMax}},
    {.name = "outputFull",
     .label = IDS_FULL_VALUE,
     .member = &CConfig::outputFull,
     .format = F::General,
     .dialog = D::AnalogOutput,
     .controls = {549},
     .keystroke = kGeneralDigits6,
     .range = {R::Real, 1, kValueMax}},
    {.name = "outputRange",
     .label = IDS_OUTPUT_RANGE,
     .member = &CConfig::outputRange,
     .format = F::Code,
     .codeTexts = IDS_OUTPUT_RANGE_CODES,
     .codeCount = 6,
     .dialog = D::AnalogOutput,
     .controls = {551}},
    // Entered with one decimal, but its bounds are those of a general real.
    {.name = "outputTimeConstant",
     .label = IDS_TIME_CONSTANT,
     .member = &CConfig::outputTimeConstant,
     .format = F::Fixed1,
     .dialog = D::AnalogOutput,
     .controls = {511},
     .keystroke = {K::FixedDigits, 1, 1},
     .range = {R::Real, 0, 9.9999e12}},
    // Limits 3 and 4 are carried through the dialog hidden and unchecked.
    {.name = "limitLow",
     .label = IDS_LIMIT_LOW,
     .member = &CConfig::limitLow,
     .format = F::General,
     .dialog = D::Limits,
     .controls = {565, 566, 567, 568},
     .keystroke = kGeneralDigits6,
     .range = {R::Real, 0, kValueMax},
     .pair = {"limitHigh", IDS_LIMIT_PAIR, IDS_LIMIT_PAIR_LOW, IDS_LIMIT_PAIR_HIGH},
     .checkedElements = 2,
     .captionPrefix = IDS_LIMIT_PREFIX},
    {.name = "limitHigh",
     .label = IDS_LIMIT_HIGH,
     .member = &CConfig::limitHigh,
     .format = F::General,
     .dialog = D::Limits,
     .controls = {561, 562, 563, 564},
     .keystroke = kGeneralDigits6,
     .range = {R::Real, 0.1, kValueMax},
     .checkedElements = 2,
     .captionPrefix = IDS_LIMIT_PREFIX},
    {.name = "limitMode",
     .label = IDS_LIMIT_MODE_FIELD,
     .member = &CConfig::limitMode,
     .format = F::Code,
     .codeTexts = IDS_LIMIT_MODE_CODES,
     .codeCount = 2,
     .dialog = D::Limits,
     .controls = {573, 574, 575, 576},
     .checkedElements = 2,
     .captionPrefix = IDS_LIMIT_PREFIX},
    {.name = "limitStatus",
     .label = IDS_LIMIT_STATUS_FIELD,
     .member = &CConfig::limitStatus,
     .format = F::Code,
     .codeTexts = IDS_LIMIT_STATUS_CODES,
     .codeCount = 2,
     .dialog = D::Limits,
     .controls = {569, 570, 571, 572},
     .checkedElements = 2,
     .captionPrefix = IDS_LIMIT_PREFIX},
    {.name = "relayA",
     .label = IDS_RELAY_A,
     .member = &CConfig::relayA,
     .format = F::Code,
     .codeTexts = IDS_RELAY_CODES,
     .codeCount = 9,
     .dialog = D::RelayControl,
     .controls = {617}},
    {.name = "relayB",
     .label = IDS_RELAY_B,
     .member = &CConfig::relayB,
     .format = F::Code,
     .codeTexts = IDS_RELAY_CODES,
     .codeCount = 9,
     .dialog = D::RelayControl,
     .controls = {626}},
    {.name = "acknowledgeA",
     .label = IDS_ACKNOWLEDGE_A,
     .member = &CConfig::acknowledgeA,
     .format = F::Code,
     .codeTexts = IDS_ACKNOWLEDGE_CODES,
     .codeCount = 3,
     .dialog = D::RelayControl,
     .controls = {619}},
    {.name = "acknowledgeB",
     .label = IDS_ACKNOWLEDGE_B,
     .member = &CConfig::acknowledgeB,
     .format = F::Code,
     .codeTexts = IDS_ACKNOWLEDGE_CODES,
     .codeCount = 3,
     .dialog = D::RelayControl,
     .controls = {628}},
    {.name = "relay3A",
     .label = IDS_RELAY3_A,
     .member = &CConfig::relay3A,
     .format = F::Code,
     .codeTexts = IDS_RELAY_CODES,
     .codeCount = 9,
     .dialog = D::RelayControl,
     .controls = {621}},
    {.name = "relay3B",
     .label = IDS_RELAY3_B,
     .member = &CConfig::relay3B,
     .format = F::Code,
     .codeTexts = IDS_RELAY_CODES,
     .codeCount = 9,
     .dialog = D::RelayControl,
     .controls = {630}},
    {.name = "relay4A",
     .label = IDS_RELAY4_A,
     .member = &CConfig::relay4A,
     .format = F::Code,
     .codeTexts = IDS_RELAY_CODES,
     .codeCount = 9,
     .dialog = D::RelayControl,
     .controls = {623}},
    {.name = "relay4B",
     .label = IDS_RELAY4_B,
     .member = &CConfig::relay4B,
     .format = F::Code,
     .codeTexts = IDS_RELAY_CODES,
     .codeCount = 9,
     .dialog = D::RelayControl,
     .controls = {632}},
    {.name = "actuatorSelection",
     .label = IDS_ACTUATOR_SELECTION,
     .member = &CConfig::actuatorSelection,
     .format = F::Code,
     .codeTexts = IDS_ACTUATOR_CODES,
     .codeCount = 3,
     .dialog = D::RelayControl,
     .controls = {611}},
    {.name = "delayTime",
     .label = IDS_DELAY_TIME,
     .member = &CConfig::delayTime,
     .format = F::Integer,
     .dialog = D::RelayControl,
     .controls = {613},
     .keystroke = {K::IntegerDigits, 4},
     .range = {R::Integer, 0, 2000}},
    // The protection bytes are edited bit by bit through check boxes of their own.
    {.name = "protectionBits1",
     .label = IDS_PROTECTION_BITS1,
     .member = &CConfig::protectionBits1,
     .format = F::Code,
     .dialog = D::ParameterProtection},
    {.name = "protectionBits2",
     .label = IDS_PROTECTION_BITS2,
     .member = &CConfig::protectionBits2,
     .format = F::Code,
     .dialog = D::ParameterProtection},
    {.name = "protectionBits3",
     .label = IDS_PROTECTION_BITS3,
     .member = &CConfig::protectionBits3,
     .format = F::Code,
     .dialog = D::ParameterProtection},
    {.name = "protectionBits4",
     .label = IDS_PROTECTION_BITS4,
     .member = &CConfig::protectionBits4,
     .format = F::Code,
     .dialog = D::ParameterProtection},
    {.name = "passNumber",
     .label = IDS_PASS_NUMBER,
     .member = &CConfig::passNumber,
     .format = F::Integer,
     .dialog = D::ParameterProtection,
     .controls = {660},
     .keystroke = {K::IntegerDigits, 4},
     .range = {R::Integer, 1, 9999}},
};

// Compares bit patterns, so two identical NaNs count as the same while 0.0 and -0.0 differ; == or
// a tolerance would decide both cases the other way.
bool SameReal(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

} // namespace

std::span<const ConfigField> ConfigFields() {
    // The span covers the whole static array, so its size follows the table: 37 entries.
    return kFields;
}

const ConfigField* FindConfigField(std::string_view name) {
    // Exact, case-sensitive match on the script name; nullptr when no field has that name.
    for (const ConfigField& f : kFields)
        if (name == f.name)
            return &f;
    return nullptr;
}

const ConfigField& FieldOf(ConfigMember member) {
    // Variant equality compares both the alternative and the pointer, so a pointer to a member of
    // another type never matches.
    for (const ConfigField& f : kFields)
        if (f.member == member)
            return f;
    // A member missing from kFields ends here; the return statement only gives every path a value.
    Q_UNREACHABLE();
    return kFields[0];
}

const ConfigField* FieldOfControl(int control, int* element) {
    // Checked first because fields without a dialog control hold 0 in controls. Without this
    // check, 0 would match sensorSupply's element 0.
    if (control == 0)
        return nullptr;
    // Searches only the elements a field has, one for a scalar and four for an array; for example,
    // control 567 gives limitLow with element 2.
    for (const ConfigField& f : kFields)
        for (int i = 0; i < f.Count(); ++i)
            if (f.controls[i] == control) {
                // element is written only on a match, so it keeps its old value when nullptr is
                // returned.
                if (element)
                    *element = i;
                return &f;
            }
    return nullptr;
}

// element is used only for the byte arrays and is not range-checked there, so it must be 0..3. The
// protection bytes are uint8_t and return their raw byte although they have no code table.
int CodeOf(const CConfig& config, const ConfigField& field, int element) {
    return std::visit(
        [&](auto member) -> int {
            const auto& v = config.*member;
            using T = std::decay_t<decltype(v)>;
            // Texts, reals and int32_t fields such as delayTime fall through to the last branch
            // and give -1.
            if constexpr (std::is_same_v<T, uint8_t>)
                return v;
            else if constexpr (std::is_same_v<T, std::array<uint8_t, 4>>)
                return v[size_t(element)];
            else
                return -1;
        },
        field.member);
}

// Walks the table, so only members listed there take part and the change flags never do; returns
// false at the first field that differs.
bool SameParameters(const CConfig& a, const CConfig& b) {
    for (const ConfigField& f : kFields) {
        bool same = std::visit(
            [&](auto member) {
                const auto& x = a.*member;
                const auto& y = b.*member;
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, double>) {
                    return SameReal(x, y);
                } else if constexpr (std::is_same_v<T, std::array<double, 4>>) {
                    // All four elements are compared, limits 3 and 4 included, even though the
                    // dialogs leave them unchecked.
                    for (int i = 0; i < 4; ++i)
                        if (!SameReal(x[i], y[i]))
                            return false;
                    return true;
                } else {
                    // Texts, bytes, int32_t values and the byte arrays compare with ==, byte for
                    // byte or element by element.
                    return x == y;
                }
            },
            f.member);
        if (!same)
            return false;
    }
    return true;
}

} // namespace q720
