#pragma once

#include "model/config.h"
#include "string_ids.h"

#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

// The one description of each parameter of the parameter set: its name for scripts, its label,
// how to reach it, how it is shown, how it is entered and which dialog edits it. The tools,
// the dialogs and the report read it from here; the file layout (model/file_layout.h) and the
// wire blocks (comm/wire_blocks.h) are tables over the same members.
namespace q720 {

using ConfigMember =
    std::variant<QByteArray CConfig::*, double CConfig::*, uint8_t CConfig::*, int32_t CConfig::*,
                 std::array<double, 4> CConfig::*, std::array<uint8_t, 4> CConfig::*>;

enum class ValueFormat {
    Text,    // bytes as stored
    General, // FormatReal: five significant digits
    Fixed1,  // FormatFixed with one decimal
    Fixed2,  // FormatFixed with two decimals
    Integer, // FormatLong
    Code,    // the code number, with its text where the field has a code table
};

enum class ConfigDialog {
    None, // carried in files and on the line, edited nowhere
    System,
    Sensor,
    AnalogOutput,
    Limits,
    RelayControl,
    ParameterProtection,
    ConfigurationName,
};

// The rule checked on every change of the field's text, with its two limits.
enum class KeystrokeRule {
    None,
    RealDigits,    // mantissa digits, exponent digits
    FixedDigits,   // digits before the point, digits after it
    IntegerDigits, // digits
    Name,          // characters
};

// The rule checked on OK. The bounds are shown in the rule's own format: Real with FormatReal,
// Fixed with FormatFixed and `decimals`, Integer with FormatLong.
enum class RangeRule { None, Real, Fixed, Integer };

struct KeystrokeCheck {
    KeystrokeRule rule = KeystrokeRule::None;
    int first = 0;
    int second = 0;
};

struct RangeCheck {
    RangeRule rule = RangeRule::None;
    double min = 0;
    double max = 0;
    int decimals = 0;
};

// A low field whose value must stay strictly below its partner's (same element).
struct LowHighPair {
    const char* highField = nullptr; // nullptr: the field belongs to no pair as its low end
    StringId pairLabel{};
    StringId lowLabel{};
    StringId highLabel{};
};

struct ConfigField {
    const char* name; // the name in the code and in scripts, e.g. "machineFactor"
    StringId label;   // the name people know, e.g. "Machine Factor"
    ConfigMember member;
    ValueFormat format;
    StringId codeTexts{}; // text of code n is codeTexts + n; 0 when the field has no table
    int codeCount = 0;
    ConfigDialog dialog = ConfigDialog::None;
    std::array<int, 4> controls{}; // the dialog control of each element, 0 where none
    KeystrokeCheck keystroke{};
    RangeCheck range{};
    LowHighPair pair{};
    // Array fields: the elements the rules apply to (the others are carried unchecked), and
    // the caption prefix of an element's error box, this text filled with "<n> : ".
    int checkedElements = 1;
    StringId captionPrefix{};

    bool IsArray() const { return member.index() >= 4; }
    int Count() const { return IsArray() ? 4 : 1; }
    bool HasCodeTable() const { return codeCount > 0; }
    bool IsChecked(int element) const { return element < checkedElements; }
};

// Every field in the order of the file, except that the file interleaves the four limits:
// limitLow, limitHigh, limitMode and limitStatus of limit 1, then of limit 2, and so on.
std::span<const ConfigField> ConfigFields();
const ConfigField* FindConfigField(std::string_view name);
// The field of a member, e.g. FieldOf(&CConfig::outputRange); every member has one.
const ConfigField& FieldOf(ConfigMember member);
// The field whose dialog control this is, with the element in `element`; nullptr if none.
const ConfigField* FieldOfControl(int control, int* element = nullptr);

template <typename T> inline constexpr bool kFourElements = false;
template <typename T> inline constexpr bool kFourElements<std::array<T, 4>> = true;

// Calls `visit` with a reference to one element of a member of `config` (const or not): the
// member itself, or its element `element` where it has four.
template <typename Config, typename Visitor>
void VisitElement(Config& config, const ConfigMember& member, int element, Visitor&& visit) {
    std::visit(
        [&](auto pointer) {
            auto& value = config.*pointer;
            if constexpr (kFourElements<std::remove_cvref_t<decltype(value)>>)
                visit(value[size_t(element)]);
            else
                visit(value);
        },
        member);
}

// The code an element of a field holds; -1 for fields that hold no codes.
int CodeOf(const CConfig& config, const ConfigField& field, int element);

// Field-by-field identity of two parameter sets (reals bit for bit), change flags excluded.
bool SameParameters(const CConfig& a, const CConfig& b);

} // namespace q720
