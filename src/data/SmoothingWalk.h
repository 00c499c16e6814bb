// SPDX-License-Identifier: Apache-2.0
#pragma once
// Shared pieces of the moving-average kernels: the arrays they read and
// write, the extent of each sample's walks and the scalar computation of one
// sample. Included only by the kernel sources.

#include <algorithm>
#include <cstdint>

namespace vx31 {

struct SmoothingArrays {
    const int32_t* time;
    const float* r;
    const float* ox;
    const float* dx;
    float* sr;
    float* sox;
    float* sdx;
    float* sto;
    int32_t count;
    int32_t N;
};

// A sample that a walk may include: a continuation sample with data.
inline bool joinsWindow(const SmoothingArrays& a, int32_t k) { return a.time[k] == -1 && a.ox[k] >= 0.0f; }

// How far the two walks of each sample reach. The walks stop at the first
// sample that may not join, so each window is bounded by the nearest such
// sample on either side; both bounds move forward monotonically, so feeding
// the samples in order costs O(1) each.
class WalkExtent {
public:
    explicit WalkExtent(const SmoothingArrays& a) : a_(a) {}

    // Must be called for i = 0, 1, 2, ... in order. `back` and `forward` are
    // the numbers of samples the backward and forward walks include.
    void at(int32_t i, int32_t& back, int32_t& forward) {
        if (i > 0) runBefore_ = joinsWindow(a_, i - 1) ? runBefore_ + 1 : 0;
        if (nextStop_ <= i) nextStop_ = i + 1;
        while (nextStop_ < a_.count && joinsWindow(a_, nextStop_)) ++nextStop_;
        back = a_.time[i] == -1 ? std::min(a_.N, runBefore_) : 0;
        forward = std::min(i + a_.N, nextStop_ - 1) - i;
    }

private:
    const SmoothingArrays& a_;
    int32_t runBefore_ = 0;  // joinable samples directly before i
    int32_t nextStop_ = 1;   // first index > i that may not join (or count)
};

// One sample, the reference order: the sample itself, then backwards, then
// forwards, every addition rounded to single precision.
inline void smoothOneSample(const SmoothingArrays& a, int32_t i, int32_t back, int32_t forward) {
    const float* r = a.r;
    const float* ox = a.ox;
    const float* dx = a.dx;
    if (!(ox[i] >= 0.0f)) {  // break sample (NaN included)
        a.sr[i] = a.sox[i] = a.sdx[i] = a.sto[i] = -1.0f;
        return;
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
    for (int32_t k = i - 1; k >= i - back; --k) include(k);
    for (int32_t k = i + 1; k <= i + forward; ++k) include(k);

    a.sr[i] = nR > 1 ? sumR / static_cast<float>(nR) : r[i];
    if (n > 1) {
        a.sox[i] = sumOx / static_cast<float>(n);
        a.sdx[i] = sumDx / static_cast<float>(n);
        a.sto[i] = a.sdx[i] + a.sox[i];
    } else {
        a.sox[i] = ox[i];
        a.sdx[i] = dx[i];
        a.sto[i] = dx[i] + ox[i];
    }
}

// The lane kernels (each in its own source, compiled for its instruction set).
void smoothWithSse2(const SmoothingArrays& a);
void smoothWithAvx2(const SmoothingArrays& a);

}  // namespace vx31
