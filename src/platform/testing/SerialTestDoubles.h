// SPDX-License-Identifier: Apache-2.0
#pragma once
// Test doubles of the serial link: a simulated device on a pseudo-terminal
// pair, a serial port that records what happens to it, and a discovery that
// reports whatever the test sets.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/PosixSerialPort.h"
#include "platform/SerialPort.h"

namespace vx31::test {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(std::initializer_list<int> values);
Bytes noise(std::size_t n, uint8_t seed = 0x41);  // never contains STX or ETX
Bytes concat(std::initializer_list<Bytes> parts);

// The real POSIX port, counting opens, closes and the bytes written, with
// switches to make the settings or a write fail.
class RecordingPort final : public SerialPort {
public:
    bool open(const std::u16string& node) override;
    bool isOpen() const override { return real.isOpen(); }
    bool applyLineSettings() override;
    std::size_t bytesQueued() override { return real.bytesQueued(); }
    std::size_t read(uint8_t* b, std::size_t n) override { return real.read(b, n); }
    std::size_t write(const uint8_t* b, std::size_t n) override;
    void close() override;

    PosixSerialPort real;
    int opens = 0;
    int closesOfOpenPort = 0;
    std::size_t bytesWritten = 0;
    bool failSettings = false;
    bool failWrites = false;
};

class FixedDiscovery final : public SerialPortDiscovery {
public:
    std::optional<std::vector<SerialPortInfo>> listFtdiPorts() override {
        ++scans;
        return ports;
    }
    void setNodes(std::initializer_list<std::u16string> nodes);

    std::optional<std::vector<SerialPortInfo>> ports = std::vector<SerialPortInfo>{};
    int scans = 0;
};

// How the device answers one command: after `delayMs` it writes the chunks,
// `gapMs` apart, each in one piece.
struct Reply {
    uint32_t delayMs = 0;
    std::vector<Bytes> chunks;
    uint32_t gapMs = 0;
};

// A device at the far end of a pseudo-terminal. Time is the test's manual
// clock: every step() advances it by `stepMs`, takes the commands the link
// has sent and writes the answers that are due. It waits (in real time) until
// the bytes it wrote are queued at the link's end, so a run is deterministic.
class PtyDevice {
public:
    PtyDevice(ManualClock& clock, const RecordingPort& port, uint32_t stepMs = 10);
    ~PtyDevice();
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;

    std::u16string node() const { return node_; }
    // Answers every arrival of `command` ("LN", "DD") with `reply`; no entry = silence.
    void answer(const std::string& command, Reply reply) { replies_[command] = std::move(reply); }
    void silence(const std::string& command) { replies_.erase(command); }
    // Writes bytes now, unasked.
    void send(const Bytes& bytes);
    void step();
    // Pulls the cable: the far end goes away and the line hangs up.
    void unplug();
    // Termios of the link's end, as the link left it.
    bool lineIs38400_8N1() const;

    std::vector<std::string> commands;  // commands received, in order
    std::function<void()> afterStep;    // e.g. the window's timer or its close box

private:
    void receive();

    ManualClock& clock_;
    const RecordingPort& port_;
    uint32_t stepMs_;
    int master_ = -1;
    int slave_ = -1;
    std::u16string node_;
    std::size_t received_ = 0;
    Bytes inbox_;
    std::map<std::string, Reply> replies_;
    std::multimap<uint32_t, Bytes> due_;  // by elapsed time since construction
    uint32_t elapsed_ = 0;
};

}  // namespace vx31::test
