// SPDX-License-Identifier: Apache-2.0
#pragma once
// Delivers a DeviceChangeWatcher's signal through the Qt event loop: when a
// serial device appears or goes away, `onChange` runs on the user-interface
// thread like any other window message. A watcher with nothing to wait on
// (fd() -1 once started: Windows announces devices only to windows) is asked
// once a second instead, as often as the watchdog runs.

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/SerialPort.h"

namespace vx31 {

class DeviceChangeNotifier final : public QObject {
public:
    DeviceChangeNotifier(std::unique_ptr<DeviceChangeWatcher> watcher, std::function<void()> onChange,
                         QObject* parent = nullptr);
    ~DeviceChangeNotifier() override;

    // False when the platform offers no watch (the watchdog then never runs).
    bool active() const { return notifier_ != nullptr || poll_ != nullptr; }

    static constexpr int kPollMilliseconds = 1000;

private:
    std::unique_ptr<DeviceChangeWatcher> watcher_;
    std::function<void()> onChange_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QTimer> poll_;
};

}  // namespace vx31
