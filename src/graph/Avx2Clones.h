// SPDX-License-Identifier: Apache-2.0
#pragma once
// Marks a hot loop to be compiled twice, for processors with AVX2 and for
// the rest, the copy picked when the program loads. The pick needs the ELF
// loader's ifunc; Windows builds run the one portable copy.

#if defined(__ELF__)
#define VX31_AVX2_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define VX31_AVX2_CLONES
#endif
