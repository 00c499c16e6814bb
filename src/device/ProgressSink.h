// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where a long device command shows how far it has come (a progress bar with
// positions 0 to 100).

#include <functional>
#include <utility>

namespace vx31 {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void setPosition(int position) = 0;
};

// Adapts any callable, e.g. a lambda that sets a progress bar's value.
class FunctionProgressSink final : public ProgressSink {
public:
    explicit FunctionProgressSink(std::function<void(int)> f) : f_(std::move(f)) {}
    void setPosition(int position) override {
        if (f_) f_(position);
    }

private:
    std::function<void(int)> f_;
};

}  // namespace vx31
