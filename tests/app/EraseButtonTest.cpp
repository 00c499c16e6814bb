// SPDX-License-Identifier: Apache-2.0
// The hidden erase button of the main window against a simulated device, the
// watchdog on the window's timer and the device-change notifier.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <filesystem>
#include <fstream>

#include "QtAppFixture.h"
#include "TestPlatform.h"
#include "app/CNIRS_VX31Dlg.h"
#include "platform/DevWatcher.h"
#include "platform/Text.h"
#include "platform/qt/DeviceChangeNotifier.h"
#include "platform/testing/ScriptedServices.h"
#include "platform/testing/SerialTestDoubles.h"

namespace fs = std::filesystem;
using namespace vx31;

namespace {

// The window runs on scripted services, with a recording port and a fixed discovery in place of
// hardware. SetUp moves both doubles into the window and keeps raw pointers, which stay usable
// only while the window holds them. Each pump of the services steps the device, so it can take
// commands and reply while the window is still inside a wait. Tests then compare messages,
// commands, progress and link state. The two notifier tests do without this fixture: one watches a
// real temporary directory, the other counts calls on a watcher that has to be polled.
class EraseButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        // The process id in the name keeps test processes running at the same time out of each
        // other's directory.
        dir = fs::temp_directory_path() / ("vx31-erase-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        services.currentDirectoryOverride = fromUtf8(dir.string());
        auto portOwned = std::make_unique<test::RecordingPort>();
        auto discoveryOwned = std::make_unique<test::FixedDiscovery>();
        port = portOwned.get();
        discovery = discoveryOwned.get();
        device = std::make_unique<test::PtyDevice>(services.clock_, *port);
        // Discovery reports the device's own node, so a connect finds the simulated device; the
        // watchdog test empties this list to unplug it.
        discovery->setNodes({device->node()});
        dlg = std::make_unique<CNIRS_VX31Dlg>(services,
                                              test::testPlatform(std::move(discoveryOwned), std::move(portOwned)),
                                              ScreenMetrics{1280, 960, 20});
        ASSERT_TRUE(dlg->OnInitDialog());
        device->answer("LN", test::Reply{30, {test::bytesOf({0x02, 'L', 'N', '0', '0', '1', 0x03})}});
        device->answer("DD", test::Reply{3000, {test::bytesOf({0x02, 'D', 'D', 0x03})}});
        bar = static_cast<QProgressBar*>(dlg->control(IDC_PROGRESS));
        services.onPump = [this] {
            device->step();
            // The bar is back at 0 once the erase ends, so its peak has to be sampled during the
            // wait.
            highest = std::max(highest, bar->value());
        };
    }
    void TearDown() override {
        // The window goes first, while the directory it was given as its current one still exists.
        dlg.reset();
        fs::remove_all(dir);
    }

    void clickErase() {
        auto* button = qobject_cast<QAbstractButton*>(dlg->control(IDC_ERASE));
        // A fatal assertion leaves only this helper, not the calling test, which carries on with
        // its own checks.
        ASSERT_NE(button, nullptr);
        // The button is hidden and disabled, so a user cannot click it; the
        // test sends its click notification directly.
        emit button->clicked(false);
    }

    std::vector<std::u16string> texts() const {
        std::vector<std::u16string> out;
        for (const auto& m : services.messages) out.push_back(m.text);
        return out;
    }

    fs::path dir;
    ScriptedServices services;
    std::unique_ptr<CNIRS_VX31Dlg> dlg;
    test::RecordingPort* port = nullptr;
    test::FixedDiscovery* discovery = nullptr;
    std::unique_ptr<test::PtyDevice> device;
    QProgressBar* bar = nullptr;
    int highest = 0;
};

TEST_F(EraseButtonTest, ErasesTheDeviceFromTheHiddenButton) {
    // Answers the first message, the question whether to erase.
    services.messageAnswers = {MessageBoxResult::Yes};
    clickErase();
    EXPECT_EQ(texts(),
              (std::vector<std::u16string>{
                  u"VX31の測定データを消去しますか？",
                  u"データの消去に10秒ほどかかります。消去完了メッセージが出るまで、USBケーブルを抜かないで下さい。",
                  u"消去しました。"}));
    EXPECT_EQ(device->commands, (std::vector<std::string>{"LN", "DD"}));
    // The bar moved (elapsed / 130, every 200 ms) up to its last step before
    // the confirmation at 3 s, taken 2810 ms into the wait.
    EXPECT_EQ(highest, 2810 / 130);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(dlg->deviceLink().portOpen());
    EXPECT_FALSE(dlg->deviceLink().linkConnected());
    // Still out of the user's reach.
    EXPECT_FALSE(dlg->control(IDC_ERASE)->isVisibleTo(dlg.get()));
    EXPECT_FALSE(dlg->control(IDC_ERASE)->isEnabled());
    EXPECT_FALSE(bar->isVisibleTo(dlg.get()));
}

