// SPDX-License-Identifier: Apache-2.0
#pragma once
// The markers' file, NAME.EXT.events.tsv beside the measurement NAME.EXT: a
// UTF-8 tab-separated table whose first columns are BIDS' events columns, so
// that MNE-BIDS and pandas read it as it is:
//
//   onset	duration	trial_type	time_of_day	exclude	note
//
// onset and duration in seconds (half-second resolution), trial_type the
// label, time_of_day hh:mm:ss with hours past 24 as the statistics show
// them (written for people; onset is what counts), exclude 1 or 0, note free
// text. Tabs, line breaks and backslashes in a label or note are escaped
// (\t, \n, \r, \\); an empty note is BIDS' "n/a", and a label or note that
// reads "n/a" itself is written "n\/a". A label or note is at most
// kMaxMarkerTextCharacters long, on reading as where markers enter, so that
// whatever is accepted reads back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "markers/Marker.h"

namespace vx31 {

inline constexpr std::string_view kMarkerFileHeader = "onset\tduration\ttrial_type\ttime_of_day\texclude\tnote";

// The longest label or note, in characters (code points): a name and a
// remark, not a document.
inline constexpr size_t kMaxMarkerTextCharacters = 1000;
// The longest label a marker is given where markers enter (the dialog,
// --add, an import), in characters: at most four bytes each, it always
// fits whole in an EDF+ annotation's text (512 bytes, all EDFlib reads of
// one), so that an export imports back with every label as it was; only a
// long note is cut there. A file may still hold labels up to
// kMaxMarkerTextCharacters, as earlier versions wrote them.
inline constexpr size_t kMaxMarkerLabelCharacters = 120;
size_t markerTextCharacters(std::string_view text);
// "`what` is longer than 1000 characters" for a text over the limit.
std::optional<std::string> markerTextProblem(std::string_view what, std::string_view text);

struct MarkerFileProblem {
    int line = 0;         // 1-based line of the file
    std::string message;  // what is wrong with it, in English
};

struct ParsedMarkers {
    std::vector<Marker> markers;               // in the file's order
    std::optional<MarkerFileProblem> problem;  // set: the file is malformed, markers empty
    // The file was no UTF-8 and was read as code page 932 (saved by a
    // Japanese editor, as the device's CSV files are); saving it again
    // writes UTF-8.
    bool codePage932 = false;
};

// Reads the file's text: UTF-8 (a byte-order mark is skipped), or code page
// 932 when the bytes are no valid UTF-8. A malformed file gives the first problem, naming
// its line, and no markers (a partly read list saved again would lose the
// rest).
ParsedMarkers parseMarkerFile(std::string_view text);

// The file's text for `markers` in the order given; `startHalfSeconds` is the
// time of day of the first sample (measurementStartHalfSeconds), for the
// time_of_day column.
std::string formatMarkerFile(const std::vector<Marker>& markers, int64_t startHalfSeconds);

// hh:mm:ss of a time of day in half seconds, hours not wrapped (26:10:00);
// the half second is dropped.
std::string clockText(int64_t halfSeconds);

// Seconds from text such as "600", "600.5" or "1.2e3", rounded to the half
// second; nullopt for anything else, a negative or non-finite value.
std::optional<int64_t> parseHalfSeconds(std::string_view text);
// "600", "600.5": the shortest text of a whole number of half seconds.
std::string halfSecondsText(int64_t halfSeconds);

// A time of day "hh:mm:ss" (hours 0..999) in half seconds, or nullopt.
std::optional<int64_t> parseClock(std::string_view text);

// Escaping of a label or note for one cell, and back.
std::string escapeCell(std::string_view text);
std::string unescapeCell(std::string_view cell);

}  // namespace vx31
