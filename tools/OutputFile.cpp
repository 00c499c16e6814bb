// SPDX-License-Identifier: Apache-2.0
#include "OutputFile.h"

#include <cerrno>

#include "LoadFile.h"
#include "platform/SystemServices.h"

namespace vx31::tool {

// Writes a subcommand's output as a new file: a failed result goes through reportWriteFailure to
// writeFailureText, which tells an existing file (EEXIST) from other causes, and the caller gets
// false.
std::string writeFailureText(const FileWriteResult& result) {
    return result.error == EEXIST ? "exists already; not replaced" : "cannot be written: " + result.reason;
}

void reportWriteFailure(const std::u16string& path, const FileWriteResult& result) {
    reportFileError(path, writeFailureText(result));
}

bool writeOutputFile(FileSystem& files, const std::u16string& path, const std::vector<uint8_t>& bytes) {
    const FileWriteResult r = files.writeNewFileDetailed(path, bytes);
    if (!r) reportWriteFailure(path, r);
    return r.ok();
}

}  // namespace vx31::tool
