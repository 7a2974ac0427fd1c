/*
 * Tests the per-dialog rule order that RunDialogRules walks. Every dialog in kDialogs must list
 * exactly the range, code and pair rules that the field table implies for its checked elements.
 * Each pair must come after the range rules of both its ends. Running the rules on a changed
 * standard CConfig must report the first broken rule. Expected and listed rules are compared as
 * readable names, so a failure shows which rule is missing or surplus.
 */
#include "entry/caught.h"
#include "entry/dialog_rules.h"
#include "entry/field_text.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>

using namespace q720;
using q720::test::Catch;
using q720::test::Caught;

namespace {

// The dialogs the first two tests loop over; a dialog left out here has its rule order untested.
constexpr ConfigDialog kDialogs[] = {
    ConfigDialog::System,
    ConfigDialog::Sensor,
    ConfigDialog::AnalogOutput,
    ConfigDialog::Limits,
    ConfigDialog::RelayControl,
    ConfigDialog::ParameterProtection,
    ConfigDialog::ConfigurationName,
};

// "limitLow[1] pair", readable where a test names what is missing.
std::string Named(std::string_view field, int element, RuleKind kind) {
    // Indexed by int(kind), so this assumes RuleKind's values are 0, 1 and 2 for code, range and
    // pair, in that order.
    static const char* const kinds[] = {"code", "range", "pair"};
    // For example, ("limitLow", 1, RuleKind::Pair) gives "limitLow[1] pair".
    return std::string(field) + "[" + std::to_string(element) + "] " + kinds[int(kind)];
}

// Names a listed rule through FieldOf, so both sides of the comparison use the same spelling.
std::string Named(const DialogRule& rule) {
    return Named(FieldOf(rule.field).name, rule.element, rule.kind);
}

} // namespace

// A rule the field table gives a dialog's field but the order leaves out would run nowhere: not
// in the dialog, not in q720ctl check.
TEST(DialogRules, EachDialogRunsEveryRuleOfItsFieldsOnce) {
    for (ConfigDialog dialog : kDialogs) {
        // A multiset, not a set, so a rule listed twice shows up as a surplus instead of being
        // absorbed.
        std::multiset<std::string> expected;
        for (const ConfigField& f : ConfigFields())
            for (int i = 0; i < f.Count(); ++i) {
                // Elements that IsChecked refuses expect no rule at all, whatever their field
                // carries.
                if (f.dialog != dialog || !f.IsChecked(i))
                    continue;
                // One element can expect up to three rules, one from each of these conditions.
                if (f.range.rule != RangeRule::None)
                    expected.insert(Named(f.name, i, RuleKind::Range));
                if (f.HasCodeTable())
                    expected.insert(Named(f.name, i, RuleKind::Code));
                // A pair is expected only under the field whose pair.highField is set, so each
                // pair counts once.
                if (f.pair.highField)
                    expected.insert(Named(f.name, i, RuleKind::Pair));
            }
        std::multiset<std::string> listed;
        for (const DialogRule& rule : DialogRules(dialog))
            listed.insert(Named(rule));
        // The multisets ignore order; the next test checks order.
        EXPECT_EQ(listed, expected) << "dialog " << int(dialog);
    }
}

// A pair compares values that passed their ranges: "low below high" on an out-of-range value
// would name the wrong fault.
TEST(DialogRules, APairFollowsTheRangesOfBothEnds) {
    for (ConfigDialog dialog : kDialogs) {
        // Holds every rule already passed in the dialog's order.
        std::set<std::string> seen;
        for (const DialogRule& rule : DialogRules(dialog)) {
            const ConfigField& field = FieldOf(rule.field);
            if (rule.kind == RuleKind::Pair) {
                // Both the rule's own field and its high end, at the same element, must have had
                // their range rule earlier in the order.
                for (const char* end : {field.name, field.pair.highField})
                    EXPECT_TRUE(seen.contains(Named(end, rule.element, RuleKind::Range)))
                        << Named(rule) << " before " << Named(end, rule.element, RuleKind::Range);
            }
            // Inserted after the check, so a rule never counts as coming before itself.
            seen.insert(Named(rule));
        }
    }
}

// Each case changes a default CConfig, turns it into texts and codes as a dialog would, runs one
// dialog's rules, and expects the kind and control id of the first broken rule.
TEST(DialogRules, TheFirstBrokenRuleInTheOrderIsReported) {
    struct Case {
        const char* what;
        ConfigDialog dialog;
        void (*change)(CConfig&);
        // When false, RunDialogRules gets nullptr in place of a code source.
        bool codes;
        Caught::Kind kind;
        // Control id expected in the Caught; 0 when nothing is thrown.
        int control;
    };
    const Case cases[] = {
        {"standard values pass", ConfigDialog::Limits, [](CConfig&) {}, true, Caught::Nothing, 0},
        {"limit 1 whole before limit 2", ConfigDialog::Limits,
         [](CConfig& c) {
             // Breaks limit 1's pair and puts limit 2's high below its 0.10000 minimum; expecting
             // LowHigh on 565 shows that all of limit 1's rules run before limit 2's.
             c.limitLow[0] = c.limitHigh[0];
             c.limitHigh[1] = 0;
         },
         true, Caught::LowHigh, 565},
        {"limits 3 and 4 unchecked", ConfigDialog::Limits,
         [](CConfig& c) {
             // Each value is out of bounds, yet Nothing is expected because limits 3 and 4 are
             // unchecked elements.
             c.limitLow[2] = 9;
             c.limitHigh[3] = 0;
             c.limitMode[3] = 200;
         },
         true, Caught::Nothing, 0},
        {"both ranges before the pair", ConfigDialog::Sensor,
         [](CConfig& c) {
             // Both ends are out of range and the minimum is also above the maximum; a Range fault
             // means a range rule is reached before the pair.
             c.sensorCurrentMin = 24;
             c.sensorCurrentMax = 0.4;
         },
         true, Caught::Range, 541},
        {"a code where its list stands", ConfigDialog::System,
         [](CConfig& c) {
             // The same change expects control 517 with a code source and 522 without, so code
             // rules only run when a code source is given.
             c.fixTime = 200;
             c.minDisplayedActual = 0;
         },
         true, Caught::Range, 517},
        {"codes passed over without their source", ConfigDialog::System,
         [](CConfig& c) {
             c.fixTime = 200;
             c.minDisplayedActual = 0;
         },
         false, Caught::Range, 522},
        {"the name has no rules on OK", ConfigDialog::ConfigurationName,
         [](CConfig& c) { c.configName = "A B"; }, true, Caught::Nothing, 0},
    };
    for (const Case& k : cases) {
        CConfig config;
        k.change(config);
        // Gives each element's display text in Latin-1, as a dialog control would hold it.
        const ElementText text = [&config](const ConfigField& field, int element) {
            return ValueText(config, field, element).toLatin1();
        };
        const ElementCode code = [&config](const ConfigField& field, int element) {
            return CodeOf(config, field, element);
        };
        // Catch turns whatever RunDialogRules throws into a Caught; its kind is Nothing when the
        // call returns.
        const Caught c = Catch([&] { RunDialogRules(k.dialog, text, k.codes ? code : nullptr); });
        EXPECT_EQ(c.kind, k.kind) << k.what;
        EXPECT_EQ(c.control, k.control) << k.what;
    }
}
