#include "comm/ascii_buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace q720 {
namespace {

enum class Field { Hex, Real, Scaled, Integer };

struct NumberCase {
    const char* name;
    Field field;
    int param; // factor of a scaled value, width of an integer
    double value;
    QByteArray wire;
    double readBack;
};

void Append(CAsciiBuffer& buffer, Field field, int param, double value) {
    switch (field) {
    case Field::Hex:
        buffer.AppendHexByte(static_cast<uint8_t>(value));
        break;
    case Field::Real:
        buffer.AppendReal(value);
        break;
    case Field::Scaled:
        buffer.AppendScaled(value, param);
        break;
    case Field::Integer:
        buffer.AppendInteger(static_cast<int64_t>(value), param);
        break;
    }
}

double Pop(CAsciiBuffer& buffer, Field field, int param) {
    switch (field) {
    case Field::Hex:
        return buffer.PopHexByte();
    case Field::Real:
        return buffer.PopReal();
    case Field::Scaled:
        return buffer.PopScaled(param);
    case Field::Integer:
        return buffer.PopInteger(param);
    }
    return 0;
}

const NumberCase kNumbers[] = {
    {"hex byte", Field::Hex, 0, 0xA5, "A5", 0xA5},
    {"hex byte with leading zero", Field::Hex, 0, 7, "07", 7},
    {"real", Field::Real, 0, 1234.5, "1.2345E+03", 1234.5},
    {"real zero", Field::Real, 0, 0.0, "0.0000E+00", 0.0},
    {"real negative zero has no sign", Field::Real, 0, -0.0, "0.0000E+00", 0.0},
    {"real rounded to five digits", Field::Real, 0, 0.000123456, "1.2346E-04", 0.00012346},
    {"real rounding up the exponent", Field::Real, 0, 9.99999, "1.0000E+01", 10.0},
    {"current x10 to the nearest", Field::Scaled, 10, 4.26, "0043", 4.3},
    {"time constant x10", Field::Scaled, 10, 2.5, "0025", 2.5},
    {"supply x100", Field::Scaled, 100, 12.0, "1200", 12.0},
    // Read back as the text times 0.01, which is not the double nearest to 99.99.
    {"largest x100", Field::Scaled, 100, 99.99, "9999", 9999 * 0.01},
    {"tiny negative rounds to zero", Field::Scaled, 10, -0.04, "0000", 0.0},
    {"integer of 4", Field::Integer, 4, 25, "0025", 25},
    {"integer of 8", Field::Integer, 8, 12345678, "12345678", 12345678},
    {"integer zero", Field::Integer, 4, 0, "0000", 0},
    {"negative integer within the width", Field::Integer, 4, -120, "-120", -120},
    {"negative scaled within the width", Field::Scaled, 10, -0.5, "-005", -0.5},
};

TEST(WireEncoding, NumberFieldsEncodeAndDecode) {
    for (const NumberCase& c : kNumbers) {
        SCOPED_TRACE(c.name);
        CAsciiBuffer buffer;
        Append(buffer, c.field, c.param, c.value);
        EXPECT_TRUE(buffer.Sendable());
        EXPECT_EQ(buffer.ToByteArray(), c.wire);
        EXPECT_EQ(Pop(buffer, c.field, c.param), c.readBack);
        EXPECT_EQ(buffer.Length(), 0);
    }
}

TEST(WireEncoding, TextIsPaddedAndCutAndReadBackWithoutSpaces) {
    struct {
        QByteArray text;
        int width;
        QByteArray wire;
        QByteArray readBack;
    } const cases[] = {
        {"AB CD", 8, "AB CD   ", "ABCD"},
        {"LINE-3-EXTRA", 8, "LINE-3-E", "LINE-3-E"},
        {"", 8, "        ", ""},
        {" 720I", 4, " 720", "720"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.constData());
        CAsciiBuffer buffer;
        buffer.AppendText(c.text, c.width);
        EXPECT_EQ(buffer.ToByteArray(), c.wire);
        EXPECT_EQ(buffer.PopText(c.width), c.readBack);
    }
}

TEST(WireEncoding, PopsTakeFieldsFromTheEnd) {
    CAsciiBuffer buffer;
    buffer.AppendReal(1.5);
    buffer.AppendHexByte(0x0C);
    buffer.AppendText("AB", 2);
    EXPECT_EQ(buffer.ToByteArray(), "1.5000E+000CAB");
    EXPECT_EQ(buffer.PopText(2), "AB");
    EXPECT_EQ(buffer.PopHexByte(), 0x0C);
    EXPECT_EQ(buffer.PopReal(), 1.5);
}

TEST(WireEncoding, HexDigitsOtherThanUpperCaseCountAsZero) {
    struct {
        QByteArray wire;
        uint8_t value;
    } const cases[] = {{"FF", 0xFF}, {"a5", 0x05}, {"G1", 0x01}, {"0a", 0x00}, {"  ", 0x00}};
    for (const auto& c : cases) {
        CAsciiBuffer buffer;
        buffer.Assign(reinterpret_cast<const uint8_t*>(c.wire.constData()), 2);
        EXPECT_EQ(buffer.PopHexByte(), c.value) << c.wire.constData();
    }
}

// A value that the fixed layout cannot carry must not shift every later field of the frame.
TEST(WireEncoding, ValuesThatDoNotFitTheirFieldAreRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const NumberCase cases[] = {
        {"negative real", Field::Real, 0, -1.0, "", 0},
        {"real with a three-digit exponent", Field::Real, 0, 1e100, "", 0},
        {"infinite real", Field::Real, 0, inf, "", 0},
        {"not a number", Field::Real, 0, std::nan(""), "", 0},
        {"scaled beyond four digits", Field::Scaled, 10, 1000.0, "", 0},
        {"negative scaled beyond four characters", Field::Scaled, 100, -10.0, "", 0},
        {"huge scaled", Field::Scaled, 100, 1e300, "", 0},
        {"integer beyond four digits", Field::Integer, 4, 10000, "", 0},
        {"negative integer beyond four characters", Field::Integer, 4, -1000, "", 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAsciiBuffer buffer;
        buffer.AppendHexByte(0x01);
        Append(buffer, c.field, c.param, c.value);
        EXPECT_FALSE(buffer.Sendable());
        EXPECT_FALSE(buffer.Rejected().isEmpty());
        EXPECT_EQ(buffer.ToByteArray(), "01");
        buffer.Clear();
        EXPECT_TRUE(buffer.Sendable());
    }
}

TEST(WireEncoding, NothingIsWrittenPastTheCapacity) {
    CAsciiBuffer buffer;
    for (int i = 0; i < 30; ++i)
        buffer.AppendHexByte(0x41);
    EXPECT_EQ(buffer.Length(), 40);
    EXPECT_FALSE(buffer.Sendable());

    const QByteArray many(100, 'x');
    buffer.Assign(reinterpret_cast<const uint8_t*>(many.constData()), many.size());
    EXPECT_EQ(buffer.Length(), CAsciiBuffer::kCapacity);
}

TEST(WireEncoding, PopsFromAShortBufferDecodeWhatIsLeft) {
    CAsciiBuffer buffer;
    buffer.AppendText("12", 2);
    EXPECT_EQ(buffer.PopReal(), 12.0);
    EXPECT_EQ(buffer.Length(), 0);
    EXPECT_EQ(buffer.PopInteger(8), 0);
    EXPECT_EQ(buffer.PopText(8), "");
    EXPECT_EQ(buffer.PopHexByte(), 0);
}

TEST(WireEncoding, TextEndsAtAZeroByte) {
    const uint8_t data[] = {'A', 'B', 0, 'C', ' '};
    CAsciiBuffer buffer;
    buffer.Assign(data, 5);
    EXPECT_EQ(buffer.PopText(5), "AB");
}

} // namespace
} // namespace q720
