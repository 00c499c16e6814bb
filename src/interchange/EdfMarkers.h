// SPDX-License-Identifier: Apache-2.0
#pragma once
// Markers in EDF+: each marker is written as an annotation of the export,
// and the annotations of an EDF+ file (one this program wrote, perhaps
// edited in EDFbrowser since) are read back as markers.
//
// The annotation of a marker: its onset, its duration (none for a point),
// and the text "label" or "label: note"; an excluded interval's text begins
// with "BAD " so that MNE-Python leaves it out as it leaves out the
// stretches without data. Line breaks and other control characters of a
// label or note become spaces (a TAL cannot hold every one of them).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/MeasurementRecord.h"
#include "interchange/EdfAnnotationReader.h"
#include "interchange/EdfPlan.h"
#include "markers/Marker.h"

namespace vx31 {

inline constexpr std::string_view kEdfExcludedPrefix = "BAD ";
inline constexpr std::string_view kEdfNoteSeparator = ": ";

// The longest annotation text written, in bytes. EDFlib (and EDFbrowser on
// it) reads no more of a text than this, and a TAL may not continue into
// the next data record, so a longer text is cut here, at a whole
// character, and ends in "…" to show it. It also bounds the annotation
// signal, which every data record carries at the width of the fullest.
inline constexpr size_t kEdfMaxTextBytes = 512;

// The annotation text of a marker, cut to kEdfMaxTextBytes.
std::string edfMarkerText(const Marker& marker);

// Whether the marker's text had to be cut to kEdfMaxTextBytes.
bool edfMarkerTextIsCut(const Marker& marker);

// Adds the markers to the planned files. A marker's onset is elapsed time
// (from sample 0): in the first file the onset is the same, since that file
// starts at sample 0 on the same clock. A marker beyond the first file's end
// (after a restart that went back in time) goes into the file whose clock
// holds its time, counted from the first file's start, else stays in the
// first. Each file's annotations stay ordered by onset, this program's own
// first at an equal onset.
// Returns the number of texts cut to kEdfMaxTextBytes.
int addMarkerAnnotations(std::vector<EdfPart>& parts, const std::vector<Marker>& markers);

// True for an annotation this program writes itself for the stretches
// without data, pauses and restarts ("BAD データなし", "BAD rSO2なし",
// "BAD 範囲外", "中断", "再開 hh:mm:ss"): not a marker.
bool isOwnEdfAnnotation(std::string_view text);

// A marker from an annotation's text: "BAD" at the start (in any letter
// case, as MNE takes it) marks it excluded and is dropped with a space or
// underscore after it; the rest up to the first ": " is the label, after it
// the note. Text that is not UTF-8 keeps U+FFFD in place of its bad bytes.
Marker markerFromEdfText(std::string_view text);

struct EdfMarkerRead {
    std::vector<Marker> markers;  // in the file's order, on the recording's elapsed clock
    int ownSkipped = 0;           // annotations of this program's own left out
    std::string error;            // set: the file cannot be read or placed on the recording
    bool ok() const { return error.empty(); }
};

// The markers an EDF+ file's annotations make for `record`: the file's
// start date and time placed on the recording's clock (elapsed 0 is sample
// 0 at its own time stamp on the header's date, where the export starts its
// first file). Markers may lie outside the recording; the caller decides.
EdfMarkerRead markersFromEdf(std::span<const uint8_t> bytes, const MeasurementRecord& record);

}  // namespace vx31
