#include "analysis/Statistics.h"

#include <algorithm>
#include <limits>

namespace vx31 {

namespace {

// Time of day of each sample, walked forward one sample at a time: an
// anchor sets it, every other sample adds half a second. Hours are counted
// on past midnight, so that a recording of more than a day keeps its order.
// An anchor is placed on the day of the sample before it, or on the day
// after when that would put it more than half a day earlier (a smaller step
// back, a restart within the same second, say, stays on the same day). The
// day is the previous sample's own, not a count of restarts: a stretch that
// ran through two midnights without a time stamp has already left day 0.
// A first sample without a time stamp starts at the header's time, as the
// CSV export times it.
class TimeWalker {
public:
    TimeWalker(const MeasurementRecord& r, int32_t first) : time_(r.sampleTime.data()) {
        start_ = now_ = measurementStartHalfSeconds(r);
        for (int32_t i = 1; i <= first && i < r.sampleCount; ++i) advance(i);
    }
    // Call for every sample after `first`, in order.
    void advance(int32_t i) {
        if (time_[i] < 0) {
            ++now_;
            return;
        }
        now_ = anchorOfDay(now_, time_[i]);
    }
    int64_t ofDay() const { return now_; }
    int64_t elapsed() const { return now_ - start_; }
    int64_t start() const { return start_; }

private:
    const int32_t* time_;
    int64_t start_ = 0;
    int64_t now_ = 0;
};

// Runs below one level: time, area and the events among them. A run may
// bridge a short gap of samples without rSO2 data (a probe that lost contact
// for a moment is no end of a desaturation); the gap adds no seconds and no
// area, and the event ends with its last sample below the level.
class LevelWalk {
public:
    LevelWalk(double level, double minEventSeconds, double bridgeSeconds, int64_t start)
        : minSeconds_(minEventSeconds), bridgeSeconds_(bridgeSeconds), start_(start) {
        out_.level = level;
    }
    double level() const { return out_.level; }
    void below(int32_t i, double v, int64_t ofDay) {
        ++count_;
        area_ += out_.level - v;
        if (runStart_ < 0) {
            runStart_ = i;
            runStartOfDay_ = ofDay;
            nadir_ = v;
            runSamples_ = 0;
        } else {
            nadir_ = std::min(nadir_, v);
        }
        ++runSamples_;
        gap_ = 0;
        runEnd_ = i + 1;
        runEndOfDay_ = ofDay + 1;
    }
    // A sample without rSO2 data: ends a run once the gap is longer than
    // the bridge.
    void noData() {
        if (runStart_ < 0) return;
        ++gap_;
        if (0.5 * static_cast<double>(gap_) > bridgeSeconds_) endRun();
    }
    // A sample at or above the level, a restart, or the interval's end.
    void endRun() {
        if (runStart_ < 0) return;
        const double seconds = 0.5 * static_cast<double>(runSamples_);
        if (seconds >= minSeconds_) {
            DesaturationEvent e;
            e.firstSample = runStart_;
            e.endSample = runEnd_;
            e.startOfDayHalfSeconds = runStartOfDay_;
            e.endOfDayHalfSeconds = runEndOfDay_;
            e.startElapsedHalfSeconds = runStartOfDay_ - start_;
            e.endElapsedHalfSeconds = runEndOfDay_ - start_;
            e.seconds = seconds;
            e.nadir = nadir_;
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
    int64_t start_;
    int64_t count_ = 0;
    double area_ = 0.0;  // sum of (level - value), one sample at a time
    int32_t runStart_ = -1;
    int32_t runEnd_ = 0;      // one past the run's last sample below the level
    int64_t runSamples_ = 0;  // below the level, gaps left out
    int64_t gap_ = 0;         // samples without data since the last one below
    int64_t runStartOfDay_ = 0, runEndOfDay_ = 0;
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
    ChannelStatistics result(int32_t samples) const {
        ChannelStatistics c;
        c.valid = n;
        c.share = samples > 0 ? static_cast<double>(n) / samples : 0.0;
        if (n > 0) {
            c.min = min;
            c.max = max;
            c.mean = sum / static_cast<double>(n);
        }
        return c;
    }
};

// One flag a sample, set inside the excluded intervals; empty when none.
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

std::optional<double> baselineOf(const MeasurementRecord& r, const float* rso2, const StatisticsSettings& s,
                                 const std::vector<uint8_t>& excluded) {
    const int32_t n = r.sampleCount;
    if (n < 1) return std::nullopt;
    const float* rawRso2 = r.rawRso2.data();
    const float* rawOx = r.rawOxHb.data();
    // Elapsed half seconds from 2 * from (included) to 2 * to (excluded).
    const double from = 2.0 * s.baselineFromSeconds, to = 2.0 * s.baselineToSeconds;
    TimeWalker t(r, 0);
    double sum = 0.0;
    int64_t count = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (i > 0) t.advance(i);
        if (!(rawOx[i] >= 0.0f) || !(rawRso2[i] > 0.01f)) continue;
        if (!excluded.empty() && excluded[static_cast<size_t>(i)]) continue;
        const auto e = static_cast<double>(t.elapsed());
        if (e < from || e >= to) continue;
        sum += rso2[i];
        ++count;
    }
    if (count == 0) return std::nullopt;
    return sum / static_cast<double>(count);
}

}  // namespace

int64_t measurementStartHalfSeconds(const MeasurementRecord& r) {
    const int64_t header = int64_t{r.startHour} * 3600 + int64_t{r.startMinute} * 60 + r.startSecond;
    return 2 * (r.sampleCount > 0 && r.sampleTime[0] >= 0 ? static_cast<int64_t>(r.sampleTime[0]) : header);
}

std::vector<int64_t> elapsedOfSamples(const MeasurementRecord& r) {
    const int32_t n = std::clamp(std::min(r.sampleCount, r.capacity), 0, MeasurementRecord::kMaxSampleCount);
    std::vector<int64_t> out(static_cast<size_t>(n));
    if (n == 0) return out;
    TimeWalker t(r, 0);
    for (int32_t i = 0; i < n; ++i) {
        if (i > 0) t.advance(i);
        out[static_cast<size_t>(i)] = t.elapsed();
    }
    return out;
}

SampleInterval samplesBetween(const std::vector<int64_t>& elapsed, int64_t from, int64_t to) {
    // Elapsed time only grows, but for a restart within the same second;
    // the first sample at or after a time is found by a search all the same.
    const auto first = std::lower_bound(elapsed.begin(), elapsed.end(), from);
    const auto last = std::lower_bound(first, elapsed.end(), to);
    return {static_cast<int32_t>(first - elapsed.begin()), static_cast<int32_t>(last - elapsed.begin())};
}

MeasurementStatistics computeStatistics(const MeasurementRecord& r, SampleInterval interval,
                                        const StatisticsSettings& s) {
    MeasurementStatistics out;
    const int32_t n = std::clamp(std::min(r.sampleCount, r.capacity), 0, MeasurementRecord::kMaxSampleCount);
    out.samples = n;
    const int32_t first = std::clamp(interval.start, 0, n);
    const int32_t end = std::clamp(interval.end, first, n);
    out.interval = {first, end};
    out.seconds = 0.5 * (end - first);
    out.dropPercent = s.dropPercent;
    out.threshold.level = s.thresholdPercent;
    if (n == 0) return out;

    const ChannelArrays v = valuesOf(r, s.smoothing);
    const std::vector<uint8_t> excluded = excludedMask(n, s);
    out.baseline = baselineOf(r, v.rso2, s, excluded);

    TimeWalker t(r, first);
    const int64_t start = t.start();
    LevelWalk threshold(s.thresholdPercent, s.minEventSeconds, s.bridgeSeconds, start);
    std::optional<LevelWalk> drop;
    if (out.baseline)
        drop.emplace(*out.baseline * (1.0 - s.dropPercent / 100.0), s.minEventSeconds, s.bridgeSeconds, start);

    const int32_t* time = r.sampleTime.data();
    const float* rawRso2 = r.rawRso2.data();
    const float* rawOx = r.rawOxHb.data();
    const float* rawDx = r.rawDxHb.data();
    ChannelSum rso2, ox, dx, to;
    out.startOfDayHalfSeconds = t.ofDay();
    for (int32_t i = first; i < end; ++i) {
        if (i > first) t.advance(i);
        // A restart begins a new stretch of measurement: no run crosses it.
        if (i > 0 && time[i] >= 0) {
            threshold.endRun();
            if (drop) drop->endRun();
        }
        // A break sample (NaN included), or one inside an artefact interval.
        if (!(rawOx[i] >= 0.0f) || (!excluded.empty() && excluded[static_cast<size_t>(i)])) {
            threshold.noData();
            if (drop) drop->noData();
            continue;
        }
        ox.add(v.oxHb[i]);
        dx.add(v.dxHb[i]);
        // The reader computes toHb only where oxHb and dxHb are both above
        // 0 and leaves a placeholder 0 elsewhere: that is no measurement.
        if (rawOx[i] > 0.0f && rawDx[i] > 0.0f) to.add(v.toHb[i]);
        if (!(rawRso2[i] > 0.01f)) {
            threshold.noData();
            if (drop) drop->noData();
            continue;
        }
        const float value = v.rso2[i];
        rso2.add(value);
        const double d = value;
        if (d < threshold.level())
            threshold.below(i, d, t.ofDay());
        else
            threshold.endRun();
        if (drop) {
            if (d < drop->level())
                drop->below(i, d, t.ofDay());
            else
                drop->endRun();
        }
    }
    out.endOfDayHalfSeconds = end > first ? t.ofDay() + 1 : out.startOfDayHalfSeconds;
    const int32_t len = end - first;
    out.rso2 = rso2.result(len);
    out.oxHb = ox.result(len);
    out.dxHb = dx.result(len);
    out.toHb = to.result(len);
    out.threshold = threshold.finish();
    if (drop) out.drop = drop->finish();
    return out;
}

}  // namespace vx31
