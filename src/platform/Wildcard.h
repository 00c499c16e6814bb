// SPDX-License-Identifier: Apache-2.0
#pragma once
// Matching of directory-search patterns, the same on every system.

#include <string_view>

namespace vx31 {

// Case-insensitive wildcard match of * and ? (ASCII letters fold).
bool matchWildcard(std::u16string_view pattern, std::u16string_view name);

}  // namespace vx31
