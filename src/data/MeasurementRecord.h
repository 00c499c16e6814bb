// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one measurement held in memory: header fields, counts and nine flat
// per-sample arrays. Readers overwrite it in place; the graph, the printout
// and the CSV export only read it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/Completeness.h"
#include "platform/LargeBlocks.h"

namespace vx31 {

// Gives the sample arrays their room without zeroing it: a reader writes
// every sample it counts, nothing reads past sampleCount, and clearing
// millions of entries that are written straight after would cost a pass
// over the memory for nothing. Values given explicitly are constructed as
// usual. Arrays of megabytes are large blocks (platform/LargeBlocks.h),
// whose first writes cost far fewer page faults.
template <class T>
class UninitialisedAllocator : public std::allocator<T> {
public:
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n >= kLargeBlockBytes / sizeof(T) && n <= SIZE_MAX / sizeof(T))
            return static_cast<T*>(allocateLargeBlock(n * sizeof(T)));
        return std::allocator<T>::allocate(n);
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n >= kLargeBlockBytes / sizeof(T) && n <= SIZE_MAX / sizeof(T)) {
            freeLargeBlock(p, n * sizeof(T));
            return;
        }
        std::allocator<T>::deallocate(p, n);
    }

    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <class T>
using SampleArray = std::vector<T, UninitialisedAllocator<T>>;

class MeasurementRecord {
public:
    static constexpr int32_t kInitialCapacity = 16384;
    // Upper bound of `capacity`: 14 days of half-second samples. All nine
    // arrays together then take 2,419,200 * 36 bytes = 87 MB, so a hostile
    // or damaged file can never make the viewer allocate more than that.
    static constexpr int32_t kMaxSampleCount = 2419200;

    // Header fields (see the readers for their ranges).
    int32_t startYear = 0;  // two digits; shown as 2000 + startYear
    int32_t startMonth = 0;
    int32_t startDay = 0;
    int32_t startHour = 0;
    int32_t startMinute = 0;
    int32_t startSecond = 0;
    int32_t endHour = 0;
    int32_t endMinute = 0;
    int32_t endSecond = 0;
    std::u16string deviceId;  // 13 decimal digits after a read

    int32_t sampleCount = 0;
    int32_t durationHalfSeconds = 0;
    int32_t capacity = 0;
    // Set by a reader that stopped because the file holds more than
    // kMaxSampleCount samples: the record keeps the first kMaxSampleCount and
    // the rest of the file was not read. Cleared by initialise() and at the
    // start of a binary read.
    bool stoppedAtMaximum = false;
    // Whether the file held the whole recording its header tells of
    // (Completeness.h), set by the reader at the end of every read; the
    // samples are the same either way.
    Completeness completeness;

    // Each array holds `capacity` entries; those from sampleCount on hold
    // nothing of the measurement.
    SampleArray<int32_t> sampleTime;  // time of day (s) of an anchor, -1 otherwise
    SampleArray<float> rawRso2;
    SampleArray<float> rawOxHb;
    SampleArray<float> rawDxHb;
    SampleArray<float> rawToHb;
    SampleArray<float> smoothRso2;
    SampleArray<float> smoothOxHb;
    SampleArray<float> smoothDxHb;
    SampleArray<float> smoothToHb;
    // The moving average N the four smoothed arrays were made with; 0 while
    // they hold no average (after initialise() or a change of room). Set by
    // applyMovingAverage, read by ensureMovingAverage.
    int smoothedWith = 0;

    // Allocates the nine arrays with 16384 zeroed entries and empties the
    // counts.
    void initialise();

    // When n > capacity (compared unsigned), reallocates every array to
    // ((n / 32) + 1) * 32 entries, limited to kMaxSampleCount, discarding the
    // contents; the new entries are not initialised (the caller writes the
    // samples it counts). Otherwise the arrays stay as they are: a record
    // keeps its room from one measurement to the next. Returns whether
    // capacity now holds n samples.
    bool growCapacity(uint32_t n);

    // Like growCapacity but keeps the samples stored so far; used by the
    // CSV reader when a file delivers more samples than it counted.
    bool growCapacityKeeping(uint32_t n);

    // Empties the list's view of the record; arrays and header stay.
    void clear() { sampleCount = 0; }

    bool isAnchor(int32_t i) const { return sampleTime[static_cast<size_t>(i)] >= 0; }
    bool hasData(int32_t i) const { return rawOxHb[static_cast<size_t>(i)] >= 0.0f; }

    // Time of day of sample i in half seconds: 2 * sampleTime[a] + (i - a),
    // a being the last anchor at or before i (or 0 when there is none).
    int64_t timeOfDayHalfSeconds(int32_t i) const;
    // Half seconds since the start of the measurement, one day added when
    // the difference would be negative (midnight).
    int64_t elapsedHalfSeconds(int32_t i) const;

private:
    enum class Fill { Nothing, Zeros, KeepSamples };
    void resizeAll(size_t n, Fill fill);
};

// (end - start) in seconds, plus a day when the end is earlier, times 2.
int32_t computeDurationHalfSeconds(int32_t startH, int32_t startM, int32_t startS, int32_t endH, int32_t endM,
                                   int32_t endS);

// The archive folder of a device: <workingDirectory>/NIRS_VX31/Data/<ID
// left-padded with "0" to 13 characters>.
std::u16string deviceFolderPath(const std::u16string& workingDirectory, const std::u16string& deviceId);

}  // namespace vx31
