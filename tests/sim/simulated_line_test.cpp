/*
 * Tests drive a SimulatedLine built on a Q720Device and a VirtualClock. They write request frames,
 * move the virtual clock forward and check when reply bytes become queued, and how Read, Purge,
 * Disconnect and WaitForBytes treat them. The fixture starts the clock at 1000 ms and At()
 * measures from that point, so every time in the tests is milliseconds after the request went out.
 * Expected frames come from the test helpers Request and Response, not from the instrument's own
 * encoder.
 */
#include "sim/simulated_line.h"

#include "support/frames.h"

#include <gtest/gtest.h>

namespace q720::sim {
namespace {

using test::Request;
using test::Response;

// The 11 bytes are STX, '=', six version characters, ETX and two checksum digits.
const QByteArray kVersion = Response("\x02=001.24\x03"); // 11 bytes

class BytesOnASimulatedLine : public ::testing::Test {
protected:
    void Send(const QByteArray& bytes) {
        EXPECT_EQ(line.Write(reinterpret_cast<const uint8_t*>(bytes.constData()),
                             static_cast<uint32_t>(bytes.size())),
                  static_cast<uint32_t>(bytes.size()));
    }
    uint32_t Queued() {
        // errors starts at 99, so a Query that never writes it fails the zero check.
        uint32_t errors = 99, queued = 0;
        EXPECT_TRUE(line.Query(&errors, &queued));
        EXPECT_EQ(errors, 0u);
        return queued;
    }
    QByteArray ReadAll(uint32_t max = 64) {
        QByteArray buffer(static_cast<qsizetype>(max), '\0');
        // Read returns how many bytes it copied, and left(n) drops the unused rest of the zeroed
        // buffer.
        const uint32_t n = line.Read(reinterpret_cast<uint8_t*>(buffer.data()), max);
        return buffer.left(n);
    }
    // Time since the request went out, in whole milliseconds.
    void At(uint32_t ms) { clock.Advance(ms - (clock.TickCount() - start)); }

