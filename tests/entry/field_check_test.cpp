/*
 * Tests the field-level checks, which take a ConfigField from the field table and run the matching
 * keystroke, range, pair or code rule with that field's limits, label and caption prefix. Each
 * case looks a field up by name and takes the control id of its element. It then compares the
 * Caught from the check with the expected message, arguments, prefix, label and control. Elements
 * that are unchecked and fields without rules must let any text or code through.
 */
#include "entry/caught.h"
#include "entry/field_check.h"

#include <gtest/gtest.h>

using namespace q720;
using q720::test::Catch;
using q720::test::Caught;

namespace {
// Looks a field up by its table name and fails the current test when there is none.
const ConfigField& Field(const char* name) {
    const ConfigField* f = FindConfigField(name);
    EXPECT_NE(f, nullptr) << name;
    return *f;
}
} // namespace

TEST(FieldRules, EachFieldChecksWithItsLimitsLabelAndPrefix) {
    // Chooses which of the two text checks a case calls.
    enum Step { Keystroke, Range };
    struct Case {
        const char* field;
        int element;
        Step step;
        const char* text;
        Caught::Kind kind;
        // Message id; not compared when the case expects Nothing.
        int message;
        const char* argument1;
        const char* argument2;
        const char* prefix;
    };
    // passNumber's 4294967297 exceeds 32 bits, yet still fails against 1 ... 9999. limitHigh[1]
    // keeps a six-digit mantissa limit, against machineFactor's five, so a field's own limits
    // apply rather than one shared set.
    const Case cases[] = {
        {"machineFactor", 0, Keystroke, "1.2345", Caught::Nothing, 0, "", "", ""},
        {"machineFactor", 0, Keystroke, "1.23456", Caught::Input, IDS_MAX_MANTISSA_DIGITS, "5", "",
         ""},
        {"machineFactor", 0, Range, "1E-8", Caught::Range, IDS_OUT_OF_RANGE, "1.0000E-07",
         "9.9999E+07", ""},
        {"machineFactor", 0, Range, "1E-7", Caught::Nothing, 0, "", "", ""},
        {"sensorCurrentMin", 0, Keystroke, "1.25", Caught::Input, IDS_ONE_DECIMAL, "", "", ""},
        {"sensorCurrentMin", 0, Range, "25.5", Caught::Range, IDS_OUT_OF_RANGE, "0.5", "25.0", ""},
        {"outputTimeConstant", 0, Keystroke, "10", Caught::Input, IDS_MAX_INTEGER_DIGITS, "1", "",
         ""},
        {"passNumber", 0, Keystroke, "12345", Caught::Input, IDS_MAX_DIGITS, "4", "", ""},
        {"passNumber", 0, Range, "4294967297", Caught::Range, IDS_OUT_OF_RANGE, "1", "9999", ""},
        {"delayTime", 0, Range, "2001", Caught::Range, IDS_OUT_OF_RANGE, "0", "2000", ""},
        {"configName", 0, Keystroke, "LINE-3", Caught::Nothing, 0, "", "", ""},
        {"configName", 0, Keystroke, "TOOLONG99", Caught::Input, IDS_TOO_MANY_CHARACTERS, "", "",
         ""},
        {"limitLow", 0, Range, "500001", Caught::Range, IDS_OUT_OF_RANGE, "0.0000", "5.0000E+05",
         "Limit 1 : "},
        {"limitHigh", 1, Keystroke, "1234567", Caught::Input, IDS_MAX_MANTISSA_DIGITS, "6", "",
         "Limit 2 : "},
        {"limitHigh", 1, Range, "0.05", Caught::Range, IDS_OUT_OF_RANGE, "0.10000", "5.0000E+05",
         "Limit 2 : "},
        // Limits 3 and 4 are carried unchecked; fields without rules take anything.
        {"limitLow", 2, Keystroke, "x", Caught::Nothing, 0, "", "", ""},
        {"limitLow", 3, Range, "-1", Caught::Nothing, 0, "", "", ""},
        {"fixTime", 0, Keystroke, "x", Caught::Nothing, 0, "", "", ""},
        {"fixTime", 0, Range, "-1", Caught::Nothing, 0, "", "", ""},
    };
    for (const Case& k : cases) {
        const ConfigField& field = Field(k.field);
        // controls is indexed by element, so the element must be below the field's count.
        const int control = field.controls[size_t(k.element)];
        const Caught c = Catch([&] {
            if (k.step == Keystroke)
                CheckFieldKeystroke(field, k.element, control, k.text);
            else
                CheckFieldRange(field, k.element, control, k.text);
        });
        const std::string context =
            std::string(k.field) + "[" + std::to_string(k.element) + "] '" + k.text + "'";
        EXPECT_EQ(c.kind, k.kind) << context;
        // A passing check has no message or arguments to compare.
        if (k.kind == Caught::Nothing)
            continue;
        EXPECT_EQ(c.message, k.message) << context;
        EXPECT_EQ(c.argument1, QLatin1String(k.argument1)) << context;
        EXPECT_EQ(c.argument2, QLatin1String(k.argument2)) << context;
        EXPECT_EQ(c.prefix, QLatin1String(k.prefix)) << context;
        // For keystroke and range faults, the label is always the field's own label.
        EXPECT_EQ(c.label, field.label) << context;
        EXPECT_EQ(c.control, control) << context;
    }
}

