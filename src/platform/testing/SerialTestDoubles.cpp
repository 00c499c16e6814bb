// SPDX-License-Identifier: Apache-2.0
#include "platform/testing/SerialTestDoubles.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/Text.h"

namespace vx31::test {

// Simulates a serial device with real bytes but test-controlled time. Each step() of PtyDevice
// collects what the link wrote, cuts it into commands, queues the replies by due time, advances
// the manual clock and sends what has fallen due. The device reads RecordingPort's bytesWritten to
// know how much must still arrive, so the link has to write through that same port. Real time
// serves only for short waits until the terminal has passed the bytes on.
Bytes bytesOf(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

Bytes noise(std::size_t n, uint8_t seed) {
    Bytes out(n);
    // The remainder is 0 to 0x5e, so values stay within 0x20 to 0x7e. With seed 0x41 (65) the
    // first byte is 0x20 + 65 = 0x61, and the sixth wraps: 65 + 35 = 100, remainder 5, giving
    // 0x25.
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(0x20 + (seed + i * 7) % 0x5f);
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

bool RecordingPort::open(const std::u16string& node) {
    if (!real.open(node)) return false;
    ++opens;
    return true;
}

bool RecordingPort::applyLineSettings() { return !failSettings && real.applyLineSettings(); }

std::size_t RecordingPort::write(const uint8_t* b, std::size_t n) {
    // Refused bytes stay out of bytesWritten; otherwise PtyDevice::receive() would wait for bytes
    // that never come.
    if (failWrites) return 0;
    const std::size_t done = real.write(b, n);
    bytesWritten += done;
    return done;
}

void RecordingPort::close() {
    if (real.isOpen()) ++closesOfOpenPort;
    real.close();
}

void FixedDiscovery::setNodes(std::initializer_list<std::u16string> nodes) {
    std::vector<SerialPortInfo> list;
    for (const auto& n : nodes) list.push_back({baseName(n), n});
    ports = list;
}

namespace {

int queuedAt(int fd) {
    int n = 0;
    return ::ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

void waitUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
}

}  // namespace

PtyDevice::PtyDevice(ManualClock& clock, const RecordingPort& port, uint32_t stepMs)
    : clock_(clock), port_(port), stepMs_(stepMs) {
    termios raw{};
    ::cfmakeraw(&raw);
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0) throw std::runtime_error("openpty failed");
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    node_ = fromUtf8(name);
}

PtyDevice::~PtyDevice() {
    unplug();
    ::close(slave_);
}

void PtyDevice::unplug() {
    if (master_ >= 0) ::close(master_);
    // The -1 turns send() and receive() into no-ops and keeps the destructor from closing the
    // descriptor twice.
    master_ = -1;
    due_.clear();
}

void PtyDevice::send(const Bytes& bytes) {
    if (master_ < 0) return;
    const int before = queuedAt(slave_);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t r = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (r <= 0) break;
        done += static_cast<std::size_t>(r);
    }
    const int expected = before + static_cast<int>(done);
    waitUntil([&] { return queuedAt(slave_) >= expected; });
}

void PtyDevice::receive() {
    if (master_ < 0) return;
    // Take everything the link has written so far (it may still be on its way).
    auto drain = [&] {
        for (;;) {
            uint8_t buf[512];
            const ssize_t r = ::read(master_, buf, sizeof buf);
            if (r <= 0) break;
            received_ += static_cast<std::size_t>(r);
            inbox_.insert(inbox_.end(), buf, buf + r);
        }
        return received_ >= port_.bytesWritten;
    };
    waitUntil(drain);
    // Frames: STX, two letters, ETX.
    std::size_t i = 0;
    // A frame needs four bytes, so up to three trailing ones stay in inbox_ for the next call. For
    // 00 02 4C 4E 03 the match is at i = 1; i += 3 and the loop's ++i leave 5, and all five bytes
    // are erased.
    for (; i + 4 <= inbox_.size(); ++i) {
        if (inbox_[i] != 0x02 || inbox_[i + 3] != 0x03) continue;
        const std::string cmd{static_cast<char>(inbox_[i + 1]), static_cast<char>(inbox_[i + 2])};
        commands.push_back(cmd);
        if (auto it = replies_.find(cmd); it != replies_.end()) {
            // Counted from before this step's advance: with 10 ms steps, a command read at 0 with
            // a delay of 25 is answered in the third step, at 30.
            uint32_t at = elapsed_ + it->second.delayMs;
            for (const Bytes& chunk : it->second.chunks) {
                due_.emplace(at, chunk);
                at += it->second.gapMs;
            }
        }
        i += 3;
    }
    inbox_.erase(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(std::min(i, inbox_.size())));
}

void PtyDevice::step() {
    receive();
    clock_.advance(stepMs_);
    elapsed_ += stepMs_;
    while (!due_.empty() && due_.begin()->first <= elapsed_) {
        send(due_.begin()->second);
        due_.erase(due_.begin());
    }
    // Last, so the hook finds this step's replies already queued for the link.
    if (afterStep) afterStep();
}

bool PtyDevice::lineIs38400_8N1() const {
    termios t{};
    if (::tcgetattr(slave_, &t) != 0) return false;
    return ::cfgetispeed(&t) == B38400 && ::cfgetospeed(&t) == B38400 && (t.c_cflag & CSIZE) == CS8 &&
           (t.c_cflag & (PARENB | CSTOPB)) == 0;
}

}  // namespace vx31::test
