// SPDX-License-Identifier: Apache-2.0
// The names the save dialogs suggest: the measurement's file name without
// its extension (the folder table: the folder's name), with each save's own
// ending, offered by the EDF+ and CSV exports and the PDF printer.

#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "graph/GraphGeometry.h"
#include "output/CsvExport.h"
#include "output/EdfExport.h"
#include "output/Printing.h"
#include "output/SaveTarget.h"

namespace vx31 {
namespace {

TEST(SaveNameTest, TheNameIsTheFilesWithoutItsExtensionAndTheFoldersWhole) {
    // Guards a suggestion cut at a dot in a folder's name or in the middle
    // of a name, one that keeps ".VMR", and one made of nothing.
    struct Case {
        const char16_t* path;
        const char16_t* want;
    };
    for (const Case& c :
         {Case{u"/m/day.VMR", u"day.edf"}, Case{u"C:\\data\\day.vmr", u"day.edf"},
          Case{u"/m/ward.3.VMR", u"ward.3.edf"}, Case{u"/m.d/plain", u"plain.edf"}, Case{u"day.csv", u"day.edf"},
          Case{u"/m/.VMR", u".VMR.edf"}, Case{u"/m/", u""}, Case{u"", u""}}) {
        SCOPED_TRACE(toUtf8(c.path));
        EXPECT_EQ(measurementSaveName(c.path, u".edf"), c.want);
    }
    for (const Case& c :
         {Case{u"/data/study.2024", u"study.2024-statistics.csv"}, Case{u"/data/Data/", u"Data-statistics.csv"},
          Case{u"D:\\cards\\x", u"x-statistics.csv"}, Case{u"/", u""}}) {
        SCOPED_TRACE(toUtf8(c.path));
        EXPECT_EQ(folderSaveName(c.path, u"-statistics.csv"), c.want);
    }
}

class SavesSuggestTheMeasurementsName : public testing::ExportFixture {};

TEST_F(SavesSuggestTheMeasurementsName, EachSaveDialogOffersItsOwnEnding) {
    // Guards a dialog opened with an empty name (print.pdf in the home
    // folder, for the PDF printer) or with the wrong measurement's name.
    list.Select(0);
    EXPECT_EQ(exportEdf(services, list, record, Smoothing{}), EdfExportOutcome::Cancelled);
    EXPECT_EQ(exportCsv(services, list, record, Smoothing{}), CsvExportOutcome::Cancelled);
    EXPECT_EQ(services.saveStartPaths, (std::vector<std::u16string>{u"a.edf", u"a.csv"}));

    GraphView view;
    view.windowEnd = record.sampleCount;
    const GraphGeometry geometry = computeGraphGeometry(ScreenMetrics{1280, 960, 20});
    const PrintContext ctx{record, view, geometry, ViewSelection{}, selectedFileLabel(list)};
    EXPECT_FALSE(printMeasurement(services, view, ctx));
    EXPECT_EQ(services.printSuggestedNames, std::vector<std::u16string>{u"a.pdf"});
}

}  // namespace
}  // namespace vx31
