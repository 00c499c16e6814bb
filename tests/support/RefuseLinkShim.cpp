// Preloaded into the programs under test to play a medium that refuses
// hard links (FAT, exFAT, many network shares) and, when asked, the
// exclusive rename as well. VX31_REFUSE names what is refused: "link" or
// "link,rename"; anything not refused goes to the kernel unchanged.

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
bool refused(const char* what) {
    const char* list = getenv("VX31_REFUSE");
    return list && strstr(list, what);
}
}  // namespace

extern "C" int link(const char* from, const char* to) {
    if (refused("link")) {
        errno = EPERM;
        return -1;
    }
    return static_cast<int>(syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    if (refused("rename")) {
        errno = EINVAL;
        return -1;
    }
    return static_cast<int>(syscall(SYS_renameat2, fromDir, from, toDir, to, flags));
}
