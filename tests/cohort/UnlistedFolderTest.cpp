// SPDX-License-Identifier: Apache-2.0
// A folder that cannot be listed (no permission, an I/O error on a card)
// was taken as empty: stats --dir wrote a table without its recordings and
// said all was well. It is a row with the system's reason, counted failed.

#include <gtest/gtest.h>

#include <cerrno>

#include "cohort/CohortFixture.h"
#include "cohort/CohortTable.h"
#include "platform/PosixFileSystem.h"
#include "platform/Text.h"

namespace vx31 {
namespace {

// The real folders, with the listing of those whose path ends in `broken`
// failing as a card's I/O error makes it fail, after the entries read so far.
struct FailingListing : PosixFileSystem {
    std::u16string broken;
    FolderListing listFolder(std::u16string_view folder) override {
        FolderListing listing = PosixFileSystem::listFolder(folder);
        if (folder.ends_with(broken)) listing.error = EIO;
        return listing;
    }
};

std::vector<std::string> fileColumn(const std::vector<uint8_t>& table) {
    std::vector<std::string> files;
    for (const auto& row : testing::tableRows(std::string(table.begin(), table.end()))) files.push_back(row.front());
    return files;
}

TEST(UnlistedFolder, IsAnErrorRowAndAFailureNotAnEmptyFolder) {
    testing::TempDir dir;
    testing::writeCohort(dir);
    struct Case {
        const char16_t* broken;
        const char* row;
    };
    for (const Case& c : {Case{u"/in/sub", "sub/"}, Case{u"/in", "./"}}) {
        SCOPED_TRACE(c.row);
        FailingListing files;
        files.broken = c.broken;
        CohortSettings settings;
        settings.recursive = true;
        const CohortResult r = cohortTable(files, fromUtf8(dir.file("in")), settings);
        ASSERT_TRUE(r.folderProblem.empty()) << r.folderProblem;
        const auto rows = testing::tableRows(std::string(r.table.begin(), r.table.end()));
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[1].front(), c.row);
        EXPECT_EQ(rows[1].back(), "the folder cannot be listed: Input/output error");
        ASSERT_FALSE(r.failures.empty());
        EXPECT_EQ(toUtf8(r.failures.front().file), c.row);
        // broken.VMR and the folder.
        EXPECT_EQ(r.failed, 2);
        // What was listed before the error is still read.
        const auto files_ = fileColumn(r.table);
        EXPECT_NE(std::find(files_.begin(), files_.end(), "dip.VMR"), files_.end());
    }
}

}  // namespace
}  // namespace vx31
