// SPDX-License-Identifier: Apache-2.0
#include "interchange/EdfPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace vx31 {

namespace {

constexpr int64_t kDayHalfSeconds = 172800;
constexpr int16_t kNoData = static_cast<int16_t>(kEdfDigitalMin);

int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

std::string restartText(int64_t timeOfDayHalfSeconds) {
    const int64_t s = (timeOfDayHalfSeconds / 2) % 86400;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                  static_cast<int>(s % 60));
    return std::string(kEdfRestartPrefix) + buf;
}

// Digital values of n samples, the same rule as edfDigitalValue. Written
// without branches so that the compiler turns it into vector code: a day
// has 700,000 values to convert.
template <class Value>
void quantise(const Value* values, size_t n, const EdfSignalRange& range, int16_t* out) {
    const double min = range.physicalMin, perStep = 1.0 / edfQuantisationStep(range);
    for (size_t k = 0; k < n; ++k) {
        double steps = (static_cast<double>(values[k]) - min) * perStep + 0.5;
        steps = steps >= 1.0 ? steps : 1.0;  // a NaN becomes the lowest value, never "no data"
        steps = steps <= 65535.0 ? steps : 65535.0;
        out[k] = static_cast<int16_t>(static_cast<int32_t>(steps) + kEdfDigitalMin);
    }
}

float floatAtOrAbove(double v) {
    const auto f = static_cast<float>(v);
    return static_cast<double>(f) >= v ? f : std::nextafter(f, std::numeric_limits<float>::infinity());
}

// A stretch of consecutive half seconds that gets one annotation with the
// stretch's duration when it ends.
struct Stretch {
    const char* text;
    int64_t start = -1;
};

// Walks the record once, appending to the current part; a restart that goes
// back in time closes it and opens the next.
class Planner {
public:
    Planner(const MeasurementRecord& r, bool smoothed)
        : r_(r),
          channels_{
              smoothed ? r.smoothRso2.data() : r.rawRso2.data(), smoothed ? r.smoothOxHb.data() : r.rawOxHb.data(),
              smoothed ? r.smoothDxHb.data() : r.rawDxHb.data(), smoothed ? r.smoothToHb.data() : r.rawToHb.data()} {
        for (size_t c = 0; c < 4; ++c) {
            // A value reads back within half a step exactly when it lies in
            // [lowest, highest); anything else is clipped (or a NaN). As
            // floats: the smallest float at or above each bound gives the
            // same answer for every float value.
            const double half = edfQuantisationStep(kEdfSignals[c]) / 2;
            lowest_[c] = floatAtOrAbove(kEdfSignals[c].physicalMin + half);
            highest_[c] = floatAtOrAbove(kEdfSignals[c].physicalMax + half);
        }
    }

    std::vector<EdfPart> run() {
        const int64_t start = edfMeasurementStart(r_);
        firstTimeOfDay_ = ((start % kDayHalfSeconds) + kDayHalfSeconds) % kDayHalfSeconds;
        firstDay_ = floorDiv(start, kDayHalfSeconds);
        openPart(start);
        const int32_t* time = r_.sampleTime.data();
        int32_t a = 0;
        while (a < r_.sampleCount) {
            if (a > 0) restart(2 * static_cast<int64_t>(time[a]));
            // The segment up to the next restart lies on consecutive half seconds.
            int32_t b = a + 1;
            while (b < r_.sampleCount && time[b] < 0) ++b;
            segment(a, b);
            a = b;
        }
        closePart();
        return std::move(parts_);
    }

private:
    void openPart(int64_t startHalfSeconds) {
        parts_.emplace_back();
        parts_.back().startHalfSeconds = startHalfSeconds;
        for (auto& d : parts_.back().digital) d.reserve(static_cast<size_t>(r_.sampleCount) + kEdfSlotsPerRecord);
        pos_ = 0;
        breakStart_ = -1;
    }

