// SPDX-License-Identifier: Apache-2.0
#include "platform/DevWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Text.h"

namespace vx31 {

// Watches one folder through a non-blocking inotify descriptor and tells whether entries whose
// names begin with "tty" were created, deleted or moved since the last check. start opens the
// descriptor and stop closes it; fd_ is -1 while no watch runs, and takeChanges then returns
// false. takeChanges empties the queue, so each change is reported once.
DevWatcher::DevWatcher(std::u16string folder) : folder_(std::move(folder)) {}

DevWatcher::~DevWatcher() { stop(); }

bool DevWatcher::start() {
    if (fd_ >= 0) return true;
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return false;
    const std::string path = toUtf8(folder_);
    if (::inotify_add_watch(fd, path.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO) < 0) {
        ::close(fd);
        return false;
    }
    // Stored only once the watch is in place, so a failed start leaves fd_ at -1 and can be tried
    // again.
    fd_ = fd;
    return true;
}

void DevWatcher::stop() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

bool DevWatcher::takeChanges() {
    if (fd_ < 0) return false;
    bool serial = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // drained (EAGAIN) or failed
        for (ssize_t off = 0; off + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buffer + off);
            // The kernel dropped events: something may have changed.
            if (ev->mask & IN_Q_OVERFLOW) serial = true;
            if (ev->len > 0 && std::strncmp(ev->name, "tty", 3) == 0) serial = true;
            // Records vary in size: `len` counts the name with its padding, so header plus `len`
            // leads to the next one.
            off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        }
    }
    return serial;
}

}  // namespace vx31
