// SPDX-License-Identifier: Apache-2.0
// Large blocks: aligned to a huge page and usable over all their bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/LargeBlocks.h"

namespace vx31 {
namespace {

TEST(LargeBlocks, AreAlignedToAHugePageAndHoldAllTheirBytes) {
    // One byte short of, exactly, and a little over whole huge pages.
    for (const size_t bytes : {kLargeBlockBytes, 3 * kLargeBlockBytes - 1, 5 * kLargeBlockBytes + 4096}) {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<uint8_t*>(allocateLargeBlock(bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kLargeBlockBytes, 0u);
        std::memset(block, 0xA5, bytes);
        EXPECT_EQ(block[0], 0xA5);
        EXPECT_EQ(block[bytes - 1], 0xA5);
        freeLargeBlock(block, bytes);
    }
}

}  // namespace
}  // namespace vx31
