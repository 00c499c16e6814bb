// The markers as the viewer edits them: each change one step of undo and
// redo, the list always in the order a save writes.

#include <gtest/gtest.h>

#include "markers/MarkerHistory.h"
#include "markers/MarkerStore.h"

namespace vx31 {
namespace {

Marker point(int64_t at, const char* label) { return Marker{at, 0, label, false, ""}; }

std::string labels(const MarkerHistory& h) {
    std::string s;
    for (const Marker& m : h.markers()) s += m.label + " ";
    return s;
}

TEST(MarkerHistory, ChangesKeepTheSavedOrderAndReturnTheNewIndex) {
    MarkerHistory h;
    h.reset({point(600, "B"), point(200, "A")});
    EXPECT_EQ(labels(h), "A B ");
    EXPECT_FALSE(h.canUndo());
    EXPECT_EQ(h.add(point(200, "A2")), 1u) << "after the marker with the same onset, as a stable sort puts it";
    EXPECT_EQ(h.replace(0, point(900, "A moved")), 2u);
    EXPECT_EQ(labels(h), "A2 B A moved ");
    // What the viewer holds is what a save and a load give back.
    std::vector<Marker> saved = h.markers();
    sortMarkers(saved);
    EXPECT_EQ(saved, h.markers());
}

TEST(MarkerHistory, UndoOfADeletionBringsTheMarkerBackAndRedoDeletesItAgain) {
    MarkerHistory h;
    Marker noted{300, 40, "輸血", false, "2 units"};
    h.reset({point(100, "A"), noted});
    h.remove(1);
    EXPECT_EQ(labels(h), "A ");
    ASSERT_TRUE(h.undo());
    ASSERT_EQ(h.markers().size(), 2u);
    EXPECT_EQ(h.markers()[1], noted) << "the whole marker, note and duration included";
    ASSERT_TRUE(h.redo());
    EXPECT_EQ(labels(h), "A ");
    EXPECT_FALSE(h.redo());
    ASSERT_TRUE(h.undo());
    EXPECT_FALSE(h.undo()) << "nothing before the loaded list";
}

TEST(MarkerHistory, ANewChangeClearsTheRedoAndADroppedChangeLeavesNoTrace) {
    MarkerHistory h;
    h.reset({point(100, "A")});
    h.add(point(200, "B"));
    h.undo();
    h.add(point(300, "C"));
    EXPECT_FALSE(h.canRedo()) << "B's redo is gone once another change was made";
    // A change that could not be saved is taken back whole.
    h.remove(0);
    h.dropLastChange();
    EXPECT_EQ(labels(h), "A C ");
    EXPECT_FALSE(h.canRedo());
    ASSERT_TRUE(h.undo());
    EXPECT_EQ(labels(h), "A ");
}

TEST(MarkerHistory, ALoadForgetsTheHistoryOfTheMeasurementBefore) {
    MarkerHistory h;
    h.reset({});
    h.add(point(1, "A"));
    h.reset({point(5, "other file")});
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
}

}  // namespace
}  // namespace vx31
