// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reads the annotations of an EDF+ file (EDF+C or EDF+D): the header's start
// date and time and every annotation of its "EDF Annotations" signals, as
// EDFbrowser or another program left them. Only the C++ standard library,
// so that it builds wherever the core does.
//
// The file may come from anywhere: every field is checked before it is
// used, the numbers are bounded and a file that does not hold together (a
// size that does not match its header, an annotation that is not closed)
// gives one message and no annotations.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vx31 {

struct EdfReadAnnotation {
    int64_t onsetHalfSeconds = 0;      // from the file's start, rounded to the half second (may be negative)
    int64_t durationHalfSeconds = -1;  // -1: the annotation gave none
    std::string text;                  // as stored (EDF+ says UTF-8)
};

struct EdfAnnotationFile {
    // The header's start: the year from its two digits (85..99 are
    // 1985..1999, 00..84 are 2000..2084).
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::vector<EdfReadAnnotation> annotations;  // in the file's order; time-keeping entries left out
    std::string error;                           // set: not a readable EDF+ file, annotations empty
    bool ok() const { return error.empty(); }
};

// More annotations than this make a file no list of markers.
inline constexpr size_t kMaxEdfAnnotations = 100000;

// True when `bytes` begin as an EDF file does (version "0" and spaces).
bool looksLikeEdf(std::span<const uint8_t> bytes);

EdfAnnotationFile readEdfAnnotations(std::span<const uint8_t> bytes);

}  // namespace vx31
