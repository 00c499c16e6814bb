// SPDX-License-Identifier: Apache-2.0
#include "platform/Wildcard.h"

#include "platform/Text.h"

namespace vx31 {

// Matches a whole name against a pattern with * and ?, ignoring ASCII case, and remembers only the
// latest star to return to.
bool matchWildcard(std::u16string_view pattern, std::u16string_view name) {
    size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || asciiLower(pattern[p]) == asciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::u16string_view::npos) {
            // On a mismatch the latest star takes one more character and matching resumes just
            // after it.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

}  // namespace vx31
