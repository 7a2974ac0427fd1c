/*
 * Tests the formatting and parsing helpers. The formatting side covers FormatReal's five
 * significant digits, FormatFixed, FormatLong, FormatHexByte and FormatC, and their use of the
 * point under a German locale. The parsing side covers TextUpToBlank, SetBit and TestBit on 8- and
 * 16-bit values, and TextToReal and TextToLong on junk, overflow and underflow.
 */
#include "entry/formats.h"

#include <clocale>
#include <gtest/gtest.h>

using namespace q720;

// Fixed notation is used while five significant digits fit, so 12345 gives "12345." with a
// trailing point. Larger values switch to a mantissa and exponent, with 123456 rounding to
// 1.2346E+05.
TEST(Formats, RealsShowFiveSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& k : {Case{0, "0.0000"},
                          {1, "1.0000"},
                          {0.1, "0.10000"},
                          {0.5, "0.50000"},
                          {25, "25.000"},
                          {-12.5, "-12.500"},
                          {12345, "12345."},
                          {123456, "1.2346E+05"},
                          {500000, "5.0000E+05"},
                          {0.00012345, "0.00012345"},
                          {1e-7, "1.0000E-07"},
                          {1e-12, "1.0000E-12"},
                          {9.9999e7, "9.9999E+07"},
                          {9.9999e12, "9.9999E+12"},
                          {-1.5e-5, "-1.5000E-05"},
                          // Exponents of three digits keep all of them: a value from a file must
                          // not read as another.
                          {1e150, "1.0000E+150"},
                          {-2.5e-200, "-2.5000E-200"}})
        EXPECT_EQ(FormatReal(k.value), k.text) << k.value;
}

TEST(Formats, FixedDecimalsIntegersAndHexBytes) {
    EXPECT_EQ(FormatFixed(0.5, 1), "0.5");
    EXPECT_EQ(FormatFixed(25, 1), "25.0");
    EXPECT_EQ(FormatFixed(4.26, 1), "4.3");
    EXPECT_EQ(FormatFixed(12, 2), "12.00");
    const QString huge = FormatFixed(1e200, 1); // 200 digits: long texts are not cut off
    // 1e200 as a double prints 200 integer digits, which with ".0" gives 202 characters.
    EXPECT_EQ(huge.size(), 202);
    EXPECT_TRUE(huge.endsWith(".0"));
    // Decimal counts other than those used above, here 0 and 3, give an empty text.
    EXPECT_EQ(FormatFixed(1, 0), "");
    EXPECT_EQ(FormatFixed(1, 3), "");
    EXPECT_EQ(FormatLong(7316), "7316");
    EXPECT_EQ(FormatLong(-42), "-42");
    // The most negative 32-bit value is formatted in full.
    EXPECT_EQ(FormatLong(INT32_MIN), "-2147483648");
    // Always two upper-case hex digits, padded with a leading zero.
    EXPECT_EQ(FormatHexByte(0), "00");
    EXPECT_EQ(FormatHexByte(10), "0A");
    EXPECT_EQ(FormatHexByte(0xA3), "A3");
    EXPECT_EQ(FormatHexByte(255), "FF");
}

TEST(Formats, IgnoreTheLocalesDecimalComma) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // A copy is kept because the pointer setlocale returns may be overwritten by the next
    // setlocale call.
    const std::string saved = previous ? previous : "C";
    // Tries two common names for a German locale and skips the test if neither exists.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE"))
        GTEST_SKIP() << "no German locale on this machine";
    EXPECT_EQ(FormatReal(-12.5), "-12.500");
    EXPECT_EQ(FormatFixed(0.5, 1), "0.5");
    EXPECT_EQ(FormatC("%.4E", 1234.5), "1.2345E+03") << "the wire's real field";
    // Restores the saved locale so later tests run under the one they started with.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Formats, TextEndsAtTheFirstBlank) {
    EXPECT_EQ(TextUpToBlank(QByteArray("ABC DEF")), "ABC");
    EXPECT_EQ(TextUpToBlank(QByteArray("ABC")), "ABC");
    // A leading blank ends the text at once.
    EXPECT_EQ(TextUpToBlank(QByteArray(" ABC")), "");
    EXPECT_EQ(TextUpToBlank(QByteArray()), "");
    EXPECT_EQ(TextUpToBlank(QStringLiteral("AB CD")), "AB");
}

TEST(Formats, SingleBitsAreSetClearedAndTested) {
    uint8_t b = 0x10;
    // Bit 0 is the least significant: 0x10 | 0x01 | 0x80 = 0x91.
    SetBit(b, 0, true);
    SetBit(b, 7, true);
    EXPECT_EQ(b, 0x91);
    // Clearing bit 4 takes 0x91 to 0x81.
    SetBit(b, 4, false);
    EXPECT_EQ(b, 0x81);
    EXPECT_TRUE(TestBit(b, 7));
    EXPECT_FALSE(TestBit(b, 6));
    uint16_t w = 0;
    SetBit(w, 15, true);
    EXPECT_EQ(w, 0x8000);
    EXPECT_TRUE(TestBit(w, 15));
    EXPECT_FALSE(TestBit(w, 7));
}

TEST(Formats, TextToNumbers) {
    struct Real {
        const char* text;
        double value;
    };
    // Leading spaces are skipped and trailing junk ignored. Text that starts with no number,
    // including "--1", reads as 0, and an exponent too large reads as HUGE_VAL.
    for (const Real& k : {Real{"1.15", 1.15},
                          {"  1.141abc", 1.141},
                          {"abc", 0},
                          {"", 0},
                          {"-2.5E+03", -2500},
                          {"+.5", 0.5},
                          {"1.", 1},
                          {"--1", 0},
                          {"1.2345E+03", 1234.5},
                          {"1e999", HUGE_VAL}})
        EXPECT_EQ(TextToReal(QByteArray(k.text)), k.value) << k.text;
    struct Long {
        const char* text;
        int32_t value;
    };
    // Values beyond 32 bits saturate at INT32_MAX or INT32_MIN instead of wrapping.
    for (const Long& k : {Long{"007", 7},
                          {" -42x", -42},
                          {"", 0},
                          {"x1", 0},
                          {"+13", 13},
                          {"99999999999", INT32_MAX},
                          {"-99999999999", INT32_MIN}})
        EXPECT_EQ(TextToLong(QByteArray(k.text)), k.value) << k.text;
}

TEST(Formats, TinyNumbersWithoutExponentReadAsZero) {
    // Beyond the smallest double, however it is written: never infinity.
    const QByteArray tiny = "0." + QByteArray(400, '0') + "1";
    // Underflow without an exponent gives 0, never infinity.
    EXPECT_EQ(TextToReal(tiny), 0.0);
    // A 401-digit integer overflows to HUGE_VAL, just as an exponent of 999 does.
    EXPECT_EQ(TextToReal("1" + QByteArray(400, '0')), HUGE_VAL);
}
