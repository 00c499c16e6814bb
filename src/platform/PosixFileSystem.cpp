#include "platform/PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>

#include "platform/Text.h"

namespace vx31 {

namespace {

std::string u8(std::u16string_view p) { return toUtf8(p); }

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string tempNameBeside(const std::string& target) {
    static std::mt19937 rng{std::random_device{}()};
    const auto slash = target.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    char buf[32];
    std::snprintf(buf, sizeof buf, ".vx31-%08x.part", static_cast<unsigned>(rng()));
    return dir + buf;
}

}  // namespace

bool matchWildcard(std::u16string_view pattern, std::u16string_view name) {
    size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || asciiLower(pattern[p]) == asciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

std::u16string PosixFileSystem::currentDirectory() {
    std::string buf(PATH_MAX + 1, '\0');
    if (!::getcwd(buf.data(), buf.size())) return {};
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return fromUtf8(buf);
}

std::u16string PosixFileSystem::systemDirectory() { return u"/usr/lib"; }

std::vector<DirEntry> PosixFileSystem::findFiles(std::u16string_view pattern) {
    std::vector<DirEntry> out;
    const auto slash = pattern.find_last_of(u'/');
    const std::u16string folder(slash == std::u16string_view::npos ? u"." : pattern.substr(0, slash == 0 ? 1 : slash));
    const std::u16string_view last = slash == std::u16string_view::npos ? pattern : pattern.substr(slash + 1);
    const bool wild = last.find_first_of(u"*?") != std::u16string_view::npos;
    const std::string folder8 = u8(folder);

    auto entryFor = [&](const std::string& name) -> std::optional<DirEntry> {
        struct stat st {};
        if (::stat((folder8 + "/" + name).c_str(), &st) != 0) return std::nullopt;
        return DirEntry{fromUtf8(name), S_ISDIR(st.st_mode), false};
    };

    if (!wild) {
        // An exact path: the entry itself, as a directory search for a
        // name without wildcards returns it.
        if (auto e = entryFor(u8(last))) out.push_back(*e);
        return out;
    }
    DIR* dir = ::opendir(folder8.c_str());
    if (!dir) return out;
    while (dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (!matchWildcard(last, fromUtf8(name))) continue;
        if (auto e = entryFor(name)) out.push_back(*e);
    }
    ::closedir(dir);
    return out;
}

bool PosixFileSystem::createDirectory(std::u16string_view path) { return ::mkdir(u8(path).c_str(), 0777) == 0; }

// Every open for reading is non-blocking: a named pipe among the files
// (a card with a Unix filesystem, a hostile folder) would otherwise wait for
// a writer forever before the regular-file test could refuse it. For regular
// files the flag changes nothing.
bool PosixFileSystem::copyFile(std::u16string_view from, std::u16string_view to, bool failIfExists) {
    const std::string src = u8(from), dst = u8(to);
    const int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) return false;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    if (failIfExists && ::access(dst.c_str(), F_OK) == 0) {
        ::close(in);
        return false;
    }
    // Copy under a temporary name and move into place only when complete and
    // flushed, so an interrupted copy never looks like a finished file.
    const std::string tmp = tempNameBeside(dst);
    const int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    uint8_t buf[65536];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        if (!writeAll(out, buf, static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    ok = ok && ::fsync(out) == 0;
    ok = (::close(out) == 0) && ok;
    if (ok) {
        if (failIfExists) {
            // link() refuses an existing target, unlike rename().
            ok = ::link(tmp.c_str(), dst.c_str()) == 0;
        } else {
            ok = ::rename(tmp.c_str(), dst.c_str()) == 0;
        }
    }
    ::unlink(tmp.c_str());
    return ok;
}

bool PosixFileSystem::fileExists(std::u16string_view path) { return ::access(u8(path).c_str(), F_OK) == 0; }

std::optional<std::vector<uint8_t>> PosixFileSystem::readFile(std::u16string_view path, size_t maxBytes) {
    const int fd = ::open(u8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> data;
    data.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (data.size() + static_cast<size_t>(n) > maxBytes) {  // grew while reading
            ::close(fd);
            return std::nullopt;
        }
        data.insert(data.end(), buf, buf + n);
    }
    ::close(fd);
    return data;
}

std::optional<std::vector<uint8_t>> PosixFileSystem::readFileHead(std::u16string_view path, size_t count) {
    const int fd = ::open(u8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> data(count);
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, data.data() + got, count - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    data.resize(got);
    return data;
}

bool PosixFileSystem::writeNewFile(std::u16string_view path, const std::vector<uint8_t>& bytes) {
    const std::string dst = u8(path);
    if (::access(dst.c_str(), F_OK) == 0) return false;
    const std::string tmp = tempNameBeside(dst);
    const int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) return false;
    bool ok = writeAll(out, bytes.data(), bytes.size());
    ok = ok && ::fsync(out) == 0;
    ok = (::close(out) == 0) && ok;
    // link() fails when the target appeared meanwhile: never replace a file.
    ok = ok && ::link(tmp.c_str(), dst.c_str()) == 0;
    ::unlink(tmp.c_str());
    return ok;
}

}  // namespace vx31
