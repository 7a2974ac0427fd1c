/*
 * Tests Q720Device, the simulated instrument that takes raw request bytes and returns reply bytes.
 * Helpers build framed requests (Request), wrap an expected reply with its checksum (Response),
 * feed bytes and collect the reply (Exchange, Feed) and read a reply's status (Status). The tests
 * cover framing and addressing, writing and reading back the parameter memory with its separate
 * EEPROM copy, service mode entered by a code and left with or without storing, and measure values
 * and status bytes driven by the time passed in. Each test builds fresh devices from
 * DeviceSettings, so state carries over only within one test.
 */
#include "sim/q720_device.h"

#include "support/frames.h"

#include <gtest/gtest.h>

namespace q720::sim {
namespace {

using test::Exchange;
using test::Request;
using test::Response;
using test::Status;

// Default settings except the firmware, which decides how long the sensor block is.
Q720Device WithFirmware(const QByteArray& firmware) {
    DeviceSettings settings;
    settings.firmware = firmware;
    return Q720Device(settings);
}

TEST(DeviceFraming, RequestHelperBuildsTheFrameThePcSends) {
    // The layout is 04 01, two address digits, STX, the command, ETX and two upper-case hex
    // checksum characters.
    EXPECT_EQ(Request('=').toHex(' '), "04 01 30 30 02 3d 03 41 33");
    // Address 7 goes out as the digits "07".
    EXPECT_EQ(Request('=', {}, 7), QByteArray("\x04\x01"
                                              "07\x02=\x03"
                                              "AA"));
}

TEST(DeviceParameterMemory, ReadCommandsAnswerByteExactWithStandardValues) {
    struct Case {
        QByteArray firmware;
        QByteArray request;
        QByteArray reply; // checksum digits included: worked out by hand
    };
    // Each reply is STX, the command, two status digits, the data, ETX and the checksum. Firmware
    // 1.23 leaves the last two characters off the C block.
    const Case cases[] = {
        {"1.24", Request('='),
         "\x02=001.24\x03"
         "67"},
        {"1.24", Request('<'),
         "\x02<00720I\x03"
         "83"},
        {"1.24", Request(':'),
         "\x02:0012345678\x03"
         "43"},
        {"1.24", Request('8'),
         "\x02"
         "800150306\x03"
         "CC"},
        {"1.24", Request('A'),
         "\x02"
         "A001.0000E+0000001.0000E+00\x03"
         "44"},
        {"1.24", Request('C'),
         "\x02"
         "C001200000000150250010100\x03"
         "DA"},
        {"1.23", Request('C'),
         "\x02"
         "C0012000000001502500101\x03"
         "7A"},
        {"1.24", Request('E'),
         "\x02"
         "E000.0000E+002.0000E+03000000\x03"
         "AB"},
        {"1.24", Request('G', "01"),
         "\x02G002.0000E+023.0000E+020000\x03"
         "51"},
        {"1.24", Request('G', "02"),
         "\x02G004.0000E+025.0000E+020000\x03"
         "55"},
        {"1.24", Request('I'),
         "\x02I000203000000000000010000\x03"
         "D4"},
        {"1.24", Request('K'),
         "\x02K00        \x03"
         "B0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.toHex(' ').toStdString() + " firmware " + c.firmware.toStdString());
        // A fresh device per case, so no write from an earlier case shows up.
        Q720Device device = WithFirmware(c.firmware);
        EXPECT_EQ(Exchange(device, c.request), c.reply);
    }
}

TEST(DeviceFraming, BrokenRequestsGetNakAndChangeNothing) {
    const QByteArray nak("\x15");
    QByteArray wrongSum = Request('B', "2.0000E+000102"
                                       "5.0000E+00");
    // Only the last checksum character changes, so the payload stays valid and just the sum is
    // wrong.
    wrongSum[wrongSum.size() - 1] = wrongSum[wrongSum.size() - 1] == '0' ? '1' : '0';
    QByteArray lowerSum = Request('='); // checksum A3, sent as a3
    // The second-to-last byte is the first checksum digit; the same value in lower case is
    // refused.
    lowerSum[lowerSum.size() - 2] = 'a';

    Q720Device device;
    EXPECT_EQ(Exchange(device, wrongSum), nak);
    EXPECT_EQ(Exchange(device, lowerSum), nak);
    // Nothing was written, yet both refused frames count as requests.
    EXPECT_DOUBLE_EQ(device.Parameters().machineFactor, 1.0);
    EXPECT_EQ(device.RequestCount(), 2);

    // An old instrument takes 20 sensor characters: the 22 of a newer one leave no ETX in place.
    Q720Device old = WithFirmware("1.23");
    // Six header bytes plus 21 data characters: where the old firmware wants ETX after 20
    // characters it finds a data character.
    EXPECT_EQ(Exchange(old, Request('D', "1500010000200300020200").left(27)), nak);
}

TEST(DeviceFraming, GarbageAndCutRequestsBeforeAFrameAreSkipped) {
    Q720Device device;
    const QByteArray answer = Response("\x02=001.24\x03");
    // Leading bytes, even a stray NAK, STX and ETX, are passed over until a frame starts.
    EXPECT_EQ(Exchange(device, "xyz\x15\x02\x03" + Request('=')), answer);
    // A request cut short by a new one: only the new one is answered.
    EXPECT_EQ(Exchange(device, Request('A').left(6) + Request('=')), answer);
    // A non-digit in the address drops that start too.
    EXPECT_EQ(Exchange(device, "\x04\x01"
                               "0x" +
                                   Request('=')),
              answer);
    // Only the three complete frames count; skipped bytes are not requests.
    EXPECT_EQ(device.RequestCount(), 3);
}

TEST(DeviceFraming, TextPayloadsMayHoldAnyByte) {
    Q720Device device;
    // The length is given explicitly; the text holds the EOT and ETX bytes, which the fixed-length
    // field must take as data.
    const QByteArray name("A\x04"
                          "B\x03"
                          "C  D",
                          8);
    EXPECT_EQ(Exchange(device, Request('L', name)), Response("\x02L00\x03"));
    EXPECT_EQ(device.Parameters().configName, QByteArray("A\x04"
                                                         "B\x03"
                                                         "C  D"));
}

TEST(DeviceFraming, AnswersOnlyItsOwnAddress) {
    Q720Device device;
    // "(none)" means no reply; a frame for another address is not even counted.
    EXPECT_EQ(Exchange(device, Request('=', {}, 7)), "(none)");
    EXPECT_EQ(device.RequestCount(), 0);

    DeviceSettings settings;
    settings.address = 7;
    Q720Device seven(settings);
    EXPECT_EQ(Exchange(seven, Request('=', {}, 0)), "(none)");
    EXPECT_EQ(Exchange(seven, Request('=', {}, 7)), Response("\x02=001.24\x03"));
}

TEST(DeviceFraming, UnknownCommandGetsDeviceError) {
    Q720Device device;
    // An unknown command gets status 01 and no data.
    EXPECT_EQ(Exchange(device, Request('Z', "123")), Response("\x02Z01\x03"));
}

TEST(DeviceParameterMemory, WrittenParametersReadBackInTheirEncoding) {
    struct Case {
        char write;
        QByteArray payload;
        QByteArray read; // request that reads the group back
        QByteArray data; // its response data
    };
    const Case cases[] = {
        {'B', "1.2345E+030A031.5000E+01", Request('A'), "1.2345E+030A031.5000E+01"},
        {'D', "1500010000430250020301", Request('C'), "1500010000430250020301"},
        // The time constant goes out as tenths, truncated, and comes back as a scaled value.
        {'F', "1.0000E+023.0000E+03040025", Request('E'), "1.0000E+023.0000E+03040025"},
        {'H', "027.0000E+028.0000E+020102", Request('G', "02"), "7.0000E+028.0000E+020102"},
        {'J', "0102030405060708090123", Request('I'), "0102030405060708090123"},
        // Inner blanks stay in the instrument; the PC removes them when it decodes.
        {'L', "AB CD   ", Request('K'), "AB CD   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.write));
        Q720Device device;
        const QByteArray ok = Response("\x02" + QByteArray(1, c.write) + "00\x03");
        EXPECT_EQ(Exchange(device, Request(c.write, c.payload)), ok);
        const QByteArray answer = Exchange(device, c.read);
        // Drops the four bytes before the data (STX, command, two status digits) and the three
        // after (ETX and two checksum characters).
        EXPECT_EQ(answer.mid(4, answer.size() - 7), c.data);
    }

    Q720Device device;
    Exchange(device, Request('F', "1.0000E+023.0000E+03040025"));
    // The field "0025" is in tenths, so 25 gives 2.5.
    EXPECT_DOUBLE_EQ(device.Parameters().outputTimeConstant, 2.5);
    Exchange(device, Request('D', "1500010000430250020301"));
    EXPECT_DOUBLE_EQ(device.Parameters().sensorCurrentMin, 4.3);
    // With firmware 1.24 the last two characters of the D block, "01", set sensorInput.
    EXPECT_EQ(device.Parameters().sensorInput, 1);
    // Limits 3 and 4 are not on the wire.
    EXPECT_DOUBLE_EQ(device.Parameters().limitLow[2], 0.0);
}

TEST(DeviceParameterMemory, OldFirmwareExchangesTheSensorBlockWithoutSensorInput) {
    Q720Device device = WithFirmware("1.23");
    // Parameters() is writable, so the test seeds a value the old block must leave alone.
    device.Parameters().sensorInput = 1;
    EXPECT_EQ(Exchange(device, Request('D', "15000100004302500203")), Response("\x02"
                                                                               "D00\x03"));
    EXPECT_EQ(device.Parameters().sensorType, 3);
    EXPECT_EQ(device.Parameters().sensorInput, 1); // not on the wire, so untouched
    // Seven framing bytes plus the 20 data characters of the old block.
    EXPECT_EQ(Exchange(device, Request('C')).size(), 7 + 20);
}

TEST(DeviceParameterMemory, BadFieldsAreRefusedWithoutChangingTheMemory) {
    struct Case {
        QByteArray request;
        int status;
    };
    const Case cases[] = {
        {Request('B', "1.2345E+030a031.5000E+01"), kStatusBadField},     // lower-case hex
        {Request('B', "1.2345E+030A03 1.500E+01"), kStatusBadField},     // blank in a real
        {Request('F', "1.0000E+023.0000E+0306002x"), kStatusBadField},   // letter in an integer
        {Request('F', "1.0000E+023.0000E+03060025"), kStatusOutOfRange}, // no output range 6
        {Request('H', "037.0000E+028.0000E+020102"), kStatusOutOfRange}, // limit 3
        {Request('G', "04"), kStatusOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.toStdString());
        Q720Device device;
        // A copy taken before the request, to show a refused request changes nothing.
        const CConfig before = device.Parameters();
        const QByteArray answer = Exchange(device, c.request);
        EXPECT_EQ(Status(answer), c.status);
        // The data field keeps its length, so the PC sees the status and not a short frame.
        EXPECT_EQ(answer.size(), 7 + device.ResponseLength(c.request[5]));
        EXPECT_DOUBLE_EQ(device.Parameters().machineFactor, before.machineFactor);
        EXPECT_DOUBLE_EQ(device.Parameters().outputZero, before.outputZero);
        EXPECT_EQ(device.Parameters().fixTime, before.fixTime);
    }
}

TEST(DeviceParameterMemory, EepromKeepsWhatTheStoreCommandSaved) {
    Q720Device device;
    // A B write changes the working parameters only, not the EEPROM.
    Exchange(device, Request('B', "2.0000E+000102"
                                  "5.0000E+00"));
    EXPECT_DOUBLE_EQ(device.Parameters().machineFactor, 2.0);
    EXPECT_DOUBLE_EQ(device.Eeprom().machineFactor, 1.0);

    // Feed returns the whole Reply, so its delay can be checked as well as its bytes.
    std::optional<Reply> reply = test::Feed(device, Request('@'));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes, Response("\x02@00\x03"));
    EXPECT_EQ(reply->delayMs, device.Settings().eepromDelayMs);
    EXPECT_DOUBLE_EQ(device.Eeprom().machineFactor, 2.0);
    // The last real in the B payload, 5.0, is stored as minDisplayedActual.
    EXPECT_DOUBLE_EQ(device.Eeprom().minDisplayedActual, 5.0);
    EXPECT_EQ(device.EepromStoreCount(), 1);
}

TEST(DeviceServiceCommands, ServiceCommandsNeedTheServiceCode) {
    Q720Device device;
    for (const QByteArray& request :
         {Request(';', "00000001"), Request('*'), Request('6'), Request('7', QByteArray(24, '0')),
          Request('9', "010124"), Request('0', "03"), Request('3', "2047")}) {
        SCOPED_TRACE(request.toStdString());
        const QByteArray answer = Exchange(device, request);
        EXPECT_EQ(Status(answer), kStatusNotInService);
        EXPECT_EQ(answer.size(), 7 + device.ResponseLength(request[5]));
    }
    // A wrong code is refused and the device stays out of service mode.
    EXPECT_EQ(Status(Exchange(device, Request('(', "123456"))), kStatusWrongCode);
    EXPECT_FALSE(device.InServiceMode());
    EXPECT_EQ(Exchange(device, Request('(', "803514")), Response("\x02(00\x03"));
    EXPECT_TRUE(device.InServiceMode());
    // '6' returns the six factory calibration values as four-character fields.
    EXPECT_EQ(Exchange(device, Request('6')), Response("\x02"
                                                       "600"
                                                       "0410"
                                                       "4000"
                                                       "-120"
                                                       "0000"
                                                       "0045"
                                                       "0890\x03"));
}

TEST(DeviceServiceCommands, ServiceDataLastOnlyWhenStored) {
    Q720Device device;
    Exchange(device, Request('(', "803514"));
    // In service mode ';' writes the serial number and ':' reads it back at once.
    EXPECT_EQ(Status(Exchange(device, Request(';', "87654321"))), 0);
    EXPECT_EQ(Exchange(device, Request(':')), Response("\x02:0087654321\x03"));
    // Leaving without '*' drops the change.
    std::optional<Reply> leave = test::Feed(device, Request(')'));
    ASSERT_TRUE(leave);
    EXPECT_EQ(leave->delayMs, device.Settings().leaveServiceDelayMs);
    EXPECT_FALSE(device.InServiceMode());
    // Without '*' the change is lost and the standard serial number returns.
    EXPECT_EQ(Exchange(device, Request(':')), Response("\x02:0012345678\x03"));

    Exchange(device, Request('(', "803514"));
    Exchange(device, Request(';', "87654321"));
    // Six calibration values in four-character fields, including "-001" for -1.
    Exchange(device, Request('7', "0100300001230000-0010999"));
    Exchange(device, Request('9', "241224"));
    // '*' stores the service data, so it outlasts leaving service mode.
    Exchange(device, Request('*'));
    Exchange(device, Request(')'));
    EXPECT_EQ(Exchange(device, Request(':')), Response("\x02:0087654321\x03"));
    EXPECT_EQ(Exchange(device, Request('8')), Response("\x02"
                                                       "800241224\x03"));
    EXPECT_EQ(device.StoredService().calibrationValues,
              (std::array<int32_t, 6>{100, 3000, 123, 0, -1, 999}));
}

TEST(DeviceServiceCommands, CalibrationDriveAndMeasurement) {
    Q720Device device;
    // With nothing pinned, the output drive shows in the measure reply.
    device.SetFixedMeasure(std::nullopt);
    Exchange(device, Request('(', "803514"));
    // Drive values stop at 4095, so 4096 is out of range.
    EXPECT_EQ(Status(Exchange(device, Request('3', "4096"))), kStatusOutOfRange);
    EXPECT_EQ(Status(Exchange(device, Request('3', "4095"))), 0);
    EXPECT_EQ(device.OutputOverride(), 4095);
    // Bytes 14 to 19 are the output percent field; the full drive of 4095 reads 100.00.
    EXPECT_EQ(Exchange(device, Request('?')).mid(14, 6), "100.00");
    // Channel 3 reads the sensor current: 27 mA are the factory's end value 890.
    EXPECT_EQ(Exchange(device, Request('0', "03")), Response("\x02"
                                                             "0000890\x03"));
    // Channel 8 is out of range.
    EXPECT_EQ(Status(Exchange(device, Request('0', "08"))), kStatusOutOfRange);
    Exchange(device, Request(')'));
    // Leaving service mode ends the drive.
    EXPECT_FALSE(device.OutputOverride());
}

// The hardware follows the factory calibration values: what the meters show is what a
// calibration must find again.
TEST(DeviceServiceCommands, OutputQuartzAndSensorFollowTheFactoryValues) {
    struct Case {
        const char* model;
        int32_t drive;
        double level;
    };
    // Values {410, 4000, ...}: zero output at 410, full scale at 4000.
    const Case cases[] = {{"720I", 1128, 0.004},
                          {"720I", 4000, 0.02},
                          {"720I", 0, 0.0},
                          {"720U", 1128, 2.0},
                          {"720U", 4000, 10.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        DeviceSettings settings;
        settings.modelCode = c.model;
        Q720Device device(settings);
        int changes = 0;
        // The observer runs once when the drive sets a level and once when leaving service mode
        // clears it.
        device.SetOutputObserver([&changes](const Q720Device&) { ++changes; });
        // Outside a service drive there is no output level.
        EXPECT_FALSE(device.OutputLevel());
        Exchange(device, Request('(', "803514"));
        Exchange(device, Request('3', QByteArray::number(c.drive).rightJustified(4, '0')));
        ASSERT_TRUE(device.OutputLevel());
        EXPECT_NEAR(*device.OutputLevel(), c.level, 1e-12);
        Exchange(device, Request(')'));
        EXPECT_FALSE(device.OutputLevel());
        EXPECT_EQ(changes, 2);
    }

    DeviceSettings settings;
    settings.sensorCurrentMa = 0.5;
    Q720Device device(settings);
    EXPECT_DOUBLE_EQ(device.QuartzFrequency(), 1952.62);
    Exchange(device, Request('(', "803514"));
    // 0.5 mA reads as 45, matching the factory value 0045 shown by '6'.
    EXPECT_EQ(Exchange(device, Request('0', "03")), Response("\x02"
                                                             "0000045\x03"));
    // Leaving service mode without having driven the output changes nothing there.
    int changes = 0;
    device.SetOutputObserver([&changes](const Q720Device&) { ++changes; });
    Exchange(device, Request(')'));
    EXPECT_EQ(changes, 0);
}

TEST(DeviceMeasureData, MeasureValuesFollowTheTime) {
    struct Case {
        uint32_t nowMs;
        QByteArray measure; // actual value, output percent, relay bits
        QByteArray status;  // status bytes 4, 3, 2, 1
    };
    // Standard speed 400 +- 200 over 20 s; output 0 to 2000; limits at 300 and 500.
    const Case cases[] = {
        {0, "4.0000E+02 20.0001", "FFFFDFFF"},
        {5000, "6.0000E+02 30.0003", "FFFF9FFF"},
        {15000, "2.0000E+02 10.0000", "FFFFFFFF"},
    };
    // One device serves all cases; the time passed to Exchange alone decides the values.
    Q720Device device;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nowMs);
        // At 5000 ms the speed is 400 + 200 = 600 and the output 600 of 2000, 30.00 percent,
        // followed by the relay bits 03.
        EXPECT_EQ(Exchange(device, Request('?'), c.nowMs),
                  Response("\x02?00" + c.measure + "\x03"));
        EXPECT_EQ(Exchange(device, Request('>'), c.nowMs), Response("\x02>00" + c.status + "\x03"));
    }
}

TEST(DeviceMeasureData, PinnedValuesStayAndTheRestFollowsThem) {
    struct Case {
        const char* name;
        std::optional<double> actual, output;
        std::optional<uint8_t> relays;
        QByteArray measure;
        QByteArray status;
    };
    // At 5 s the moving speed is 600; limits at 300 and 500 set relays and limit bits.
    const Case cases[] = {
        {"all pinned", 1500.0, 12.5, 0x05, "1.5000E+03 12.5005", "FFFFDFFF"},
        {"actual only", 250.0, {}, {}, "2.5000E+02 12.5000", "FFFFFFFF"},
        {"relays only", {}, {}, 0x02, "6.0000E+02 30.0002", "FFFFBFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceSettings settings;
        settings.fixedActual = c.actual;
        settings.fixedOutputPercent = c.output;
        settings.fixedRelayBits = c.relays;
        Q720Device device(settings);
        EXPECT_EQ(Exchange(device, Request('?'), 5000), Response("\x02?00" + c.measure + "\x03"));
        EXPECT_EQ(Exchange(device, Request('>'), 5000), Response("\x02>00" + c.status + "\x03"));
    }
}

TEST(DeviceMeasureData, StatusBytesTellTheOutputTypeAndCanBeSet) {
    DeviceSettings settings;
    settings.modelCode = "720U";
    Q720Device voltage(settings);
    // Empty pinned values, so the status bytes differ from the default only by the output type.
    voltage.SetFixedMeasure(MeasureValues{});
    EXPECT_EQ(Exchange(voltage, Request('>')), Response("\x02>00FFFF7FFF\x03"));
    EXPECT_EQ(Exchange(voltage, Request('<')), Response("\x02<00720U\x03"));

    // The bytes go out in reverse order, byte 4 first, so 12 leads the reply.
    voltage.SetStatusBytes({0xFE, 0xF7, 0xEF, 0x12});
    EXPECT_EQ(Exchange(voltage, Request('>')), Response("\x02>0012EFF7FE\x03"));
}

} // namespace
} // namespace q720::sim
