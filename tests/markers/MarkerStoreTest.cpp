// SPDX-License-Identifier: Apache-2.0
// Markers saved beside the measurement through the real file system: the
// measurement untouched, the previous version kept, a malformed file named.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "markers/MarkerStore.h"
#include "markers/MarkerUpdate.h"
#include "platform/NativeFileSystem.h"
#include "platform/Text.h"

namespace vx31 {
namespace {

namespace fs = std::filesystem;

// Each test gets its own fixture object, and so its own directory and measurement file; nothing
// carries over from one test to the next.
class MarkerStore : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps test processes running at once out of each other's directory;
        // the removal below clears leftovers should a number come up again.
        dir = fs::temp_directory_path() / ("vx31-markers-" + std::to_string(std::random_device{}()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a test reads them.
        std::ofstream(dir / "M.VMR", std::ios::binary) << "measurement";
    }
    // Runs after a failed ASSERT or a skip too, so the directory goes either way.
    void TearDown() override { fs::remove_all(dir); }
    std::u16string measurement() const { return (dir / "M.VMR").u16string(); }
    // A file that cannot be opened reads as an empty string, not as a failure.
    std::string read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The list written as it is, whatever the file held (an unreadable one
    // too, as after the user's yes).
    MarkerUpdate save(const std::vector<Marker>& list, int64_t start) {
        return updateMarkers(
            files, measurement(), start,
            [&](std::vector<Marker>& markers) {
                markers = list;
                return true;
            },
            true);
    }
    fs::path dir;
    NativeFileSystem files;
};

TEST_F(MarkerStore, SavedSortedBesideTheMeasurementWhichStaysUntouched) {
    MarkerLoad none = loadMarkers(files, measurement());
    EXPECT_TRUE(none.ok());
    EXPECT_FALSE(none.exists);

    std::vector<Marker> list = {{2400, 0, "B", false, ""}, {1200, 0, "A", false, ""}};
    ASSERT_EQ(save(list, 2 * 36000).status, MarkerUpdate::Status::Saved);
    // The second save is what gives the backup something to hold: the list of A and B, before C.
    list.push_back({3600, 600, "C", true, "note"});
    ASSERT_EQ(save(list, 2 * 36000).status, MarkerUpdate::Status::Saved);

    const MarkerLoad back = loadMarkers(files, measurement());
    ASSERT_TRUE(back.ok()) << back.problem;
    ASSERT_EQ(back.markers.size(), 3u);
    EXPECT_EQ(back.markers[0].label, "A");
    EXPECT_EQ(back.markers[2].label, "C");
    EXPECT_EQ(read("M.VMR"), "measurement");
    // Checked before C's absence, which a missing backup, read as empty, would also satisfy.
    EXPECT_NE(read("M.VMR.events.tsv~").find("\tB\t"), std::string::npos) << "the previous version";
    EXPECT_EQ(read("M.VMR.events.tsv~").find("\tC\t"), std::string::npos);
}

TEST_F(MarkerStore, AMalformedFileIsNamedWithItsLine) {
    std::ofstream(dir / "M.VMR.events.tsv", std::ios::binary)
        << "onset\tduration\ttrial_type\ttime_of_day\texclude\tnote\n600\t0\tA\t10:10:00\t0\n";
    const MarkerLoad load = loadMarkers(files, measurement());
    EXPECT_TRUE(load.exists);
    EXPECT_EQ(load.problem, "M.VMR.events.tsv line 2: 5 columns instead of 6");
    EXPECT_TRUE(load.markers.empty());
}

TEST_F(MarkerStore, ALinkPlantedAtTheMarkersNameIsNotWrittenThrough) {
    std::error_code made;
    fs::create_symlink(dir / "M.VMR", dir / "M.VMR.events.tsv", made);
    if (made) GTEST_SKIP() << "no symbolic links here: " << made.message();
    // The save already carries the consent to overwrite, so the refusal comes from the link and
    // not from an unanswered question.
    const MarkerUpdate r = save({{0, 0, "A", false, ""}}, 0);
    EXPECT_EQ(r.status, MarkerUpdate::Status::NotSaved);
    EXPECT_EQ(r.saved.error, ELOOP);
    EXPECT_EQ(read("M.VMR"), "measurement");
}

}  // namespace
}  // namespace vx31
