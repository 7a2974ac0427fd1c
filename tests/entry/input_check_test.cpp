/*
 * Tests CInputCheck's keystroke rules for real, fixed and integer digits and for names, and its
 * range rules for reals, fixed values, integers and low/high pairs. Every check gets one fixed
 * control id and label. Keystroke cases share KeystrokeCase and ExpectKeystroke: each gives two
 * limits, a text, and the message that stops it with its single argument. Range cases give bounds,
 * a text, and the bound texts expected in the out-of-range box. Where a text breaks several rules,
 * the expected message shows which rule is tested first.
 */
#include "entry/caught.h"
#include "entry/formats.h"
#include "entry/input_check.h"

#include <gtest/gtest.h>

using namespace q720;
using q720::test::Catch;
using q720::test::Caught;

namespace {

// Every check gets this control id and label, and every Caught must carry them back.
constexpr int kControl = 514;
constexpr StringId kLabel = IDS_MACHINE_FACTOR;

// One keystroke case: the limits, the text, and the message that stops it (0: it passes) with
// its argument.
struct KeystrokeCase {
    // The first limit of each check: mantissa digits for reals, integer digits for fixed values,
    // the digit count for integers, and the character count for names.
    int first;
    // The second limit: exponent digits for reals, decimals for fixed values, and unused (0) for
    // integers and names.
    int second;
    const char* text;
    int message;
    const char* argument;
};

// rule names the check in the failure text.
void ExpectKeystroke(const KeystrokeCase& k, const Caught& c, const char* rule) {
    const std::string context = std::string(rule) + " '" + k.text + "' (" +
                                std::to_string(k.first) + ", " + std::to_string(k.second) + ")";
    // Message 0 means the text must pass; the message actually caught is printed so a wrong
    // refusal is easy to see.
    if (k.message == 0) {
        EXPECT_EQ(c.kind, Caught::Nothing) << context << " gave " << c.message;
        return;
    }
    EXPECT_EQ(c.kind, Caught::Input) << context;
    EXPECT_EQ(c.message, k.message) << context;
    EXPECT_EQ(c.argument1, QLatin1String(k.argument)) << context;
    // Keystroke faults carry at most one argument; the second is always empty.
    EXPECT_EQ(c.argument2, QString()) << context;
    EXPECT_EQ(c.control, kControl) << context;
    EXPECT_EQ(c.label, kLabel) << context;
    // No prefix at this level; the field checks are the ones that add the element prefix.
    EXPECT_EQ(c.prefix, QString()) << context;
}

} // namespace

