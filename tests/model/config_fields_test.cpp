/*
 * Checks the configuration field table against the rules the rest of the program relies on. Every
 * label and code text loads from the string table. Each field typed in a dialog has a keystroke
 * rule, and ranges are ordered. Each control id leads back to one field element. Low/high pairs
 * match in shape, and FieldOf maps each member pointer back to its row.
 */
#include "model/config_fields.h"
#include "model/string_table.h"

#include <gtest/gtest.h>
#include <set>

using namespace q720;

TEST(ParameterFieldTable, EveryFieldHasALabelAndEveryCodeTableItsTexts) {
    for (const ConfigField& f : ConfigFields()) {
        SCOPED_TRACE(f.name);
        EXPECT_FALSE(LoadText(f.label).isEmpty());
        for (int code = 0; code < f.codeCount; ++code)
            EXPECT_FALSE(LoadText(f.codeTexts + code).isEmpty()) << "code " << code;
        EXPECT_EQ(f.HasCodeTable(), f.codeTexts != 0);
        if (f.HasCodeTable()) {
            EXPECT_EQ(f.format, ValueFormat::Code);
        }
    }
}

TEST(ParameterFieldTable, EveryEditedNumberOrNameHasItsKeystrokeRule) {
    // A field typed into a dialog without a keystroke rule would accept anything.
    for (const ConfigField& f : ConfigFields()) {
        SCOPED_TRACE(f.name);
        // Code fields are picked from their code table, so only numbers or names typed in a dialog
        // need a rule, and a field outside any dialog must have none.
        const bool typed = f.dialog != ConfigDialog::None && f.format != ValueFormat::Code;
        EXPECT_EQ(typed, f.keystroke.rule != KeystrokeRule::None);
        if (f.range.rule != RangeRule::None) {
            EXPECT_LT(f.range.min, f.range.max);
        }
        // Checking more than one element is allowed only for an array field.
        EXPECT_TRUE(f.checkedElements == 1 || f.IsArray());
    }
}

TEST(ParameterFieldTable, ControlsAreUniqueAndLeadBackToTheirElement) {
    std::set<int> seen;
    for (const ConfigField& f : ConfigFields())
        for (int i = 0; i < f.Count(); ++i) {
            // A zero control means the element has no control in any dialog.
            if (f.controls[i] == 0)
                continue;
            EXPECT_TRUE(seen.insert(f.controls[i]).second) << f.name << " " << f.controls[i];
            int element = -1;
            EXPECT_EQ(FieldOfControl(f.controls[i], &element), &f);
            EXPECT_EQ(element, i);
        }
    EXPECT_EQ(FieldOfControl(0), nullptr);
    // Control ids that are not listed in the table, including the OK button's, resolve to no
    // field.
    EXPECT_EQ(FieldOfControl(1), nullptr) << "the OK button is no field";
}

TEST(ParameterFieldTable, PairsJoinALowAndAHighOfTheSameShapeInOneDialog) {
    int pairs = 0;
    for (const ConfigField& low : ConfigFields()) {
        if (!low.pair.highField)
            continue;
        ++pairs;
        SCOPED_TRACE(low.name);
        // The high side is found by name and must be the same kind of field in the same dialog, or
        // the pair could not be shown together.
        const ConfigField* high = FindConfigField(low.pair.highField);
        ASSERT_NE(high, nullptr);
        EXPECT_EQ(high->IsArray(), low.IsArray());
        EXPECT_EQ(high->dialog, low.dialog);
        EXPECT_EQ(high->checkedElements, low.checkedElements);
        EXPECT_FALSE(LoadText(low.pair.pairLabel).isEmpty());
    }
    EXPECT_EQ(pairs, 2) << "sensor current window and limits";
}

TEST(ParameterFieldTable, FieldOfFindsEveryMember) {
    for (const ConfigField& f : ConfigFields())
        EXPECT_EQ(&FieldOf(f.member), &f) << f.name;
    EXPECT_STREQ(FieldOf(&CConfig::outputRange).name, "outputRange");
}
