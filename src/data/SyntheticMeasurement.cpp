// SPDX-License-Identifier: Apache-2.0
#include "data/SyntheticMeasurement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "data/BinaryMeasurement.h"

namespace vx31 {

namespace {

// splitmix64: the same numbers on every platform and standard library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    int64_t below(int64_t n) { return n > 0 ? static_cast<int64_t>(next() % static_cast<uint64_t>(n)) : 0; }
    double noise() { return uniform() + uniform() + uniform() - 1.5; }  // about ±1.5, bell-shaped

private:
    uint64_t state_;
};

uint8_t bcd(int v) { return static_cast<uint8_t>(((v / 10) << 4) | (v % 10)); }

void putFloat(std::vector<uint8_t>& out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(bits >> (8 * k)));
}

void putTime(std::vector<uint8_t>& out, int64_t secondsOfDay, uint8_t flag) {
    const int64_t s = ((secondsOfDay % 86400) + 86400) % 86400;
    out.push_back(bcd(static_cast<int>(s % 60)));
    out.push_back(bcd(static_cast<int>((s / 60) % 60)));
    out.push_back(bcd(static_cast<int>(s / 3600)));
    out.push_back(flag);
}

}  // namespace

std::vector<uint8_t> synthesizeBinaryMeasurement(const SynthOptions& o) {
    Random rng(o.seed);
    const int64_t samples = std::max<int64_t>(1, std::llround(std::max(0.0, o.hours) * 7200.0));

    // Start of day in seconds: morning to afternoon, or late enough in the
    // evening that the measurement passes midnight.
    int64_t start;
    if (o.crossMidnight) {
        const int64_t half = std::min<int64_t>(samples / 4, 6 * 3600);
        start = 86400 - std::max<int64_t>(half, 30) - rng.below(60);
    } else {
        start = 8 * 3600 + rng.below(6 * 3600);
    }

    // Where the events happen: distinct record indices away from the first.
    std::set<int64_t> pauseAt, restartAt;
    auto pick = [&](std::set<int64_t>& into, int count) {
        for (int k = 0; k < count && samples > 2; ++k) {
            for (int attempt = 0; attempt < 16; ++attempt) {
                const int64_t at = 1 + rng.below(samples - 1);
                if (!pauseAt.count(at) && !restartAt.count(at)) {
                    into.insert(at);
                    break;
                }
            }
        }
    };
    pick(pauseAt, std::max(0, o.pauses));
    pick(restartAt, std::max(0, o.restarts));

    std::vector<uint8_t> out(kBinaryHeaderSize, 0);  // header filled in at the end
    out.reserve(kBinaryHeaderSize + static_cast<size_t>(samples) * kBinaryRecordSize);
    std::memcpy(out.data(), "PZ48", 4);

    double rso2 = 0.62 + 0.1 * rng.uniform(), rso2Target = rso2;
    // Index values as the device reports them: oxHb around 0.55 and dxHb
    // around 0.25, so toHb stays below 1 and inside the plot at zoom 1.
    double ox = 0.45 + 0.15 * rng.uniform(), dx = 0.2 + 0.08 * rng.uniform();
    int64_t halfSeconds = 2 * start;  // the device clock in half seconds
    for (int64_t n = 0; n < samples; ++n) {
        // Slow drift towards a target that changes now and then, plus noise.
        if (rng.below(1200) == 0) rso2Target = 0.56 + 0.23 * rng.uniform();
        rso2 += 0.002 * (rso2Target - rso2) + 0.0005 * rng.noise();
        rso2 = std::clamp(rso2, 0.55, 0.80);
        ox = std::clamp(ox + 0.002 * rng.noise() + 0.0005 * (0.55 - ox), 0.15, 1.2);
        dx = std::clamp(dx + 0.001 * rng.noise() + 0.0005 * (0.25 - dx), 0.03, 0.6);
        const float r = static_cast<float>(rso2 + 0.003 * rng.noise());
        const float o2 = static_cast<float>(ox + 0.005 * rng.noise());
        const float d2 = static_cast<float>(dx + 0.0025 * rng.noise());

        const auto back = o.stepsBack.find(n);
        if (n == 0 && o.unstampedFirstHeaderLater) {
            for (const uint8_t b : {0xFF, 0xFF, 0xFF, 0x01}) out.push_back(b);
        } else if (n == 0) {
            putTime(out, halfSeconds / 2, 0x00);
        } else if (back != o.stepsBack.end() && back->second > 0) {
            halfSeconds -= 2 * back->second;
            halfSeconds += halfSeconds & 1;
            putTime(out, halfSeconds / 2, 0x00);
        } else if (pauseAt.count(n)) {
            halfSeconds += 2 * (5 + rng.below(600));  // 5 s to 10 min without data
            halfSeconds += halfSeconds & 1;           // the device stamps whole seconds
            putTime(out, halfSeconds / 2, 0x80);
        } else if (restartAt.count(n)) {
            halfSeconds += 2 * (2 + rng.below(120));
            halfSeconds += halfSeconds & 1;
            putTime(out, halfSeconds / 2, 0x00);
        } else {
            for (const uint8_t b : {0xFF, 0xFF, 0xFF, 0x01}) out.push_back(b);  // no time: a plain record
        }
        putFloat(out, r);
        putFloat(out, o2);
        putFloat(out, d2);
        halfSeconds += 1;
    }

    const int64_t endSeconds = ((halfSeconds - 1) / 2) % 86400;
    const int64_t startSeconds = (start + o.unstampedFirstHeaderLater.value_or(0)) % 86400;
    // A date that depends on the seed, within the two-digit years.
    const int year = 20 + static_cast<int>(o.seed % 6), month = 1 + static_cast<int>(o.seed % 12),
              day = 1 + static_cast<int>((o.seed / 12) % 28);
    const uint8_t header[] = {bcd(year),
                              bcd(month),
                              bcd(day),
                              bcd(static_cast<int>(startSeconds / 3600)),
                              bcd(static_cast<int>((startSeconds / 60) % 60)),
                              bcd(static_cast<int>(startSeconds % 60)),
                              bcd(static_cast<int>(endSeconds / 3600)),
                              bcd(static_cast<int>((endSeconds / 60) % 60)),
                              bcd(static_cast<int>(endSeconds % 60))};
    std::memcpy(out.data() + 4, header, sizeof header);
    // The count field has 16 bits; longer measurements say 65535 (the
    // reader counts the samples itself).
    const uint16_t planned = static_cast<uint16_t>(std::min<int64_t>(samples, 65535));
    out[13] = static_cast<uint8_t>(planned & 0xFF);
    out[14] = static_cast<uint8_t>(planned >> 8);
    for (size_t k = 0; k < 13; ++k) {
        const char16_t c = k < o.deviceId.size() ? o.deviceId[k] : u'0';
        out[15 + k] = static_cast<uint8_t>(c >= u'0' && c <= u'9' ? c : u'0');
    }
    return out;
}

}  // namespace vx31
