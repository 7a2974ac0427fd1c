/*
 * Tests that CDeviceCommands puts each parameter block and command on the wire in the layout the
 * simulated instrument decodes, and reads it back. Each test builds a Bench, so a CDeviceCommands
 * talks through its seams to a fresh sim::Q720Device, then checks the payload of the device's last
 * request or the device's own stored state. Some tests use hand-picked fields with known
 * encodings. Others change every configuration field alone, through the one_field_change helpers,
 * to catch a block that drops or moves a field. The firmware version the object holds decides the
 * sensor block's layout, so tests either probe it or set it first.
 */
#include "comm/device_commands.h"

#include "bench.h"
#include "support/one_field_change.h"

#include <gtest/gtest.h>
#include <limits>

namespace q720 {
namespace {

using test::Bench;

// The payload of the last request the instrument received.
QByteArray LastPayload(const Bench& b) {
    // A request frame such as 04 01 '0' '0' 02 '=' 03 'A' '3' has six bytes before the payload: up
    // to and including the command character. It has three after: the end byte and two checksum
    // characters. The probe frame, with 9 bytes, has an empty payload.
    const QByteArray frame = b.device.LastRequest();
    return frame.mid(6, frame.size() - 9);
}

// One case edits a config, writes it, compares the payload with the expected text, reads the block
// back into a defaulted config and checks the fields that arrived.
struct WireCase {
    const char* name;
    void (*edit)(CConfig&);
    bool (*write)(CDeviceCommands&, const CConfig&);
    QByteArray payload;
    bool (*read)(CDeviceCommands&, CConfig&);
    void (*check)(const CConfig&);
};

const WireCase kWireCases[] = {
    {"time constant truncated to tenths",
     [](CConfig& c) {
         c.outputZero = 10;
         // 2.57 becomes 2.5, not 2.6. The check after the read proves that this field drops digits
         // rather than rounds them.
         c.outputTimeConstant = 2.57;
     },
     [](CDeviceCommands& d, const CConfig& c) { return d.WriteAnalogOutput(0, c); },
     "1.0000E+012.0000E+03000025",
     [](CDeviceCommands& d, CConfig& c) { return d.ReadAnalogOutput(0, c); },
     [](const CConfig& c) {
         EXPECT_EQ(c.outputTimeConstant, 2.5);
         EXPECT_EQ(c.outputZero, 10.0);
     }},
    {"sensor current rounded to tenths", [](CConfig& c) { c.sensorCurrentMin = 4.26; },
     [](CDeviceCommands& d, const CConfig& c) { return d.WriteSensor(0, c); },
     "1200000000430250010100", [](CDeviceCommands& d, CConfig& c) { return d.ReadSensor(0, c); },
     [](const CConfig& c) {
         EXPECT_EQ(c.sensorCurrentMin, 4.3);
         EXPECT_EQ(c.sensorCurrentMax, 25.0);
         EXPECT_EQ(c.sensorSupply, 12.0);
     }},
    {"name padded, read back without spaces", [](CConfig& c) { c.configName = "AB CD"; },
     [](CDeviceCommands& d, const CConfig& c) { return d.WriteConfigurationName(0, c); },
     "AB CD   ", [](CDeviceCommands& d, CConfig& c) { return d.ReadConfigurationName(0, c); },
     [](const CConfig& c) { EXPECT_EQ(c.configName, "ABCD"); }},
    {"machine factor as a real",
     [](CConfig& c) {
         c.machineFactor = 1234.5;
         c.fixTime = 10;
     },
     [](CDeviceCommands& d, const CConfig& c) { return d.WriteSystem(0, c); },
     "1.2345E+030A001.0000E+00", [](CDeviceCommands& d, CConfig& c) { return d.ReadSystem(0, c); },
     [](const CConfig& c) {
         EXPECT_EQ(c.machineFactor, 1234.5);
         EXPECT_EQ(c.fixTime, 10);
     }},
    {"limit 2 with its number first",
     [](CConfig& c) {
         c.limitLow[1] = 450;
         c.limitMode[1] = 1;
     },
     [](CDeviceCommands& d, const CConfig& c) { return d.WriteLimit(0, 2, c); },
     "024.5000E+025.0000E+020100",
     [](CDeviceCommands& d, CConfig& c) { return d.ReadLimit(0, 2, c); },
     [](const CConfig& c) {
         EXPECT_EQ(c.limitLow[1], 450.0);
         EXPECT_EQ(c.limitMode[1], 1);
         EXPECT_EQ(c.limitLow[0], 200.0);
     }},
    {"relay control with the delay last",
     [](CConfig& c) {
         c.relay4B = 8;
         c.delayTime = 42;
     },
     [](CDeviceCommands& d, const CConfig& c) { return d.WriteRelayControl(0, c); },
     "0203000000000008010042",
     [](CDeviceCommands& d, CConfig& c) { return d.ReadRelayControl(0, c); },
     [](const CConfig& c) {
         EXPECT_EQ(c.relay4B, 8);
         EXPECT_EQ(c.delayTime, 42);
         EXPECT_EQ(c.relayA, 2);
     }},
};

TEST(CommandsOnTheWire, FieldsOnTheWireAndBack) {
    for (const WireCase& c : kWireCases) {
        SCOPED_TRACE(c.name);
        Bench b;
        CDeviceCommands device(b.seams);
        // Setting the version directly fixes the sensor layout without a probe.
        device.SetFirmwareVersion(1.24);
        CConfig sent;
        c.edit(sent);
        ASSERT_TRUE(c.write(device, sent));
        EXPECT_EQ(LastPayload(b), c.payload);

        CConfig read;
        // The read starts from defaults, so checks on fields the edit left alone show that the
        // rest of the block came back as well.
        read.SetDefaults();
        ASSERT_TRUE(c.read(device, read));
        c.check(read);
        // A successful read leaves both change counters at exactly 1. The failing read in
        // NothingIsStoredWhenTheCommandFails leaves unwrittenChanges at 0.
        EXPECT_EQ(read.unwrittenChanges, 1U);
        EXPECT_EQ(read.unsavedChanges, 1U);
    }
}

// Every parameter block, limits 1 and 2 as the parameter procedures transfer them.
struct BlockTransfer {
    const char* block;
    bool (*write)(CDeviceCommands&, const CConfig&);
    bool (*read)(CDeviceCommands&, CConfig&);
};
// All seven blocks the parameter procedures transfer, in the order they are written and read.
const BlockTransfer kEveryBlock[] = {
    {"system", [](CDeviceCommands& d, const CConfig& c) { return d.WriteSystem(0, c); },
     [](CDeviceCommands& d, CConfig& c) { return d.ReadSystem(0, c); }},
    {"sensor", [](CDeviceCommands& d, const CConfig& c) { return d.WriteSensor(0, c); },
     [](CDeviceCommands& d, CConfig& c) { return d.ReadSensor(0, c); }},
    {"analog output",
     [](CDeviceCommands& d, const CConfig& c) { return d.WriteAnalogOutput(0, c); },
     [](CDeviceCommands& d, CConfig& c) { return d.ReadAnalogOutput(0, c); }},
    {"limit 1", [](CDeviceCommands& d, const CConfig& c) { return d.WriteLimit(0, 1, c); },
     [](CDeviceCommands& d, CConfig& c) { return d.ReadLimit(0, 1, c); }},
    {"limit 2", [](CDeviceCommands& d, const CConfig& c) { return d.WriteLimit(0, 2, c); },
     [](CDeviceCommands& d, CConfig& c) { return d.ReadLimit(0, 2, c); }},
    {"relay control",
     [](CDeviceCommands& d, const CConfig& c) { return d.WriteRelayControl(0, c); },
     [](CDeviceCommands& d, CConfig& c) { return d.ReadRelayControl(0, c); }},
    {"configuration name",
     [](CDeviceCommands& d, const CConfig& c) { return d.WriteConfigurationName(0, c); },
     [](CDeviceCommands& d, CConfig& c) { return d.ReadConfigurationName(0, c); }},
};

// What the instrument keeps: not the protection bytes and the pass number, which travel only in
// files, nor limits 3 and 4, which it lacks; nor the sensor input before firmware 1.24.
bool Travels(const test::FieldElement& which, double firmware) {
    // The field's name decides the rule. The element index decides only for the limit arrays,
    // where elements 2 and 3 are limits 3 and 4.
    const std::string name = which.field->name;
    if (name.starts_with("protectionBits") || name == "passNumber")
        return false;
    if (name.starts_with("limit") && which.element >= 2)
        return false;
    // At 1.23 sensorInput must neither reach the instrument nor come back. At 1.24 it must do
    // both.
    return name != "sensorInput" || firmware >= 1.24;
}

TEST(CommandsOnTheWire, EveryFieldTravelsAloneThroughTheInstrument) {
    // The simulated instrument decodes the fields its own way, so a block that forgets a field,
    // moves it or encodes it wrongly leaves a difference in its memory or in what is read back.
    const CConfig original;
    // Both firmware versions run, so the sensor block is exercised in its 20- and 22-character
    // forms.
    for (const char* firmware : {"1.24", "1.23"}) {
        SCOPED_TRACE(firmware);
        for (const test::FieldElement& which : test::EveryFieldElement()) {
            SCOPED_TRACE(which.Name());
            sim::DeviceSettings settings;
            settings.firmware = firmware;
            // Pacing is off, so each answer is complete at once and the hundreds of cases cost no
            // waiting.
            Bench b(settings, false);
            CDeviceCommands device(b.seams);
            double version = 0;
            // The probe stores the device's version in the object. That picks the sensor layout
            // and is compared with 1.24 in Travels.
            ASSERT_TRUE(device.ReadFirmwareVersion(0, version));
            const CConfig changed = test::WithOneChange(original, which);
            // This guards the helper itself. The change must touch exactly the named element, or a
            // later difference could not be pinned on a block.
            ASSERT_EQ(test::DifferingElements(original, changed), std::vector{which.Name()});
            // A field that does not travel must leave both the instrument and the read-back at the
            // original value. The instrument's comparison therefore also relies on its parameters
            // starting equal to a default CConfig.
            const CConfig& expected = Travels(which, version) ? changed : original;

            for (const BlockTransfer& t : kEveryBlock)
                ASSERT_TRUE(t.write(device, changed)) << "the " << t.block << " block failed";
            EXPECT_EQ(test::DifferingElements(expected, b.device.Parameters()),
                      std::vector<std::string>{})
                << "in the instrument";
            // The read starts from the original, so a block that skips a field leaves the original
            // value there. That is a difference exactly when the field should have travelled.
            CConfig back = original;
            for (const BlockTransfer& t : kEveryBlock)
                ASSERT_TRUE(t.read(device, back)) << "the " << t.block << " block";
            EXPECT_EQ(test::DifferingElements(expected, back), std::vector<std::string>{})
                << "read back";
        }
    }
}

TEST(CommandsOnTheWire, RequestFramesCarryAddressAndChecksum) {
    Bench b;
    CDeviceCommands device(b.seams);
    double version = 0;
    ASSERT_TRUE(device.ReadFirmwareVersion(0, version));
    // Address 0 goes out as the two characters "00" and is followed by the '=' command with no
    // payload.
    EXPECT_EQ(b.device.LastRequest(), QByteArray("\x04\x01"
                                                 "00\x02=\x03"
                                                 "A3"));
    EXPECT_EQ(version, 1.24);
    EXPECT_EQ(device.FirmwareVersion(), 1.24);

    sim::DeviceSettings seven;
    seven.address = 7;
    Bench b7(seven);
    CDeviceCommands device7(b7.seams);
    ASSERT_TRUE(device7.ReadFirmwareVersion(7, version));
    // Only the address digit changes, '0' to '7', a rise of 7. The checksum characters rise by the
    // same 7, from A3 to AA.
    EXPECT_EQ(b7.device.LastRequest(), QByteArray("\x04\x01"
                                                  "07\x02=\x03"
                                                  "A"
                                                  "A"));
}

TEST(CommandsOnTheWire, SensorBlockLengthFollowsTheFirmware) {
    // Four characters cannot carry 1.235; that version is set on the object directly.
    struct {
        QByteArray firmware;
        double version;
        int length;
    } const cases[] = {{"1.23", 0.0, 20}, {"1.24", 1.235, 22}, {"1.24", 0.0, 22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firmware.constData());
        SCOPED_TRACE(c.version);
        sim::DeviceSettings settings;
        settings.firmware = c.firmware;
        settings.parameters.sensorInput = 1;
        Bench b(settings);
        CDeviceCommands device(b.seams);
        double version = 0;
        ASSERT_TRUE(device.ReadFirmwareVersion(0, version));
        if (c.version != 0.0)
            device.SetFirmwareVersion(c.version);
        CConfig config;
        config.sensorInput = 1;
        ASSERT_TRUE(device.WriteSensor(0, config));
        EXPECT_EQ(LastPayload(b).size(), c.length);
        // The old block has no sensor input, which then reads as analog.
        ASSERT_TRUE(device.ReadSensor(0, config));
        // With 20 characters the input is neither sent nor read, so the config's 1 becomes 0.
        EXPECT_EQ(config.sensorInput, c.length == 22 ? 1 : 0);
    }
}

TEST(CommandsOnTheWire, IdentityAndMeasureData) {
    sim::DeviceSettings settings;
    settings.modelCode = "720U";
    settings.serialNumber = 87654321;
    Bench b(settings);
    // The status bytes must come back in the order they were set.
    b.device.SetStatusBytes({0x11, 0x02, 0x33, 0x44});
    b.device.SetFixedMeasure(sim::MeasureValues{1234.5, 56.78, 0x05});
    CDeviceCommands device(b.seams);

    QByteArray text;
    ASSERT_TRUE(device.ReadModelCode(0, text));
    EXPECT_EQ(text, "720U");
    ASSERT_TRUE(device.ReadCalibrationDate(0, text));
    EXPECT_EQ(text, "15.03.2006");
    int32_t serial = 0;
    ASSERT_TRUE(device.ReadSerialNumber(0, serial));
    EXPECT_EQ(serial, 87654321);
    std::array<uint8_t, 4> status{};
    ASSERT_TRUE(device.ReadStatusBytes(0, status));
    EXPECT_EQ(status, (std::array<uint8_t, 4>{0x11, 0x02, 0x33, 0x44}));
    MeasureValues measure;
    ASSERT_TRUE(device.ReadMeasureValues(0, measure));
    EXPECT_EQ(measure.actualValue, 1234.5);
    EXPECT_EQ(measure.analogOutputPercent, 56.78);
    EXPECT_EQ(measure.relayBits, 0x05);
}

TEST(CommandsOnTheWire, ServiceSequence) {
    Bench b;
    CDeviceCommands device(b.seams);
    ASSERT_TRUE(device.EnterServiceMode(0));
    // EnterServiceMode must put the instrument in service mode, checked below, before the
    // calibration and serial commands follow.
    EXPECT_EQ(LastPayload(b), "803514");
    EXPECT_TRUE(b.device.InServiceMode());

    std::array<int32_t, 6> values{};
    ASSERT_TRUE(device.ReadCalibrationValues(0, values));
    EXPECT_EQ(values, b.device.Settings().calibrationValues);
    values = {1, 2, -3, 4, 5, 6};
    ASSERT_TRUE(device.WriteCalibrationValues(0, values));
    // Each of the six values takes four characters. A negative one keeps its sign inside the
    // field, so -3 becomes "-003".
    EXPECT_EQ(LastPayload(b), "00010002-003000400050006");
    ASSERT_TRUE(device.WriteSerialNumber(0, 555));
    // The serial number is zero-padded to eight digits.
    EXPECT_EQ(LastPayload(b), "00000555");
    QByteArray sent;
    ASSERT_TRUE(device.WriteCalibrationDate(0, QDate(2024, 3, 5), sent));
    // 5 March 2024 is sent as day, month and two-digit year: "050324".
    EXPECT_EQ(sent, "050324");
    int32_t measured = 0;
    ASSERT_TRUE(device.ReadCalibrationMeasurement(0, 3, measured));
    EXPECT_EQ(measured, 890);
    ASSERT_TRUE(device.WriteCalibrationValue(0, 2047));
    // The value written goes into the instrument's output override.
    EXPECT_EQ(b.device.OutputOverride(), 2047);
    ASSERT_TRUE(device.StoreServiceData(0));
    // Leaving takes the instrument longer than its answer window without the extra time.
    ASSERT_TRUE(device.LeaveServiceMode(0));
    EXPECT_FALSE(b.device.InServiceMode());
    // The stored service data is checked only after leaving service mode. It must then hold the
    // serial number, values and date written above.
    EXPECT_EQ(b.device.StoredService().serialNumber, 555);
    EXPECT_EQ(b.device.StoredService().calibrationValues, values);
    EXPECT_EQ(b.device.StoredService().calibrationDate, "050324");
}

TEST(CommandsOnTheWire, NothingIsStoredWhenTheCommandFails) {
    Bench b;
    // The instrument answers the 'A' command once with error 0x0A. The expected box is answered
    // with OK so the engine can return.
    b.device.AddFault({sim::FaultKind::DeviceError, 'A', 1, 0x0A});
    b.messages.Expect(BoxAnswer::Ok);
    CDeviceCommands device(b.seams);
    CConfig config;
    config.machineFactor = 3.0;
    EXPECT_FALSE(device.ReadSystem(0, config));
    // The failed read must leave the config as it was: the machine factor is still 3.0, and no
    // change is counted.
    EXPECT_EQ(config.machineFactor, 3.0);
    EXPECT_EQ(config.unwrittenChanges, 0U);
}

TEST(CommandsOnTheWire, TimeConstantsBeyondTheFieldAreNeverSent) {
    // Infinite, NaN, out-of-range values of either sign, and even a finite 1000.0 are all refused
    // before any send.
    for (double seconds : {1e13, -1e13, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), 1000.0}) {
        SCOPED_TRACE(seconds);
        Bench b;
        b.messages.Expect(BoxAnswer::Ok);
        CDeviceCommands device(b.seams);
        CConfig config;
        config.outputTimeConstant = seconds;
        EXPECT_FALSE(device.WriteAnalogOutput(0, config));
        // A Sends count of 0 means no "transmit on" step happened at all. The only trace of the
        // refusal is the one box.
        EXPECT_EQ(b.Sends(), 0);
        ASSERT_EQ(b.messages.Boxes().size(), 1u);
        EXPECT_TRUE(b.messages.Boxes()[0].text.contains("can't be sent to Q720"));
    }
}

} // namespace
} // namespace q720