TEST_F(EraseButtonTest, ClosingTheWindowEndsTheWaitWithTheLinkClosed) {
    services.messageAnswers = {MessageBoxResult::Yes};
    // Overrides the reply from SetUp, so the erase command is received but never confirmed.
    device->silence("DD");
    int passes = 0;
    device->afterStep = [&] {
        // Steps count only once both LN and DD have arrived, so the close falls inside the wait
        // for the erase, at its 20th step.
        if (device->commands.size() == 2 && ++passes == 20) dlg->close();
    };
    clickErase();
    // A wait that went on after the close would step the device again and push the count past 20.
    EXPECT_EQ(passes, 20);
    EXPECT_EQ(services.messages.back().text, u"タイムアウト");
    EXPECT_FALSE(dlg->deviceLink().portOpen());
}

TEST_F(EraseButtonTest, TimerRunsTheWatchdogFirst) {
    int closing = 0;
    ASSERT_EQ(dlg->deviceLink().connectDevice(), WaitResult::Ready);
    discovery->setNodes({});
    // Read after connecting, since the clock may have moved during that wait.
    const uint32_t now = services.clock_.milliseconds();
    dlg->deviceLink().onDeviceChange(now);
    services.clock_.advance(500);
    dlg->OnTimer(1);
    // 500 ms after the change the link still stands; the next tick comes at 500 + 600 = 1100 ms
    // and must drop it.
    EXPECT_TRUE(dlg->deviceLink().linkConnected());
    services.clock_.advance(600);
    dlg->OnTimer(1);
    EXPECT_EQ(texts(), std::vector<std::u16string>{u"接続が遮断されました。"});
    EXPECT_FALSE(dlg->deviceLink().portOpen());
}

TEST(DeviceChangeNotifier, DeliversTerminalChangesThroughTheEventLoop) {
    test::ensureApp();
    const fs::path dev = fs::temp_directory_path() / ("vx31-notify-" + std::to_string(::getpid()));
    fs::create_directories(dev);
    int calls = 0;
    // The watch has to be running before the file is created, or there would be no change left to
    // see.
    DeviceChangeNotifier notifier(std::make_unique<DevWatcher>(fromUtf8(dev.string())), [&] { ++calls; });
    ASSERT_TRUE(notifier.active());
    std::ofstream(dev / "ttyUSB3") << "";
    QElapsedTimer t;
    t.start();
    while (calls == 0 && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(calls, 1);
    fs::remove_all(dev);
}

// A watch with nothing to wait on (the Windows one polls the FTDI ports):
// without polling the watchdog would never hear of a change.
class PolledWatcher final : public DeviceChangeWatcher {
public:
    // The counters belong to the test because the notifier owns the watcher and destroys it before
    // they are read.
    explicit PolledWatcher(int& asked, int& stopped) : asked_(asked), stopped_(stopped) {}
    bool start() override { return true; }
    void stop() override { ++stopped_; }
    int fd() const override { return -1; }
    // Calls after the second return false again, so extra polls cannot raise the callback count
    // above one.
    bool takeChanges() override { return ++asked_ == 2; }  // the first look sees no change, the second one

private:
    int& asked_;
    int& stopped_;
};

TEST(DeviceChangeNotifier, AsksAWatcherWithoutChannelOnATimer) {
    test::ensureApp();
    int asked = 0, stopped = 0, calls = 0;
    {
        DeviceChangeNotifier notifier(std::make_unique<PolledWatcher>(asked, stopped), [&] { ++calls; });
        ASSERT_TRUE(notifier.active());
        QElapsedTimer t;
        t.start();
        // Ten poll intervals bound the loop, so a notifier that never asks fails the test instead
        // of hanging it.
        while (asked < 2 && t.elapsed() < 10 * DeviceChangeNotifier::kPollMilliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_GE(asked, 2);
        EXPECT_EQ(calls, 1) << "only the look that saw a change reports one";
    }
    // The notifier's destruction at the end of the block must stop the watcher exactly once.
    EXPECT_EQ(stopped, 1);
}

}  // namespace
