// SPDX-License-Identifier: Apache-2.0
// The binary reader counts the samples of a file before it decodes them and
// sizes the record's arrays once. These tests hold the counting pass to the
// decoding pass on files with pauses, restarts and the record's maximum,
// count the allocations a read makes, and read the files in pieces cut
// between and inside records.

#include <array>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "DataTestSupport.h"
#include "data/BinaryMeasurement.h"
#include "data/SyntheticMeasurement.h"
#include "platform/testing/ScriptedServices.h"

namespace {

// Allocations of at least this size made while counting is on: the sample
// arrays and read buffers, not the odd string.
constexpr std::size_t kLargeAllocation = 1024;
bool gCounting = false;
int gLargeAllocations = 0;
std::size_t gLargeBytes = 0;

void count(std::size_t n) {
    if (gCounting && n >= kLargeAllocation) {
        ++gLargeAllocations;
        gLargeBytes += n;
    }
}

void* allocate(std::size_t n) {
    count(n);
    return std::malloc(n ? n : 1);
}

// The record's arrays of megabytes come aligned (platform/LargeBlocks.h).
// Windows' C library has no aligned_alloc; its aligned blocks have a free of
// their own.
void* allocateAligned(std::size_t n, std::align_val_t a) {
    count(n);
    const auto align = static_cast<std::size_t>(a);
    const std::size_t size = ((n ? n : 1) + align - 1) / align * align;
#if defined(_WIN32)
    return _aligned_malloc(size, align);
#else
    return std::aligned_alloc(align, size);
#endif
}

// Out of line: the compiler would otherwise pair the library's inlined
// allocations with free() and warn.
[[gnu::noinline]] void release(void* p) noexcept { std::free(p); }
#if defined(_WIN32)
[[gnu::noinline]] void releaseAligned(void* p) noexcept { _aligned_free(p); }
#else
[[gnu::noinline]] void releaseAligned(void* p) noexcept { std::free(p); }
#endif

}  // namespace