TEST(FieldRules, PairsCarryThePairLabelAndTheElementsPrefix) {
    // Equal values fail because low must be strictly below high. The fault carries the pair's
    // label, not limitLow's, along with element 1's prefix, and it names both ends as its
    // arguments.
    Caught c = Catch([] { CheckFieldPair(Field("limitLow"), 1, 566, "300", "300"); });
    EXPECT_EQ(c.kind, Caught::LowHigh);
    EXPECT_EQ(c.message, IDS_LOW_NOT_BELOW_HIGH);
    EXPECT_EQ(c.label, IDS_LIMIT_PAIR);
    EXPECT_EQ(c.prefix, "Limit 2 : ");
    EXPECT_EQ(c.argument1, "Limit Low");
    EXPECT_EQ(c.argument2, "Limit High");
    EXPECT_EQ(c.control, 566);

    // A field that is not an array gets an empty prefix, and the sensor pair has its own label.
    c = Catch([] { CheckFieldPair(Field("sensorCurrentMin"), 0, 538, "5.0", "4.0"); });
    EXPECT_EQ(c.kind, Caught::LowHigh);
    EXPECT_EQ(c.label, IDS_SENSOR_CURRENT_MONITORING);
    EXPECT_EQ(c.prefix, "");
    EXPECT_EQ(c.argument1, "Sensor Current Minimum");

    // Passing pairs, an unchecked limit and a field that is no pair's low end.
    EXPECT_EQ(Catch([] { CheckFieldPair(Field("limitLow"), 0, 565, "300", "300.1"); }).kind,
              Caught::Nothing);
    // Element 2 is unchecked, so even a reversed pair passes.
    EXPECT_EQ(Catch([] { CheckFieldPair(Field("limitLow"), 2, 567, "300", "1"); }).kind,
              Caught::Nothing);
    // machineFactor is no pair's low end, so CheckFieldPair does nothing for it.
    EXPECT_EQ(Catch([] { CheckFieldPair(Field("machineFactor"), 0, 514, "3", "1"); }).kind,
              Caught::Nothing);
}

TEST(FieldRules, CaptionPrefixOfArrayElements) {
    // Array elements are numbered from 1 in the prefix: element 0 gives "Limit 1 : ".
    EXPECT_EQ(FieldCaptionPrefix(Field("limitLow"), 0), "Limit 1 : ");
    EXPECT_EQ(FieldCaptionPrefix(Field("limitHigh"), 1), "Limit 2 : ");
    EXPECT_EQ(FieldCaptionPrefix(Field("machineFactor"), 0), "");
}

// A refused code is reported as a Range fault whose bounds are "0" and the table's last code, with
// the field's label and element prefix.
TEST(FieldRules, CodesStayWithinTheirTable) {
    struct Case {
        const char* field;
        int element;
        int code;
        const char* last; // the table's last code when refused, else empty
        const char* prefix;
    };
    // fixTime's code 10 is its last and passes; 11 and 200 are both refused with "10" as the upper
    // bound.
    const Case cases[] = {
        {"fixTime", 0, 10, "", ""},
        {"fixTime", 0, 11, "10", ""},
        {"fixTime", 0, 200, "10", ""},
        {"relayB", 0, 9, "8", ""},
        {"limitMode", 1, 2, "1", "Limit 2 : "},
        {"limitStatus", 0, 255, "1", "Limit 1 : "},
        // Limits 3 and 4 are carried unchecked; the protection bytes have no table.
        {"limitMode", 2, 200, "", ""},
        {"protectionBits1", 0, 255, "", ""},
    };
    for (const Case& k : cases) {
        const ConfigField& field = Field(k.field);
        const int control = field.controls[size_t(k.element)];
        const Caught c = Catch([&] { CheckFieldCode(field, k.element, control, k.code); });
        const std::string context =
            std::string(k.field) + "[" + std::to_string(k.element) + "] " + std::to_string(k.code);
        // An empty last means the case expects the code to pass.
        if (*k.last == '\0') {
            EXPECT_EQ(c.kind, Caught::Nothing) << context;
            continue;
        }
        EXPECT_EQ(c.kind, Caught::Range) << context;
        EXPECT_EQ(c.message, IDS_OUT_OF_RANGE) << context;
        EXPECT_EQ(c.argument1, "0") << context;
        EXPECT_EQ(c.argument2, QLatin1String(k.last)) << context;
        EXPECT_EQ(c.prefix, QLatin1String(k.prefix)) << context;
        EXPECT_EQ(c.label, field.label) << context;
        EXPECT_EQ(c.control, control) << context;
    }
}
