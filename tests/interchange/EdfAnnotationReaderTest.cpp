// SPDX-License-Identifier: Apache-2.0
// The annotations of EDF+ files read without EDFlib (also in the Windows
// build): what another program may write (EDF+D, several annotation
// signals, several texts in one TAL, onsets before the start) is read, any
// broken file gives one message and no annotations, and the texts become
// markers as the export writes them.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "interchange/EdfAnnotationReader.h"
#include "interchange/EdfMarkers.h"

namespace vx31 {
namespace {

TEST(EdfMarkerText, WhatAMarkerBecomesAndComesBackAs) {
    struct Case {
        Marker marker;
        const char* text;
        Marker back;
    };
    const Case cases[] = {
        {{0, 0, "麻酔導入", false, ""}, "麻酔導入", {0, 0, "麻酔導入", false, ""}},
        {{0, 0, "輸血", false, "RCC 2 単位"}, "輸血: RCC 2 単位", {0, 0, "輸血", false, "RCC 2 単位"}},
        {{0, 0, "A", true, ""}, "BAD A", {0, 0, "A", true, ""}},
        {{0, 0, "A", true, "x: y"}, "BAD A: x: y", {0, 0, "A", true, "x: y"}},
        {{0, 0, "a\tb", false, "c\r\nd"}, "a b: c  d", {0, 0, "a b", false, "c  d"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(edfMarkerText(c.marker), c.text);
        EXPECT_EQ(markerFromEdfText(c.text), c.back) << c.text;
    }
    // Texts other programs write.
    const Case read[] = {
        {{}, "bad_eye", {0, 0, "eye", true, ""}},
        {{}, "BAD", {0, 0, "BAD", true, ""}},
        {{}, "Badminton", {0, 0, "minton", true, ""}},  // MNE leaves it out as well
        {{}, ": only a note", {0, 0, ": only a note", false, ""}},
        {{}, "ok\xff", {0, 0, "ok\xef\xbf\xbd", false, ""}},
    };
    for (const auto& c : read) EXPECT_EQ(markerFromEdfText(c.text), c.back) << c.text;
}

TEST(EdfMarkerText, TheExportsOwnAnnotationsAreKnown) {
    for (const char* own : {"BAD データなし", "BAD rSO2なし", "BAD 範囲外", "中断", "再開 10:15:00"})
        EXPECT_TRUE(isOwnEdfAnnotation(own)) << own;
    for (const char* marker : {"BAD データ", "再開", "再開 10:15", "再開 手術", "中断 10:00:00", "輸血"})
        EXPECT_FALSE(isOwnEdfAnnotation(marker)) << marker;
}

// An EDF+ file built byte by byte, as another program may write one: EDF+D,
// a data signal and two annotation signals, two records.
struct HandMade {
    std::string reserved = "EDF+D";
    std::string date = "28.02.24", time = "10.00.00";
    std::string records = "2";
    std::vector<std::string> labels = {"X", "EDF Annotations", "EDF Annotations"};
    std::vector<int> samples = {1, 20, 8};
    // Per record, the bytes of each annotation signal (padded with zeros).
    std::vector<std::vector<std::string>> tals = {
        {std::string("+0\x14\x14\0+1.25\x15"
                     "2.5\x14"
                     "A\x14"
                     "B\x14\0",
                     20),
         std::string("-0.5\x14neg\x14\0", 10)},
        {std::string("+10\x14\x14\0", 6), std::string()},
    };

    std::vector<uint8_t> bytes() const {
        std::string h;
        const auto field = [&](const std::string& text, size_t width) {
            std::string f = text.substr(0, width);
            f.resize(width, ' ');
            h += f;
        };
        const size_t ns = labels.size();
        field("0", 8), field("X X X X", 80), field("Startdate X X X X", 80), field(date, 8), field(time, 8);
        field(std::to_string(256 * (ns + 1)), 8), field(reserved, 44), field(records, 8), field("1", 8);
        field(std::to_string(ns), 4);
        for (const auto& l : labels) field(l, 16);
        for (size_t s = 0; s < ns; ++s) field("", 80);
        for (size_t s = 0; s < ns; ++s) field("", 8);
        for (size_t s = 0; s < ns; ++s) field("-1", 8);
        for (size_t s = 0; s < ns; ++s) field("1", 8);
        for (size_t s = 0; s < ns; ++s) field("-32768", 8);
        for (size_t s = 0; s < ns; ++s) field("32767", 8);
        for (size_t s = 0; s < ns; ++s) field("", 80);
        for (const int n : samples) field(std::to_string(n), 8);
        for (size_t s = 0; s < ns; ++s) field("", 32);
        for (const auto& record : tals) {
            size_t a = 0;
            for (size_t s = 0; s < ns; ++s) {
                std::string signal(2 * static_cast<size_t>(samples[s]), '\0');
                if (labels[s] == "EDF Annotations" && a < record.size())
                    signal.replace(0, record[a].size(), record[a]), ++a;
                h += signal;
            }
        }
        return std::vector<uint8_t>(h.begin(), h.end());
    }
};

TEST(EdfAnnotationReader, ReadsWhatAnotherProgramWrites) {
    const EdfAnnotationFile f = readEdfAnnotations(HandMade{}.bytes());
    ASSERT_TRUE(f.ok()) << f.error;
    EXPECT_EQ(f.year, 2024);
    EXPECT_EQ(f.month, 2);
    EXPECT_EQ(f.day, 28);
    EXPECT_EQ(f.hour, 10);
    ASSERT_EQ(f.annotations.size(), 3u);
    // 1.25 s is 2.5 half seconds: a half rounds away from zero.
    EXPECT_EQ(f.annotations[0].onsetHalfSeconds, 3);
    EXPECT_EQ(f.annotations[0].durationHalfSeconds, 5);
    EXPECT_EQ(f.annotations[0].text, "A");
    EXPECT_EQ(f.annotations[1].text, "B");
    EXPECT_EQ(f.annotations[2].onsetHalfSeconds, -1);
    EXPECT_EQ(f.annotations[2].durationHalfSeconds, -1);
    EXPECT_EQ(f.annotations[2].text, "neg");

    HandMade y1999;
    y1999.date = "31.12.99";
    EXPECT_EQ(readEdfAnnotations(y1999.bytes()).year, 1999);
    HandMade unknownCount;
    unknownCount.records = "-1";  // still being recorded: the size tells
    EXPECT_EQ(readEdfAnnotations(unknownCount.bytes()).annotations.size(), 3u);
}

// Twelve-digit onsets and durations, as a TAL may hold: the ticks of
// 999999999999 s were once computed as 10^19 in 64 bits (a signed overflow,
// an abort under UBSan and a wrong onset without it). Up to the largest
// number of seconds that fits they are read exactly; past it the file is
// refused with the reason.
TEST(EdfAnnotationReader, TwelveDigitTimesAreReadOrRefusedWithoutOverflow) {
    struct Case {
        const char* tal;
        int64_t onsetHalfSeconds;  // -1: refused
        const char* says;
    };
    const Case cases[] = {
        {"+922337203683.9999999\x15"
         "922337203683\x14"
         "A",
         1844674407368, ""},
        {"-922337203683\x14"
         "A",
         -1844674407366, ""},
        {"+999999999999\x14"
         "A",
         -1, "an onset is past 922337203683 seconds"},
        {"-999999999999.5\x14"
         "A",
         -1, "an onset is past"},
        {"+1\x15"
         "999999999999\x14"
         "A",
         -1, "a duration is past"},
        {"+922337203684\x14"
         "A",
         -1, "an onset is past"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tal);
        HandMade m;
        const std::string tal = c.tal;
        m.samples[1] = 40;
        m.tals[1][0] = std::string("+10\x14\x14\0", 6) + tal + std::string("\x14\0", 2);
        const EdfAnnotationFile f = readEdfAnnotations(m.bytes());
        if (c.onsetHalfSeconds == -1) {
            EXPECT_FALSE(f.ok());
            EXPECT_NE(f.error.find(c.says), std::string::npos) << f.error;
            continue;
        }
        ASSERT_TRUE(f.ok()) << f.error;
        ASSERT_EQ(f.annotations.size(), 4u);
        EXPECT_EQ(f.annotations[3].onsetHalfSeconds, c.onsetHalfSeconds);
    }
}

// Broken files: one message each, no annotations, nothing read outside the
// bytes (the sanitizer build of the fuzz target reads them too).
TEST(EdfAnnotationReader, BrokenFilesGiveAMessageAndNoAnnotations) {
    struct Case {
        const char* fault;
        std::function<void(HandMade&)> make;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* says;
    };
    const auto none = [](HandMade&) {};
    const auto untouched = [](std::vector<uint8_t>&) {};
    const Case cases[] = {
        {"plain EDF", [](HandMade& m) { m.reserved = ""; }, untouched, "not an EDF+ file"},
        {"BDF", none, [](std::vector<uint8_t>& b) { b[0] = 0xff; }, "not an EDF file"},
        {"no such day", [](HandMade& m) { m.date = "30.02.24"; }, untouched, "does not exist"},
        {"date with letters", [](HandMade& m) { m.date = "2a.02.24"; }, untouched, "dd.mm.yy"},
        {"hour 24", [](HandMade& m) { m.time = "24.00.00"; }, untouched, "does not exist"},
        {"record count not a number", [](HandMade& m) { m.records = "two"; }, untouched, "data records"},
        {"more records than the file holds", [](HandMade& m) { m.records = "3"; }, untouched, "size does not match"},
        {"a byte too many", none, [](std::vector<uint8_t>& b) { b.push_back(0); }, "size does not match"},
        {"a byte too few", none, [](std::vector<uint8_t>& b) { b.pop_back(); }, "size does not match"},
        {"no annotation signal",
         [](HandMade& m) {
             m.labels = {"X", "Y", "Z"};
         },
         untouched, "no \"EDF Annotations\""},
        {"zero samples", [](HandMade& m) { m.samples[1] = 0; }, untouched, "samples per record"},
        {"a giant record", [](HandMade& m) { m.samples[1] = 40000000; }, untouched, "samples per record"},
        {"header size wrong", none, [](std::vector<uint8_t>& b) { std::memcpy(&b[184], "768     ", 8); },
         "header size"},
        {"signal count beyond the header", none, [](std::vector<uint8_t>& b) { std::memcpy(&b[252], "9999", 4); },
         "number of signals"},
        {"no time-keeping TAL", [](HandMade& m) { m.tals[1][0] = std::string(); }, untouched, "time-keeping"},
        {"TAL never closed", [](HandMade& m) { m.tals[1][0] = std::string(40, 'x'); }, untouched, "not closed"},
        {"no text separator", [](HandMade& m) { m.tals[1][0] = std::string("+10\0", 4); }, untouched, "separator"},
        {"onset without sign", [](HandMade& m) { m.tals[1][0] = std::string("10\x14\x14\0", 5); }, untouched,
         "no sign"},
        {"onset not a number", [](HandMade& m) { m.tals[1][0] = std::string("+1x\x14\x14\0", 6); }, untouched, "onset"},
        {"onset of 20 digits",
         [](HandMade& m) { m.tals[1][0] = "+" + std::string(20, '9') + std::string("\x14\x14\0", 3); }, untouched,
         "onset"},
        {"empty duration", [](HandMade& m) { m.tals[1][0] = std::string("+10\x15\x14\x14\0", 7); }, untouched,
         "duration"},
        {"negative duration", [](HandMade& m) { m.tals[1][0] = std::string("+10\x15-1\x14\x14\0", 9); }, untouched,
         "duration"},
        {"a point and nothing after it", [](HandMade& m) { m.tals[1][0] = std::string("+10.\x14\x14\0", 7); },
         untouched, "onset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        HandMade m;
        c.make(m);
        auto bytes = m.bytes();
        c.damage(bytes);
        const EdfAnnotationFile f = readEdfAnnotations(bytes);
        EXPECT_FALSE(f.ok());
        EXPECT_NE(f.error.find(c.says), std::string::npos) << f.error;
        EXPECT_TRUE(f.annotations.empty());
    }

    // Every shorter file, and every byte turned into each of the format's
    // separators, zero or a digit: a message or annotations, never a crash.
    const auto good = HandMade{}.bytes();
    for (size_t n = 0; n < good.size(); ++n) {
        const EdfAnnotationFile f = readEdfAnnotations(std::span(good.data(), n));
        EXPECT_FALSE(f.ok()) << n;
    }
    for (size_t at = 0; at < good.size(); ++at) {
        for (const char b : {'\0', '\x14', '\x15', '+', '-', '.', '9', ' '}) {
            auto bytes = good;
            bytes[at] = static_cast<uint8_t>(b);
            const EdfAnnotationFile f = readEdfAnnotations(bytes);
            EXPECT_TRUE(f.ok() || f.annotations.empty()) << at;
        }
    }
}

}  // namespace
}  // namespace vx31
