// The list model and its mirror in a list box.

#include <gtest/gtest.h>

#include "library/MeasurementList.h"
#include "platform/Controls.h"

using namespace vx31;

namespace {

class FakeListBox : public ItemListControl {
public:
    void resetContent() override {
        items.clear();
        tips.clear();
        sel = -1;
        ++resets;
    }
    int insertString(int index, std::u16string_view text) override {
        const int at = index < 0 ? static_cast<int>(items.size()) : index;
        items.insert(items.begin() + at, std::u16string(text));
        tips.insert(tips.begin() + at, std::u16string());
        return at;
    }
    void setItemTip(int index, std::u16string_view tip) override { tips.at(static_cast<size_t>(index)) = tip; }
    int count() const override { return static_cast<int>(items.size()); }
    int curSel() const override { return sel; }
    void setCurSel(int index) override { sel = index < count() ? index : -1; }
    std::u16string text(int index) const override { return items.at(static_cast<size_t>(index)); }

    std::vector<std::u16string> items, tips;
    int sel = -1;
    int resets = 0;
};

TEST(MeasurementList, StartsEmptyWithoutSource) {
    MeasurementList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Source(), ListSource::None);
    EXPECT_EQ(list.SelectedIndex(), -1);
}

TEST(MeasurementList, AppendAndClearMirrorTheListBoxAndNeverSelect) {
    FakeListBox box;
    MeasurementList list(&box);
    list.SetSource(ListSource::OpenedFiles);
    list.Append(u"one", u"/d/1.vmr", u"/d/1.vmr");
    list.Append(u"two", u"/d/2.vmr", u"/d/2.vmr");
    EXPECT_EQ(box.items, (std::vector<std::u16string>{u"one", u"two"}));
    EXPECT_EQ(list.SelectedIndex(), -1);
    list.Select(1);
    list.Append(u"three", u"/d/3.vmr", u"/d/3.vmr");
    EXPECT_EQ(list.SelectedIndex(), 1);
    EXPECT_TRUE(list.ContainsPath(u"/d/3.vmr"));
    EXPECT_FALSE(list.ContainsPath(u"/d/3.VMR"));

    list.Clear();
    EXPECT_TRUE(box.items.empty());
    EXPECT_EQ(list.SelectedIndex(), -1);
    EXPECT_EQ(list.Source(), ListSource::OpenedFiles);
}

TEST(MeasurementList, RemoveAtKeepsOrderAndShowsTheRest) {
    FakeListBox box;
    MeasurementList list(&box);
    for (const char16_t* s : {u"a", u"b", u"c"}) list.Append(s, s, s);
    list.Select(1);
    list.RemoveAt(1);
    EXPECT_EQ(box.items, (std::vector<std::u16string>{u"a", u"c"}));
    EXPECT_EQ(list.EntryAt(1).path, u"c");
    EXPECT_EQ(list.SelectedIndex(), -1);
    list.RemoveAt(5);  // out of range: nothing happens
    EXPECT_EQ(list.Count(), 2);

    list.ReplaceLines({u"A", u"C"});
    EXPECT_EQ(box.items, (std::vector<std::u16string>{u"A", u"C"}));
    EXPECT_EQ(list.EntryAt(0).line, u"A");
}

TEST(MeasurementList, SelectOutsideTheListSelectsNothing) {
    MeasurementList list;
    list.Append(u"a", u"a", u"a");
    list.Select(0);
    EXPECT_EQ(list.SelectedIndex(), 0);
    list.Select(3);
    EXPECT_EQ(list.SelectedIndex(), -1);
}

// Two lines can look alike (names cut at 16 columns with the same date):
// each line's tip is its entry's full path, also after the lines are shown
// again, while the line's text stays as it was.
TEST(MeasurementList, EveryLineTipsItsFullPath) {
    FakeListBox box;
    MeasurementList list(&box);
    list.SetSource(ListSource::OpenedFiles);
    list.Append(u"over-midnight\u2026 2025", u"/d/over-midnight.VMR", u"/d/over-midnight.VMR");
    list.Append(u"over-midnight\u2026 2025", u"/d/over-midnight-smoothed.csv", u"/d/over-midnight-smoothed.csv");
    const std::vector<std::u16string> tips{u"/d/over-midnight.VMR", u"/d/over-midnight-smoothed.csv"};
    EXPECT_EQ(box.tips, tips);
    EXPECT_EQ(box.items[0], box.items[1]);
    list.ReplaceLines({u"a", u"b"});
    EXPECT_EQ(box.tips, tips);
    list.RemoveAt(0);
    EXPECT_EQ(box.tips, std::vector<std::u16string>{u"/d/over-midnight-smoothed.csv"});
}

}  // namespace
