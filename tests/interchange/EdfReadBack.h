// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reads an EDF+ file back with EDFlib's own reader, as an analysis tool
// would: header, per-signal digital and physical values, annotations.

#include <edflib.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace vx31::testing {

// Loads an EDF+ file into one value that a test can inspect after the file is closed: the header,
// each signal's samples both as stored integers and as physical values, and the annotations in
// seconds. readEdf fills these in that order and sets ok last, so callers check ok before they use
// anything else. Annotations compare by exact equality and can print themselves when an
// expectation fails.
struct ReadAnnotation {
    double onset;     // seconds
    double duration;  // seconds, -1 when absent
    std::string text;
    bool operator==(const ReadAnnotation&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ReadAnnotation& a) {
    return out << "{" << a.onset << ", " << a.duration << ", \"" << a.text << "\"}";
}

struct ReadEdf {
    bool ok = false;
    edf_hdr_struct hdr{};
    std::vector<std::vector<int>> digital;      // per signal
    std::vector<std::vector<double>> physical;  // per signal
    std::vector<ReadAnnotation> annotations;

    const edf_param_struct& signal(int s) const { return hdr.signalparam[s]; }
};

inline ReadEdf readEdf(const std::string& path) {
    ReadEdf r;
    if (edfopen_file_readonly(path.c_str(), &r.hdr, EDFLIB_READ_ALL_ANNOTATIONS) != 0) return r;
    const int h = r.hdr.handle;
    for (int s = 0; s < r.hdr.edfsignals; ++s) {
        const auto n = static_cast<int>(r.hdr.signalparam[s].smp_in_file);
        std::vector<int> d(static_cast<size_t>(n));
        std::vector<double> p(static_cast<size_t>(n));
        // Both reads advance the same position of signal s. Without the second rewind the physical
        // read would start at the end and return fewer than n samples.
        edfrewind(h, s);
        if (edfread_digital_samples(h, s, n, d.data()) != n) return r;
        edfrewind(h, s);
        if (edfread_physical_samples(h, s, n, p.data()) != n) return r;
        r.digital.push_back(std::move(d));
        r.physical.push_back(std::move(p));
    }
    for (long long k = 0; k < r.hdr.annotations_in_file; ++k) {
        edf_annotation_struct a{};
        if (edf_get_annotation(h, static_cast<int>(k), &a) != 0) return r;
        // EDFlib counts time in units of 100 ns: an onset of 15000000 becomes 1.5 s. A negative
        // duration means none was written and becomes exactly -1.
        r.annotations.push_back({a.onset / 1e7, a.duration_l < 0 ? -1.0 : a.duration_l / 1e7, a.annotation});
    }
    edfclose_file(h);
    // EDF pads its text fields with spaces; EDFlib's reader keeps them.
    auto trim = [](char* text) {
        // Works back from the end and stops at the first other character, so spaces inside the
        // text stay.
        for (size_t n = std::strlen(text); n > 0 && text[n - 1] == ' '; --n) text[n - 1] = 0;
    };
    trim(r.hdr.equipment);
    trim(r.hdr.recording_additional);
    for (int s = 0; s < r.hdr.edfsignals; ++s) {
        trim(r.hdr.signalparam[s].label);
        trim(r.hdr.signalparam[s].physdimension);
        trim(r.hdr.signalparam[s].prefilter);
    }
    r.ok = true;
    return r;
}

}  // namespace vx31::testing
