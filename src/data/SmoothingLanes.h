// SPDX-License-Identifier: Apache-2.0
#pragma once
// The lane kernel of the moving average, written once over a small set of
// vector operations (`Ops`) and instantiated by the SSE2 and the AVX2 source,
// each compiled for its own instruction set. Everything here has internal
// linkage so that no AVX2 code can stand in for the SSE2 copy at link time.
//
// One lane per sample: lane j of a block holds sample base + j. Step s of the
// backward walk adds sample base + j - s to lane j when s is within that
// lane's walk; lanes whose walk is shorter add a value that leaves their sum
// as it is. So each lane performs exactly the additions of the scalar
// reference, in the same order: itself, backwards, forwards. The oxHb and
// dxHb counts come from the walk lengths, the rSO2 count from the adds.

#include <algorithm>
#include <cstdint>

#include "data/SmoothingWalk.h"

namespace vx31 {
namespace {

// Sums of M neighbouring vectors of lanes (M * lanes samples from `base`).
// Several vectors are summed side by side because each lane's additions form
// one long chain of dependent adds; independent chains keep the adder busy.
template <class Ops, int M>
struct LaneSums {
    using F = typename Ops::F;
    using I = typename Ops::I;
    static constexpr int32_t W = Ops::kLanes;
    F r[M], ox[M], dx[M];
    I nR[M];

    // A step every lane takes: oxHb and dxHb join unmasked; rSO2 joins where
    // positive. A left-out rSO2 adds +0.0, which leaves the sum unchanged
    // except a -0.0 sum (the sample's own value) that becomes +0.0; such a
    // sum is either never used (nR stays 1) or next meets a positive value,
    // which gives the same result from either zero.
    void fullStep(const SmoothingArrays& a, int32_t k) {
        for (int m = 0; m < M; ++m) {
            const int32_t at = k + m * W;
            ox[m] = Ops::add(ox[m], Ops::load(a.ox + at));
            dx[m] = Ops::add(dx[m], Ops::load(a.dx + at));
            const F v = Ops::load(a.r + at);
            const F take = Ops::greaterThanZero(v);
            r[m] = Ops::add(r[m], Ops::andF(take, v));
            nR[m] = Ops::subi(nR[m], Ops::asI(take));  // a true lane is -1
        }
    }

