// SPDX-License-Identifier: Apache-2.0
#pragma once
// A device link wired to the simulated device on a pseudo-terminal: the
// recording port, a discovery that finds exactly the simulator, and the
// scripted services whose event pump lets the simulator answer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/DeviceLink.h"
#include "device/ProgressSink.h"
#include "platform/testing/ScriptedServices.h"
#include "platform/testing/SerialTestDoubles.h"

namespace vx31::test {

class LinkFixture : public ::testing::Test {
protected:
    LinkFixture() : device(services.clock_, port), link(services, discovery, port, closing) {
        services.onPump = [this] { device.step(); };
        discovery.setNodes({device.node()});
    }

    // The texts of every message box shown so far.
    std::vector<std::u16string> texts() const {
        std::vector<std::u16string> out;
        for (const auto& m : services.messages) out.push_back(m.text);
        return out;
    }

    ScriptedServices services;
    RecordingPort port;
    FixedDiscovery discovery;
    PtyDevice device;
    CloseRequest closing;
    DeviceLink link;
    std::vector<int> progress;
    FunctionProgressSink sink{[this](int p) { progress.push_back(p); }};
};

}  // namespace vx31::test
