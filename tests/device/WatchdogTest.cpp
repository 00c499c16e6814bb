// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "LinkFixture.h"
#include "device/DeviceLink.h"
#include "platform/testing/ScriptedServices.h"
#include "platform/testing/SerialTestDoubles.h"

namespace vx31 {
namespace {

using test::bytesOf;
using test::Reply;

// Checks how the link reacts when the system reports a change of devices: onDeviceChange() notes
// the time, and a later onTimerTick() scans the ports once more than 1000 ms have passed. If the
// connected port is missing from that scan, the link closes and one message box says so. Times are
// passed in as plain numbers, so most cases need no real delay. Tests of an open link call
// connect() first, which also zeroes the scan count so that only later scans are counted.
class WatchdogTest : public test::LinkFixture {
protected:
    WatchdogTest() { device.answer("LN", Reply{20, {bytesOf({0x02, 'L', 'N', 'a', 'b', 'c', 0x03})}}); }

    void connect() {
        ASSERT_EQ(link.connectDevice(), WaitResult::Ready);
        discovery.scans = 0;
    }
};

TEST_F(WatchdogTest, WaitsForTheFirstTickMoreThanOneSecondAfterTheChange) {
    connect();
    discovery.setNodes({});
    link.onDeviceChange(5000);
    link.onTimerTick(5600);
    link.onTimerTick(6000);  // exactly 1000 ms: not yet
    EXPECT_EQ(discovery.scans, 0);
    // The port list is already empty here, but the link stays up because nothing has scanned yet.
    EXPECT_TRUE(link.linkConnected());
    link.onTimerTick(6001);
    EXPECT_EQ(discovery.scans, 1);
    EXPECT_FALSE(link.deviceChangePending());
    link.onTimerTick(7001);  // handled once only
    EXPECT_EQ(discovery.scans, 1);
}

TEST_F(WatchdogTest, ReportsAndClosesWhenTheConnectedDeviceHasGone) {
    connect();
    discovery.setNodes({});
    link.onDeviceChange(0xFFFFFF00u);  // the clock wraps in between
    // The unsigned difference is 0x500, or 1280 ms, although the tick's value is smaller than that
    // of the change.
    link.onTimerTick(0x00000400u);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, u"接続が遮断されました。");
    EXPECT_FALSE(services.messages[0].caption.has_value());
    EXPECT_FALSE(link.linkConnected());
    EXPECT_FALSE(link.portOpen());
}

TEST_F(WatchdogTest, NoticesTheDeviceGoneEvenWhenAnotherConverterStays) {
    connect();
    // The list is not empty but lacks the link's own node, so a test for an empty list would miss
    // the loss.
    discovery.setNodes({u"/dev/ttyUSB7"});
    link.onDeviceChange(100);
    link.onTimerTick(1200);
    EXPECT_EQ(services.messages.size(), 1u);
    EXPECT_FALSE(link.portOpen());
}

TEST_F(WatchdogTest, KeepsTheLinkWhileItsPortIsPresentOrTheListIsUnavailable) {
    connect();
    discovery.setNodes({u"/dev/ttyUSB7", device.node()});
    link.onDeviceChange(100);
    link.onTimerTick(1200);
    // No list at all differs from an empty one: it says nothing about the device, so the link must
    // stay.
    discovery.ports = std::nullopt;
    link.onDeviceChange(2000);
    link.onTimerTick(3100);
    EXPECT_EQ(discovery.scans, 2);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_TRUE(link.linkConnected());
}

TEST_F(WatchdogTest, WithTheLinkClosedItOnlyRescans) {
    for (auto nodes : {std::vector<std::u16string>{}, std::vector<std::u16string>{u"/dev/ttyUSB0"}}) {
        discovery.ports = std::vector<SerialPortInfo>{};
        for (const auto& n : nodes) discovery.ports->push_back({u"ttyUSB0", n});
        // A change noted at time 0 must count as pending too, so 0 cannot stand for "no change".
        link.onDeviceChange(0);
        link.onTimerTick(1001);
    }
    EXPECT_EQ(discovery.scans, 2);
    // The list holds the result of the second scan, one port, after the first found none.
    EXPECT_EQ(link.devicePorts().size(), 1u);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(WatchdogTest, ChangesDuringAWaitAreNotRecorded) {
    bool notified = false;
    device.afterStep = [&] {
        if (!notified) {
            notified = true;
            link.onDeviceChange(services.clock_.milliseconds());
        }
    };
    connect();
    // Shows that the hook really ran during the connection wait; otherwise the next check would
    // pass for nothing.
    EXPECT_TRUE(notified);
    EXPECT_FALSE(link.deviceChangePending());
}

TEST_F(WatchdogTest, AStepInsideAWaitMayCloseTheLinkUnderIt) {
    // A change noted before the erase; the timer fires inside the erase wait.
    connect();
    discovery.setNodes({});
    link.onDeviceChange(services.clock_.milliseconds());
    // Ticks on every step of the wait; once over 1000 ms have passed since the change, one of them
    // finds the port gone and closes the link while eraseDeviceData() is still waiting.
    device.afterStep = [&] { link.onTimerTick(services.clock_.milliseconds()); };
    std::vector<int> progress;
    FunctionProgressSink sink([&](int p) { progress.push_back(p); });
    EXPECT_EQ(link.eraseDeviceData(sink), WaitResult::TimedOut);
    // Later ticks add no second box, as the change is handled only once.
    EXPECT_EQ(services.messages.size(), 1u);
    EXPECT_FALSE(link.portOpen());
}

}  // namespace
}  // namespace vx31