void* operator new(std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = allocateAligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p, std::align_val_t) noexcept { releaseAligned(p); }
void operator delete[](void* p, std::align_val_t) noexcept { releaseAligned(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { releaseAligned(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { releaseAligned(p); }

namespace vx31 {
namespace {

using testing::BinaryBuilder;
using testing::freshRecord;
using testing::TempDir;

struct AllocationCount {
    AllocationCount() {
        gLargeAllocations = 0;
        gLargeBytes = 0;
        gCounting = true;
    }
    ~AllocationCount() { gCounting = false; }
    int count() const { return gLargeAllocations; }
    std::size_t bytes() const { return gLargeBytes; }
};

constexpr int32_t kMax = MeasurementRecord::kMaxSampleCount;

// A pause of almost a day: after a time stamp at 00:00:00, a resume record
// at 23:59:59 puts 2 * 86399 - 0 - 1 = 172797 break samples and its own
// sample, so the pair gives 172799.
BinaryBuilder& dayPause(BinaryBuilder& b) { return b.stamp(0x00, 0x00, 0x00).resume(0x23, 0x59, 0x59); }
constexpr int32_t kDayPauseSamples = 172799;

BinaryBuilder plainRecords(BinaryBuilder b, int32_t n) {
    for (int32_t k = 0; k < n; ++k) b.plain(0.5f + 0.001f * static_cast<float>(k % 100), 1.0f, 0.25f);
    return b;
}

// 13 almost day-long pauses and plain records up to `total` samples (at
// least 13 * 172799).
BinaryBuilder upToSamples(int32_t total) {
    BinaryBuilder b;
    for (int k = 0; k < 13; ++k) dayPause(b);
    return plainRecords(b, total - 13 * kDayPauseSamples);
}

std::vector<uint8_t> synthesized(double hours, int pauses, int restarts) {
    SynthOptions o;
    o.hours = hours;
    o.seed = 77;
    o.pauses = pauses;
    o.restarts = restarts;
    return synthesizeBinaryMeasurement(o);
}

struct SizingCase {
    const char* name;
    std::vector<uint8_t> file;
    int32_t samples;  // what the file gives, worked out by hand
    bool stoppedAtMaximum;
};

std::vector<SizingCase> sizingCases() {
    auto start = [] { return BinaryBuilder(); };
    std::vector<SizingCase> cases;
    cases.push_back({"header only", start().bytes, 0, false});
    cases.push_back({"plain records", plainRecords(start(), 7).bytes, 7, false});
    // A time stamp at 10:00:00 and two plain records: E = 72003, so the
    // resume at 10:00:05 puts 2 * 36005 - 72003 - 1 = 6 breaks.
    cases.push_back(
        {"a pause", start().stamp(0x10, 0x00, 0x00).plain().plain().resume(0x10, 0x00, 0x05).bytes, 10, false});
    // Two plain records more: E = 72003, the resume at 10:00:03 puts
    // 2 * 36003 - 72003 - 1 = 2 breaks.
    cases.push_back({"a pause of two breaks",
                     start().stamp(0x10, 0x00, 0x00).plain().plain().resume(0x10, 0x00, 0x03).bytes, 6, false});
    cases.push_back({"a resume in the same second adds one break",
                     start().stamp(0x10, 0x00, 0x00).resume(0x10, 0x00, 0x00).plain().bytes, 4, false});
    cases.push_back({"restarts add no breaks",
                     start().stamp(0x10, 0x00, 0x00).plain().stamp(0x09, 0x00, 0x00).plain().bytes, 4, false});
    // Without a time stamp first the pause is measured from the header's
    // start, 10:00:00: 2 * 36001 - 72000 - 1 = 1 break.
    cases.push_back({"a resume first", start().resume(0x10, 0x00, 0x01).plain().bytes, 3, false});
    cases.push_back({"a resume record with an invalid time is plain",
                     start().stamp(0x10, 0x00, 0x00).resume(0x10, 0x60, 0x00).bytes, 2, false});
    cases.push_back({"more than the record's first arrays hold", plainRecords(start(), 20000).bytes, 20000, false});
    cases.push_back({"pauses and restarts of a synthesized hour", synthesized(1.0, 6, 4), -1, false});
    cases.push_back({"a synthesized day", synthesized(24.0, 4, 3), -1, false});
    cases.push_back({"exactly the record's maximum", upToSamples(kMax).bytes, kMax, false});
    cases.push_back({"one plain record over the maximum", upToSamples(kMax + 1).bytes, kMax, true});
    {
        // The last pause (1199 breaks) crosses the maximum: its breaks are
        // cut there.
        BinaryBuilder b = upToSamples(kMax - 100);
        b.stamp(0x00, 0x00, 0x00).resume(0x00, 0x10, 0x00);
        cases.push_back({"a pause across the maximum", b.bytes, kMax, true});
    }
    {
        // The breaks reach the maximum exactly; the resume record's own
        // sample is the first one too many.
        BinaryBuilder b = upToSamples(kMax - 4);
        b.stamp(0x00, 0x00, 0x00).resume(0x00, 0x00, 0x02);  // 1, then 3 breaks
        cases.push_back({"a pause filling the maximum, its sample beyond", b.bytes, kMax, true});
    }
    return cases;
}

void expectSameSamples(const MeasurementRecord& a, const MeasurementRecord& b) {
    ASSERT_EQ(a.sampleCount, b.sampleCount);
    EXPECT_EQ(a.stoppedAtMaximum, b.stoppedAtMaximum);
    EXPECT_EQ(a.deviceId, b.deviceId);
    EXPECT_EQ(a.durationHalfSeconds, b.durationHalfSeconds);
    const auto n = static_cast<size_t>(a.sampleCount);
    EXPECT_EQ(std::memcmp(a.sampleTime.data(), b.sampleTime.data(), n * sizeof(int32_t)), 0);
    EXPECT_EQ(std::memcmp(a.rawRso2.data(), b.rawRso2.data(), n * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(a.rawOxHb.data(), b.rawOxHb.data(), n * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(a.rawDxHb.data(), b.rawDxHb.data(), n * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(a.rawToHb.data(), b.rawToHb.data(), n * sizeof(float)), 0);
}

TEST(BinarySizing, TheCountingPassAgreesWithTheDecodingPassAndTheArraysAreAllocatedOnce) {
    for (const auto& c : sizingCases()) {
        SCOPED_TRACE(c.name);
        const auto counted = countBinarySamples(c.file.data(), c.file.size());
        ASSERT_TRUE(counted);
        if (c.samples >= 0) {
            EXPECT_EQ(counted->samples, c.samples);
            EXPECT_EQ(counted->stoppedAtMaximum, c.stoppedAtMaximum);
        }

        auto rec = freshRecord();
        const int32_t before = rec.capacity;
        AllocationCount allocations;
        ASSERT_TRUE(decodeBinaryMeasurement(rec, c.file.data(), c.file.size()));
        const int large = allocations.count();
        const std::size_t bytes = allocations.bytes();
        EXPECT_EQ(rec.sampleCount, counted->samples);
        EXPECT_EQ(rec.stoppedAtMaximum, counted->stoppedAtMaximum);
        if (counted->samples <= before) {
            // The arrays of the record have the room: nothing is allocated.
            EXPECT_EQ(rec.capacity, before);
            EXPECT_EQ(large, 0);
        } else {
            // One allocation of each array, sized by growCapacity's rule for
            // the counted samples, not grown step by step.
            const auto rounded = std::min<int64_t>((counted->samples / 32 + 1) * 32, kMax);
            EXPECT_EQ(rec.capacity, rounded);
            EXPECT_EQ(large, 9);
            EXPECT_EQ(bytes, static_cast<size_t>(rounded) * 9 * 4);
        }
        EXPECT_EQ(rec.sampleTime.size(), static_cast<size_t>(rec.capacity));
        EXPECT_EQ(rec.smoothToHb.size(), static_cast<size_t>(rec.capacity));
    }
}

TEST(BinarySizing, AnotherMeasurementKeepsTheArraysWhenTheyHaveTheRoom) {
    const auto day = synthesized(24.0, 4, 3);
    const auto hour = synthesized(1.0, 2, 1);
    auto rec = freshRecord();
    ASSERT_TRUE(decodeBinaryMeasurement(rec, day.data(), day.size()));
    const float* arrays = rec.rawOxHb.data();
    const int32_t capacity = rec.capacity;
    for (const auto* file : {&hour, &day}) {
        AllocationCount allocations;
        ASSERT_TRUE(decodeBinaryMeasurement(rec, file->data(), file->size()));
        EXPECT_EQ(allocations.count(), 0);
        EXPECT_EQ(rec.rawOxHb.data(), arrays);
        EXPECT_EQ(rec.capacity, capacity);
    }
    auto alone = freshRecord();
    ASSERT_TRUE(decodeBinaryMeasurement(alone, hour.data(), hour.size()));
    ASSERT_TRUE(decodeBinaryMeasurement(rec, hour.data(), hour.size()));
    expectSameSamples(rec, alone);
}

TEST(BinarySizing, FilesReadInPiecesGiveTheDecodedRecord) {
    TempDir dir;
    ScriptedServices services;
    const size_t buffers[] = {16, 17, 31, 48, 1000, kBinaryReadBufferBytes};
    int n = 0;
    for (const auto& c : sizingCases()) {
        SCOPED_TRACE(c.name);
        auto decoded = freshRecord();
        ASSERT_TRUE(decodeBinaryMeasurement(decoded, c.file.data(), c.file.size()));
        // The same files with a fragment of a record at the end.
        auto cut = c.file;
        cut.insert(cut.end(), {0xFF, 0xFF, 0xFF, 0x01, 0x00});
        std::string name = std::to_string(n++);
        name += ".VMR";
        const auto path = dir.write(name, cut);
        for (const size_t buffer : buffers) {
            // Large files only with the usual buffer: small ones would
            // read them a few records at a time.
            if (c.file.size() > 400000 && buffer < kBinaryReadBufferBytes) continue;
            SCOPED_TRACE(buffer);
            auto read = freshRecord();
            ASSERT_EQ(readBinaryFile(read, services, path, buffer), ReadFailure::None);
            expectSameSamples(read, decoded);
        }
    }
}

// Plain records come in blocks of four where they can; the values of a
// block must be those of a record decoded on its own.
TEST(BinarySizing, PlainRecordsInBlocksStoreTheValuesOfSingleRecords) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.0f,         -0.0f,         0.712f,         1.0f,    -1.0f,    nan,
                            -nan,         inf,           -inf,           3.0e38f, -3.0e38f, FLT_MAX,
                            3.402823e36f, 3.4028236e36f, -3.4028236e36f, 1e-45f,  -1e-45f,  1.1754942e-38f,
                            0.55f,        12345.678f};
    const size_t n = std::size(values);
    BinaryBuilder block;
    std::vector<std::array<float, 3>> records;
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; b += 3) records.push_back({values[a], values[b], values[(a + b) % n]});
    // rSO2 fractions next to FLT_MAX / 100, where the product in percent
    // leaves the float range.
    const float edge = FLT_MAX / 100.0f;
    uint32_t edgeBits;
    std::memcpy(&edgeBits, &edge, 4);
    for (int32_t d = -64; d <= 64; ++d) {
        for (const uint32_t sign : {0u, 0x80000000u}) {
            const uint32_t bits = (edgeBits + static_cast<uint32_t>(d)) | sign;
            float f;
            std::memcpy(&f, &bits, 4);
            records.push_back({f, 0.5f, 0.25f});
        }
    }
    for (const auto& r : records) block.plain(r[0], r[1], r[2]);
    auto rec = freshRecord();
    ASSERT_TRUE(decodeBinaryMeasurement(rec, block.bytes.data(), block.bytes.size()));
    ASSERT_EQ(rec.sampleCount, static_cast<int32_t>(records.size()));
    for (size_t k = 0; k < records.size(); ++k) {
        BinaryBuilder one;
        one.plain(records[k][0], records[k][1], records[k][2]);
        auto single = freshRecord();
        ASSERT_TRUE(decodeBinaryMeasurement(single, one.bytes.data(), one.bytes.size()));
        SCOPED_TRACE(k);
        EXPECT_EQ(rec.sampleTime[k], -1);
        EXPECT_EQ(std::memcmp(&rec.rawRso2[k], &single.rawRso2[0], 4), 0);
        EXPECT_EQ(std::memcmp(&rec.rawOxHb[k], &single.rawOxHb[0], 4), 0);
        EXPECT_EQ(std::memcmp(&rec.rawDxHb[k], &single.rawDxHb[0], 4), 0);
        EXPECT_EQ(std::memcmp(&rec.rawToHb[k], &single.rawToHb[0], 4), 0);
    }
}

}  // namespace
}  // namespace vx31
