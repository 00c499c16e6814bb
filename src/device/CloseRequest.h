// SPDX-License-Identifier: Apache-2.0
#pragma once
// The window's request to close, as the device waits see it: the close box
// and Cancel set it, and a wait in progress reads it on every pass and ends
// with the link closed. Each wait clears it when it starts, so that a request
// left from an earlier wait does not end the next one.

namespace vx31 {

class CloseRequest {
public:
    void request() { requested_ = true; }
    void clear() { requested_ = false; }
    bool requested() const { return requested_; }

private:
    bool requested_ = false;
};

// How a wait for the device ended.
enum class WaitResult {
    Ready,     // the device answered (handshake done, erase confirmed)
    TimedOut,  // no answer within the time limit
    Closed,    // the window is closing: abandoned, the link closed
    NoLink,    // no single device port, it would not open or be set up, or a command could not be sent
    Overflow,  // more bytes queued than any answer has: the link closed
};

}  // namespace vx31
