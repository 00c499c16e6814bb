// SPDX-License-Identifier: Apache-2.0
#pragma once
// The EDF+ layout of a measurement, before any bytes are written: the
// digital samples of the four signals on a gap-free half-second grid, the
// annotations, and where a file must end and the next one begin. Kept apart
// from the encoding so that the time placement can be checked on its own.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/MeasurementRecord.h"

namespace vx31 {

// Physical range of one signal. The digital range is always -32768..32767;
// -32768 means "no data", so a value is stored as -32767..32767 (a value
// within half a step of the physical minimum counts as out of range).
struct EdfSignalRange {
    const char* label;
    const char* unit;
    double physicalMin;
    double physicalMax;
};

// rSO2 in percent 0..100; oxHb, dxHb and toHb on -1.5..5.0 index units: the
// device reports indices around 0.1..2 and the readers mark missing toHb as
// -1, and a span of 6.5 keeps the quantisation step at 6.5 / 65535 ≈ 0.0000992.
inline constexpr std::array<EdfSignalRange, 4> kEdfSignals = {{
    {"rSO2", "%", 0.0, 100.0},
    {"oxHb", "", -1.5, 5.0},
    {"dxHb", "", -1.5, 5.0},
    {"toHb", "", -1.5, 5.0},
}};

inline constexpr int kEdfDigitalMin = -32768;  // "no data"
inline constexpr int kEdfDigitalMax = 32767;

// Length of a data record. Ten seconds keep the annotation signal, which
// every record carries, at a small share of the file (a day: about 1.6 MB
// instead of 11 MB with one-second records) while an annotation's onset
// keeps its half-second precision; analysis tools read both the same.
inline constexpr int kEdfRecordSeconds = 10;
inline constexpr int kEdfSlotsPerRecord = 2 * kEdfRecordSeconds;

// Physical value of one digital step of a signal.
double edfQuantisationStep(const EdfSignalRange& range);
// The digital value EDF readers turn back into `value` (clipped to the range;
// never "no data", also for a NaN).
int16_t edfDigitalValue(const EdfSignalRange& range, double value);

// Annotation texts. Stretches an analysis must leave out begin with "BAD":
// MNE-Python and MNE-BIDS drop exactly those samples with
// reject_by_annotation, and EDFbrowser lists them like any other.
inline constexpr const char* kEdfNoDataText = "BAD データなし";  // no sample, a break sample, a gap
inline constexpr const char* kEdfNoRso2Text = "BAD rSO2なし";    // the device gave no rSO2 (raw ≤ 0.01)
inline constexpr const char* kEdfOutOfRangeText = "BAD 範囲外";  // a value clipped to its signal's range
inline constexpr const char* kEdfPauseText = "中断";
inline constexpr const char* kEdfRestartPrefix = "再開 ";  // followed by hh:mm:ss

// The raw rSO2 at or below which the device reports no rSO2: the graph
// draws nothing there and the statistics leave the sample out.
inline constexpr float kEdfNoRso2AtOrBelow = 0.01f;

struct EdfAnnotation {
    int64_t onsetHalfSeconds = 0;      // from the start of its file
    int64_t durationHalfSeconds = -1;  // -1: no duration
    std::string text;                  // UTF-8
};

// One output file: the first holds the measurement from its first sample,
// each further one begins at a restart that went back in time.
struct EdfPart {
    // Start of the file in half seconds after 00:00 of the header's date
    // (always a whole second; negative when the first sample lies on the day
    // before the header's date).
    int64_t startHalfSeconds = 0;
    // One entry per half second, per signal in the order of kEdfSignals; a
    // whole number of data records (the last is padded with "no data").
    std::array<std::vector<int16_t>, 4> digital;
    std::vector<EdfAnnotation> annotations;  // ordered by onset
};

// The start of the measurement in half seconds after 00:00 of the header's
// date: sample 0 at its own time stamp, as the viewer and the CSV export
// show it (the header's start time when sample 0 carries none), on the day
// that puts it nearest to the header's start time.
int64_t edfMeasurementStart(const MeasurementRecord& record);

// Lays out samples 0 .. sampleCount - 1 of the record, raw or smoothed.
// Sample 0 lies at edfMeasurementStart; every later sample half a second
// after its predecessor, except a restart, which lies at its own time of
// day on the day (counted from its file's start) of the sample before it.
// A restart at or before the previous sample's time ends the file; the next
// one starts at the restart, dated as the CSV export dates it: on the day of
// sample 0, or the next day when its time of day is earlier than sample 0's.
// Time of day alone cannot express a stop of more than a day, so such a
// restart lands in this rule as well.
//
// A half second without data (a gap, a break sample, the padding of the
// last record) holds "no data" in all four signals, and so does rSO2 where
// the device gave none; each such stretch lies inside a "BAD" annotation.
std::vector<EdfPart> planEdfParts(const MeasurementRecord& record, bool smoothed);

}  // namespace vx31
