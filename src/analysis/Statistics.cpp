// SPDX-License-Identifier: Apache-2.0
#include "analysis/Statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vx31 {

namespace {

// Runs below one level: time, area and the events among them. A run may
// bridge a short gap of samples without rSO2 data (a probe that lost contact
// for a moment is no end of a desaturation); the gap adds no seconds and no
// area, and the event ends with its last sample below the level.
class LevelWalk {
public:
    LevelWalk(double level, double minEventSeconds, double bridgeSeconds, const RecordingClock& clock)
        : minSeconds_(minEventSeconds), bridgeSeconds_(bridgeSeconds), clock_(clock) {
        out_.level = level;
    }
    double level() const { return out_.level; }
    void below(int32_t i, double v) {
        ++count_;
        area_ += out_.level - v;
        if (runStart_ < 0) {
            runStart_ = i;
            nadir_ = v;
            runSamples_ = 0;
            runArea_ = 0.0;
        } else {
            nadir_ = std::min(nadir_, v);
        }
        ++runSamples_;
        runArea_ += out_.level - v;
        gap_ = 0;
        runEnd_ = i + 1;
    }
    // A sample without rSO2 data: ends a run once the gap is longer than
    // the bridge.
    void noData() {
        if (runStart_ < 0) return;
        ++gap_;
        if (0.5 * static_cast<double>(gap_) > bridgeSeconds_) endRun();
    }
    // A sample at or above the level, a restart, or the end of a run of
    // the samples walked.
    void endRun() {
        if (runStart_ < 0) return;
        const double seconds = 0.5 * static_cast<double>(runSamples_);
        if (seconds >= minSeconds_) {
            DesaturationEvent e;
            e.firstSample = runStart_;
            e.endSample = runEnd_;
            // A run never crosses an anchor, so its samples are half a
            // second apart: the clock is asked at its two ends only.
            e.startElapsedHalfSeconds = clock_.elapsed(runStart_);
            e.endElapsedHalfSeconds = clock_.elapsed(runEnd_ - 1) + 1;
            e.startOfDayHalfSeconds = clock_.startOfDay() + e.startElapsedHalfSeconds;
            e.endOfDayHalfSeconds = clock_.startOfDay() + e.endElapsedHalfSeconds;
            e.seconds = seconds;
            e.nadir = nadir_;
            e.areaPercentSeconds = 0.5 * runArea_;
            out_.events.push_back(e);
        }
        runStart_ = -1;
        gap_ = 0;
    }
    LevelStatistics finish() {
        endRun();
        out_.seconds = 0.5 * static_cast<double>(count_);
        out_.areaPercentSeconds = 0.5 * area_;
        out_.areaPercentMinutes = out_.areaPercentSeconds / 60.0;
        return std::move(out_);
    }

private:
    LevelStatistics out_;
    double minSeconds_;
    double bridgeSeconds_;
    const RecordingClock& clock_;
    int64_t count_ = 0;
    double area_ = 0.0;     // sum of (level - value), one sample at a time
    double runArea_ = 0.0;  // the same over the run alone
    int32_t runStart_ = -1;
    int32_t runEnd_ = 0;      // one past the run's last sample below the level
    int64_t runSamples_ = 0;  // below the level, gaps left out
    int64_t gap_ = 0;         // samples without data since the last one below
    double nadir_ = 0.0;
};

struct ChannelSum {
    int64_t n = 0;
    double sum = 0.0;
    float min = std::numeric_limits<float>::infinity();
    float max = -std::numeric_limits<float>::infinity();
    void add(float v) {
        ++n;
        sum += v;
        min = std::min(min, v);
        max = std::max(max, v);
    }
    ChannelStatistics result(int64_t samples) const {
        ChannelStatistics c;
        c.valid = n;
        if (samples > 0) c.share = static_cast<double>(n) / static_cast<double>(samples);
        if (n > 0) {
            c.min = min;
            c.max = max;
            c.mean = sum / static_cast<double>(n);
        }
        return c;
    }
};

// One flag a sample, set inside the excluded runs; empty when none.
std::vector<uint8_t> excludedMask(int32_t n, const StatisticsSettings& s) {
    std::vector<uint8_t> mask;
    for (const SampleInterval& e : s.excluded) {
        const int32_t from = std::clamp(e.start, 0, n), to = std::clamp(e.end, from, n);
        if (from == to) continue;
        if (mask.empty()) mask.assign(static_cast<size_t>(n), 0);
        std::fill(mask.begin() + from, mask.begin() + to, uint8_t{1});
    }
    return mask;
}

// Elapsed half seconds at or after `seconds`: the first whole half second
// the interval [from, to) given in seconds takes or leaves out.
int64_t halfSecondsFrom(double seconds) {
    const double h = std::ceil(2.0 * seconds);
    if (!(h > -1e15)) return std::numeric_limits<int64_t>::min() / 2;
    if (!(h < 1e15)) return std::numeric_limits<int64_t>::max() / 2;
    return static_cast<int64_t>(h);
}

std::optional<double> baselineOf(const MeasurementRecord& r, const RecordingClock& clock, const float* rso2,
                                 const StatisticsSettings& s, const std::vector<uint8_t>& excluded) {
    double sum = 0.0;
    int64_t count = 0;
    const SampleSet in = clock.samplesIn(halfSecondsFrom(s.baselineFromSeconds), halfSecondsFrom(s.baselineToSeconds));
    for (const SampleInterval& run : in.runs)
        for (int32_t i = run.start; i < run.end; ++i) {
            if (!hasRso2Data(r, i) || !finiteValue(rso2[i])) continue;
            if (!excluded.empty() && excluded[static_cast<size_t>(i)]) continue;
            sum += rso2[i];
            ++count;
        }
    if (count == 0) return std::nullopt;
    return sum / static_cast<double>(count);
}

}  // namespace