TEST(KeystrokeRules, RealDigits) {
    // "1.0000" counts five digits, the 1 and the four zeros after it, so a mantissa limit of 4
    // refuses it. "1E013" breaks both the exponent digit count and the exponent range, and the
    // range message is the one expected. "1E+-5" names the second sign, the one that breaks the
    // rule.
    const KeystrokeCase cases[] = {
        {5, 2, "", 0, ""},
        // Leading zeros and zeros before the first non-zero digit are free; later ones count.
        {5, 2, "0.00012", 0, ""},
        {2, 2, "0.00012", 0, ""},
        {1, 2, "0.00012", IDS_MAX_MANTISSA_DIGITS, "1"},
        {5, 2, "1.0000", 0, ""},
        {4, 2, "1.0000", IDS_MAX_MANTISSA_DIGITS, "4"},
        {5, 2, "100000", IDS_MAX_MANTISSA_DIGITS, "5"},
        {6, 2, "100000", 0, ""},
        {1, 2, "000.0001", 0, ""},
        // Exponent magnitude up to 12 either way; 5130 wins over a noted 5134.
        {5, 2, "1E-12", 0, ""},
        {5, 2, "1e+12", 0, ""},
        {5, 2, "1E-13", IDS_EXPONENT_RANGE, ""},
        {5, 2, "1E13", IDS_EXPONENT_RANGE, ""},
        {5, 2, "1E012", IDS_MAX_EXPONENT_DIGITS, "2"},
        {5, 2, "1E013", IDS_EXPONENT_RANGE, ""},
        {5, 1, "1E10", IDS_MAX_EXPONENT_DIGITS, "1"},
        // Signs only first and directly after the exponent symbol; the box names the sign.
        {5, 2, "-5", 0, ""},
        {5, 2, "+5", 0, ""},
        {5, 2, "2E-3", 0, ""},
        {5, 2, "5-", IDS_SIGN_POSITION, "-"},
        {5, 2, "5+", IDS_SIGN_POSITION, "+"},
        {5, 2, "1E5-", IDS_SIGN_POSITION, "-"},
        {5, 2, "1E+-5", IDS_SIGN_POSITION, "-"},
        {5, 2, "E5", IDS_EXPONENT_FIRST, ""},
        {5, 2, "e5", IDS_EXPONENT_FIRST, ""},
        {5, 2, "1E5E", IDS_ONE_EXPONENT, ""},
        {5, 2, "1E5e", IDS_ONE_EXPONENT, ""},
        {5, 2, "1.2.3", IDS_ONE_POINT, ""},
        {5, 2, "1.5E2.5", IDS_ONE_POINT, ""},
        // A point in the exponent: its digits count as exponent digits but add nothing to the
        // exponent's value, which is what the conversion reads on OK.
        {5, 2, "1E2.5", 0, ""},
        {5, 2, "1E9.9", 0, ""},
        {5, 2, "1E1.23", IDS_MAX_EXPONENT_DIGITS, "2"},
        // The first broken rule decides.
        {5, 2, "1.2.3E4E", IDS_ONE_POINT, ""},
        {1, 2, "12.3.4", IDS_MAX_MANTISSA_DIGITS, "1"},
        {5, 2, "1x", IDS_BAD_CHARACTER, ""},
        {5, 2, "1 ", IDS_BAD_CHARACTER, ""},
        {5, 2, "1,5", IDS_BAD_CHARACTER, ""},
        {5, 2, "\xB2", IDS_BAD_CHARACTER, ""},
    };
    for (const KeystrokeCase& k : cases)
        ExpectKeystroke(k, Catch([&] {
                            // Each case uses a fresh CInputCheck, so nothing is carried over from
                            // earlier cases.
                            CInputCheck().CheckRealDigits(kControl, k.text, kLabel, k.first,
                                                          k.second);
                        }),
                        "real");
}

TEST(KeystrokeRules, FixedDigits) {
    // Fixed texts allow only digits and a single point; signs and exponents are bad characters. A
    // bare ".5" or "12." passes, while leading zeros count against the integer limit, so "001" is
    // refused at 2. With one decimal allowed, the message is the one-decimal message with no
    // argument. With more allowed, it is IDS_MAX_DECIMALS with the limit as its argument.
    const KeystrokeCase cases[] = {
        {2, 1, "", 0, ""},
        {2, 1, "12.3", 0, ""},
        {2, 1, ".5", 0, ""},
        {2, 1, "12.", 0, ""},
        {2, 1, "123", IDS_MAX_INTEGER_DIGITS, "2"},
        {2, 1, "001", IDS_MAX_INTEGER_DIGITS, "2"},
        {2, 1, "1.23", IDS_ONE_DECIMAL, ""},
        {2, 2, "1.23", 0, ""},
        {2, 2, "1.234", IDS_MAX_DECIMALS, "2"},
        {1, 1, "1.2.", IDS_ONE_POINT, ""},
        {2, 1, "-1", IDS_BAD_CHARACTER, ""},
        {2, 1, "+1", IDS_BAD_CHARACTER, ""},
        {2, 1, "1e1", IDS_BAD_CHARACTER, ""},
        {2, 1, "1.x", IDS_BAD_CHARACTER, ""},
    };
    for (const KeystrokeCase& k : cases)
        ExpectKeystroke(k, Catch([&] {
                            CInputCheck().CheckFixedDigits(kControl, k.text, kLabel, k.first,
                                                           k.second);
                        }),
                        "fixed");
}

