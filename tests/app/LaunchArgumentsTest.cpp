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
    std::u16string unknown = {};
};

class LaunchArgumentsTest : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchArgumentsTest, SplitsOptionsAndFiles) {
    const LaunchCase& c = GetParam();
    const LaunchArguments got = parseLaunchArguments(c.args);
    EXPECT_EQ(got.homeFolder, c.homeFolder);
    EXPECT_EQ(got.files, c.files);
    EXPECT_EQ(got.unknownOption, c.unknown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchArgumentsTest,
    ::testing::Values(
        LaunchCase{"Nothing", {}, false, {}},
        LaunchCase{"FilesOnly", {u"a.VMR", u"/m/b.csv"}, false, {u"a.VMR", u"/m/b.csv"}},
        LaunchCase{"FlagAlone", {u"--home-folder"}, true, {}},
        LaunchCase{"FlagThenFiles", {u"--home-folder", u"/sd/x.VMR", u"y.VMR"}, true, {u"/sd/x.VMR", u"y.VMR"}},
        LaunchCase{"FlagAfterFile", {u"a.VMR", u"--home-folder"}, true, {u"a.VMR"}},
        LaunchCase{"FlagTwice", {u"--home-folder", u"--home-folder"}, true, {}},
        // "--" ends the options: a file may then be named like one.
        LaunchCase{
            "DoubleDash", {u"--home-folder", u"--", u"--home-folder", u"-x.VMR"}, true, {u"--home-folder", u"-x.VMR"}},
        // A mistyped option used to be listed as a file.
        LaunchCase{"SimilarWord", {u"--home-folders"}, false, {}, u"--home-folders"},
        LaunchCase{"Bogus", {u"a.VMR", u"--bogus", u"-q"}, false, {u"a.VMR"}, u"--bogus"},
        LaunchCase{"Dash", {u"-"}, false, {}, u"-"}),
    [](const ::testing::TestParamInfo<LaunchCase>& i) { return std::string(i.param.name); });

}  // namespace
