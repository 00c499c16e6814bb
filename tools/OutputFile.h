// SPDX-License-Identifier: Apache-2.0
#pragma once
// Writing the output file of a subcommand: always through the viewer's one
// safe writer (a new file only, complete or not at all), and a failure told
// on standard error with its real cause.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/NewFile.h"

namespace vx31 {
class FileSystem;
}

namespace vx31::tool {

// "exists already; not replaced" or "cannot be written: <cause>".
std::string writeFailureText(const FileWriteResult& result);

// "OUT: " and writeFailureText on standard error.
void reportWriteFailure(const std::u16string& path, const FileWriteResult& result);

// Creates `path` with `bytes`; false after reporting a failure.
bool writeOutputFile(FileSystem& files, const std::u16string& path, const std::vector<uint8_t>& bytes);

}  // namespace vx31::tool
