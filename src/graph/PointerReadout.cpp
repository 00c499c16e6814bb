// SPDX-License-Identifier: Apache-2.0
#include "graph/PointerReadout.h"

#include "analysis/ClockText.h"
#include "analysis/RecordingClock.h"
#include "graph/DrawingResources.h"
#include "graph/GraphScale.h"
#include "graph/PointerNavigation.h"
#include "platform/Text.h"

namespace vx31 {

namespace {

// The names the legend shows.
std::u16string_view channelName(Channel c) {
    // Rso2 leaves the switch so that the return after it also serves a value outside the listed
    // cases, and every path yields a name.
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

// The position is tested first and the text is built only for a drawn sample, so nullopt means no
// tooltip at all, while missing data still gives the time lines.
std::optional<std::u16string> pointerReadout(const MeasurementRecord& r, const GraphView& v, const GraphGeometry& g,
                                             const ViewSelection& selection, int x, int y,
                                             const std::vector<Marker>& markersUnder, MessageWording words) {
    // Rows are half-open: with plotTop 30 and plotHeight 200, y from 30 to 229 passes. The x side
    // is left to sampleUnderPointer.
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
    for (const Marker& m : markersUnder) {
        text += u"\n";
        text += words(
            Message(m.exclude ? MessageId::ReadoutExcludedMarker : MessageId::ReadoutMarker, {fromUtf8(m.label)}));
    }
    // A break sample gets one no-data line for all channels together, and any marker lines already
    // stand above it.
    if (!r.hasData(i)) {
        text += u"\n";
        text += noData;
        return text;
    }
    const Smoothing smoothing = selection.smoothing();
    // The factor goes only to the formatters; the value is not scaled by it.
    const float zoomFactor = selection.zoom().factor;
    for (Channel c : kLegendOrder) {
        if (!channelShown(v, c)) continue;
        text += u"\n";
        text += channelName(c);
        text += u" ";
        // The first sample of the window follows the drawing's own test.
        if (!channelHasData(r, c, smoothing, i, i == v.windowStart)) {
            // Only this channel lacks a value, so the loop goes on to the next.
            text += noData;
            continue;
        }
        // Read after channelHasData accepted this sample with the same smoothing, so the test and
        // the value concern the same series.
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