    void closePart() {
        const int64_t padding = (kEdfSlotsPerRecord - pos_ % kEdfSlotsPerRecord) % kEdfSlotsPerRecord;
        noDataSlots(padding);
        for (Stretch* s : {&noData_, &noRso2_, &outOfRange_}) end(*s);
        auto& part = parts_.back();
        std::stable_sort(
            part.annotations.begin(), part.annotations.end(),
            [](const EdfAnnotation& a, const EdfAnnotation& b) { return a.onsetHalfSeconds < b.onsetHalfSeconds; });
    }

    void annotate(int64_t onset, int64_t duration, std::string text) {
        parts_.back().annotations.push_back({onset, duration, std::move(text)});
    }

    void begin(Stretch& s) {
        if (s.start < 0) s.start = pos_;
    }
    void end(Stretch& s) {
        if (s.start >= 0) annotate(s.start, pos_ - s.start, s.text);
        s.start = -1;
    }

    // A restart lies at its own time of day: on the day (counted from the
    // file's start time) of the sample before it, and must come after it.
    void restart(int64_t timeOfDay) {
        const int64_t start = parts_.back().startHalfSeconds;
        const int64_t previous = pos_ - 1;
        const int64_t intoDay = ((timeOfDay - start) % kDayHalfSeconds + kDayHalfSeconds) % kDayHalfSeconds;
        const int64_t at = floorDiv(previous, kDayHalfSeconds) * kDayHalfSeconds + intoDay;
        breakStart_ = -1;  // break samples before a restart are a stop, not a pause
        if (at <= previous) {
            // The CSV export's elapsed time: a restart earlier on the clock
            // than sample 0 is on the next day.
            const int64_t day = firstDay_ + (timeOfDay < firstTimeOfDay_ ? 1 : 0);
            closePart();
            openPart(day * kDayHalfSeconds + timeOfDay);
        } else {
            noDataSlots(at - pos_);
        }
        annotate(pos_, -1, restartText(timeOfDay));
    }

    void noDataSlots(int64_t count) {
        if (count <= 0) return;
        begin(noData_);
        end(noRso2_);
        end(outOfRange_);
        for (auto& d : parts_.back().digital) d.resize(d.size() + static_cast<size_t>(count), kNoData);
        pos_ += count;
    }

    // Samples a .. b - 1, on consecutive half seconds from pos_.
    void segment(int32_t a, int32_t b) {
        auto& part = parts_.back();
        const size_t base = part.digital[0].size();
        const auto n = static_cast<size_t>(b - a);
        for (size_t c = 0; c < 4; ++c) {
            part.digital[c].resize(base + n);
            quantise(channels_[c] + a, n, kEdfSignals[c], part.digital[c].data() + base);
        }
        // Then what is not a plain value: break samples, samples without
        // rSO2 and values out of range, found first without branches for
        // the whole segment, so that the plain samples, almost all of them,
        // cost only those tests.
        const uint8_t* flags = markSamples(a, n);
        for (size_t j = 0; j < n; ++j) {
            if (flags[j] == 0 && !anyOpen()) {
                const size_t next = nextMarked(flags, j, n);
                pos_ += static_cast<int64_t>(next - j);
                j = next - 1;
                continue;
            }
            const auto k = static_cast<size_t>(a) + j;
            const size_t slot = base + j;
            const uint8_t f = flags[j];  // pos_ is this sample's half second
            if (f & kBreak) {
                if (breakStart_ < 0) breakStart_ = pos_;
                begin(noData_);
                end(noRso2_);
                end(outOfRange_);
                for (auto& d : part.digital) d[slot] = kNoData;
                ++pos_;
                continue;
            }
            end(noData_);
            if (breakStart_ >= 0) annotate(breakStart_, -1, kEdfPauseText);
            breakStart_ = -1;
            if (f & kNoRso2) {
                part.digital[0][slot] = kNoData;
                begin(noRso2_);
            } else {
                end(noRso2_);
            }
            if (f & kOutOfRange) {
                begin(outOfRange_);
                for (size_t c = (f & kNoRso2) ? 1 : 0; c < 4; ++c)
                    if (std::isnan(channels_[c][k])) part.digital[c][slot] = kNoData;
            } else {
                end(outOfRange_);
            }
            ++pos_;
        }
    }

