// SPDX-License-Identifier: Apache-2.0
// The moving average four samples at a time with SSE2, which every x86-64
// processor has. SSE float arithmetic rounds every operation to single
// precision exactly as the scalar code does (no fused or reassociated adds).

#include "data/SmoothingWalk.h"

#if defined(__x86_64__) || defined(__i386__)

#include <emmintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse2"))), apply_to = function)
#elif defined(__GNUC__)
#pragma GCC push_options
#pragma GCC target("sse2")
#endif

#include "data/SmoothingLanes.h"

namespace vx31 {
namespace {

struct Sse2 {
    using F = __m128;
    using I = __m128i;
    static constexpr int32_t kLanes = 4;
    static F load(const float* p) { return _mm_loadu_ps(p); }
    static void store(float* p, F v) { _mm_storeu_ps(p, v); }
    static I loadi(const int32_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
    static F splat(float v) { return _mm_set1_ps(v); }
    static I splati(int32_t v) { return _mm_set1_epi32(v); }
    static F asF(I v) { return _mm_castsi128_ps(v); }
    static I asI(F v) { return _mm_castps_si128(v); }
    static F add(F x, F y) { return _mm_add_ps(x, y); }
    static F div(F x, F y) { return _mm_div_ps(x, y); }
    static F andF(F x, F y) { return _mm_and_ps(x, y); }
    static F select(F mask, F yes, F no) { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); }
    static F greaterThanZero(F v) { return _mm_cmpgt_ps(v, _mm_setzero_ps()); }
    static F atLeastZero(F v) { return _mm_cmpge_ps(v, _mm_setzero_ps()); }
    static I greateri(I x, I y) { return _mm_cmpgt_epi32(x, y); }
    static I addi(I x, I y) { return _mm_add_epi32(x, y); }
    static I subi(I x, I y) { return _mm_sub_epi32(x, y); }
    static F toFloat(I v) { return _mm_cvtepi32_ps(v); }
};

}  // namespace

void smoothWithSse2(const SmoothingArrays& a) { smoothLanes<Sse2>(a); }

}  // namespace vx31

#if defined(__clang__)
#pragma clang attribute pop
#elif defined(__GNUC__)
#pragma GCC pop_options
#endif

#endif  // elsewhere MovingAverage.cpp stands in
