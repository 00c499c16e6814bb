// SPDX-License-Identifier: Apache-2.0
#pragma once
// FileSystem on the Win32 wide-character API. Paths are the viewer's UTF-16
// as they are; '/' and '\\' both separate folders.

#include "platform/SystemServices.h"
#include "platform/win/WinNewFile.h"

namespace vx31 {

class WinFileSystem : public virtual FileSystem {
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

    // The Win32 calls the writer uses; tests play other media.
    void setNewFileCalls(const WinNewFileCalls& calls) { newFileCalls_ = &calls; }

private:
    const WinNewFileCalls* newFileCalls_ = &win32NewFileCalls();
};

}  // namespace vx31
