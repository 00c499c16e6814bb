// SPDX-License-Identifier: Apache-2.0
#include "platform/qt/DeviceChangeNotifier.h"

namespace vx31 {

// Starts the watcher and ties it to the event loop through a socket notifier on its descriptor, or
// through a timer when it has none. Both run the same check, which calls onChange_ when the
// watcher reports changes. If start() fails, neither is made.
DeviceChangeNotifier::DeviceChangeNotifier(std::unique_ptr<DeviceChangeWatcher> watcher, std::function<void()> onChange,
                                           QObject* parent)
    : QObject(parent), watcher_(std::move(watcher)), onChange_(std::move(onChange)) {
    if (!watcher_ || !watcher_->start()) return;
    const auto takeChanges = [this] {
        if (watcher_->takeChanges() && onChange_) onChange_();
    };
    if (watcher_->fd() < 0) {
        poll_ = std::make_unique<QTimer>();
        connect(poll_.get(), &QTimer::timeout, this, takeChanges);
        poll_->start(kPollMilliseconds);
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(watcher_->fd(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, takeChanges);
}

DeviceChangeNotifier::~DeviceChangeNotifier() {
    // The event sources go before stop(), so that Qt is not left waiting on a descriptor of a
    // stopped watcher.
    poll_.reset();
    notifier_.reset();
    if (watcher_) watcher_->stop();
}

}  // namespace vx31