    // A step that only lanes whose walk reaches `s` take (walk length > s - 1);
    // the others add -0.0, the one value that leaves every float unchanged.
    void maskedStep(const SmoothingArrays& a, int32_t k, const I* walk, int32_t s) {
        const F negZero = Ops::splat(-0.0f);
        const I reached = Ops::splati(s - 1);
        for (int m = 0; m < M; ++m) {
            const int32_t at = k + m * W;
            const F inWalk = Ops::asF(Ops::greateri(walk[m], reached));
            ox[m] = Ops::add(ox[m], Ops::select(inWalk, Ops::load(a.ox + at), negZero));
            dx[m] = Ops::add(dx[m], Ops::select(inWalk, Ops::load(a.dx + at), negZero));
            const F v = Ops::load(a.r + at);
            const F take = Ops::andF(inWalk, Ops::greaterThanZero(v));
            r[m] = Ops::add(r[m], Ops::andF(take, v));
            nR[m] = Ops::subi(nR[m], Ops::asI(take));
        }
    }
};

// Samples base .. base + M * lanes - 1, whose walks are given in `back` and
// `forward` (0 for break samples).
template <class Ops, int M>
inline void smoothBlock(const SmoothingArrays& a, int32_t base, const int32_t* back, const int32_t* forward) {
    using F = typename Ops::F;
    using I = typename Ops::I;
    constexpr int32_t W = Ops::kLanes;
    int32_t minBack = back[0], maxBack = back[0], minForward = forward[0], maxForward = forward[0];
    for (int32_t j = 1; j < M * W; ++j) {
        minBack = std::min(minBack, back[j]);
        maxBack = std::max(maxBack, back[j]);
        minForward = std::min(minForward, forward[j]);
        maxForward = std::max(maxForward, forward[j]);
    }
    LaneSums<Ops, M> sums;
    I backV[M], forwardV[M];
    for (int m = 0; m < M; ++m) {
        sums.r[m] = Ops::load(a.r + base + m * W);
        sums.ox[m] = Ops::load(a.ox + base + m * W);
        sums.dx[m] = Ops::load(a.dx + base + m * W);
        sums.nR[m] = Ops::splati(1);
        backV[m] = Ops::loadi(back + m * W);
        forwardV[m] = Ops::loadi(forward + m * W);
    }
    // Each lane: itself, backwards, then forwards, as the scalar reference.
    int32_t s = 1;
    for (; s <= minBack; ++s) sums.fullStep(a, base - s);
    for (; s <= maxBack; ++s) sums.maskedStep(a, base - s, backV, s);
    for (s = 1; s <= minForward; ++s) sums.fullStep(a, base + s);
    for (; s <= maxForward; ++s) sums.maskedStep(a, base + s, forwardV, s);

    const I one = Ops::splati(1);
    const F minusOne = Ops::splat(-1.0f);
    for (int m = 0; m < M; ++m) {
        const int32_t at = base + m * W;
        const F r0 = Ops::load(a.r + at), ox0 = Ops::load(a.ox + at), dx0 = Ops::load(a.dx + at);
        const I n = Ops::addi(Ops::addi(backV[m], forwardV[m]), one);
        const F sr =
            Ops::select(Ops::asF(Ops::greateri(sums.nR[m], one)), Ops::div(sums.r[m], Ops::toFloat(sums.nR[m])), r0);
        const F many = Ops::asF(Ops::greateri(n, one));
        const F nF = Ops::toFloat(n);
        const F sox = Ops::select(many, Ops::div(sums.ox[m], nF), ox0);
        const F sdx = Ops::select(many, Ops::div(sums.dx[m], nF), dx0);
        const F sto = Ops::add(sdx, sox);
        const F hasData = Ops::atLeastZero(ox0);  // false for NaN
        Ops::store(a.sr + at, Ops::select(hasData, sr, minusOne));
        Ops::store(a.sox + at, Ops::select(hasData, sox, minusOne));
        Ops::store(a.sdx + at, Ops::select(hasData, sdx, minusOne));
        Ops::store(a.sto + at, Ops::select(hasData, sto, minusOne));
    }
}

// Samples whose lanes could load outside 0 .. count - 1 (the first N and the
// last N + lanes) go through the scalar reference.
template <class Ops>
inline void smoothLanes(const SmoothingArrays& a) {
    constexpr int32_t W = Ops::kLanes;
    WalkExtent extent(a);
    int32_t i = 0;
    auto scalarUpTo = [&](int32_t end) {
        for (; i < end; ++i) {
            int32_t back = 0, forward = 0;
            extent.at(i, back, forward);
            smoothOneSample(a, i, back, forward);
        }
    };
    scalarUpTo(std::min(a.N, a.count));
    alignas(32) int32_t back[2 * W], forward[2 * W];
    auto walks = [&](int32_t lanes) {
        for (int32_t j = 0; j < lanes; ++j) {
            extent.at(i + j, back[j], forward[j]);
            if (!(a.ox[i + j] >= 0.0f)) back[j] = forward[j] = 0;  // a break sample walks nowhere
        }
    };
    // A block's loads reach from base - N to base + lanes - 1 + N.
    for (; i + 2 * W - 1 + a.N <= a.count - 1; i += 2 * W) {
        walks(2 * W);
        smoothBlock<Ops, 2>(a, i, back, forward);
    }
    for (; i + W - 1 + a.N <= a.count - 1; i += W) {
        walks(W);
        smoothBlock<Ops, 1>(a, i, back, forward);
    }
    scalarUpTo(a.count);
}

}  // namespace
}  // namespace vx31
