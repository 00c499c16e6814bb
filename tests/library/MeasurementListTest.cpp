// SPDX-License-Identifier: Apache-2.0
// The list model: its lines and the selection it keeps for the list box.

#include <gtest/gtest.h>

#include "library/MeasurementList.h"

using namespace vx31;

namespace {

// Checks the list model directly, without files or services, each test on a list of its own.
// Entries go in through Append as line, path and label, and the tests then follow what each change
// does to the order, the source and the selection, where -1 stands for no selection.
TEST(MeasurementList, StartsEmptyWithoutSource) {
    MeasurementList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Source(), ListSource::None);
    EXPECT_EQ(list.SelectedIndex(), -1);
}

TEST(MeasurementList, AppendAndClearNeverSelect) {
    MeasurementList list;
    list.SetSource(ListSource::OpenedFiles);
    list.Append(u"one", u"/d/1.vmr", u"/d/1.vmr");
    list.Append(u"two", u"/d/2.vmr", u"/d/2.vmr");
    EXPECT_EQ(list.lines(), (std::vector<std::u16string>{u"one", u"two"}));
    EXPECT_EQ(list.SelectedIndex(), -1);
    // Selecting before the third Append shows that adding an entry also leaves an existing
    // selection alone.
    list.Select(1);
    list.Append(u"three", u"/d/3.vmr", u"/d/3.vmr");
    EXPECT_EQ(list.SelectedIndex(), 1);
    EXPECT_TRUE(list.ContainsPath(u"/d/3.vmr"));
    // Paths are compared with case, so a different extension case is a different file.
    EXPECT_FALSE(list.ContainsPath(u"/d/3.VMR"));

    list.Clear();
    EXPECT_TRUE(list.lines().empty());
    EXPECT_EQ(list.SelectedIndex(), -1);
    EXPECT_EQ(list.Source(), ListSource::OpenedFiles);
}

TEST(MeasurementList, RemoveAtKeepsOrderAndClearsTheSelection) {
    MeasurementList list;
    for (const char16_t* s : {u"a", u"b", u"c"}) list.Append(s, s, s);
    list.Select(1);
    // The entry "c" moves from index 2 to 1, but the selection is dropped, not handed on to it.
    list.RemoveAt(1);
    EXPECT_EQ(list.lines(), (std::vector<std::u16string>{u"a", u"c"}));
    EXPECT_EQ(list.EntryAt(1).path, u"c");
    EXPECT_EQ(list.SelectedIndex(), -1);
    list.RemoveAt(5);  // out of range: nothing happens
    EXPECT_EQ(list.Count(), 2);

    list.Select(0);
    // New lines replace the text of the entries in place, one for each, and drop the selection.
    list.ReplaceLines({u"A", u"C"});
    EXPECT_EQ(list.lines(), (std::vector<std::u16string>{u"A", u"C"}));
    EXPECT_EQ(list.SelectedIndex(), -1);
    EXPECT_EQ(list.EntryAt(0).line, u"A");
}

TEST(MeasurementList, SelectOutsideTheListSelectsNothing) {
    MeasurementList list;
    list.Append(u"a", u"a", u"a");
    list.Select(0);
    EXPECT_EQ(list.SelectedIndex(), 0);
    // An index past the end clears the earlier selection of 0 instead of keeping it.
    list.Select(3);
    EXPECT_EQ(list.SelectedIndex(), -1);
}

}  // namespace
