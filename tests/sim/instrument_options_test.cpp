/*
 * Tests the parsing of the simulator's option text, a comma-separated list of name or name=value
 * settings that fills InstrumentOptions and its device settings. ParseFault is tested alone on
 * fault descriptions of the form kind[:COMMAND[:COUNT[:VALUE[:SKIP]]]], and through repeated fault
 * options. A table of bad texts checks that each is refused with a message. The help text is
 * checked to name each fault kind, with the name mapping back to the same kind.
 */
#include "sim/instrument_options.h"

#include <gtest/gtest.h>

namespace q720::sim {
namespace {

TEST(SimulatorOptions, ParsesAListOfSettings) {
    InstrumentOptions options;
    QString error;
    // The blank before "firmware" is accepted, so names are trimmed of surrounding blanks.
    ASSERT_TRUE(ParseInstrumentOptions(
        "model=720U, firmware=1.23,serial=42,date=010203,address=7,status=FE7FFFFF,no-pace,"
        "verbose,link=/tmp/q720,speed=1200.5,swing=0,period=500,actual=1500,output=12.5,"
        "relays=0A,sensor-current=0.5",
        options, &error))
        << error.toStdString();
    EXPECT_EQ(options.device.modelCode, "720U");
    EXPECT_EQ(options.device.firmware, "1.23");
    EXPECT_EQ(options.device.serialNumber, 42);
    EXPECT_EQ(options.device.calibrationDate, "010203");
    EXPECT_EQ(options.device.address, 7);
    // The eight hex digits become four bytes in written order: FE7FFFFF gives FE, 7F, FF, FF.
    EXPECT_EQ(options.device.statusBytes, (std::array<uint8_t, 4>{0xFE, 0x7F, 0xFF, 0xFF}));
    // "no-pace" takes no value and turns pacing off.
    EXPECT_FALSE(options.pace);
    EXPECT_TRUE(options.verbose);
    EXPECT_EQ(options.linkPath, "/tmp/q720");
    EXPECT_EQ(options.device.speedBase, 1200.5);
    EXPECT_EQ(options.device.speedSwing, 0.0);
    EXPECT_EQ(options.device.speedPeriodMs, 500u);
    EXPECT_EQ(options.device.fixedActual, 1500.0);
    EXPECT_EQ(options.device.fixedOutputPercent, 12.5);
    // Two hex digits: "0A" gives the relay bits 0x0A.
    EXPECT_EQ(options.device.fixedRelayBits, 0x0A);
    EXPECT_EQ(options.device.sensorCurrentMa, 0.5);

    InstrumentOptions defaults;
    // Empty text is valid and leaves the defaults: pacing on, model 720I and no pinned values.
    EXPECT_TRUE(ParseInstrumentOptions("", defaults, &error));
    EXPECT_TRUE(defaults.pace);
    EXPECT_EQ(defaults.device.modelCode, "720I");
    // Each pinned value is an optional that stays empty unless set.
    EXPECT_FALSE(defaults.device.fixedActual || defaults.device.fixedOutputPercent ||
                 defaults.device.fixedRelayBits);
}

TEST(SimulatorOptions, FaultDescriptions) {
    struct Case {
        const char* text;
        FaultKind kind;
        char command;
        int count;
        int value;
        // SKIP defaults to 0 because most descriptions leave it out.
        int skip = 0;
    };
    // An omitted COMMAND gives 0, which means every command, and an omitted COUNT gives 1, while
    // "always" gives -1. A single ':' right after the kind is itself the command, and "0x3D" gives
    // '='. Kind names match without regard to case.
    const Case cases[] = {
        {"nak", FaultKind::Nak, 0, 1, 0},
        {"nak:A:2", FaultKind::Nak, 'A', 2, 0},
        {"delay:all:always:700", FaultKind::Delay, 0, -1, 700},
        {"garbage::3:9", FaultKind::Garbage, 0, 3, 9}, // empty COMMAND: every command
        {"no-answer::", FaultKind::NoAnswer, ':', 1, 0},
        {"cut-short:::-1:4", FaultKind::CutShort, ':', -1, 4},
        {"wrong-echo:0x3D:1:65", FaultKind::WrongEcho, '=', 1, 65},
        {"device-error:?", FaultKind::DeviceError, '?', 1, 1}, // a device error is never 0
        {"Lowercase-Checksum:8", FaultKind::LowercaseChecksum, '8', 1, 0},
        {"device-error:?:1:7:2", FaultKind::DeviceError, '?', 1, 7, 2},
        {"no-answer:?:always::1", FaultKind::NoAnswer, '?', -1, 0, 1}, // VALUE may stay empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from values no case expects, so each checked field must have been set by the
        // parser, not left alone.
        Fault fault{FaultKind::Garbage, 'x', 99, 99};
        QString error;
        ASSERT_TRUE(ParseFault(c.text, &fault, &error)) << error.toStdString();
        EXPECT_EQ(fault.kind, c.kind);
        EXPECT_EQ(fault.command, c.command);
        EXPECT_EQ(fault.count, c.count);
        EXPECT_EQ(fault.value, c.value);
        EXPECT_EQ(fault.skip, c.skip);
    }

    InstrumentOptions options;
    QString error;
    // fault may be given more than once, and each one is appended in order.
    ASSERT_TRUE(ParseInstrumentOptions("fault=nak:A:2,fault=delay", options, &error));
    ASSERT_EQ(options.faults.size(), 2u);
    EXPECT_EQ(options.faults[1].kind, FaultKind::Delay);
}

TEST(SimulatorOptions, RefusesWhatDoesNotFitWithAMessage) {
    // Each text breaks one rule: an unknown name, a too-long or empty model, a non-number, a value
    // out of range, hex of the wrong length or with bad digits, a value on a flag, and faults with
    // an unknown kind, a two-character command, a count of 0, too many fields, a bad skip, a
    // device error above 255 or bad hex.
    for (const char* text : {"colour=red",
                             "model=72000",
                             "model=",
                             "firmware=x",
                             "serial=-1",
                             "serial=123456789",
                             "date=1503",
                             "address=100",
                             "status=FFFF",
                             "status=GGGGGGGG",
                             "speed=-1",
                             "swing=fast",
                             "period=0",
                             "actual=nan",
                             "actual=2e9",
                             "output=100.5",
                             "output=",
                             "relays=5",
                             "relays=GG",
                             "sensor-current=51",
                             "sensor-current=-0.1",
                             "pace=maybe",
                             "no-pace=1",
                             "fault=melt",
                             "fault=nak:AB",
                             "fault=nak:A:0",
                             "fault=nak:A:x",
                             "fault=nak:A:1:2:3:4",
                             "fault=nak:A:1:2:x",
                             "fault=device-error:A:1:256",
                             "fault=nak:0xZZ"}) {
        SCOPED_TRACE(text);
        InstrumentOptions options;
        QString error;
        EXPECT_FALSE(ParseInstrumentOptions(text, options, &error));
        // A refusal always comes with a message.
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(SimulatorOptions, HelpNamesEveryFaultKind) {
    const QString help = InstrumentOptionsHelp();
    for (FaultKind kind :
         {FaultKind::NoAnswer, FaultKind::Nak, FaultKind::WrongChecksum,
          FaultKind::LowercaseChecksum, FaultKind::WrongEcho, FaultKind::Unintelligible,
          FaultKind::CutShort, FaultKind::DeviceError, FaultKind::Delay, FaultKind::Garbage}) {
        EXPECT_TRUE(help.contains(FaultKindName(kind))) << static_cast<int>(kind);
        // Each kind's name maps back to the same kind.
        EXPECT_EQ(FaultKindFromName(FaultKindName(kind)), kind);
    }
}

} // namespace
} // namespace q720::sim
