/*
 * Tests the instrument-side field encoders and FieldReader. Each encoder keeps its field width,
 * clamping a value that does not fit to the nearest one that does. The reader accepts only the
 * forms the encoders produce, takes fields one after another from a single buffer, and stays
 * failed after its first error. The last test ties the checksum helpers to a hand-built frame.
 */
#include "sim/wire_fields.h"

#include <gtest/gtest.h>

namespace q720::sim {
namespace {

TEST(InstrumentSideEncoding, EncodersGiveTheFieldWidthWhateverTheValue) {
    EXPECT_EQ(EncodeReal(1234.5), "1.2345E+03");
    EXPECT_EQ(EncodeReal(0.0), "0.0000E+00");
    EXPECT_EQ(EncodeReal(0.001), "1.0000E-03");
    // No room for a sign or a third exponent digit: the nearest value that fits.
    EXPECT_EQ(EncodeReal(-5.0), "0.0000E+00");
    EXPECT_EQ(EncodeReal(1e120), "9.9999E+99");
    EXPECT_EQ(EncodeReal(1e-120), "0.0000E+00");

    // Scaled multiplies by the factor and rounds: 4.26 x 10 = 42.6 gives 43. 250 x 100 = 25000
    // needs five digits and clamps to 9999.
    EXPECT_EQ(EncodeScaled(4.26, 10), "0043");
    EXPECT_EQ(EncodeScaled(2.5, 10), "0025");
    EXPECT_EQ(EncodeScaled(12.0, 100), "1200");
    EXPECT_EQ(EncodeScaled(250.0, 100), "9999");
    // A negative value spends the first place on its sign, leaving three digits. -0.01 x 10 rounds
    // to zero and is written without a sign.
    EXPECT_EQ(EncodeScaled(-1.2, 10), "-012");
    EXPECT_EQ(EncodeScaled(-0.01, 10), "0000");

    EXPECT_EQ(EncodeInt(25, 4), "0025");
    EXPECT_EQ(EncodeInt(-499, 4), "-499");
    // -12500 cannot fit in three digits after the sign, so it clamps to -999.
    EXPECT_EQ(EncodeInt(-12500, 4), "-999");
    EXPECT_EQ(EncodeInt(123456789, 8), "99999999");

    EXPECT_EQ(EncodeHex(0x0A), "0A");
    EXPECT_EQ(EncodeText("AB CD", 8), "AB CD   ");
    EXPECT_EQ(EncodeText("LONGERTHAN8", 8), "LONGERTH");
}

TEST(InstrumentSideEncoding, ReaderTakesWellFormedFieldsInOrder) {
    FieldReader reader("1.2345E+030A0043-499AB CD   ");
    double real = 0, scaled = 0;
    uint8_t hex = 0;
    int32_t integer = 0;
    QByteArray text;
    EXPECT_TRUE(reader.Real(&real));
    EXPECT_TRUE(reader.Hex(&hex));
    EXPECT_TRUE(reader.Scaled(&scaled, 10));
    EXPECT_TRUE(reader.Int(&integer, 4));
    EXPECT_TRUE(reader.Text(&text, 8));
    EXPECT_TRUE(reader.Done());
    EXPECT_DOUBLE_EQ(real, 1234.5);
    EXPECT_EQ(hex, 0x0A);
    // "0043" read with factor 10 gives 4.3, not the 4.26 that was encoded: the scaling loses
    // precision.
    EXPECT_DOUBLE_EQ(scaled, 4.3);
    EXPECT_EQ(integer, -499);
    EXPECT_EQ(text, "AB CD   ");
}

TEST(InstrumentSideEncoding, ReaderRefusesWhatTheEncodingNeverProduces) {
    uint8_t hex = 0;
    double real = 0;
    int32_t integer = 0;
    EXPECT_FALSE(FieldReader("0a").Hex(&hex)); // lower case
    EXPECT_FALSE(FieldReader("G0").Hex(&hex));
    EXPECT_FALSE(FieldReader(" 1.000E+00").Real(&real));
    EXPECT_FALSE(FieldReader("1.0000E+0x").Real(&real));
    EXPECT_FALSE(FieldReader("00a1").Int(&integer, 4));
    EXPECT_FALSE(FieldReader("----").Int(&integer, 4));
    // A scaled field is four characters wide, so the three-character "-04" is refused.
    EXPECT_FALSE(FieldReader("-04").Scaled(&real, 10)); // too short
    EXPECT_FALSE(FieldReader("--12").Scaled(&real, 10));
    EXPECT_TRUE(FieldReader("-012").Scaled(&real, 10));
    EXPECT_DOUBLE_EQ(real, -1.2);

    // A failed field leaves the reader failed, and a leftover makes it not done.
    FieldReader reader("zz00");
    EXPECT_FALSE(reader.Hex(&hex));
    EXPECT_FALSE(reader.Hex(&hex));
    EXPECT_FALSE(reader.Ok());
    FieldReader longer("0000");
    EXPECT_TRUE(longer.Hex(&hex));
    EXPECT_FALSE(longer.Done());
}

TEST(InstrumentSideEncoding, ChecksumIsTheByteSumInUpperCaseHex) {
    // SOH through ETX of '=' to module 0.
    EXPECT_EQ(HexDigits(ByteSum("\x01"
                                "00\x02=\x03")),
              "A3");
}

} // namespace
} // namespace q720::sim
