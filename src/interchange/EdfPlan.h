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
// -32768 means "no data", so a value is stored as -32767..32767 (the
// physical minimum itself reads back one quantisation step higher).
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

// Physical value of one digital step of a signal.
double edfQuantisationStep(const EdfSignalRange& range);
// The digital value EDF readers turn back into `value` (clipped to the range).
int16_t edfDigitalValue(const EdfSignalRange& range, double value);

// Annotation texts.
inline constexpr const char* kEdfNoDataText = "データなし";
inline constexpr const char* kEdfPauseText = "中断";
inline constexpr const char* kEdfOutOfRangeText = "範囲外";
inline constexpr const char* kEdfRestartPrefix = "再開 ";  // followed by hh:mm:ss

struct EdfAnnotation {
    int64_t onsetHalfSeconds = 0;      // from the start of its file
    int64_t durationHalfSeconds = -1;  // -1: no duration
    std::string text;                  // UTF-8
};

// One output file: the first holds the measurement from its header start,
// each further one begins at a restart that went back in time.
struct EdfPart {
    // Start of the file in half seconds after 00:00 of the header's date
    // (always a whole second).
    int64_t startHalfSeconds = 0;
    // One entry per half second, per signal in the order of kEdfSignals;
    // an even count (the last second is padded with "no data").
    std::array<std::vector<int16_t>, 4> digital;
    std::vector<EdfAnnotation> annotations;  // ordered by onset
};

// Lays out samples 0 .. sampleCount - 1 of the record, raw or smoothed.
// Sample 0 lies at the header's start time; every later sample half a
// second after its predecessor, except a restart, which lies at its own time
// of day. The day of a restart follows the record's elapsed-time rule
// (counted from the start time of day, so a restart earlier on the clock
// than the start is on the next day). A restart at or before the previous
// sample's time ends the file; the next one starts at the restart, dated on
// the day of the previous sample. Time of day alone cannot express a stop of
// more than a day, so such a restart lands in this rule as well.
std::vector<EdfPart> planEdfParts(const MeasurementRecord& record, bool smoothed);

}  // namespace vx31
