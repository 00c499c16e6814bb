// SPDX-License-Identifier: Apache-2.0
#pragma once
// A small cohort as a user keeps it: recordings with dips, pauses, restarts
// and midnight, markers beside one of them (a phase interval, an excluded
// artefact, a label with a comma and a quote), a subfolder, a file that is
// no measurement and one that cannot be read. And the reading of the tables
// the commands write, quoted cells included.

#include <string>
#include <vector>

#include "data/DataTestSupport.h"
#include "data/SyntheticMeasurement.h"

namespace vx31::testing {

// One recording with a square dip: 300 s at 60 %, 30 s at 45 %, 10 s at
// 60 %, from 2009-12-31 23:58:00, so that it crosses midnight.
inline std::vector<uint8_t> dipRecording() {
    // Ends at 00:03:39, the second of its last record, as the device writes
    // it: a later end time would make it a file cut short.
    BinaryBuilder b({0x09, 0x12, 0x31, 0x23, 0x58, 0x00, 0x00, 0x03, 0x39});
    b.stamp(0x23, 0x58, 0x00);
    for (int k = 1; k < 600; ++k) b.plain(0.6f);
    for (int k = 0; k < 60; ++k) b.plain(0.45f);
    for (int k = 0; k < 20; ++k) b.plain(0.6f);
    return b.bytes;
}

inline void writeCohort(const TempDir& dir) {
    std::filesystem::create_directories(dir.file("in/sub"));
    dir.write("in/dip.VMR", dipRecording());
    dir.write("in/dip.VMR.events.tsv",
              "onset\tduration\ttrial_type\ttime_of_day\texclude\tnote\n"
              "100\t0\tinduction, \"early\"\t23:59:40\t0\tn/a\n"
              "250\t20\tprobe off\t00:02:10\t1\tn/a\n"
              "260\t60\tbypass\t00:02:20\t0\tn/a\n");
    SynthOptions o;
    o.hours = 0.2, o.seed = 7, o.pauses = 2, o.restarts = 2, o.crossMidnight = true;
    dir.write("in/b night.VMR", synthesizeBinaryMeasurement(o));
    o.hours = 0.1, o.seed = 8, o.pauses = 0, o.restarts = 1, o.crossMidnight = false;
    dir.write("in/sub/c.VMR", synthesizeBinaryMeasurement(o));
    dir.write("in/broken.VMR", std::string("not a measurement"));
    dir.write("in/notes.txt", std::string("not counted\n"));
}

// The rows of a comma- or tab-separated table, quoted cells unquoted.
inline std::vector<std::vector<std::string>> tableRows(const std::string& text, char sep = ',') {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    for (size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (quoted) {
            if (c == '"' && k + 1 < text.size() && text[k + 1] == '"')
                cell += '"', ++k;
            else if (c == '"')
                quoted = false;
            else
                cell += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == sep) {
            row.push_back(cell), cell.clear();
        } else if (c == '\n') {
            row.push_back(cell), cell.clear();
            rows.push_back(row), row.clear();
        } else {
            cell += c;
        }
    }
    return rows;
}

}  // namespace vx31::testing
