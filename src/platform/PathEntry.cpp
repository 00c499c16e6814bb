// SPDX-License-Identifier: Apache-2.0
#include "platform/PathEntry.h"

#include <sys/stat.h>
#include <unistd.h>

namespace vx31 {

// Asks lstat about the name itself, so a dangling link gives Other; None also covers a failed
// lookup, such as an unsearchable parent folder.
EntryKind entryAt(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) return EntryKind::None;
    return S_ISDIR(st.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

bool removeFileAt(const std::string& path) { return !path.empty() && ::unlink(path.c_str()) == 0; }

}  // namespace vx31
