// SPDX-License-Identifier: Apache-2.0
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

namespace {

// --lang picks the window's language; a value that names none is refused
// (as an unknown option is) instead of being ignored, and the value after
// --lang is never listed as a file.
struct LanguageCase {
    const char* name;
    std::vector<std::u16string> args;
    std::optional<Language> language;
    std::optional<std::u16string> bad;
    std::vector<std::u16string> files = {};
};

class LaunchLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LaunchLanguageTest, TakesTheLanguageAndRefusesOtherValues) {
    const LanguageCase& c = GetParam();
    const LaunchArguments got = parseLaunchArguments(c.args);
    EXPECT_EQ(got.language, c.language);
    EXPECT_EQ(got.badLanguage, c.bad);
    EXPECT_EQ(got.files, c.files);
    EXPECT_EQ(got.unknownOption, u"");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchLanguageTest,
    ::testing::Values(
        LanguageCase{"None", {u"a.VMR"}, std::nullopt, std::nullopt, {u"a.VMR"}},
        LanguageCase{"English", {u"--lang", u"en", u"a.VMR"}, Language::English, std::nullopt, {u"a.VMR"}},
        LanguageCase{"Japanese", {u"--lang=ja"}, Language::Japanese, std::nullopt},
        LanguageCase{"LastOneWins", {u"--lang", u"ja", u"--lang", u"en"}, Language::English, std::nullopt},
        // The value is taken even when it looks like a file.
        LanguageCase{"UnknownValue", {u"--lang", u"fr", u"a.VMR"}, std::nullopt, u"fr", {u"a.VMR"}},
        LanguageCase{"CaseMatters", {u"--lang=EN"}, std::nullopt, u"EN"},
        LanguageCase{"MissingValue", {u"a.VMR", u"--lang"}, std::nullopt, u"", {u"a.VMR"}},
        LanguageCase{"EmptyValue", {u"--lang="}, std::nullopt, u""},
        // After "--" it is a file like any other name.
        LanguageCase{"AfterDoubleDash", {u"--", u"--lang", u"en"}, std::nullopt, std::nullopt, {u"--lang", u"en"}}),
    [](const ::testing::TestParamInfo<LanguageCase>& i) { return std::string(i.param.name); });

}  // namespace
