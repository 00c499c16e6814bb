// SPDX-License-Identifier: Apache-2.0
// A change of the markers as a value, applied to whatever the file holds:
// by the marker's value, never by a position in a list another program may
// have changed.

#include <gtest/gtest.h>

#include "markers/MarkerEdit.h"
#include "markers/MarkerHistory.h"

namespace vx31 {
namespace {

Marker m(int64_t onset, const char* label) { return {onset, 0, label, false, ""}; }

std::string labels(const std::vector<Marker>& markers) {
    std::string out;
    for (const Marker& x : markers) out += x.label;
    return out;
}

TEST(MarkerEdit, AppliedByValueInTheSavedOrderToAListChangedElsewhere) {
    struct Case {
        const char* what;
        MarkerEdit edit;
        const char* after;
        std::optional<size_t> index;
        bool gone;
    };
    // The user saw A B D; another program has since added C and removed D.
    const std::vector<Marker> now = {m(10, "A"), m(20, "B"), m(20, "C")};
    const Case cases[] = {
        {"an add goes after the markers of its onset", {std::nullopt, m(20, "X")}, "ABCX", 3, false},
        {"an edit finds its marker though its index moved", {m(20, "B"), m(5, "Y")}, "YAC", 0, false},
        {"an edit of a marker deleted elsewhere changes nothing", {m(30, "D"), m(31, "Z")}, "ABC", {}, true},
        {"a delete of a marker deleted elsewhere changes nothing", {m(30, "D"), std::nullopt}, "ABC", {}, true},
        {"a delete", {m(10, "A"), std::nullopt}, "BC", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Marker> list = now;
        const AppliedEdit applied = applyMarkerEdit(list, c.edit);
        EXPECT_EQ(labels(list), c.after);
        EXPECT_EQ(applied.index, c.index);
        EXPECT_EQ(applied.gone, c.gone);
    }
}

// Undo takes back the user's own change only: the inverse applied on top of
// what another program wrote meanwhile keeps that.
TEST(MarkerHistory, UndoAndRedoApplyTheInverseChangeOnTopOfTheFileAsItIsNow) {
    MarkerHistory h;
    std::vector<Marker> file = {m(10, "A")};
    const MarkerEdit edit{m(10, "A"), m(15, "A2")};
    applyMarkerEdit(file, edit);
    h.done(edit);
    file.push_back(m(40, "theirs"));  // another program's marker
    ASSERT_TRUE(h.canUndo());
    applyMarkerEdit(file, h.nextUndo());
    h.undone();
    EXPECT_EQ(labels(file), "Atheirs");
    ASSERT_TRUE(h.canRedo());
    applyMarkerEdit(file, h.nextRedo());
    h.redone();
    EXPECT_EQ(labels(file), "A2theirs");

    h.done({std::nullopt, m(50, "new")});
    EXPECT_FALSE(h.canRedo()) << "a new change clears what could be redone";
    h.clear();
    EXPECT_FALSE(h.canUndo()) << "a measurement loaded forgets the one before";
}

}  // namespace
}  // namespace vx31
