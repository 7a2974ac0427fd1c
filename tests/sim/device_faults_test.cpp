/*
 * Checks how the simulated Q720Device applies queued faults to its replies. A parameterised suite
 * feeds one request per fault kind, compares the exact reply bytes and delay, then sends a plain
 * version request to show the fault was used up. Further tests cover garbage before a reply,
 * selection by command letter, count and skip, faults that keep a request from taking effect, and
 * several faults on one request.
 */
#include "sim/q720_device.h"

#include "support/frames.h"

#include <gtest/gtest.h>

namespace q720::sim {
namespace {

using test::Exchange;
using test::Feed;
using test::Request;
using test::Response;

struct FaultCase {
    const char* name;
    Fault fault;
    char command;
    QByteArray reply;
    // Added to the configured response delay when the reply is checked.
    uint32_t extraDelayMs = 0;
};

// Lets gtest print each case by its name.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceFaultKinds : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DeviceFaultKinds, ShapeTheReply) {
    const FaultCase& c = GetParam();
    Q720Device device;
    device.AddFault(c.fault);
    std::optional<Reply> reply = Feed(device, Request(c.command));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes, c.reply);
    // NoAnswer leaves no reply to time, so its delay is not checked.
    if (!c.reply.isEmpty()) {
        EXPECT_EQ(reply->delayMs, device.Settings().responseDelayMs + c.extraDelayMs);
    }
    EXPECT_EQ(device.RequestCount(), 1);
    // Used up: the next request is answered normally.
    EXPECT_EQ(Exchange(device, Request('=')), Response("\x02=001.24\x03"));
}

// The normal version reply with its checksum, the base for the damaged forms below.
const QByteArray kVersion = "\x02=001.24\x03"
                            "67";

// Fault fields: kind, command letter with 0 for any, number of requests hit, and a value such as
// the error code, delay in milliseconds, byte count or echo character. CutShort without a value
// keeps five of the eleven bytes.
INSTANTIATE_TEST_SUITE_P(
    , DeviceFaultKinds,
    ::testing::Values(
        FaultCase{"NoAnswer", {FaultKind::NoAnswer}, '=', "", 0},
        FaultCase{"Nak", {FaultKind::Nak}, '=', "\x15"},
        FaultCase{"WrongChecksum",
                  {FaultKind::WrongChecksum},
                  '=',
                  "\x02=001.24\x03"
                  "68"},
        // The calibration date's checksum is CC, which has letters to lower.
        FaultCase{"LowercaseChecksum",
                  {FaultKind::LowercaseChecksum},
                  '8',
                  "\x02"
                  "800150306\x03"
                  "cc"},
        FaultCase{"WrongEchoNext", {FaultKind::WrongEcho}, '=', Response("\x02>001.24\x03")},
        FaultCase{"WrongEchoGiven",
                  {FaultKind::WrongEcho, 0, 1, 'A'},
                  '=',
                  Response("\x02"
                           "A001.24\x03")},
        FaultCase{"Unintelligible",
                  {FaultKind::Unintelligible},
                  '=',
                  "#=001.24\x03"
                  "67"},
        FaultCase{"CutShortHalf", {FaultKind::CutShort}, '=', kVersion.left(5)},
        FaultCase{"CutShortGiven", {FaultKind::CutShort, 0, 1, 3}, '=', kVersion.left(3)},
        FaultCase{
            "DeviceError", {FaultKind::DeviceError, 0, 1, 0x0A}, '=', Response("\x02=0A0000\x03")},
        FaultCase{"Delay", {FaultKind::Delay, 0, 1, 700}, '=', kVersion, 700}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceFaults, GarbageComesBeforeAValidReply) {
    Q720Device device;
    device.AddFault({FaultKind::Garbage, '=', 1, 6});
    const QByteArray reply = Exchange(device, Request('='));
    // Six garbage bytes precede the untouched version frame.
    EXPECT_EQ(reply.size(), 6 + kVersion.size());
    EXPECT_EQ(reply.right(kVersion.size()), kVersion);
}

TEST(DeviceFaults, CommandAndCountSelectTheRequests) {
    Q720Device device;
    // The Nak hits two 'A' requests; the delay has count -1 and hits every request.
    device.AddFault({FaultKind::Nak, 'A', 2});
    device.AddFault({FaultKind::Delay, 0, -1, 50});
    EXPECT_EQ(Exchange(device, Request('=')), kVersion);
    EXPECT_EQ(Exchange(device, Request('A')), "\x15");
    // A request the instrument could not read does not use up a fault.
    EXPECT_EQ(Exchange(device, Request('A').left(7) + "00"), "\x15");
    EXPECT_EQ(Exchange(device, Request('A')), "\x15");
    // With both Naks spent, the third 'A' is answered normally but still delayed.
    std::optional<Reply> third = Feed(device, Request('A'));
    ASSERT_TRUE(third);
    EXPECT_EQ(test::Status(third->bytes), 0);
    EXPECT_EQ(third->delayMs, device.Settings().responseDelayMs + 50); // for ever
    // Only the Delay fault, which never runs out, is left.
    EXPECT_EQ(device.PendingFaults(), 1);
}

TEST(DeviceFaults, SkippedRequestsAreAnsweredFirst) {
    Q720Device device;
    // The fifth field lets two matching requests through before the Nak applies.
    device.AddFault({FaultKind::Nak, 'A', 1, 0, 2});
    EXPECT_EQ(test::Status(Exchange(device, Request('A'))), 0);
    EXPECT_EQ(Exchange(device, Request('=')), kVersion) << "another command skips nothing";
    EXPECT_EQ(test::Status(Exchange(device, Request('A'))), 0);
    EXPECT_EQ(Exchange(device, Request('A')), "\x15");
    EXPECT_EQ(test::Status(Exchange(device, Request('A'))), 0);
}

TEST(DeviceFaults, RefusingFaultsLeaveTheRequestUndone) {
    const QByteArray write = Request('B', "2.0000E+000102"
                                          "5.0000E+00");
    struct Case {
        FaultKind kind;
        bool done;
    };
    // NoAnswer, Nak and DeviceError keep the write of machine factor 2.0 from being done;
    // WrongChecksum and CutShort only damage the reply after the write.
    for (Case c : {Case{FaultKind::NoAnswer, false}, Case{FaultKind::Nak, false},
                   Case{FaultKind::DeviceError, false}, Case{FaultKind::WrongChecksum, true},
                   Case{FaultKind::CutShort, true}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Q720Device device;
        device.AddFault({c.kind, 'B'});
        Exchange(device, write);
        EXPECT_EQ(device.Parameters().machineFactor == 2.0, c.done);
        EXPECT_EQ(device.RequestCount(), 1);
    }
}

TEST(DeviceFaults, FaultsOnOneRequestCombine) {
    Q720Device device;
    device.AddFault({FaultKind::DeviceError, '=', 1, 0x33});
    device.AddFault({FaultKind::Garbage, '=', 1, 2});
    device.AddFault({FaultKind::Delay, '=', 1, 100});
    std::optional<Reply> reply = Feed(device, Request('='));
    ASSERT_TRUE(reply);
    // mid(2) drops the two garbage bytes; the rest is the device error frame with code 33.
    EXPECT_EQ(reply->bytes.mid(2), Response("\x02=330000\x03"));
    EXPECT_EQ(reply->delayMs, device.Settings().responseDelayMs + 100);
}

} // namespace
} // namespace q720::sim
