#include "graph/PointerReadout.h"

#include <cstdlib>

#include "analysis/ClockText.h"
#include "analysis/RecordingClock.h"
#include "graph/DrawingResources.h"
#include "graph/GraphScale.h"
#include "graph/MarkerPlacement.h"
#include "graph/PointerNavigation.h"
#include "platform/Text.h"

namespace vx31 {

namespace {

// The names the legend shows.
std::u16string_view channelName(Channel c) {
    switch (c) {
        case Channel::OxHb:
            return u"OXHb";
        case Channel::DxHb:
            return u"DXHb";
        case Channel::ToHb:
            return u"TOHb";
        case Channel::Rso2:
            break;
    }
    return u"rSO2";
}

}  // namespace

std::vector<size_t> markersUnderPointer(const MeasurementRecord& r, const GraphView& v, const GraphGeometry& g,
                                        const std::vector<Marker>& markers, int x) {
    std::vector<size_t> out;
    const auto at = sampleUnderPointer(v, g, r, x);
    if (markers.empty() || !at) return out;
    const int32_t i = *at;
    const VisibleRange range = visibleRange(v.windowStart, v.windowEnd, r.sampleCount);
    const HorizontalScale h(range, pixelsPerSample(g), g.samplesPerWidth);
    // Placed over the samples up to the last column within reach.
    int32_t limit = i + 1;
    while (limit < r.sampleCount && h.x(limit) <= x + kMarkerPickPixels) ++limit;
    for (const MarkerSpan& s : placeMarkers(r, markers, limit)) {
        const bool under = markers[s.marker].durationHalfSeconds > 0
                               ? s.first <= i && i < s.end
                               : s.first < limit && std::abs(h.x(s.first) - x) <= kMarkerPickPixels;
        // A marker with two runs under the pointer is named once.
        if (under && (out.empty() || out.back() != s.marker)) out.push_back(s.marker);
    }
    return out;
}

std::optional<std::u16string> pointerReadout(const MeasurementRecord& r, const GraphView& v, const GraphGeometry& g,
                                             const ViewSelection& selection, int x, int y,
                                             const std::vector<Marker>* markers, MessageWording words) {
    if (r.durationHalfSeconds <= 0 || y < g.plotTop || y >= g.plotTop + g.plotHeight) return std::nullopt;
    const auto at = sampleUnderPointer(v, g, r, x);
    if (!at) return std::nullopt;
    const int32_t i = *at;

    const std::u16string noData = words(MessageId::ReadoutNoData);
    // The statistics' clock and its one text, as the marker dialog, the
    // list and the tool tell the same sample: hours past 24, never wrapped.
    const RecordingClock clock(r, i + 1);
    std::u16string text = words(Message(MessageId::ReadoutTime, {fromUtf8(timeOfDayClockText(clock.ofDay(i)))}));
    text += u"\n";
    text += words(Message(MessageId::ReadoutElapsed, {fromUtf8(elapsedClockText(clock.elapsed(i)))}));
    if (markers)
        for (size_t k : markersUnderPointer(r, v, g, *markers, x)) {
            const Marker& m = (*markers)[k];
            text += u"\n";
            text += words(
                Message(m.exclude ? MessageId::ReadoutExcludedMarker : MessageId::ReadoutMarker, {fromUtf8(m.label)}));
        }
    if (!r.hasData(i)) {
        text += u"\n";
        text += noData;
        return text;
    }
    const Smoothing smoothing = selection.smoothing();
    const float zoomFactor = selection.zoom().factor;
    for (Channel c : kLegendOrder) {
        if (!channelShown(v, c)) continue;
        text += u"\n";
        text += channelName(c);
        text += u" ";
        // The first sample of the window follows the drawing's own test.
        if (!channelHasData(r, c, smoothing, i, i == v.windowStart)) {
            text += noData;
            continue;
        }
        const float value = channelValues(r, c, smoothing)[static_cast<size_t>(i)];
        if (c == Channel::Rso2) {
            text += formatPercentValue(value, zoomFactor);
            text += u"%";
        } else {
            text += formatIndexValue(value, zoomFactor);
        }
    }
    return text;
}

}  // namespace vx31
