// SPDX-License-Identifier: Apache-2.0
#pragma once
#include "platform/SystemServices.h"
#include "platform/Wildcard.h"

namespace vx31 {

// FileSystem on POSIX calls. Names on disk are bytes, normally UTF-8; a name
// that is not valid UTF-8 keeps its bytes through pathFromNative and
// pathToNative (see Text.h).
class PosixFileSystem : public virtual FileSystem {
public:
    std::u16string currentDirectory() override;
    std::u16string systemDirectory() override;
    std::vector<DirEntry> findFiles(std::u16string_view pattern) override;
    FolderListing listFolder(std::u16string_view folder) override;
    bool createDirectory(std::u16string_view path) override;
    bool fileExists(std::u16string_view path) override;
    std::optional<std::vector<uint8_t>> readFile(std::u16string_view path, size_t maxBytes) override;
    std::unique_ptr<FileReader> openFile(std::u16string_view path, size_t maxBytes) override;
    std::optional<std::vector<uint8_t>> readFileHead(std::u16string_view path, size_t count) override;
    FileWriteResult writeNewFileDetailed(std::u16string_view path, const std::vector<uint8_t>& bytes) override;
    FileWriteResult replaceFileKeepingBackup(std::u16string_view path, const std::vector<uint8_t>& bytes,
                                             std::u16string_view backup) override;
    FileLockResult lockFile(std::u16string_view lockPath, int waitMilliseconds) override;

    // The system calls the writer uses; tests play other file systems.
    void setNewFileCalls(const NewFileCalls& calls) { newFileCalls_ = &calls; }

private:
    const NewFileCalls* newFileCalls_ = &posixNewFileCalls();
};

}  // namespace vx31
