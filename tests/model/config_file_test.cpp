/*
 * Pins the byte layout of the configuration file and how StoreConfig and LoadConfig treat it: a
 * length-prefixed header, version and name, then a fixed 171-byte block of little-endian reals,
 * bytes and 32-bit integers. Files are built with StoreConfig from DistinctConfig or the standard
 * set, or by hand with Bytes, and reals are read back with RealAt. The tests cover round trips,
 * the length forms of texts, 16-bit names, and the sensor input byte that versions not above 1.14
 * lack. They also check that refused files leave the target set untouched.
 */
#include "model/config_fields.h"
#include "model/config_file.h"
#include "support/distinct_config.h"
#include "support/one_field_change.h"

#include <QtEndian>
#include <bit>
#include <cstring>
#include <gtest/gtest.h>

using namespace q720;
using q720::test::DistinctConfig;
using Status = ConfigLoadResult::Status;

namespace {

// Builds file bytes field by field, to write layouts the program itself never writes.
struct Bytes {
    QByteArray b;
    // The single length byte only fits texts shorter than 255 bytes, which is all these files use;
    // longer forms are added with Raw.
    Bytes& Text(const QByteArray& s) {
        b += char(s.size());
        b += s;
        return *this;
    }
    Bytes& Raw(const QByteArray& s) {
        b += s;
        return *this;
    }
    Bytes& U8(uint8_t v) {
        b += char(v);
        return *this;
    }
    Bytes& U16(uint16_t v) {
        v = qToLittleEndian(v);
        b.append(reinterpret_cast<const char*>(&v), 2);
        return *this;
    }
    Bytes& U32(uint32_t v) {
        v = qToLittleEndian(v);
        b.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    Bytes& Real(double d) {
        // A real is its 64-bit pattern written as two little-endian 32-bit halves, low half first,
        // which gives the same eight bytes RealAt reads back.
        return U32(uint32_t(std::bit_cast<uint64_t>(d)))
            .U32(uint32_t(std::bit_cast<uint64_t>(d) >> 32));
    }
};

double RealAt(const QByteArray& f, int offset) {
    uint64_t v;
    // memcpy reads from any offset without an unaligned load. The value is then taken as
    // little-endian whatever the host's byte order.
    std::memcpy(&v, f.constData() + offset, 8);
    return std::bit_cast<double>(qFromLittleEndian(v));
}

// The bytes of a file of the given version, with or without the sensor input byte.
QByteArray OldFile(const QByteArray& version, bool withSensorInput) {
    Bytes f;
    f.Text("Q720-Configuration-File").Text(version).Text("OLD");
    // File order: the machine factor, two code bytes, five reals, and two bytes before the
    // optional sensor input. Then the output zero and full scale, the output range and one real.
    // Then four limits of low, high, mode and status, nine code bytes ending in the actuator
    // selection, the delay time, four protection bytes and the pass number.
    f.Real(2.0).U8(1).U8(2).Real(3.0).Real(4.0).Real(5.0).Real(6.0).Real(7.0).U8(0).U8(1);
    if (withSensorInput)
        f.U8(1);
    f.Real(8.0).Real(9.0).U8(2).Real(1.5);
    for (int k = 0; k < 4; ++k)
        f.Real(10.0 + k).Real(20.0 + k).U8(1).U8(0);
    f.Raw(QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x02", 9)).U32(99);
    f.Raw(QByteArray("\x11\x22\x33\x44", 4)).U32(4321);
    return f.b;
}

} // namespace

TEST(ParameterFile, StandardDocumentHasTheStandardLayout) {
    const QByteArray f = StoreConfig(CConfig{});
    // 201 bytes: 24 for the length-prefixed header, 5 for the version, 1 for the empty name's
    // length byte, and 171 parameter bytes starting at P = 30.
    ASSERT_EQ(f.size(), 201);
    EXPECT_EQ(f.left(24), QByteArray("\x17Q720-Configuration-File"));
    EXPECT_EQ(f.mid(24, 5), QByteArray("\x04"
                                       "1.15"));
    EXPECT_EQ(f[29], 0) << "empty configuration name";
    const int P = 30;
    struct Field {
        int offset;
        double value;
    };
    // Offsets follow from the sizes, 8 bytes per real and 1 per code. The real after the codes at
    // P + 8 and P + 9 therefore starts at P + 10, and each limit record takes 8 + 8 + 1 + 1 = 18
    // bytes from P + 78.
    for (Field r : {Field{P, 1.0},
                    {P + 10, 1.0},
                    {P + 18, 12.0},
                    {P + 26, 0.0},
                    {P + 34, 1.5},
                    {P + 42, 25.0},
                    {P + 53, 0.0},
                    {P + 61, 2000.0},
                    {P + 70, 0.0},
                    {P + 78, 200.0},
                    {P + 86, 300.0},
                    {P + 96, 400.0},
                    {P + 104, 500.0}})
        EXPECT_EQ(RealAt(f, r.offset), r.value) << "offset " << r.offset;
    struct Byte {
        int offset;
        uint8_t value;
    };
    // P + 150 and P + 151 hold the relay codes 2 and 3, P + 158 holds the actuator selection 1,
    // and P + 163 to P + 166 hold the protection bytes.
    for (Byte r : {Byte{P + 8, 0},
                   {P + 9, 0},
                   {P + 50, 1},
                   {P + 51, 1},
                   {P + 52, 0},
                   {P + 69, 0},
                   {P + 150, 2},
                   {P + 151, 3},
                   {P + 158, 1},
                   {P + 163, 0},
                   {P + 166, 0}})
        EXPECT_EQ(uint8_t(f[r.offset]), r.value) << "offset " << r.offset;
    EXPECT_EQ(f.mid(P + 167, 4), QByteArray("\x94\x1c\x00\x00", 4)) << "pass number 7316";
}

TEST(ParameterFile, EveryFieldSitsAtItsOffset) {
    CConfig c = DistinctConfig();
    c.delayTime = -42; // a file keeps the sign the line refuses
    // Mode and status unlike each other in every limit, so their order shows.
    c.limitMode = {1, 0, 1, 0};
    c.limitStatus = {0, 1, 0, 1};
    const QByteArray f = StoreConfig(c);
    // DistinctConfig's name is six bytes long, so every parameter sits six bytes further on than
    // in the standard file.
    const int P = 30 + 6;
    ASSERT_EQ(f.size(), 201 + 6);
    EXPECT_EQ(RealAt(f, P), c.machineFactor);
    EXPECT_EQ(f[P + 8], 10);
    EXPECT_EQ(f[P + 9], 5);
    EXPECT_EQ(RealAt(f, P + 10), 0.1);
    EXPECT_EQ(RealAt(f, P + 18), 24.0);
    EXPECT_EQ(RealAt(f, P + 26), 2.5);
    EXPECT_EQ(RealAt(f, P + 34), 4.3);
    EXPECT_EQ(RealAt(f, P + 42), 20.0);
    EXPECT_EQ(f.mid(P + 50, 3), QByteArray("\x00\x00\x01", 3)) << "alarm, sensor type, input";
    EXPECT_EQ(RealAt(f, P + 53), 10.0);
    EXPECT_EQ(RealAt(f, P + 61), 3000.0);
    EXPECT_EQ(f[P + 69], 1);
    EXPECT_EQ(RealAt(f, P + 70), 2.5);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(RealAt(f, P + 78 + 18 * k), c.limitLow[k]);
        EXPECT_EQ(RealAt(f, P + 86 + 18 * k), c.limitHigh[k]);
        EXPECT_EQ(f[P + 94 + 18 * k], c.limitMode[k]);
        EXPECT_EQ(f[P + 95 + 18 * k], c.limitStatus[k]);
    }
    EXPECT_EQ(f.mid(P + 150, 9), QByteArray("\x08\x07\x01\x02\x04\x05\x06\x01\x02", 9));
    EXPECT_EQ(f.mid(P + 159, 4), QByteArray("\xd6\xff\xff\xff", 4)) << "delay time -42";
    EXPECT_EQ(f.mid(P + 163, 4), QByteArray("\x81\x42\x03\xa5", 4));
    EXPECT_EQ(f.mid(P + 167, 4), QByteArray("\x40\xe2\x01\x00", 4));
}

TEST(ParameterFile, RoundTrips) {
    CConfig original = DistinctConfig();
    // The change flags are raised on the original to show that loading clears them instead of
    // copying them.
    original.unwrittenChanges = original.unsavedChanges = 1;
    CConfig loaded;
    ConfigLoadResult r = LoadConfig(StoreConfig(original), loaded);
    ASSERT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.version, "1.15");
    EXPECT_TRUE(SameParameters(original, loaded));
    EXPECT_EQ(loaded.unwrittenChanges, 0u) << "loading never raises a change flag";
    EXPECT_EQ(loaded.unsavedChanges, 0u);

