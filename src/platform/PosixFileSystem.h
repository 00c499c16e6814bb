#pragma once
#include "platform/SystemServices.h"

namespace vx31 {

// FileSystem on POSIX calls. Names are UTF-8 on disk.
class PosixFileSystem : public virtual FileSystem {
public:
    std::u16string currentDirectory() override;
    std::u16string systemDirectory() override;
    std::vector<DirEntry> findFiles(std::u16string_view pattern) override;
    bool createDirectory(std::u16string_view path) override;
    bool copyFile(std::u16string_view from, std::u16string_view to, bool failIfExists) override;
    bool fileExists(std::u16string_view path) override;
    std::optional<std::vector<uint8_t>> readFile(std::u16string_view path, size_t maxBytes) override;
    std::optional<std::vector<uint8_t>> readFileHead(std::u16string_view path, size_t count) override;
    bool writeNewFile(std::u16string_view path, const std::vector<uint8_t>& bytes) override;
};

// Case-insensitive wildcard match of * and ? (ASCII letters fold).
bool matchWildcard(std::u16string_view pattern, std::u16string_view name);

}  // namespace vx31
