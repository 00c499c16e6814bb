// SPDX-License-Identifier: Apache-2.0
#include "platform/win/PollingDeviceWatcher.h"

#include <algorithm>

namespace vx31 {

std::optional<std::vector<std::u16string>> PollingDeviceWatcher::snapshot() {
    auto ports = discovery_ ? discovery_->listFtdiPorts() : std::nullopt;
    if (!ports) return std::nullopt;
    std::vector<std::u16string> nodes;
    for (const SerialPortInfo& p : *ports) nodes.push_back(p.name + u'|' + p.deviceNode);
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

bool PollingDeviceWatcher::start() {
    if (!discovery_) return false;
    last_ = snapshot();
    started_ = true;
    return true;
}

bool PollingDeviceWatcher::takeChanges() {
    if (!started_) return false;
    auto now = snapshot();
    // A list that cannot be had is no news; the next poll tries again.
    if (!now) return false;
    const bool changed = now != last_;
    last_ = std::move(now);
    return changed;
}

}  // namespace vx31
