// SPDX-License-Identifier: Apache-2.0
#include "platform/PosixSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Text.h"

namespace vx31 {

PosixSerialPort::~PosixSerialPort() { close(); }

bool PosixSerialPort::open(const std::u16string& deviceNode) {
    if (fd_ >= 0 || deviceNode.empty()) return false;
    const std::string path = toUtf8(deviceNode);
    // Non-blocking so that opening never waits for a carrier and a stuck
    // line can never hang the window; no O_CREAT, so only an existing node.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // No sharing: refuse a port another program has locked, and keep others
    // out while we hold it (TIOCEXCL stops further opens of the terminal).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    if (::isatty(fd)) ::ioctl(fd, TIOCEXCL);
    fd_ = fd;
    return true;
}

bool PosixSerialPort::applyLineSettings() {
    if (fd_ < 0) return false;
    termios t{};
    if (::tcgetattr(fd_, &t) != 0) return false;
    if (::cfsetispeed(&t, B38400) != 0 || ::cfsetospeed(&t, B38400) != 0) return false;
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    // The protocol is binary: the terminal line discipline must pass every
    // byte unchanged (no echo, no line editing, no CR/LF translation and no
    // XON/XOFF bytes swallowed). Hardware flow control stays as it was.
    t.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) return false;
    // tcsetattr succeeds when any part was applied; check the parts we need.
    termios now{};
    if (::tcgetattr(fd_, &now) != 0) return false;
    return ::cfgetospeed(&now) == B38400 && (now.c_cflag & CSIZE) == CS8 && (now.c_cflag & (PARENB | CSTOPB)) == 0 &&
           (now.c_lflag & ICANON) == 0;
}

std::size_t PosixSerialPort::bytesQueued() {
    if (fd_ < 0) return 0;
    int n = 0;
    if (::ioctl(fd_, FIONREAD, &n) != 0 || n < 0) return 0;
    return static_cast<std::size_t>(n);
}

std::size_t PosixSerialPort::read(uint8_t* buffer, std::size_t n) {
    if (fd_ < 0) return 0;
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd_, buffer + got, n - got);
        if (r > 0) {
            got += static_cast<std::size_t>(r);
        } else if (r < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // nothing more queued, end of file or an error (device gone)
        }
    }
    return got;
}

std::size_t PosixSerialPort::write(const uint8_t* bytes, std::size_t n) {
    if (fd_ < 0) return 0;
    std::size_t done = 0;
    while (done < n) {
        const ssize_t r = ::write(fd_, bytes + done, n - done);
        if (r > 0) {
            done += static_cast<std::size_t>(r);
        } else if (r < 0 && errno == EINTR) {
            continue;
        } else if (r < 0 && errno == EAGAIN) {
            // Output queue full (flow control holding it back): wait a short
            // while, then report the short write rather than hang.
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 200) <= 0) break;
        } else {
            break;
        }
    }
    return done;
}

void PosixSerialPort::close() {
    if (fd_ < 0) return;
    if (::isatty(fd_)) ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace vx31
