// SPDX-License-Identifier: Apache-2.0
#include "platform/LargeBlocks.h"

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

#include <cstdint>
#include <new>

namespace vx31 {

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
}  // namespace

void* allocateLargeBlock(size_t bytes) {
    void* block = ::operator new (bytes, std::align_val_t{kHugePage});
#if defined(MADV_HUGEPAGE)
    // Only the whole pieces: a huge page over the block's end would take
    // memory the block does not use. A refusal (no huge pages here) leaves
    // ordinary pages, which is what the block would have had anyway.
    const size_t whole = bytes / kHugePage * kHugePage;
    if (whole > 0) ::madvise(block, whole, MADV_HUGEPAGE);
#endif
    return block;
}

void freeLargeBlock(void* block, size_t) noexcept { ::operator delete (block, std::align_val_t{kHugePage}); }

}  // namespace vx31