std::vector<int64_t> elapsedOfSamples(const MeasurementRecord& r) { return RecordingClock(r).elapsedOfSamples(); }

SampleInterval samplesBetween(const std::vector<int64_t>& elapsed, int64_t from, int64_t to) {
    const auto first = std::lower_bound(elapsed.begin(), elapsed.end(), from);
    const auto last = std::lower_bound(first, elapsed.end(), to);
    return {static_cast<int32_t>(first - elapsed.begin()), static_cast<int32_t>(last - elapsed.begin())};
}

RecordStatistics::RecordStatistics(const MeasurementRecord& record, const RecordingClock& clock,
                                   const StatisticsSettings& settings)
    : record_(record), clock_(clock), settings_(settings) {
    const int32_t n = clock.sampleCount();
    if (n == 0) return;
    excluded_ = excludedMask(n, settings);
    baseline_ = baselineOf(record, clock, valuesOf(record, settings.smoothing).rso2, settings, excluded_);
}

MeasurementStatistics RecordStatistics::of(const SampleSet& samples) const {
    const MeasurementRecord& r = record_;
    const StatisticsSettings& s = settings_;
    MeasurementStatistics out;
    const int32_t n = clock_.sampleCount();
    out.samples = n;
    out.dropPercent = s.dropPercent;
    out.threshold.level = s.thresholdPercent;
    out.baseline = baseline_;
    // The runs clamped to the record.
    SampleSet set;
    for (const SampleInterval& run : samples.runs) {
        const int32_t from = std::clamp(run.start, 0, n);
        set.append(from, std::clamp(run.end, from, n));
    }
    const int64_t counted = set.size();
    out.counted = counted;
    out.seconds = 0.5 * static_cast<double>(counted);
    if (set.empty()) {
        const int32_t at = samples.empty() ? 0 : std::clamp(samples.runs.front().start, 0, n);
        out.interval = {at, at};
        if (n > 0) out.startOfDayHalfSeconds = out.endOfDayHalfSeconds = clock_.ofDay(std::min(at, n - 1));
        out.rso2 = out.oxHb = out.dxHb = out.toHb = ChannelSum{}.result(0);
        if (baseline_) {
            out.drop.emplace();
            out.drop->level = *baseline_ * (1.0 - s.dropPercent / 100.0);
        }
        return out;
    }
    out.interval = {set.runs.front().start, set.runs.back().end};
    out.startOfDayHalfSeconds = clock_.ofDay(set.runs.front().start);
    out.endOfDayHalfSeconds = clock_.ofDay(set.runs.back().end - 1) + 1;

    const ChannelArrays v = valuesOf(r, s.smoothing);
    LevelWalk threshold(s.thresholdPercent, s.minEventSeconds, s.bridgeSeconds, clock_);
    std::optional<LevelWalk> drop;
    if (baseline_) drop.emplace(*baseline_ * (1.0 - s.dropPercent / 100.0), s.minEventSeconds, s.bridgeSeconds, clock_);

    const int32_t* time = r.sampleTime.data();
    const float* rawOx = r.rawOxHb.data();
    const float* rawDx = r.rawDxHb.data();
    const std::vector<uint8_t>& excluded = excluded_;
    ChannelSum rso2, ox, dx, to;
    auto endRuns = [&] {
        threshold.endRun();
        if (drop) drop->endRun();
    };
    auto noData = [&] {
        threshold.noData();
        if (drop) drop->noData();
    };
    for (const SampleInterval& run : set.runs) {
        // The samples of two runs are not neighbours in time.
        endRuns();
        for (int32_t i = run.start; i < run.end; ++i) {
            // A restart begins a new stretch of measurement: no run crosses it.
            if (i > 0 && time[i] >= 0) endRuns();
            // A break sample (NaN included), or one inside an artefact interval.
            if (!(rawOx[i] >= 0.0f) || (!excluded.empty() && excluded[static_cast<size_t>(i)])) {
                noData();
                continue;
            }
            // An infinite value is no data for its own sample and channel.
            if (finiteValue(v.oxHb[i]) && finiteValue(rawOx[i])) ox.add(v.oxHb[i]);
            if (finiteValue(v.dxHb[i]) && finiteValue(rawDx[i])) dx.add(v.dxHb[i]);
            // The reader computes toHb only where oxHb and dxHb are both above
            // 0 and leaves a placeholder 0 elsewhere: that is no measurement.
            if (rawOx[i] > 0.0f && rawDx[i] > 0.0f && finiteValue(v.toHb[i])) to.add(v.toHb[i]);
            if (!hasRso2Data(r, i) || !finiteValue(v.rso2[i])) {
                noData();
                continue;
            }
            const float value = v.rso2[i];
            rso2.add(value);
            const double d = value;
            if (d < threshold.level())
                threshold.below(i, d);
            else
                threshold.endRun();
            if (drop) {
                if (d < drop->level())
                    drop->below(i, d);
                else
                    drop->endRun();
            }
        }
    }
    out.rso2 = rso2.result(counted);
    out.oxHb = ox.result(counted);
    out.dxHb = dx.result(counted);
    out.toHb = to.result(counted);
    out.threshold = threshold.finish();
    if (drop) out.drop = drop->finish();
    return out;
}

MeasurementStatistics computeStatistics(const MeasurementRecord& record, const SampleSet& samples,
                                        const StatisticsSettings& settings) {
    const RecordingClock clock(record);
    return RecordStatistics(record, clock, settings).of(samples);
}

MeasurementStatistics computeStatistics(const MeasurementRecord& record, SampleInterval interval,
                                        const StatisticsSettings& settings) {
    return computeStatistics(record, SampleSet::of(interval), settings);
}

}  // namespace vx31
