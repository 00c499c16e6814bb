// SPDX-License-Identifier: Apache-2.0
// The moving average eight samples at a time with AVX2, chosen at run time
// when the processor has it. AVX float arithmetic rounds every operation to single
// precision exactly as the scalar code does (no fused or reassociated adds).

#include "data/SmoothingWalk.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#elif defined(__GNUC__)
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "data/SmoothingLanes.h"

namespace vx31 {
namespace {

struct Avx2 {
    using F = __m256;
    using I = __m256i;
    static constexpr int32_t kLanes = 8;
    static F load(const float* p) { return _mm256_loadu_ps(p); }
    static void store(float* p, F v) { _mm256_storeu_ps(p, v); }
    static I loadi(const int32_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
    static F splat(float v) { return _mm256_set1_ps(v); }
    static I splati(int32_t v) { return _mm256_set1_epi32(v); }
    static F asF(I v) { return _mm256_castsi256_ps(v); }
    static I asI(F v) { return _mm256_castps_si256(v); }
    static F add(F x, F y) { return _mm256_add_ps(x, y); }
    static F div(F x, F y) { return _mm256_div_ps(x, y); }
    static F andF(F x, F y) { return _mm256_and_ps(x, y); }
    static F select(F mask, F yes, F no) { return _mm256_blendv_ps(no, yes, mask); }
    static F greaterThanZero(F v) { return _mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_GT_OQ); }
    static F atLeastZero(F v) { return _mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_GE_OQ); }
    static I greateri(I x, I y) { return _mm256_cmpgt_epi32(x, y); }
    static I addi(I x, I y) { return _mm256_add_epi32(x, y); }
    static I subi(I x, I y) { return _mm256_sub_epi32(x, y); }
    static F toFloat(I v) { return _mm256_cvtepi32_ps(v); }
};

}  // namespace

void smoothWithAvx2(const SmoothingArrays& a) { smoothLanes<Avx2>(a); }

}  // namespace vx31

#if defined(__clang__)
#pragma clang attribute pop
#elif defined(__GNUC__)
#pragma GCC pop_options
#endif

#endif  // elsewhere MovingAverage.cpp stands in
