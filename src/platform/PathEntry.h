// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a name holds, looked at without following a final symbolic link (or
// junction): a check before a file is made, where a planted link must count
// as a taken name. Only a hint: the safe writer's own placement refuses a
// taken name at the moment it acts.

#include <string>

namespace vx31 {

enum class EntryKind { None, Folder, Other };

// `path`: bytes of the native name (UTF-8 on Windows).
EntryKind entryAt(const std::string& path);

// Removes the file at the name (a link itself, never its target): for
// taking back a file the program has just made. False when it could not.
bool removeFileAt(const std::string& path);

}  // namespace vx31