TEST(KeystrokeRules, IntegerDigitsAndNames) {
    // Only digits are allowed, and leading zeros count towards the limit. The character test runs
    // before the length test, so "1234a" is refused for its character.
    const KeystrokeCase integers[] = {
        {4, 0, "", 0, ""},
        {4, 0, "9999", 0, ""},
        {4, 0, "0001", 0, ""},
        {4, 0, "12345", IDS_MAX_DIGITS, "4"},
        {4, 0, "00001", IDS_MAX_DIGITS, "4"},
        {4, 0, "12a", IDS_BAD_CHARACTER, ""},
        {4, 0, "1234a", IDS_BAD_CHARACTER, ""}, // the character test comes first
        {4, 0, "-1", IDS_BAD_CHARACTER, ""},
        {4, 0, "1.0", IDS_BAD_CHARACTER, ""},
    };
    for (const KeystrokeCase& k : integers)
        ExpectKeystroke(
            k, Catch([&] { CInputCheck().CheckIntegerDigits(kControl, k.text, kLabel, k.first); }),
            "integer");

    // The passing name shows that letters, digits, '-' and '_' are accepted; blanks, points and a
    // non-ASCII byte are refused. Length is tested before characters.
    const KeystrokeCase names[] = {
        {8, 0, "", 0, ""},
        {8, 0, "LINE-3_a", 0, ""},
        {8, 0, "ABCDEFGHI", IDS_TOO_MANY_CHARACTERS, ""},
        {8, 0, "ABCDEFGH!", IDS_TOO_MANY_CHARACTERS, ""}, // the length is checked first
        {8, 0, "A B", IDS_BAD_CHARACTER, ""},
        {8, 0, "A.B", IDS_BAD_CHARACTER, ""},
        {8, 0, "LINE\xE4", IDS_BAD_CHARACTER, ""},
    };
    for (const KeystrokeCase& k : names)
        ExpectKeystroke(
            k, Catch([&] { CInputCheck().CheckName(kControl, k.text, kLabel, k.first); }), "name");
}

