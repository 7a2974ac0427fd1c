/*
 * Tests the texts shown for field values. It covers range bounds as the error box prints them and
 * ValueText of a standard CConfig in each display format. It also covers CodeText lookups that end
 * with their table and PrintableText's escaping of control characters. Fields are looked up by
 * name in the field table.
 */
#include "entry/field_text.h"
#include "entry/printable_text.h"

#include <gtest/gtest.h>

using namespace q720;

namespace {
// Looks a field up by its table name and fails the current test when there is none.
const ConfigField& Field(const char* name) {
    const ConfigField* f = FindConfigField(name);
    EXPECT_NE(f, nullptr) << name;
    return *f;
}
} // namespace

// BoundsTexts formats min and max by the field's rule: five significant digits for reals, one
// decimal for the sensor currents, and plain integers for delayTime and passNumber.
TEST(FieldText, RangeBoundsReadAsTheErrorBoxShowsThem) {
    struct Case {
        const char* field;
        const char* min;
        const char* max;
    };
    const Case cases[] = {
        {"machineFactor", "1.0000E-07", "9.9999E+07"},
        {"minDisplayedActual", "1.0000E-12", "9.9999E+12"},
        {"sensorCurrentMin", "0.5", "25.0"},
        {"sensorCurrentMax", "0.5", "25.0"},
        {"outputZero", "0.0000", "5.0000E+05"},
        {"outputFull", "1.0000", "5.0000E+05"},
        {"outputTimeConstant", "0.0000", "9.9999E+12"},
        {"limitLow", "0.0000", "5.0000E+05"},
        {"limitHigh", "0.10000", "5.0000E+05"},
        {"delayTime", "0", "2000"},
        {"passNumber", "1", "9999"},
    };
    for (const Case& k : cases) {
        auto [min, max] = BoundsTexts(Field(k.field).range);
        EXPECT_EQ(min, QLatin1String(k.min)) << k.field;
        EXPECT_EQ(max, QLatin1String(k.max)) << k.field;
    }
}

TEST(FieldText, StandardValuesInTheirDisplayFormats) {
    CConfig c;
    c.relayB = 8;
    c.limitStatus[1] = 1;
    c.outputRange = 6; // beyond the table: only the number is known
    // A Latin-1 byte; the expected text is U+00E4, so ValueText reads the name as Latin-1.
    c.configName = "LINE\xE4";
    struct Case {
        const char* field;
        int element;
        QString text;
    };
    // Elements not changed above keep CConfig's standard values, such as limitLow[1] at 400.00.
    const Case cases[] = {
        {"machineFactor", 0, "1.0000"},
        {"sensorSupply", 0, "12.00"},
        {"sensorCurrentMin", 0, "1.5"},
        {"outputTimeConstant", 0, "0.0"},
        {"outputFull", 0, "2000.0"},
        {"limitLow", 1, "400.00"},
        {"limitStatus", 1, "Off"},
        {"fixTime", 0, "2 ms"},
        {"relayA", 0, "Limit 1"},
        {"relayB", 0, "Off"},
        {"actuatorSelection", 0, "Binary Input B1"},
        {"sensorType", 0, "Active"},
        {"outputRange", 0, "6"},
        {"protectionBits1", 0, "0"},
        {"passNumber", 0, "7316"},
        {"configName", 0, QStringLiteral("LINE\u00E4")},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ValueText(c, Field(k.field), k.element), k.text) << k.field;
}

TEST(FieldText, CodeTextsEndWithTheirTable) {
    // 10 is fixTime's last code; one past it gives an empty QString, not a number.
    EXPECT_EQ(CodeText(Field("fixTime"), 10), "5 s");
    EXPECT_EQ(CodeText(Field("fixTime"), 11), QString());
    EXPECT_EQ(CodeText(Field("outputRange"), 5), "1 ... 5 mA");
    EXPECT_EQ(CodeText(Field("acknowledgeB"), 2), "with (hold function, relay inactive)");
    EXPECT_EQ(CodeText(Field("alarmDefinition"), 2), QString());
    // A field without a code table gives an empty text for any code.
    EXPECT_EQ(CodeText(Field("passNumber"), 0), QString()) << "no table";
}

TEST(EscapedControlCharacters, ControlCharactersAreEscapedTheRestKept) {
    // Non-ASCII letters and backslashes stay as they are. Newline, CR and tab get C-style escapes.
    // Any other control character, DEL and 0x9B included, becomes \x with two lower-case hex
    // digits.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("PUMP-7"), QStringLiteral("PUMP-7")},
        {QString::fromUtf8("Kühler C:\\q720 ß"), QString::fromUtf8("Kühler C:\\q720 ß")},
        {QStringLiteral("a\nb\rc\td"), QStringLiteral("a\\nb\\rc\\td")},
        {QString(QChar(0)) + QStringLiteral("rest"), QStringLiteral("\\x00rest")},
        {QStringLiteral("\x1b]0;owned\x07"), QStringLiteral("\\x1b]0;owned\\x07")},
        {QString(QChar(0x7F)) + QChar(0x9B), QStringLiteral("\\x7f\\x9b")},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(PrintableText(text), shown) << text.toStdString();
}
