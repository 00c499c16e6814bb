#include "data/MovingAverage.h"

#include <algorithm>

namespace vx31 {

namespace {

// A sample that a walk may include: a continuation sample with data.
inline bool joinsWindow(const int32_t* time, const float* ox, int32_t k) { return time[k] == -1 && ox[k] >= 0.0f; }

}  // namespace

void applyMovingAverage(MeasurementRecord& rec, int averageLength) {
    const int32_t count = std::min(rec.sampleCount, rec.capacity);
    if (count < 1) return;
    const int32_t N = std::max(averageLength, 0);
    const int32_t* time = rec.sampleTime.data();
    const float* r = rec.rawRso2.data();
    const float* ox = rec.rawOxHb.data();
    const float* dx = rec.rawDxHb.data();
    float* sr = rec.smoothRso2.data();
    float* sox = rec.smoothOxHb.data();
    float* sdx = rec.smoothDxHb.data();
    float* sto = rec.smoothToHb.data();

    // The walks stop at the first sample that may not join, so each sample's
    // window is bounded by the nearest such sample on either side. Both
    // bounds move forward monotonically; the sums themselves are built fresh
    // for every sample in the order self, backwards, forwards, so that the
    // rounding of every single-precision addition stays the same.
    int32_t runBefore = 0;  // joinable samples directly before i
    int32_t nextStop = 1;   // first index > i that may not join (or count)
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) runBefore = joinsWindow(time, ox, i - 1) ? runBefore + 1 : 0;
        if (nextStop <= i) nextStop = i + 1;
        while (nextStop < count && joinsWindow(time, ox, nextStop)) ++nextStop;

        if (!(ox[i] >= 0.0f)) {  // break sample (NaN included)
            sr[i] = sox[i] = sdx[i] = sto[i] = -1.0f;
            continue;
        }
        float sumR = r[i], sumOx = ox[i], sumDx = dx[i];
        int32_t nR = 1, n = 1;
        auto include = [&](int32_t k) {
            if (r[k] > 0.0f) {
                sumR += r[k];
                ++nR;
            }
            sumOx += ox[k];
            sumDx += dx[k];
            ++n;
        };
        if (time[i] == -1) {
            const int32_t back = std::min(N, runBefore);
            for (int32_t k = i - 1; k >= i - back; --k) include(k);
        }
        const int32_t last = std::min(i + N, nextStop - 1);
        for (int32_t k = i + 1; k <= last; ++k) include(k);

        sr[i] = nR > 1 ? sumR / static_cast<float>(nR) : r[i];
        if (n > 1) {
            sox[i] = sumOx / static_cast<float>(n);
            sdx[i] = sumDx / static_cast<float>(n);
            sto[i] = sdx[i] + sox[i];
        } else {
            sox[i] = ox[i];
            sdx[i] = dx[i];
            sto[i] = dx[i] + ox[i];
        }
    }
}

}  // namespace vx31