// Bounds are inclusive. A refusal's arguments are the bounds as the rule shows them: five
// significant digits for reals, one decimal for Fixed1, and plain integers.
TEST(RangeRules, InclusiveBoundsShownInTheRulesFormat) {
    enum Rule { Real, Fixed1, Integer };
    struct Case {
        Rule rule;
        double min;
        double max;
        const char* text;
        bool passes;
        const char* minText;
        const char* maxText;
    };
    // Empty text reads as 0, so it fails a minimum of 1e-7 but passes 0 ... 500000. "1E2.5" reads
    // as 100.
    const Case cases[] = {
        {Real, 1e-7, 9.9999e7, "1E-7", true, "", ""},
        {Real, 1e-7, 9.9999e7, "9.9999E7", true, "", ""},
        {Real, 1e-7, 9.9999e7, "1E-8", false, "1.0000E-07", "9.9999E+07"},
        {Real, 1e-7, 9.9999e7, "1E8", false, "1.0000E-07", "9.9999E+07"},
        {Real, 1e-7, 9.9999e7, "", false, "1.0000E-07", "9.9999E+07"},
        // Texts the conversion may read as NaN or infinity never pass.
        {Real, 1e-7, 9.9999e7, "nan", false, "1.0000E-07", "9.9999E+07"},
        {Real, 1e-7, 9.9999e7, "-NAN", false, "1.0000E-07", "9.9999E+07"},
        {Real, 1e-7, 9.9999e7, "inf", false, "1.0000E-07", "9.9999E+07"},
        {Real, 0, 500000, "", true, "", ""},
        {Real, 0, 500000, "500000", true, "", ""},
        {Real, 0, 500000, "1E2.5", true, "", ""},
        {Real, 0, 500000, "500000.1", false, "0.0000", "5.0000E+05"},
        {Real, 0, 500000, "-1E-12", false, "0.0000", "5.0000E+05"},
        {Fixed1, 0.5, 25, "0.5", true, "", ""},
        {Fixed1, 0.5, 25, "25", true, "", ""},
        {Fixed1, 0.5, 25, "0.4", false, "0.5", "25.0"},
        {Fixed1, 0.5, 25, "25.1", false, "0.5", "25.0"},
        {Fixed1, 0.5, 25, "nan", false, "0.5", "25.0"},
        {Integer, 1, 9999, "1", true, "", ""},
        {Integer, 1, 9999, "9999", true, "", ""},
        {Integer, 1, 9999, "0", false, "1", "9999"},
        {Integer, 1, 9999, "10000", false, "1", "9999"},
        // Beyond 32 bits the value saturates; wrapped, these would read as 1.
        {Integer, 1, 9999, "4294967297", false, "1", "9999"},
        {Integer, 1, 9999, "-4294967295", false, "1", "9999"},
        {Integer, -5, 5, "-5", true, "", ""},
        {Integer, 0, 2000, "-1", false, "0", "2000"},
    };
    for (const Case& k : cases) {
        // Declared const, so the range checks must be callable on a const CInputCheck.
        const CInputCheck check;
        const Caught c = Catch([&] {
            switch (k.rule) {
            case Real:
                check.CheckRealRange(kControl, k.text, kLabel, k.min, k.max);
                break;
            case Fixed1:
                check.CheckFixedRange(kControl, k.text, kLabel, k.min, k.max, 1);
                break;
            case Integer:
                // The bounds are stored as doubles in the table and converted back here; every
                // integer bound used is exact.
                check.CheckIntegerRange(kControl, k.text, kLabel, int32_t(k.min), int32_t(k.max));
                break;
            }
        });
        const std::string context = std::string("'") + k.text + "' in " +
                                    QByteArray::number(k.min).toStdString() + " ... " +
                                    QByteArray::number(k.max).toStdString();
        if (k.passes) {
            EXPECT_EQ(c.kind, Caught::Nothing) << context;
            continue;
        }
        EXPECT_EQ(c.kind, Caught::Range) << context;
        EXPECT_EQ(c.message, IDS_OUT_OF_RANGE) << context;
        EXPECT_EQ(c.argument1, QLatin1String(k.minText)) << context;
        EXPECT_EQ(c.argument2, QLatin1String(k.maxText)) << context;
        EXPECT_EQ(c.control, kControl) << context;
        EXPECT_EQ(c.label, kLabel) << context;
    }
}

// Matches the keystroke rule that lets "1E2.5" through: the conversion stops at the exponent's
// point, so the text reads as 1E2.
TEST(RangeRules, ExponentWithAPointReadsAsItsWholePart) {
    EXPECT_EQ(TextToReal(QByteArray("1E2.5")), 100.0);
}

TEST(RangeRules, LowMustBeStrictlyBelowHigh) {
    struct Case {
        const char* low;
        const char* high;
        bool passes;
    };
    const Case cases[] = {
        {"1", "2", true},    {"0", "0.1", true}, {"1E2.5", "101", true}, {"2", "2", false},
        {"2.0", "2", false}, {"3", "2", false},  {"nan", "5", false},    {"1", "nan", false},
    };
    for (const Case& k : cases) {
        const Caught c = Catch([&] {
            // The two end labels come back as the arguments "Limit Low" and "Limit High"; the
            // third id becomes the box label.
            CInputCheck().CheckLowHigh(565, k.low, k.high, IDS_LIMIT_PAIR_LOW, IDS_LIMIT_PAIR_HIGH,
                                       IDS_LIMIT_PAIR);
        });
        const std::string context = std::string(k.low) + " / " + k.high;
        if (k.passes) {
            EXPECT_EQ(c.kind, Caught::Nothing) << context;
            continue;
        }
        EXPECT_EQ(c.kind, Caught::LowHigh) << context;
        EXPECT_EQ(c.message, IDS_LOW_NOT_BELOW_HIGH) << context;
        EXPECT_EQ(c.control, 565) << context;
        EXPECT_EQ(c.label, IDS_LIMIT_PAIR) << context;
        EXPECT_EQ(c.argument1, "Limit Low") << context;
        EXPECT_EQ(c.argument2, "Limit High") << context;
    }
}
