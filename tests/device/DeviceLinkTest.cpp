// SPDX-License-Identifier: Apache-2.0
#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>

#include "LinkFixture.h"
#include "device/DeviceLink.h"
#include "platform/Text.h"
#include "platform/testing/ScriptedServices.h"
#include "platform/testing/SerialTestDoubles.h"

namespace vx31 {
namespace {

using test::Bytes;
using test::bytesOf;
using test::concat;
using test::noise;
using test::Reply;

// Replies are framed by STX (0x02) and ETX (0x03). This seven-byte form answers LN on a port just
// opened; a link that is already up expects the six-byte form below instead.
const Bytes kFirstReply = bytesOf({0x02, 'L', 'N', 'V', '3', '1', 0x03});
const Bytes kRecheckReply = bytesOf({0x02, 'L', 'N', 'O', 'K', 0x03});
const Bytes kEraseDone = bytesOf({0x02, 'D', 'D', 0x03});

// The count includes the entries . and .. and the descriptor that opendir itself holds. That
// surplus is the same on each call, so two counts can be compared, but one alone is not the number
// of open files.
int openFdCount() {
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (::readdir(d)) ++n;
        ::closedir(d);
    }
    return n;
}

class DeviceLinkTest : public test::LinkFixture {
protected:
    DeviceLinkTest() {
        // 0xFFFFF000 lies 4096 ms before the 32-bit counter returns to zero, so a longer wait runs
        // across the wrap.
        services.clock_.set(0xFFFFF000u);  // the waits must survive the clock's wrap
        // The default answer, sent after 50 ms, lets a plain connectDevice succeed. Tests that
        // need something else replace it.
        device.answer("LN", Reply{50, {kFirstReply}});
    }