    // A 1.15 file read and stored again is the same file, byte for byte.
    const QByteArray file = StoreConfig(original);
    EXPECT_EQ(StoreConfig(loaded), file);
}

TEST(ParameterFile, EveryFieldRoundTripsAlone) {
    // A field the layout forgets, or stores and loads at different places, comes back as it was
    // or moves another field.
    const CConfig original;
    for (const test::FieldElement& which : test::EveryFieldElement()) {
        SCOPED_TRACE(which.Name());
        const CConfig changed = test::WithOneChange(original, which);
        // The helpers first confirm that exactly one element differs, so a failure after loading
        // points at that element alone.
        ASSERT_EQ(test::DifferingElements(original, changed), std::vector{which.Name()});
        // The load target starts equal to the original, so the element matches the changed set
        // only if the load really assigns it.
        CConfig loaded = original;
        ASSERT_EQ(LoadConfig(StoreConfig(changed), loaded).status, Status::Ok);
        EXPECT_EQ(test::DifferingElements(changed, loaded), std::vector<std::string>{});
        EXPECT_TRUE(SameParameters(changed, loaded)) << "reals bit for bit";
    }
}

TEST(ParameterFile, TextLengthForms) {
    struct Case {
        int length;
        QByteArray prefix;
    };
    // Lengths up to 254 take one byte. From 255 on, 0xFF is followed by a 16-bit little-endian
    // length, so 300 gives FF 2C 01. 0xFFFE and above cannot be 16-bit lengths, because 0xFFFE
    // marks a 16-bit text and 0xFFFF a 32-bit length, so 70000 gives FF FF FF 70 11 01 00.
    for (const Case& k :
         {Case{254, QByteArray("\xfe", 1)}, Case{255, QByteArray("\xff\xff\x00", 3)},
          Case{300, QByteArray("\xff\x2c\x01", 3)}, Case{0xFFFD, QByteArray("\xff\xfd\xff", 3)},
          Case{0xFFFE, QByteArray("\xff\xff\xff\xfe\xff\x00\x00", 7)},
          Case{70000, QByteArray("\xff\xff\xff\x70\x11\x01\x00", 7)}}) {
        SCOPED_TRACE(k.length);
        CConfig c;
        c.configName = QByteArray(k.length, 'n');
        const QByteArray f = StoreConfig(c);
        EXPECT_EQ(f.mid(29, k.prefix.size()), k.prefix);
        // The prefix and the text replace the standard file's single empty-name byte, e.g. 201 - 1
        // + 3 + 300 = 503 bytes for a 300-byte name.
        EXPECT_EQ(f.size(), 201 - 1 + k.prefix.size() + k.length);
        CConfig back;
        ASSERT_EQ(LoadConfig(f, back).status, Status::Ok);
        EXPECT_EQ(back.configName, c.configName);
    }
}