    static constexpr uint32_t start = 1000;
    Q720Device device;
    VirtualClock clock{start};
    // line is declared after device and clock, so both exist when it takes them in its
    // constructor.
    SimulatedLine line{device, clock};
};

TEST_F(BytesOnASimulatedLine, ReplyBytesArriveAtTheirByteTimes) {
    Send(Request('='));
    // Byte i arrives after the 5 ms processing time plus (i + 1) x 25/6 ms.
    const std::pair<uint32_t, uint32_t> arrivals[] = {{0, 0},  {5, 0},   {9, 0},   {10, 1},
                                                      {14, 2}, {50, 10}, {51, 11}, {400, 11}};
    // Worked through: byte 0 is due at 5 + 25/6 ≈ 9.2 ms, so none at 9 and one at 10. Byte 1 is
    // due at ≈ 13.3, so two at 14. Byte 10 is due at 5 + 11 x 25/6 ≈ 50.8, so ten at 50 and all
    // eleven at 51.
    for (auto [ms, count] : arrivals) {
        At(ms);
        EXPECT_EQ(Queued(), count) << "at " << ms << " ms";
    }
    EXPECT_EQ(ReadAll(), kVersion);
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(line.Written(), Request('='));
}

TEST_F(BytesOnASimulatedLine, WithoutPacingTheWholeReplyArrivesAfterTheProcessingTime) {
    // The false third argument turns pacing off, so nothing shows at 4 ms and all 11 bytes show at
    // 5 ms.
    SimulatedLine fast(device, clock, false);
    const QByteArray request = Request('=');
    fast.Write(reinterpret_cast<const uint8_t*>(request.constData()), request.size());
    uint32_t queued = 0;
    clock.Advance(4);
    fast.Query(nullptr, &queued);
    EXPECT_EQ(queued, 0u);
    clock.Advance(1);
    fast.Query(nullptr, &queued);
    EXPECT_EQ(queued, 11u);
}

TEST_F(BytesOnASimulatedLine, ReadTakesAtMostTheMaximumAndLeavesTheRest) {
    // The fault makes the '=' reply 29 bytes longer, so 40 are queued. The last five read are the
    // end of kVersion, so the extra bytes come ahead of the reply.
    device.AddFault({FaultKind::Garbage, '=', 1, 29});
    Send(Request('='));
    At(1000);
    EXPECT_EQ(Queued(), 40u);
    EXPECT_EQ(ReadAll(35).size(), 35);
    EXPECT_EQ(Queued(), 5u);
    EXPECT_EQ(ReadAll(), kVersion.right(5));
    EXPECT_EQ(ReadAll(), QByteArray());
}

TEST_F(BytesOnASimulatedLine, RepliesFollowEachOtherWithoutOverlap) {
    Send(Request('=') + Request('='));
    // Both requests go out in one write. The second reply's last byte is due at 5 + 22 x 25/6 ≈
    // 96.7 ms, hence 97.
    At(51);
    EXPECT_EQ(Queued(), 11u);
    At(97); // the second reply queues behind the first: 11 more byte times
    EXPECT_EQ(Queued(), 22u);
    EXPECT_EQ(ReadAll(), kVersion + kVersion);
}

TEST_F(BytesOnASimulatedLine, PurgeDropsWhatHasNotBeenRead) {
    Send(Request('='));
    At(20);
    // At 20 ms three bytes have arrived (byte 2 at 17.5, byte 3 not until 21.7).
    line.Purge(kPurgeTxAbort | kPurgeTxClear);
    EXPECT_EQ(Queued(), 3u); // transmit side only: received bytes stay
    // kPurgeAll clears the received bytes and the ones still on their way. PurgeCount reports 1
    // after these two calls.
    line.Purge(kPurgeAll);
    At(400);
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(line.PurgeCount(), 1);
}

TEST_F(BytesOnASimulatedLine, PurgeCanLeaveBytesOnTheirWay) {
    // With this off, purging empties the received queue, but the eight bytes still on their way
    // arrive later, hence mid(3).
    line.SetPurgeDropsInFlight(false);
    Send(Request('='));
    At(20);
    line.Purge(kPurgeAll);
    EXPECT_EQ(Queued(), 0u);
    At(400);
    EXPECT_EQ(ReadAll(), kVersion.mid(3));
}

TEST_F(BytesOnASimulatedLine, DisconnectedLineDeliversNothingNew) {
    Send(Request('='));
    At(20);
    // The three bytes already received stay readable. Later bytes and the second request reach
    // nothing, so the device counts one request.
    line.Disconnect();
    At(400);
    EXPECT_EQ(ReadAll(), kVersion.left(3)); // already in the PC's buffer
    Send(Request('='));
    At(1000);
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(device.RequestCount(), 1);
}

// A wait for bytes ends on the clock at the millisecond the last of them arrives, or after the
// whole time-out when they do not come; the version reply's byte i arrives at 5 + (i + 1) x 25/6.
TEST(WaitingForBytes, EndsWhenTheBytesHaveArrivedOrTheTimeIsUp) {
    // Each case starts a wait `before` ms after the request, asking for `count` bytes within
    // `timeout` ms.
    struct Case {
        const char* name;
        uint32_t before; // ms after the request when the wait begins
        uint32_t count;
        uint32_t timeout;
        uint32_t queued; // what the wait reports
        uint32_t endsAt; // ms after the request
        bool disconnect = false;
    };
    // For the time-out case, byte 2 is due at 17.5 ms and byte 3 at 21.7 ms, so three bytes are
    // queued at 20. For "already queued" the wait begins at 60 with everything there and does not
    // move the clock.
    const Case cases[] = {
        {"whole reply", 0, 11, 100, 11, 51},
        {"first byte", 0, 1, 100, 1, 10},
        {"time-out before the reply is complete", 0, 11, 20, 3, 20},
        {"more than will ever come", 0, 12, 100, 11, 100},
        {"already queued", 60, 11, 100, 11, 60},
        {"nothing asked for", 0, 0, 100, 0, 0},
        {"line gone", 0, 1, 100, 0, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Q720Device device;
        VirtualClock clock(1000);
        // Each case gets its own device, clock and line, so no state carries over between cases.
        SimulatedLine line(device, clock);
        const QByteArray request = Request('=');
        if (c.disconnect)
            line.Disconnect();
        line.Write(reinterpret_cast<const uint8_t*>(request.constData()), request.size());
        clock.Advance(c.before);
        EXPECT_EQ(line.WaitForBytes(c.count, c.timeout), c.queued);
        EXPECT_EQ(clock.TickCount() - 1000, c.endsAt);
    }
}

TEST(TickCounterWrap, SurvivesTheTickCounterWrapping) {
    Q720Device device;
    // The clock starts 16 ms before the 32-bit tick count wraps. Fifty-one ms later it reads 35,
    // and the full reply still counts only if elapsed time is measured across the wrap.
    VirtualClock clock(0xFFFFFFF0u);
    SimulatedLine line(device, clock);
    const QByteArray request = Request('=');
    line.Write(reinterpret_cast<const uint8_t*>(request.constData()), request.size());
    clock.Advance(51);
    uint32_t queued = 0;
    line.Query(nullptr, &queued);
    EXPECT_EQ(queued, 11u);
}

} // namespace
} // namespace q720::sim