    static constexpr uint8_t kBreak = 1, kNoRso2 = 2, kOutOfRange = 4;

    bool anyOpen() const {
        return noData_.start >= 0 || noRso2_.start >= 0 || outOfRange_.start >= 0 || breakStart_ >= 0;
    }

    // What each of samples a .. a + n - 1 is besides a plain value.
    const uint8_t* markSamples(int32_t a, size_t n) {
        marks_.resize(n);
        const float *rso2 = channels_[0] + a, *ox = channels_[1] + a, *dx = channels_[2] + a, *to = channels_[3] + a,
                    *raw = r_.rawRso2.data() + a;
        const float lo0 = lowest_[0], lo1 = lowest_[1], lo2 = lowest_[2], lo3 = lowest_[3];
        const float hi0 = highest_[0], hi1 = highest_[1], hi2 = highest_[2], hi3 = highest_[3];
        uint8_t* marks = marks_.data();
        // Bitwise operators, not && and ||: no branch, so it becomes vector code.
        for (size_t k = 0; k < n; ++k) {
            const int noData = !(ox[k] >= 0.0f);
            const int noRso2 = !(raw[k] > kEdfNoRso2AtOrBelow);
            const int rso2Out = !((rso2[k] >= lo0) & (rso2[k] < hi0)) & !noRso2;
            const int out = rso2Out | !((ox[k] >= lo1) & (ox[k] < hi1)) | !((dx[k] >= lo2) & (dx[k] < hi2)) |
                            !((to[k] >= lo3) & (to[k] < hi3));
            marks[k] = static_cast<uint8_t>(noData | noRso2 << 1 | out << 2);
        }
        return marks_.data();
    }

    // The first marked sample from j on, or n.
    static size_t nextMarked(const uint8_t* flags, size_t j, size_t n) {
        while (j + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, flags + j, 8);
            if (word != 0) break;
            j += 8;
        }
        while (j < n && flags[j] == 0) ++j;
        return j;
    }

    const MeasurementRecord& r_;
    std::array<const float*, 4> channels_;
    std::array<float, 4> lowest_{}, highest_{};
    std::vector<uint8_t> marks_;
    std::vector<EdfPart> parts_;
    int64_t firstTimeOfDay_ = 0;  // sample 0's time of day, half seconds
    int64_t firstDay_ = 0;        // sample 0's day, counted from the header's date
    int64_t pos_ = 0;             // half seconds from the start of the current part
    int64_t breakStart_ = -1;     // first break sample of the open run
    Stretch noData_{kEdfNoDataText}, noRso2_{kEdfNoRso2Text}, outOfRange_{kEdfOutOfRangeText};
};

}  // namespace

double edfQuantisationStep(const EdfSignalRange& range) {
    return (range.physicalMax - range.physicalMin) / (double{kEdfDigitalMax} - kEdfDigitalMin);
}

int16_t edfDigitalValue(const EdfSignalRange& range, double value) {
    int16_t out = 0;
    quantise(&value, 1, range, &out);
    return out;
}

int64_t edfMeasurementStart(const MeasurementRecord& r) {
    const int64_t header = static_cast<int64_t>(r.startHour) * 3600 + int64_t{r.startMinute} * 60 + r.startSecond;
    const int64_t first = r.sampleCount > 0 && r.sampleTime[0] >= 0 ? r.sampleTime[0] : header;
    // Sample 0 normally lies a few seconds after the header's start; one
    // that is more than half a day earlier on the clock is after midnight,
    // one more than half a day later is before it.
    const int64_t d = first - header;
    const int64_t day = d < -43200 ? 1 : d >= 43200 ? -1 : 0;
    return 2 * (day * 86400 + first);
}

std::vector<EdfPart> planEdfParts(const MeasurementRecord& record, bool smoothed) {
    if (record.sampleCount < 1) return {};
    return Planner(record, smoothed).run();
}

}  // namespace vx31
