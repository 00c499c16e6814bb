// SPDX-License-Identifier: Apache-2.0
#pragma once
#pragma once
// What the drawing fuzz target does with one input, shared with the test
// suite's replay. The input is a measurement file followed by view settings;
// every view is drawn through the one drawing plan into the recording
// surface, on the screen (with a pending drag) and on the page.
//
// The input's last byte: bit 0 the file is CSV rather than binary; bits 1-2
// the number of views given (0 to 3; with none, one view of the whole
// measurement on the usual screen is drawn). The views' kViewBytes each come
// just before that byte: screen width and height (16 bits each), menu
// height, zoom selection, moving average, channel switches, a mode byte, the
// page's resolution, window start, window end and vertical offset (32 bits
// each), drag anchor x and pointer x (16 bits each), all little-endian. The
// file is everything before them, so that a short input is a file already.
// The mode byte's bits 0-2 choose whether start, end and offset are taken
// as they are (any 32-bit value, which no view reaches but the plan must
// survive) or folded near the samples, where most views are. Bit 7 of the
// channel switches adds three markers (a point, an interval and an excluded
// interval) whose onsets and durations come from the view's offset and
// pointer bytes, anywhere from the start to well past the last sample.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzTargets.h"
#include "data/BinaryMeasurement.h"
#include "data/CsvMeasurement.h"
#include "data/MeasurementRecord.h"
#include "data/MovingAverage.h"
#include "graph/GraphRenderer.h"
#include "graph/Navigation.h"
#include "markers/Marker.h"
#include "output/Printing.h"
#include "platform/testing/RecordingSurface.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define VX31_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define VX31_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#endif
#endif
#ifndef VX31_POISON
#define VX31_POISON(p, n) ((void)(p), (void)(n))
#define VX31_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace vx31::fuzz {

constexpr size_t kViewBytes = 26;
constexpr size_t kMaxViews = 3;

// Reads the fields of one view in order, little-endian.
class ViewReader {
public:
    explicit ViewReader(const uint8_t* bytes) : bytes_(bytes) {}
    uint32_t take(int width) {
        uint32_t v = 0;
        for (int k = 0; k < width; ++k) v |= static_cast<uint32_t>(bytes_[at_++]) << (8 * k);
        return v;
    }

private:
    const uint8_t* bytes_;
    size_t at_ = 0;
};

// The view drawn when the input gives none: the whole measurement on a
// 1280 x 960 screen with every channel.
inline std::vector<uint8_t> defaultViewBytes() {
    std::vector<uint8_t> v(kViewBytes, 0);
    const uint8_t head[] = {0x00, 0x05, 0xBF, 0x03, 5, 1, 0, 0x0F, 0, 26};  // 1280 x 960, 306 dpi
    std::copy(std::begin(head), std::end(head), v.begin());
    v[10] = 2;     // window start 0 (folded: raw - 2)
    v[14] = 0x86;  // window end 900
    v[15] = 0x03;
    v[18] = 0xD0;  // vertical offset 0 (folded: raw - 2000)
    v[19] = 0x07;
    return v;
}

// Under AddressSanitizer the room beyond sampleCount is made unreadable
// while the views are drawn: the drawing must never look past the samples,
// not even inside the arrays.
class SamplesOnly {
public:
    explicit SamplesOnly(MeasurementRecord& r) : r_(r) {
        each([](auto* p, size_t n) { VX31_POISON(p, n); });
    }
    ~SamplesOnly() {
        each([](auto* p, size_t n) { VX31_UNPOISON(p, n); });
    }

private:
    template <class F>
    void each(F f) {
        const size_t n = static_cast<size_t>(std::max(r_.sampleCount, 0));
        auto tail = [&](auto& a) {
            if (a.size() > n) f(a.data() + n, (a.size() - n) * sizeof(a[0]));
        };
        tail(r_.sampleTime);
        for (auto* a : {&r_.rawRso2, &r_.rawOxHb, &r_.rawDxHb, &r_.rawToHb, &r_.smoothRso2, &r_.smoothOxHb,
                        &r_.smoothDxHb, &r_.smoothToHb})
            tail(*a);
    }
    MeasurementRecord& r_;
};

// A value near the samples: -2 .. n + 1000, or as it is.
inline int32_t windowValue(uint32_t raw, bool asIs, int32_t n) {
    if (asIs) return static_cast<int32_t>(raw);
    return static_cast<int32_t>(raw % (static_cast<uint32_t>(n) + 1003u)) - 2;
}

