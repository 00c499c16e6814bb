// SPDX-License-Identifier: Apache-2.0
// Preloaded into the programs under test to play a medium that refuses
// hard links (FAT, exFAT, many network shares) and, when asked, the
// exclusive rename as well. VX31_REFUSE names what is refused: "link" or
// "link,rename"; anything not refused goes to the kernel unchanged.
// VX31_TERM_AFTER=N sends the program SIGTERM once it has written N bytes
// to files (standard output and error not counted): a user stopping it in
// the middle of a write, at a point that does not depend on timing.
// VX31_TERM_ON_OUTPUT=TEXT sends it SIGTERM as it writes TEXT to standard
// output or error: stopped while its last lines go to a blocked terminal.
// VX31_UNLISTABLE=END refuses to open a folder whose path ends in END
// (EACCES), as a folder without permission or a failing card does.
// VX31_THREADS=N lets it start N threads and refuses the next (EAGAIN), as
// a limit on processes or a short memory does.

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
bool refused(const char* what) {
    const char* list = getenv("VX31_REFUSE");
    return list && strstr(list, what);
}

// SIGTERM, once, as TEXT is handed to stdio for standard output or error
// (stdio's own writes do not come through the write() below).
void beforeOutput(FILE* stream, const char* text, size_t size) {
    static const char* term = getenv("VX31_TERM_ON_OUTPUT");
    if (!term || !*term || (stream != stdout && stream != stderr)) return;
    if (memmem(text, size, term, strlen(term))) {
        term = nullptr;
        raise(SIGTERM);
    }
}

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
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

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write next = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    static long long left = [] {
        const char* n = getenv("VX31_TERM_AFTER");
        return n ? atoll(n) : -1;
    }();
    if (fd > 2 && left >= 0) {
        if (static_cast<long long>(size) >= left) {
            left = -1;
            raise(SIGTERM);
        } else {
            left -= static_cast<long long>(size);
        }
    }
    return next(fd, data, size);
}

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    static long long allowed = [] {
        const char* n = getenv("VX31_THREADS");
        return n ? atoll(n) : -1;
    }();
    if (allowed == 0) return EAGAIN;
    if (allowed > 0) --allowed;
    return next(thread, attr, start, arg);
}

extern "C" DIR* opendir(const char* path) {
    using Open = DIR* (*)(const char*);
    static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "opendir"));
    const char* end = getenv("VX31_UNLISTABLE");
    const size_t n = end ? strlen(end) : 0, length = strlen(path);
    if (n > 0 && length >= n && strcmp(path + length - n, end) == 0) {
        errno = EACCES;
        return nullptr;
    }
    return next(path);
}

extern "C" int fprintf(FILE* stream, const char* format, ...) {
    va_list args, copy;
    va_start(args, format);
    va_copy(copy, args);
    char text[4096];
    const int n = vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    if (n > 0)
        beforeOutput(stream, text, static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1);
    const int written = vfprintf(stream, format, args);
    va_end(args);
    return written;
}

extern "C" int printf(const char* format, ...) {
    va_list args, copy;
    va_start(args, format);
    va_copy(copy, args);
    char text[4096];
    const int n = vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    if (n > 0)
        beforeOutput(stdout, text, static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1);
    const int written = vprintf(format, args);
    va_end(args);
    return written;
}

extern "C" int puts(const char* text) {
    static const auto real = next<int (*)(const char*)>("puts");
    beforeOutput(stdout, text, strlen(text));
    return real(text);
}

extern "C" int fputs(const char* text, FILE* stream) {
    static const auto real = next<int (*)(const char*, FILE*)>("fputs");
    beforeOutput(stream, text, strlen(text));
    return real(text, stream);
}

extern "C" size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    static const auto real = next<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
    beforeOutput(stream, static_cast<const char*>(data), size * count);
    return real(data, size, count, stream);
}