    // Equal counts mean that each opening was matched by a close of a port that was open.
    void expectClosed() {
        EXPECT_FALSE(link.portOpen());
        EXPECT_FALSE(link.linkConnected());
        EXPECT_EQ(port.opens, port.closesOfOpenPort);
    }
};

TEST_F(DeviceLinkTest, ConnectsAndConfiguresTheLine) {
    closing.request();  // a stale close request from an earlier wait does not count
    EXPECT_EQ(link.connectDevice(), WaitResult::Ready);
    EXPECT_FALSE(closing.requested());
    EXPECT_TRUE(link.linkConnected());
    EXPECT_TRUE(link.portOpen());
    EXPECT_TRUE(device.lineIs38400_8N1());
    EXPECT_EQ(device.commands, std::vector<std::string>{"LN"});
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(DeviceLinkTest, FindsRepliesHoweverTheyArrive) {
    struct Case {
        const char* name;
        Reply reply;
    };
    // The first number in a Reply is the delay before it, then come the pieces as they arrive.
    // Some cases hold a complete but wrong frame, which must not end the search for the right one.
    const std::vector<Case> cases = {
        {"late but within the limit", Reply{2900, {kFirstReply}}},
        {"split over three reads",
         Reply{100, {bytesOf({0x02, 'L'}), bytesOf({'N', 'V', '3'}), bytesOf({'1', 0x03})}, 60}},
        {"after noise and an earlier answer",
         Reply{10, {concat({noise(300), bytesOf({0x02, 'L', 'N', 0x03}), noise(20)}), kFirstReply}, 30}},
        {"an ETX inside, split after it", Reply{10, {bytesOf({0x02, 'L', 'N', 0x03}), bytesOf({'x', 'y', 0x03})}, 30}},
        {"behind 1000 bytes of noise", Reply{10, {noise(1000), concat({noise(500), kFirstReply})}, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device.answer("LN", c.reply);
        EXPECT_EQ(link.connectDevice(), WaitResult::Ready);
        EXPECT_TRUE(link.linkConnected());
        // Closing makes the next round a first connection again. On a link still up, connectDevice
        // would look for the six-byte reply and these answers would fail.
        link.closeDeviceLink();
        expectClosed();
    }
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(DeviceLinkTest, SilentDeviceFailsQuietlyAfterThreeSeconds) {
    device.silence("LN");
    const int fds = openFdCount();
    const uint32_t start = services.clock_.milliseconds();
    EXPECT_EQ(link.connectDevice(), WaitResult::TimedOut);
    // More than the limit must have passed, so the wait was not cut short. The time is that of the
    // test clock, not real time.
    EXPECT_GT(elapsedMs(services.clock_.milliseconds(), start), DeviceLink::kHandshakeLimitMs);
    expectClosed();
    // The same number of descriptors as before shows that the failed attempt left no port open.
    EXPECT_EQ(openFdCount(), fds);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(DeviceLinkTest, FloodOfMoreThan1024BytesIsACommunicationError) {
    // 1107 bytes arrive in one piece. The case above with 1507 bytes in two pieces succeeds, so it
    // is not the total received that counts.
    device.answer("LN", Reply{20, {concat({noise(1100), kFirstReply})}});
    EXPECT_EQ(link.connectDevice(), WaitResult::Overflow);
    expectClosed();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, u"通信異常が発生しました。");
    EXPECT_FALSE(services.messages[0].caption.has_value());
}

TEST_F(DeviceLinkTest, RecheckUsesTheSixByteReplyOnTheOpenPort) {
    ASSERT_EQ(link.connectDevice(), WaitResult::Ready);
    device.answer("LN", Reply{30, {kRecheckReply}});
    EXPECT_EQ(link.connectDevice(), WaitResult::Ready);
    // Still one opening: the second call asked over the port already open instead of opening it
    // again.
    EXPECT_EQ(port.opens, 1);
    // The seven-byte form is not a re-check answer: the link is given up.
    device.answer("LN", Reply{30, {kFirstReply}});
    EXPECT_EQ(link.connectDevice(), WaitResult::TimedOut);
    expectClosed();
    EXPECT_EQ(device.commands.size(), 3u);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(DeviceLinkTest, NoPortOrSeveralPortsFailSilentlyWithoutOpening) {
    // In turn: no port, two ports with no way to choose, no scan result, a port without a node,
    // and a node that does not exist.
    const std::vector<std::optional<std::vector<SerialPortInfo>>> scans = {
        std::vector<SerialPortInfo>{},
        std::vector<SerialPortInfo>{{u"ttyUSB0", device.node()}, {u"ttyUSB1", u"/dev/ttyUSB1"}},
        std::nullopt,
        std::vector<SerialPortInfo>{{u"ttyUSB0", u""}},  // node unknown
        std::vector<SerialPortInfo>{{u"ttyUSB9", u"/nonexistent/ttyUSB9"}},
    };
    for (const auto& s : scans) {
        discovery.ports = s;
        EXPECT_EQ(link.connectDevice(), WaitResult::NoLink);
    }
    EXPECT_EQ(port.opens, 0);
    EXPECT_TRUE(device.commands.empty());
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(DeviceLinkTest, RejectedLineSettingsAreReported) {
    // A node that is not a terminal opens but takes no line settings.
    const std::string file = ::testing::TempDir() + "not-a-tty";
    std::ofstream(file) << "x";
    discovery.setNodes({fromUtf8(file)});
    EXPECT_EQ(link.connectDevice(), WaitResult::NoLink);
    expectClosed();
    // The port was opened before the settings were refused, and expectClosed has shown that it was
    // closed again.
    EXPECT_EQ(port.opens, 1);
    EXPECT_EQ(texts(), std::vector<std::u16string>{u"接続手続きにエラーが発生しました。"});
}

TEST_F(DeviceLinkTest, FailedHandshakeWriteIsReportedOnlyOnFirstConnection) {
    port.failWrites = true;
    EXPECT_EQ(link.connectDevice(), WaitResult::NoLink);
    expectClosed();
    EXPECT_EQ(texts(), std::vector<std::u16string>{u"コマンドを送信できません。"});

    port.failWrites = false;
    ASSERT_EQ(link.connectDevice(), WaitResult::Ready);
    // Now the write fails on a link that was up. The result is again NoLink and the port is
    // closed, but the count of messages stays at one from the first attempt.
    port.failWrites = true;
    EXPECT_EQ(link.connectDevice(), WaitResult::NoLink);
    expectClosed();
    EXPECT_EQ(services.messages.size(), 1u);
}

TEST_F(DeviceLinkTest, UnpluggedDeviceFailsSilently) {
    // Its node still listed (the watch has not caught up), but the line is dead.
    device.unplug();
    EXPECT_EQ(link.connectDevice(), WaitResult::NoLink);
    expectClosed();
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(DeviceLinkTest, ClosingTheWindowEndsTheHandshake) {
    device.silence("LN");
    int passes = 0;
    // The request is made from inside the wait, on the twentieth step of the simulated device. A
    // count of exactly 20 afterwards shows that the wait ended in that same pass.
    device.afterStep = [&] {
        if (++passes == 20) closing.request();
    };
    EXPECT_EQ(link.connectDevice(), WaitResult::Closed);
    EXPECT_EQ(passes, 20);
    expectClosed();
}

TEST_F(DeviceLinkTest, EraseConfirmedWithProgress) {
    ASSERT_EQ(link.connectDevice(), WaitResult::Ready);
    device.answer("DD", Reply{2000, {kEraseDone}});
    EXPECT_EQ(link.eraseDeviceData(sink), WaitResult::Ready);
    EXPECT_EQ(device.commands.back(), "DD");
    // 0 at the start, then every 200 ms the elapsed time / 130.
    ASSERT_GE(progress.size(), 5u);
    EXPECT_EQ(progress[0], 0);
    // Reports come at 210, 410, 610 ms and so on, divided as integers: 210/130 = 1, 410/130 = 3,
    // 610/130 = 4. At this rate 100 is reached after 13,000 ms.
    for (std::size_t k = 1; k < progress.size(); ++k) EXPECT_EQ(progress[k], int((210 + 200 * (k - 1)) / 130)) << k;
    EXPECT_TRUE(link.linkConnected());
}

TEST_F(DeviceLinkTest, EraseConfirmationFoundWhereverItLiesInTheWindow) {
    struct Case {
        const char* name;
        Reply reply;
    };
    // The third case sends 250, 200 and 54 bytes, so old noise has to give way to new bytes. The
    // second and fourth split the confirmation between reads, so the end of one read must be kept
    // for the next.
    const std::vector<Case> cases = {
        {"after noise, one read", Reply{100, {concat({noise(200), kEraseDone, noise(10)})}}},
        {"split over two reads", Reply{100, {bytesOf({0x02, 'D'}), bytesOf({'D', 0x03})}, 50}},
        {"window full of older noise", Reply{100, {noise(250), noise(200), concat({noise(50), kEraseDone})}, 50}},
        {"straddling reads behind noise",
         Reply{100, {noise(200), concat({noise(100), bytesOf({0x02, 'D'})}), bytesOf({'D', 0x03})}, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(link.connectDevice(), WaitResult::Ready);
        device.answer("DD", c.reply);
        EXPECT_EQ(link.eraseDeviceData(sink), WaitResult::Ready);
        // Starts each round with a new connection, for which the default seven-byte answer to LN
        // is the right one.
        link.closeDeviceLink();
    }
}

TEST_F(DeviceLinkTest, ConfirmationInsideAReadOf256BytesOrMoreIsDiscarded) {
    ASSERT_EQ(link.connectDevice(), WaitResult::Ready);
    // 252 bytes of noise and 4 of confirmation make 256 in one read. The 214-byte read in the test
    // above is still searched; this one is dropped whole, so the erase times out although the
    // device did answer.
    device.answer("DD", Reply{100, {concat({noise(252), kEraseDone})}});
    const uint32_t start = services.clock_.milliseconds();
    EXPECT_EQ(link.eraseDeviceData(sink), WaitResult::TimedOut);
    EXPECT_GT(elapsedMs(services.clock_.milliseconds(), start), DeviceLink::kEraseLimitMs);
    EXPECT_EQ(progress.back(), 100);
    // After a time-out the caller closes the link.
    EXPECT_TRUE(link.portOpen());
}

TEST_F(DeviceLinkTest, StaleBytesBeforeTheEraseAreIgnored) {
    ASSERT_EQ(link.connectDevice(), WaitResult::Ready);
    // Sent before the erase begins. If it were still in the input when the wait starts, it would
    // pass for the confirmation of an erase that the device never answered.
    device.send(kEraseDone);  // left over from an earlier exchange
    device.silence("DD");
    EXPECT_EQ(link.eraseDeviceData(sink), WaitResult::TimedOut);
}

TEST_F(DeviceLinkTest, ClosingTheWindowAbandonsTheErase) {
    ASSERT_EQ(link.connectDevice(), WaitResult::Ready);
    device.silence("DD");
    closing.request();  // an old request is cleared when the erase starts
    int passes = 0;
    device.afterStep = [&] {
        if (++passes == 30) closing.request();
    };
    EXPECT_EQ(link.eraseDeviceData(sink), WaitResult::Closed);
    EXPECT_EQ(passes, 30);
    // Unlike after a time-out, the link is already closed here when the call returns.
    expectClosed();
}

TEST_F(DeviceLinkTest, FailedEraseWriteReturnsAtOnce) {
    ASSERT_EQ(link.connectDevice(), WaitResult::Ready);
    port.failWrites = true;
    EXPECT_EQ(link.eraseDeviceData(sink), WaitResult::NoLink);
    // Not even the initial 0 was reported, so the failure came back before any waiting began.
    EXPECT_TRUE(progress.empty());
}

}  // namespace
}  // namespace vx31
