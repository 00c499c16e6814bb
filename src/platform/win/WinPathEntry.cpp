// SPDX-License-Identifier: Apache-2.0
#include <windows.h>

#include "platform/PathEntry.h"
#include "platform/win/WinText.h"

namespace vx31 {

// GetFileAttributesW describes a link or junction itself, not its target.
EntryKind entryAt(const std::string& path) {
    if (path.empty()) return EntryKind::None;
    const DWORD a = ::GetFileAttributesW(wideFromUtf8(path).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return EntryKind::None;
    const bool folder = (a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT);
    return folder ? EntryKind::Folder : EntryKind::Other;
}

bool removeFileAt(const std::string& path) { return !path.empty() && ::DeleteFileW(wideFromUtf8(path).c_str()); }

}  // namespace vx31
