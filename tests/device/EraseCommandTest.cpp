// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "LinkFixture.h"
#include "device/EraseCommand.h"
#include "platform/testing/ScriptedServices.h"
#include "platform/testing/SerialTestDoubles.h"

namespace vx31 {
namespace {

using test::Bytes;
using test::bytesOf;
using test::noise;
using test::Reply;

// Runs the erase command against the simulated device and checks which message boxes appear, in
// what order, and the state left behind. The constructor scripts a working handshake, a working
// erase and a Yes, so a test overrides just the part it wants different before calling run().
// Since the fixture's event pump steps the device, the afterStep hooks act from inside the
// command's own waits.
const std::u16string kConfirm = u"VX31の測定データを消去しますか？";
const std::u16string kCannotConnect = u"接続できません。";
const std::u16string kKeepPlugged =
    u"データの消去に10秒ほどかかります。消去完了メッセージが出るまで、USBケーブルを抜かないで下さい。";
const std::u16string kErased = u"消去しました。";
const std::u16string kTimeout = u"タイムアウト";

class EraseCommandTest : public test::LinkFixture {
protected:
    EraseCommandTest() {
        // Seven bytes from 0x02 to 0x03, the same form HandshakeBufferTest accepts on a first
        // connection.
        device.answer("LN", Reply{40, {bytesOf({0x02, 'L', 'N', 'a', 'b', 'c', 0x03})}});
        device.answer("DD", Reply{1500, {bytesOf({0x02, 'D', 'D', 0x03})}});
        services.messageAnswers = {MessageBoxResult::Yes};
    }

    void run() { runEraseCommand(link, services, sink); }

    void expectClosedAndReset() {
        EXPECT_FALSE(link.portOpen());
        EXPECT_FALSE(link.linkConnected());
        // Compares counts, so it also holds when nothing was opened, as 0 == 0.
        EXPECT_EQ(port.opens, port.closesOfOpenPort);
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), 0);
    }
};

TEST_F(EraseCommandTest, ErasesAfterConfirmation) {
    run();
    EXPECT_EQ(texts(), (std::vector<std::u16string>{kConfirm, kKeepPlugged, kErased}));
    for (const auto& m : services.messages) EXPECT_EQ(m.caption, std::optional<std::u16string>(u""));
    EXPECT_EQ(services.messages[0].type, MessageBoxType::YesNo);
    EXPECT_EQ(services.messages[1].type, MessageBoxType::Ok);
    EXPECT_EQ(device.commands, (std::vector<std::string>{"LN", "DD"}));
    // The last value is 0 even after a success, so the peak is what shows that progress moved.
    EXPECT_GT(*std::max_element(progress.begin(), progress.end()), 0);
    expectClosedAndReset();
}

TEST_F(EraseCommandTest, AnythingButYesLeavesPortAndProgressAlone) {
    for (auto answer : {MessageBoxResult::No, MessageBoxResult::Cancel}) {
        services.messageAnswers = {answer};
        run();
    }
    EXPECT_EQ(texts(), (std::vector<std::u16string>{kConfirm, kConfirm}));
    EXPECT_EQ(port.opens, 0);
    EXPECT_EQ(discovery.scans, 0);
    // Not even a closing 0 is reported after a refusal, which is why expectClosedAndReset() does
    // not fit here.
    EXPECT_TRUE(progress.empty());
}

TEST_F(EraseCommandTest, NoDeviceCannotConnect) {
    discovery.setNodes({});
    run();
    EXPECT_EQ(texts(), (std::vector<std::u16string>{kConfirm, kCannotConnect}));
    EXPECT_EQ(services.messages[1].caption, std::optional<std::u16string>(u""));
    expectClosedAndReset();
}

TEST_F(EraseCommandTest, HandshakeOverflowIsReportedThenCannotConnect) {
    // Replaces the valid LN answer with more bytes than the 1024 a HandshakeBuffer holds.
    device.answer("LN", Reply{10, {noise(1500)}});
    run();
    EXPECT_EQ(texts(), (std::vector<std::u16string>{kConfirm, u"通信異常が発生しました。", kCannotConnect}));
    EXPECT_FALSE(services.messages[1].caption.has_value());  // the handshake's box has the application's caption
    expectClosedAndReset();
}

TEST_F(EraseCommandTest, NoConfirmationTimesOut) {
    device.silence("DD");
    run();
    EXPECT_EQ(texts(), (std::vector<std::u16string>{kConfirm, kKeepPlugged, kTimeout}));
    // 100 is searched for anywhere, as the reset puts a 0 after it.
    EXPECT_NE(std::find(progress.begin(), progress.end(), 100), progress.end());
    expectClosedAndReset();
}

TEST_F(EraseCommandTest, UnpluggingDuringTheEraseEndsWithTimeout) {
    device.answer("DD", Reply{20000, {bytesOf({0x02, 'D', 'D', 0x03})}});
    int passes = 0;
    device.afterStep = [&] {
        // Two commands means LN and DD have both arrived, so passes counts erase steps only and
        // the tenth pulls the plug.
        if (device.commands.size() == 2 && ++passes == 10) device.unplug();
    };
    const uint32_t start = services.clock_.milliseconds();
    run();
    EXPECT_GT(elapsedMs(services.clock_.milliseconds(), start), DeviceLink::kEraseLimitMs);
    EXPECT_EQ(texts(), (std::vector<std::u16string>{kConfirm, kKeepPlugged, kTimeout}));
    expectClosedAndReset();
}

TEST_F(EraseCommandTest, ClosingTheWindowDuringTheEraseEndsWithTimeout) {
    device.silence("DD");
    int passes = 0;
    device.afterStep = [&] {
        if (device.commands.size() == 2 && ++passes == 50) closing.request();
    };
    run();
    // No step follows the one that made the request, so the wait ended at once instead of running
    // to its limit.
    EXPECT_EQ(passes, 50);
    EXPECT_EQ(texts(), (std::vector<std::u16string>{kConfirm, kKeepPlugged, kTimeout}));
    expectClosedAndReset();
}

TEST_F(EraseCommandTest, CannotBeStartedAgainFromInsideItsOwnWait) {
    bool nested = false;
    device.afterStep = [&] {
        if (!nested && device.commands.size() == 2) {
            // Set before run(), or a step inside the nested call could start yet another one.
            nested = true;
            run();
        }
    };
    run();
    EXPECT_TRUE(nested);
    // The nested call adds no box, not even a second confirmation, and the outer erase still
    // completes.
    EXPECT_EQ(texts(), (std::vector<std::u16string>{kConfirm, kKeepPlugged, kErased}));
    EXPECT_EQ(port.opens, 1);
}

}  // namespace
}  // namespace vx31
