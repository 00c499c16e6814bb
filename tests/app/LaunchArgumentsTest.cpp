// The command line: the home-folder flag of the menu entry and the files.

#include <gtest/gtest.h>

#include "app/LaunchArguments.h"

using namespace vx31;

namespace {

struct LaunchCase {
    const char* name;
    std::vector<std::u16string> args;
    bool homeFolder;
    std::vector<std::u16string> files;
};

class LaunchArgumentsTest : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchArgumentsTest, SplitsFlagAndFiles) {
    const LaunchCase& c = GetParam();
    const LaunchArguments got = parseLaunchArguments(c.args);
    EXPECT_EQ(got.homeFolder, c.homeFolder);
    EXPECT_EQ(got.files, c.files);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchArgumentsTest,
    ::testing::Values(LaunchCase{"Nothing", {}, false, {}},
                      LaunchCase{"FilesOnly", {u"a.VMR", u"/m/b.csv"}, false, {u"a.VMR", u"/m/b.csv"}},
                      LaunchCase{"FlagAlone", {u"--home-folder"}, true, {}},
                      LaunchCase{
                          "FlagThenFiles", {u"--home-folder", u"/sd/x.VMR", u"y.VMR"}, true, {u"/sd/x.VMR", u"y.VMR"}},
                      // Only the first argument is the flag; later it names a file.
                      LaunchCase{"FlagAfterFile", {u"a.VMR", u"--home-folder"}, false, {u"a.VMR", u"--home-folder"}},
                      LaunchCase{"FlagTwice", {u"--home-folder", u"--home-folder"}, true, {u"--home-folder"}},
                      LaunchCase{"SimilarWord", {u"--home-folders"}, false, {u"--home-folders"}}),
    [](const ::testing::TestParamInfo<LaunchCase>& i) { return std::string(i.param.name); });

}  // namespace
