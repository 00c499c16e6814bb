// SPDX-License-Identifier: Apache-2.0
#pragma once
// Memory for very large arrays that are written right after they are
// allocated: the record's sample arrays, 5 MB each for a week and up to
// 10 MB for 14 days. Fresh memory costs a page fault on its first write,
// one for every 4 KB page; where the system offers transparent huge pages
// (Linux, "madvise" mode), such a block asks for them, and its first
// writes then fault 2 MB at a time. Elsewhere the block is ordinary memory.

#include <cstddef>

namespace vx31 {

// Blocks of at least this many bytes are large blocks: they hold a whole
// huge page.
inline constexpr size_t kLargeBlockBytes = size_t{2} << 20;

// A block of `bytes` (at least kLargeBlockBytes) from operator new, aligned
// to a huge page, with huge pages asked for over its whole 2 MB pieces (a
// last piece shorter than 2 MB keeps ordinary pages, so the block never
// takes memory beyond its bytes). Throws std::bad_alloc like operator new.
void* allocateLargeBlock(size_t bytes);
void freeLargeBlock(void* block, size_t bytes) noexcept;

}  // namespace vx31
