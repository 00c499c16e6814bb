// SPDX-License-Identifier: Apache-2.0
#pragma once
// A small FAT or exFAT file system made in a temporary folder and mounted
// through FUSE (fusefat; exfat-fuse on a loop device, since it mounts only
// block devices when run as root), as cards and sticks meet the programs:
// no hard links (EPERM), no exclusive rename (EINVAL). Where FUSE, the tools
// or a loop device are missing, `skipReason` says which, and the test skips
// with it. The mount is undone in the destructor, also after a failed test.

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vx31::testing {

enum class FuseKind { Fat, ExFat };

inline const char* fuseKindName(FuseKind k) { return k == FuseKind::Fat ? "FAT (fusefat)" : "exFAT (exfat-fuse)"; }

class FuseImage {
public:
    FuseImage(FuseKind kind, int megabytes) : kind_(kind) {
        if (!usable(kind)) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "vx31-fuse-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            skipReason_ = "no temporary folder";
            return;
        }
        base_ = pattern;
        const std::string image = base_ + "/image", mount = base_ + "/mnt";
        std::filesystem::create_directory(mount);
        if (!run("truncate -s " + std::to_string(megabytes) + "M '" + image + "'")) {
            fail("truncate failed");
            return;
        }
        if (kind == FuseKind::Fat) {
            if (!run("mkfs.fat '" + image + "'")) {
                fail("mkfs.fat failed");
                return;
            }
            // fusefat talks on standard output; rw+ writes.
            if (!run("fusefat -o rw+ '" + image + "' '" + mount + "'")) {
                fail("fusefat could not mount");
                return;
            }
        } else {
            if (!run("mkfs.exfat '" + image + "'")) {
                fail("mkfs.exfat failed");
                return;
            }
            loop_ = capture("losetup -f --show '" + image + "'");
            if (loop_.empty()) {
                fail("no loop device for exfat-fuse");
                return;
            }
            const bool mounted = run("mount.exfat-fuse '" + loop_ + "' '" + mount + "'");
            // Detached now, the loop device goes away by itself once the
            // file system lets go of it.
            run("losetup -d '" + loop_ + "'");
            if (!mounted) {
                fail("exfat-fuse could not mount");
                return;
            }
        }
        mount_ = mount;
    }
    ~FuseImage() {
        if (!mount_.empty() && !run("fusermount -u '" + mount_ + "'")) run("umount -l '" + mount_ + "'");
        if (!base_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(base_, ec);
        }
    }
    FuseImage(const FuseImage&) = delete;
    FuseImage& operator=(const FuseImage&) = delete;

    bool mounted() const { return !mount_.empty(); }
    const std::string& skipReason() const { return skipReason_; }
    const std::string& path() const { return mount_; }
    std::string file(const std::string& name) const { return mount_ + "/" + name; }

    // Bytes free for a new file.
    long long freeBytes() const {
        struct statvfs v {};
        if (::statvfs(mount_.c_str(), &v) != 0) return -1;
        return static_cast<long long>(v.f_bavail) * static_cast<long long>(v.f_frsize);
    }
    // Fills the medium with a file until about `bytes` are left free.
    bool leaveFree(long long bytes) const {
        const long long fill = freeBytes() - bytes;
        if (fill < 0) return false;
        std::ofstream out(file("filler"), std::ios::binary);
        const std::string block(1 << 16, 'f');
        for (long long left = fill; left > 0; left -= static_cast<long long>(block.size()))
            out.write(block.data(), static_cast<std::streamsize>(std::min<long long>(left, block.size())));
        out.close();
        return static_cast<bool>(out);
    }

private:
    static bool run(const std::string& cmd) { return std::system(("(" + cmd + ") >/dev/null 2>&1").c_str()) == 0; }
    static std::string capture(const std::string& cmd) {
        std::string out;
        if (FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r")) {
            char buf[256];
            while (std::fgets(buf, sizeof buf, p)) out += buf;
            ::pclose(p);
        }
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
        return out;
    }
    bool usable(FuseKind kind) {
        const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            skipReason_ = "/dev/fuse cannot be opened here";
            return false;
        }
        ::close(fd);
        const char* tools = kind == FuseKind::Fat ? "command -v mkfs.fat && command -v fusefat && command -v fusermount"
                                                  : "command -v mkfs.exfat && command -v mount.exfat-fuse && "
                                                    "command -v losetup && command -v fusermount";
        if (!run(tools)) {
            skipReason_ = std::string("the tools for ") + fuseKindName(kind) + " are not installed (scripts/setup)";
            return false;
        }
        return true;
    }
    void fail(const std::string& why) { skipReason_ = std::string(fuseKindName(kind_)) + ": " + why; }

    FuseKind kind_ = FuseKind::Fat;
    std::string base_, mount_, loop_, skipReason_;
};

}  // namespace vx31::testing
