// SPDX-License-Identifier: Apache-2.0
#pragma once
// EDF+ export of a measurement for biosignal tools (EDFbrowser, MNE-Python,
// MATLAB toolboxes): an EDF+C file with the signals "rSO2", "oxHb", "dxHb"
// and "toHb" at 2 Hz in data records of ten seconds. See EdfPlan.h for the
// ranges, the time placement and the annotations, EdfEncoder.h for the bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "data/MeasurementRecord.h"
#include "data/Smoothing.h"
#include "interchange/EdfEncoder.h"
#include "interchange/EdfPlan.h"
#include "markers/Marker.h"
#include "platform/NewFile.h"

namespace vx31 {

class FileSystem;

struct EdfSettings {
    // The arrays written, and the prefiltering field of every signal that
    // says which they are ("none" for the raw values).
    Smoothing smoothing{};
    // Written as annotations (EdfMarkers.h); none: the bytes of an export
    // without markers.
    std::vector<Marker> markers{};
};

struct EdfWriteResult {
    bool ok = false;
    std::vector<std::u16string> written;  // every file created, in order
    std::u16string failedPath;            // on failure: the file that could not be made
    // On failure: when a file could not be created, the system's cause
    // (EEXIST when the name is taken) and `error` empty; otherwise `error`
    // says why nothing could be encoded.
    FileWriteResult cause;
    std::string error;
    // Marker texts longer than kEdfMaxTextBytes (EdfMarkers.h), cut to it.
    int cutTexts = 0;
};

// The name of file `n` (from 1) of an export to `path`: `path` itself, then
// "-2", "-3", ... before a final ".edf" of any letter case (else at the end).
std::u16string edfPartPath(const std::u16string& path, int n);

// Writes the record to `path` (and, when a restart goes back in time, to
// its continuation files). All or nothing: every file is encoded before the
// first is created, none of them may exist yet, and when one cannot be
// written the ones this call created are removed again.
EdfWriteResult writeMeasurementEdf(const MeasurementRecord& record, FileSystem& files, const std::u16string& path,
                                   const EdfSettings& settings);

}  // namespace vx31
