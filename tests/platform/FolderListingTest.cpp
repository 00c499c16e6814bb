// SPDX-License-Identifier: Apache-2.0
// A folder's listing tells an empty folder from one that cannot be listed:
// findFiles finds nothing in both, and the folder commands took an
// unreadable folder (no permission, a failing card) for an empty one.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "data/DataTestSupport.h"
#include "platform/PosixFileSystem.h"
#include "platform/Text.h"

namespace vx31 {
namespace {

TEST(FolderListing, AnEmptyFolderIsListedAndAMissingOneIsAnError) {
    testing::TempDir dir;
    std::filesystem::create_directory(dir.file("empty"));
    std::filesystem::create_directory(dir.file("full"));
    dir.write("full/a.VMR", std::string("x"));
    std::filesystem::create_directory(dir.file("full/sub"));
    dir.write("file", std::string("x"));
    PosixFileSystem files;
    struct Case {
        const char* folder;
        int error;
        size_t entries;
    };
    for (const Case& c :
         {Case{"empty", 0, 0}, Case{"full", 0, 2}, Case{"missing", ENOENT, 0}, Case{"file", ENOTDIR, 0}}) {
        SCOPED_TRACE(c.folder);
        const FolderListing listing = files.listFolder(fromUtf8(dir.file(c.folder)));
        EXPECT_EQ(listing.error, c.error);
        EXPECT_EQ(listing.entries.size(), c.entries) << "never \".\" or \"..\"";
    }
}

}  // namespace
}  // namespace vx31
