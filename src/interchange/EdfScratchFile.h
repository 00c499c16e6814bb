#pragma once
// A private file for EDFlib, which writes only to a path: an anonymous
// memory file (memfd) reached through /proc/self/fd, so nothing is ever
// visible to other users or left on disk, not even after a crash; where that
// is unavailable, a file in a fresh 0700 temporary folder, removed again.
// The bytes then go to their target through the safe file writer.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx31 {

class EdfScratchFile {
public:
    // `useMemory` false forces the temporary folder (for tests).
    explicit EdfScratchFile(bool useMemory = true);
    ~EdfScratchFile();
    EdfScratchFile(const EdfScratchFile&) = delete;
    EdfScratchFile& operator=(const EdfScratchFile&) = delete;

    bool valid() const { return !path_.empty(); }
    const std::string& path() const { return path_; }  // for EDFlib to open
    // Everything written to the path so far.
    std::optional<std::vector<uint8_t>> contents() const;

private:
    int fd_ = -1;      // the memory file, or -1
    std::string dir_;  // the temporary folder, or empty
    std::string path_;
};

}  // namespace vx31