inline void drawView(const MeasurementRecord& record, ViewReader t) {
    ScreenMetrics screen;
    screen.screenWidth = static_cast<int>(t.take(2) % 4096);
    screen.screenHeight = 1 + static_cast<int>(t.take(2) % 8192);
    screen.menuHeight = static_cast<int>(t.take(1) * 4);
    const GraphGeometry g = computeGraphGeometry(clampScreenMetrics(screen));

    ViewSelection selection;
    selection.zoomSelection = static_cast<int>(t.take(1) % 5);
    selection.averageSelection = static_cast<int>(t.take(1) % 30);
    const uint32_t show = t.take(1), mode = t.take(1);
    const int dpi = 72 + static_cast<int>(t.take(1) * 9);
    const int32_t n = record.sampleCount;

    GraphView view;
    view.showOxHb = show & 1;
    view.showDxHb = (show >> 1) & 1;
    view.showToHb = (show >> 2) & 1;
    view.showRso2 = (show >> 3) & 1;
    view.windowStart = windowValue(t.take(4), mode & 1, n);
    view.windowEnd = windowValue(t.take(4), mode & 2, n);
    const uint32_t offset = t.take(4);
    view.verticalOffset = mode & 4 ? static_cast<int32_t>(offset) : static_cast<int32_t>(offset % 20000) - 2000;

    // A drag still pending: its anchor and the pointer inside the plot.
    DragState drag;
    // Only over windows near the samples: the navigation moves the window
    // from where the viewer can have put it, and its arithmetic is made for
    // those, not for any 32-bit value.
    drag.dragActive = (show >> 4) & 1 && (mode & 3) == 0;
    drag.stretchMode = (show >> 5) & 1;
    drag.verticalMode = (show >> 6) & 1;
    drag.anchorX = drag.lastMoveX =
        10 + static_cast<int32_t>(t.take(2) % static_cast<uint32_t>(std::max(g.plotWidth, 1)));
    drag.pointerX = 10 + static_cast<int32_t>(t.take(2) % static_cast<uint32_t>(std::max(g.plotWidth, 1)));
    drag.anchorY = drag.lastMoveY = g.plotTop + 1;
    drag.pointerY = g.plotTop + 1 + static_cast<int32_t>(mode >> 3);

    std::vector<Marker> markers;
    if ((show >> 7) & 1) {
        const uint32_t seed =
            offset ^ (static_cast<uint32_t>(drag.anchorX) << 16) ^ static_cast<uint32_t>(drag.pointerX);
        const auto reach = 2 * static_cast<uint32_t>(std::max(n, 0)) + 100u;
        markers.push_back({seed % reach, 0, "麻酔導入", false, ""});
        markers.push_back({(seed >> 7) % reach, (seed >> 3) % (reach / 2), "人工心肺開始", false, ""});
        markers.push_back({(seed >> 11) % reach, (seed >> 5) % 400 + 1, "アーチファクト", true, ""});
    }

    {
        RecordingSurface screenBuffer(std::max(g.graphWidth, 1), std::max(g.graphHeight, 1));
        GraphView screenView = view;
        DragState screenDrag = drag;
        DragApplication pending(screenDrag);
        const ViewUpdate frame =
            advanceScreenView(screenView, g, selection, record.sampleCount, drag.dragActive ? &pending : nullptr);
        GraphRenderContext context{screenBuffer, nullptr, record, screenView, g, selection};
        context.markers = &markers;
        renderGraph(context, frame);
    }
    {
        RecordingSurface page(3508, 2480, dpi);
        GraphView pageView = view;
        PrintContext ctx{record, pageView, g, selection, std::u16string(u"x.VMR")};
        if (drag.dragActive) ctx.drag = &drag;
        ctx.markers = &markers;
        drawPrintedPage(page, ctx, advancePrintView(pageView, ctx));
    }
}

// Reads the file part into the shared record (a refused file leaves an
// empty record, which is a view too) and draws every view.
inline void runGraphViewsInput(const uint8_t* data, size_t size) {
    const uint32_t head = size > 0 ? data[size - 1] : 0;
    const size_t given = std::min<size_t>((head >> 1) & 3, size > 0 ? (size - 1) / kViewBytes : 0);
    const size_t fileSize = size > 0 ? size - 1 - given * kViewBytes : 0;
    std::vector<std::vector<uint8_t>> views;
    for (size_t v = 0; v < given; ++v)
        views.emplace_back(data + fileSize + v * kViewBytes, data + fileSize + (v + 1) * kViewBytes);
    if (views.empty()) views.push_back(defaultViewBytes());

    MeasurementRecord& record = sharedRecord(0);
    const bool read = head & 1 ? decodeCsvMeasurement(record, data, fileSize) == ReadFailure::None
                               : decodeBinaryMeasurement(record, data, fileSize);
    if (!read) record.clear();
    for (const auto& view : views) {
        // The view's moving average, applied as the viewer applies it when
        // the box changes (byte 6 of the view).
        applyMovingAverage(record, 1 + view[6] % 30);
        SamplesOnly guard(record);
        drawView(record, ViewReader(view.data()));
    }
}

}  // namespace vx31::fuzz