TEST(ParameterFile, SixteenBitTextsAreConvertedTo8Bit) {
    // A name stored as 16-bit characters: 0xFF, 0xFFFE, then the character count and the text.
    QByteArray file = StoreConfig(CConfig{});
    QByteArray wide("\xff\xfe\xff\x04"
                    "A\0\xe4\0\xac\x20\x42\x04",
                    12);
    // The wide text replaces the empty name's length byte at offset 29. A character with no 8-bit
    // form, the Cyrillic one here, comes back as '?'.
    file.replace(29, 1, wide);
    CConfig c;
    ASSERT_EQ(LoadConfig(file, c).status, Status::Ok);
    EXPECT_EQ(c.configName, QByteArray("A\xe4\x80?")) << "A, a-umlaut, euro sign, Cyrillic";
    // The pass number still reads correctly, so loading went on at the right offset after the 12
    // bytes of the wide name.
    EXPECT_EQ(c.passNumber, 7316);
}

TEST(ParameterFile, OlderVersionsLackTheSensorInput) {
    struct Case {
        QByteArray version;
        bool hasSensorInput;
    };
    // The version's leading number decides. Up to 1.14, including 0.9, .5, a leading space or
    // trailing letters, the byte is absent, while 1.141 and 1.15 have it.
    for (const Case& k :
         {Case{"1.14", false}, Case{"1.0", false}, Case{"0.9", false}, Case{" 1.14", false},
          Case{".5", false}, Case{"1.14x", false}, Case{"1.141", true}, Case{"1.15", true}}) {
        SCOPED_TRACE(k.version.constData());
        CConfig c;
        // The set starts with sensorInput 1, so a file without the byte must reset it to 0 rather
        // than leave it.
        c.sensorInput = 1;
        ConfigLoadResult r = LoadConfig(OldFile(k.version, k.hasSensorInput), c);
        ASSERT_EQ(r.status, Status::Ok);
        EXPECT_EQ(r.version, k.version);
        EXPECT_EQ(c.configName, "OLD");
        EXPECT_EQ(c.sensorType, 1);
        EXPECT_EQ(c.sensorInput, k.hasSensorInput ? 1 : 0);
        // The fields after the sensor input land right, so the layout shifted by exactly that one
        // byte.
        EXPECT_EQ(c.outputZero, 8.0);
        EXPECT_EQ(c.outputRange, 2);
        EXPECT_EQ(c.limitHigh[3], 23.0);
        EXPECT_EQ(c.actuatorSelection, 2);
        EXPECT_EQ(c.delayTime, 99);
        EXPECT_EQ(c.protectionBits4, 0x44);
        EXPECT_EQ(c.passNumber, 4321);
    }
}

