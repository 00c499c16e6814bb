// SPDX-License-Identifier: Apache-2.0
// Changes of a markers' file made while another program changes it too:
// read, changed and replaced under the file's lock, or, on a medium without
// locks, checked just before the replace; and never a file a reader refuses.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "markers/MarkerFile.h"
#include "markers/MarkerSession.h"
#include "markers/MarkerStore.h"
#include "markers/MarkerUpdate.h"
#include "platform/testing/ScriptedServices.h"

namespace vx31 {
namespace {

namespace fs = std::filesystem;

Marker m(int64_t onset, const char* label) { return {onset, 0, label, false, ""}; }

std::string labels(const std::vector<Marker>& markers) {
    std::string out;
    for (const Marker& x : markers) out += x.label + " ";
    return out;
}

class MarkerUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vx31-update-" + std::to_string(std::random_device{}()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "M.VMR", std::ios::binary) << "measurement";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::u16string measurement() const { return (dir / "M.VMR").u16string(); }
    std::string read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Another program's change (the tool), as it makes it.
    void addElsewhere(const Marker& marker) {
        ScriptedServices other;
        ASSERT_EQ(updateMarkers(other, measurement(), 0,
                                [&](std::vector<Marker>& list) {
                                    list.push_back(marker);
                                    return true;
                                })
                      .status,
                  MarkerUpdate::Status::Saved);
    }
    std::vector<Marker> onDisk() const { return parseMarkerFile(read("M.VMR.events.tsv")).markers; }
    fs::path dir;
    ScriptedServices files;
    const MarkerSession::Consent never = [](MarkerSession::Overwrite) { return false; };
};

// The viewer open, the tool adds a marker, the viewer adds one: the viewer
// used to ask whether to overwrite, and either answer lost a marker.
TEST_F(MarkerUpdateTest, TheViewersChangeIsMadeOnTopOfTheToolsAndUndoTakesBackOnlyItsOwn) {
    MarkerSession session;
    session.open(files, measurement(), 0);
    addElsewhere(m(100, "tool"));
    ASSERT_TRUE(session.change(files, {std::nullopt, m(50, "viewer")}, never).changed);
    EXPECT_EQ(labels(onDisk()), "viewer tool ");
    EXPECT_EQ(session.markers(), onDisk()) << "the screen shows the file's list, the tool's marker too";

    addElsewhere(m(200, "tool2"));
    ASSERT_TRUE(session.undo(files, never).changed);
    EXPECT_EQ(labels(onDisk()), "tool tool2 ");
    ASSERT_TRUE(session.redo(files, never).changed);
    EXPECT_EQ(labels(onDisk()), "viewer tool tool2 ");
}

TEST_F(MarkerUpdateTest, AnEditOrUndoOfAMarkerDeletedElsewhereChangesNothingAndSaysSo) {
    MarkerSession session;
    session.open(files, measurement(), 0);
    ASSERT_TRUE(session.change(files, {std::nullopt, m(50, "mine")}, never).changed);
    // The tool deletes it.
    ScriptedServices other;
    updateMarkers(other, measurement(), 0, [](std::vector<Marker>& list) {
        list.clear();
        list.push_back(m(10, "theirs"));
        return true;
    });
    const std::string before = read("M.VMR.events.tsv");
    const MarkerSession::Outcome edit = session.change(files, {m(50, "mine"), m(60, "mine")}, never);
    EXPECT_FALSE(edit.changed);
    EXPECT_TRUE(edit.goneElsewhere);
    EXPECT_EQ(read("M.VMR.events.tsv"), before);
    EXPECT_EQ(labels(session.markers()), "theirs ") << "the list shown is the file's now";

    const MarkerSession::Outcome undo = session.undo(files, never);
    EXPECT_TRUE(undo.goneElsewhere) << "the add to take back removed nothing";
    EXPECT_FALSE(session.canUndo()) << "the step that cannot be applied is dropped";
    EXPECT_EQ(read("M.VMR.events.tsv"), before);
}

TEST_F(MarkerUpdateTest, AMalformedFileIsReplacedOnlyWithTheUsersConsent) {
    std::ofstream(dir / "M.VMR.events.tsv", std::ios::binary) << "not markers\n";
    MarkerSession session;
    EXPECT_FALSE(session.open(files, measurement(), 0).ok());
    int asked = 0;
    const MarkerSession::Outcome no = session.change(files, {std::nullopt, m(5, "A")}, [&](MarkerSession::Overwrite) {
        ++asked;
        return false;
    });
    EXPECT_FALSE(no.changed);
    EXPECT_EQ(read("M.VMR.events.tsv"), "not markers\n");
    const MarkerSession::Outcome yes = session.change(files, {std::nullopt, m(5, "A")}, [&](MarkerSession::Overwrite) {
        ++asked;
        return true;
    });
    EXPECT_TRUE(yes.changed);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(labels(onDisk()), "A ");
    EXPECT_EQ(read("M.VMR.events.tsv~"), "not markers\n") << "the replaced file is the backup";
}

// A program that takes no lock (or a medium without locks) changes the file
// while this change is being made: the change starts over from the new
// contents instead of replacing them.
TEST_F(MarkerUpdateTest, WithoutALockAFileChangedSinceItWasReadIsReadAgain) {
    files.lockAnswer = FileLockResult::State::Unsupported;
    int calls = 0;
    const MarkerUpdate u = updateMarkers(files, measurement(), 0, [&](std::vector<Marker>& list) {
        if (calls++ == 0) addElsewhere(m(7, "theirs"));
        list.push_back(m(9, "mine"));
        return true;
    });
    EXPECT_EQ(u.status, MarkerUpdate::Status::Saved);
    EXPECT_TRUE(u.lockless);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(labels(onDisk()), "theirs mine ");
}

TEST_F(MarkerUpdateTest, ALockHeldElsewhereEndsTheChangeWithAMessageAndChangesNothing) {
    files.lockAnswer = FileLockResult::State::Busy;
    MarkerSession session;
    session.open(files, measurement(), 0);
    const MarkerSession::Outcome out = session.change(files, {std::nullopt, m(5, "A")}, never);
    EXPECT_FALSE(out.changed);
    EXPECT_NE(out.saved.reason.find("another program is changing M.VMR.events.tsv"), std::string::npos)
        << out.saved.reason;
    EXPECT_FALSE(fs::exists(dir / "M.VMR.events.tsv"));
}

// What is written is read back first as every later command reads it: a
// file a reader would refuse is never written.
TEST_F(MarkerUpdateTest, AListTheReaderWouldRefuseIsNeverWritten) {
    addElsewhere(m(1, "kept"));
    const std::string before = read("M.VMR.events.tsv");
    struct Case {
        const char* what;
        std::vector<Marker> list;
        const char* says;
    };
    std::vector<Marker> huge;
    // 6000 markers of 1000 three-byte characters: over 16 MB.
    std::string note;
    for (int c = 0; c < 1000; ++c) note += "あ";
    for (int k = 0; k < 6000; ++k) huge.push_back({k, 0, "A", false, note});
    const Case cases[] = {
        {"a note over the limit", {{0, 0, "A", false, std::string(1001, 'x')}}, "longer than 1000 characters"},
        {"an empty label", {{0, 0, "", false, ""}}, "label) is empty"},
        {"a file over 16 MB", huge, "larger than 16 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MarkerUpdate u = updateMarkers(files, measurement(), 0, [&](std::vector<Marker>& list) {
            list = c.list;
            return true;
        });
        EXPECT_EQ(u.status, MarkerUpdate::Status::NotSaved);
        EXPECT_NE(u.saved.reason.find(c.says), std::string::npos) << u.saved.reason;
        EXPECT_EQ(read("M.VMR.events.tsv"), before);
    }
}

}  // namespace
}  // namespace vx31
