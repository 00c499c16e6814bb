// SPDX-License-Identifier: Apache-2.0
#include "analysis/ClockText.h"

#include <cstdio>

namespace vx31 {

// Formats a signed count of half seconds as clock text, splitting off the sign first so that the
// divisions work on a magnitude: 7201 with one hour digit gives "1:00:00.5" under WhenOdd.
std::string hoursMinutesSeconds(int64_t halfSeconds, int hourDigits, HalfSecond half) {
    const bool negative = halfSeconds < 0;
    // Negated as unsigned, since negating the lowest int64_t directly would overflow.
    const uint64_t h = negative ? 0 - static_cast<uint64_t>(halfSeconds) : static_cast<uint64_t>(halfSeconds);
    const uint64_t s = h / 2;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%0*llu:%02llu:%02llu", negative ? "-" : "", hourDigits,
                  static_cast<unsigned long long>(s / 3600), static_cast<unsigned long long>(s / 60 % 60),
                  static_cast<unsigned long long>(s % 60));
    std::string out = buf;
    if (half == HalfSecond::Tenths)
        out += h % 2 ? ".5" : ".0";
    else if (half == HalfSecond::WhenOdd && h % 2)
        out += ".5";
    return out;
}

}  // namespace vx31