TEST(ParameterFile, RefusedFiles) {
    const QByteArray good = StoreConfig(DistinctConfig());
    QByteArray newer = good;
    // Offset 25 is the version text, just after its length byte at 24.
    newer.replace(25, 4, "1.16");
    QByteArray otherDevice = good;
    otherDevice.replace(0, 24, "\x19QX1720-Configuration-File");
    // Both keep the file up to the name's length byte and then claim an enormous length. The load
    // refuses this as truncated, since the file is far shorter.
    QByteArray hugeName = good.left(29) + QByteArray("\xff\xff\xff\xff\xff\xff\x7f", 7);
    QByteArray hugeWide = good.left(29) + QByteArray("\xff\xfe\xff\xff\xff\xff\xff\xff\x7f", 9);
    struct Case {
        const char* what;
        QByteArray bytes;
        Status status;
        QByteArray version;
    };
    const Case cases[] = {
        {"empty file", QByteArray(), Status::Truncated, ""},
        {"header only", good.left(24), Status::Truncated, ""},
        {"other device's header", otherDevice, Status::NotConfigFile, ""},
        {"header in lower case", QByteArray(good).replace(1, 4, "q720"), Status::NotConfigFile, ""},
        {"text file", QByteArray("\x0bhello world\n"), Status::NotConfigFile, ""},
        // Its first byte claims a header longer than the file, as any short text file does.
        {"short text file", QByteArray("hello world\n"), Status::Truncated, ""},
        {"newer version", newer, Status::NewerVersion, "1.16"},
        {"newer version, more digits",
         QByteArray(good).replace(24, 5,
                                  "\x05"
                                  "1.151"),
         Status::NewerVersion, "1.151"},
        {"one byte short", good.left(good.size() - 1), Status::Truncated, "1.15"},
        // Without a number the layout is unknown: read as 1.14 every later field would be off.
        {"version no number", OldFile("abc", false), Status::Truncated, "abc"},
        {"version empty", OldFile("", false), Status::Truncated, ""},
        {"version nan", OldFile("nan", false), Status::Truncated, "nan"},
        {"version a lone point", OldFile(".", false), Status::Truncated, "."},
        {"1.14 version over a 1.15 layout one byte short of it", OldFile("1.15", false),
         Status::Truncated, "1.15"},
        {"name claims 2 GiB", hugeName, Status::Truncated, "1.15"},
        {"16-bit name claims 2 G characters", hugeWide, Status::Truncated, "1.15"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CConfig c;
        c.machineFactor = 77;
        ConfigLoadResult r = LoadConfig(k.bytes, c);
        EXPECT_EQ(r.status, k.status);
        // The version is reported whenever it was read, even for a refused file. It is empty when
        // the file ends before it or does not start with the configuration header.
        EXPECT_EQ(r.version, k.version);
        EXPECT_EQ(c.machineFactor, 77) << "a refused file assigns nothing";
    }
    // Bytes after the last field are no concern of the format.
    CConfig c;
    EXPECT_EQ(LoadConfig(good + "trailing", c).status, Status::Ok);
}
