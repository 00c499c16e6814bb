#include "interchange/EdfPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

// Walks the record once, appending to the current part; a restart that goes
// back in time closes it and opens the next.
class Planner {
public:
    Planner(const MeasurementRecord& r, bool smoothed)
        : r_(r),
          channels_{smoothed ? &r.smoothRso2 : &r.rawRso2, smoothed ? &r.smoothOxHb : &r.rawOxHb,
                    smoothed ? &r.smoothDxHb : &r.rawDxHb, smoothed ? &r.smoothToHb : &r.rawToHb} {}

    std::vector<EdfPart> run() {
        const int64_t headerStart =
            2 * (static_cast<int64_t>(r_.startHour) * 3600 + int64_t{r_.startMinute} * 60 + r_.startSecond);
        openPart(headerStart);
        for (int32_t i = 0; i < r_.sampleCount; ++i) {
            const auto k = static_cast<size_t>(i);
            if (i > 0 && r_.sampleTime[k] >= 0) restart(2 * static_cast<int64_t>(r_.sampleTime[k]));
            const bool hasData = (*channels_[1])[k] >= 0.0f;  // a negative or NaN oxHb marks a break sample
            if (!hasData) {
                noDataSlot();
                if (breakStart_ < 0) breakStart_ = pos_;
                ++pos_;
                continue;
            }
            dataSample(k);
        }
        closePart();
        return std::move(parts_);
    }

private:
    void openPart(int64_t startHalfSeconds) {
        parts_.emplace_back();
        parts_.back().startHalfSeconds = startHalfSeconds;
        for (auto& d : parts_.back().digital) d.reserve(static_cast<size_t>(r_.sampleCount) + 2);
        pos_ = 0;
        noDataStart_ = breakStart_ = -1;
        clipped_ = false;
    }

    void closePart() {
        endNoDataRun();
        auto& part = parts_.back();
        if (part.digital[0].size() % 2 != 0)
            for (auto& d : part.digital) d.push_back(kNoData);
        std::stable_sort(
            part.annotations.begin(), part.annotations.end(),
            [](const EdfAnnotation& a, const EdfAnnotation& b) { return a.onsetHalfSeconds < b.onsetHalfSeconds; });
    }

    void annotate(int64_t onset, int64_t duration, std::string text) {
        parts_.back().annotations.push_back({onset, duration, std::move(text)});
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
            const int64_t previousDay = floorDiv(start + previous, kDayHalfSeconds);
            closePart();
            openPart(previousDay * kDayHalfSeconds + timeOfDay);
        } else {
            while (pos_ < at) {
                noDataSlot();
                ++pos_;
            }
        }
        annotate(pos_, -1, restartText(timeOfDay));
    }

    void noDataSlot() {
        for (auto& d : parts_.back().digital) d.push_back(kNoData);
        if (noDataStart_ < 0) noDataStart_ = pos_;
        clipped_ = false;
    }

    void endNoDataRun() {
        if (noDataStart_ >= 0) annotate(noDataStart_, pos_ - noDataStart_, kEdfNoDataText);
        noDataStart_ = -1;
    }

    void dataSample(size_t k) {
        endNoDataRun();
        if (breakStart_ >= 0) annotate(breakStart_, -1, kEdfPauseText);
        breakStart_ = -1;
        bool clipped = false;
        auto& part = parts_.back();
        for (size_t c = 0; c < 4; ++c) {
            const float v = (*channels_[c])[k];
            const auto& range = kEdfSignals[c];
            if (std::isnan(v)) {
                part.digital[c].push_back(kNoData);  // this channel alone has no value
                continue;
            }
            if (v < range.physicalMin || v > range.physicalMax) clipped = true;
            part.digital[c].push_back(edfDigitalValue(range, v));
        }
        if (clipped && !clipped_) annotate(pos_, -1, kEdfOutOfRangeText);
        clipped_ = clipped;
        ++pos_;
    }

    const MeasurementRecord& r_;
    std::array<const SampleArray<float>*, 4> channels_;
    std::vector<EdfPart> parts_;
    int64_t pos_ = 0;           // half seconds from the start of the current part
    int64_t noDataStart_ = -1;  // first slot of the open stretch without data
    int64_t breakStart_ = -1;   // first break sample of the open run
    bool clipped_ = false;      // the previous sample had a value out of range
};

}  // namespace

double edfQuantisationStep(const EdfSignalRange& range) {
    return (range.physicalMax - range.physicalMin) / (double{kEdfDigitalMax} - kEdfDigitalMin);
}

int16_t edfDigitalValue(const EdfSignalRange& range, double value) {
    const double clipped = std::clamp(value, range.physicalMin, range.physicalMax);
    // Steps above the minimum, rounded half up (non-negative, so truncating
    // after adding a half is rounding, and much cheaper than std::round).
    const int steps = static_cast<int>((clipped - range.physicalMin) / edfQuantisationStep(range) + 0.5);
    return static_cast<int16_t>(std::clamp(steps + kEdfDigitalMin, kEdfDigitalMin + 1, kEdfDigitalMax));
}

std::vector<EdfPart> planEdfParts(const MeasurementRecord& record, bool smoothed) {
    if (record.sampleCount < 1) return {};
    return Planner(record, smoothed).run();
}

}  // namespace vx31
