// SPDX-License-Identifier: Apache-2.0
#include "graph/GraphPlan.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <type_traits>
#include <utility>

#include "graph/Avx2Clones.h"
#include "graph/DrawingResources.h"
#include "graph/GraphScale.h"
#include "graph/LabelFit.h"
#include "graph/MarkerPlacement.h"
#include "graph/MeasurementDateLine.h"
#include "graph/TimeWalk.h"
#include "platform/Text.h"

namespace vx31 {

namespace {

// The screen maps onto itself; a separate type keeps the mapping out of
// the trace loop, which visits every visible sample.
struct SameMapping {
    int x(int sx) const { return sx; }
    int y(int sy) const { return sy; }
};

// VerticalScale::clampRow(f, lo) with lo and the bottom row hi given as
// floats, written as selections the compiler can make without branches:
// trunc(f) inside [lo, hi], lo below, hi above and for NaN (which fails
// every compare). The truncation only ever sees a value inside the plot.
inline int clampedRow(float f, float lo, float hi) {
    const float inside = f < hi ? f : hi;
    return static_cast<int>(f >= lo ? inside : (f < lo ? lo : hi));
}

// The screen rows of n values (clampedRow of base - scale * v) and how
// many of the samples have data: test[k] > above, or >= with `inclusive`.
// The loop visits every sample of the window, a week's over a million per
// channel: it is compiled twice, and processors with AVX2 run the copy
// that takes eight samples at a time. Both give the same rows (the same
// float operations, without fused multiply-adds).
VX31_AVX2_CLONES int screenRows(const float* values, const float* test, float above, bool inclusive, int32_t n,
                                float base, float scale, float lo, float hi, int* rows) {
    int data = 0;
    if (inclusive) {
        for (int32_t k = 0; k < n; ++k) {
            rows[k] = clampedRow(base - scale * values[k], lo, hi);
            data += test[k] >= above;
        }
    } else {
        for (int32_t k = 0; k < n; ++k) {
            rows[k] = clampedRow(base - scale * values[k], lo, hi);
            data += test[k] > above;
        }
    }
    return data;
}

// Index label decimals ("%2.3f" ... "%2.6f") -> 0 .. 3.
size_t indexLabelDecimals(const std::u16string& label) {
    const auto dot = label.find(u'.');
    const size_t decimals = dot == std::u16string::npos ? 3 : label.size() - dot - 1;
    return std::clamp<size_t>(decimals, 3, 6) - 3;
}

class Plan {
public:
    Plan(DrawingSurface& s, const DrawingMedium& m, const GraphPicture& p)
        : s_(s), m_(m), p_(p), r_(p.record), g_(p.geometry) {}

    void draw();

private:
    void text(int x, int y, const std::u16string& t, Rgb color, const FontSpec& font) {
        s_.selectFont(font);
        s_.setTextColor(color);
        s_.setBkColor(colors::kWhite);
        s_.textOut(x, y, t);
    }
    void text(int x, int y, const std::u16string& t, Rgb color = colors::kText) { text(x, y, t, color, m_.labelFont); }
    void line(int x0, int y0, int x1, int y1) {
        s_.moveTo(x0, y0);
        s_.lineTo(x1, y1);
    }
    void verticalLine(int x) { line(x, m_.plot.top, x, m_.plot.bottom); }
    PenSpec thinPen(Rgb c) const { return {std::max(1, m_.thin), c}; }
    // The column of sample i on the medium.
    int sampleX(int32_t i) const {
        if (!m_.map.ownSampleStep) return hs_.x(i);
        return static_cast<int>(static_cast<float>(i - range_.start) * px_ + static_cast<float>(m_.plot.left));
    }

    void header();
    void legend();
    void incompleteNote(int y, const std::u16string& dateLine, const std::u16string& note);
    void restartMarkers();
    int32_t markerStop() const { return std::min(p_.frame.end, m_.marksLastSample ? n_ : n_ - 1); }
    void valueGrid();
    void timeAxis();
    template <class Mapping>
    void trace(RunWriter& run, Channel c, const Mapping& map);
    void restartLabels();
    void frame();

    // The user's markers.
    bool hasUserMarkers() const { return p_.markers && !p_.markers->empty(); }
    const Marker& markerOf(const MarkerSpan& s) const { return (*p_.markers)[s.marker]; }
    std::optional<std::pair<int, int>> bandColumns(const MarkerSpan& s) const;
    std::optional<int> lineColumn(const MarkerSpan& s) const;
    void markerBands();
    void hatch(int left, int top, int right, int bottom);
    void markerLines();
    void markerLabels();

    DrawingSurface& s_;
    const DrawingMedium& m_;
    const GraphPicture& p_;
    const MeasurementRecord& r_;
    const GraphGeometry& g_;
    int32_t n_ = 0;
    VisibleRange range_;
    std::optional<AnchorList> anchors_;
    HorizontalScale hs_;
    VerticalScale vs_;
    float px_ = 0;  // medium pixels per sample, for ownSampleStep
    std::vector<MarkerSpan> spans_;
    int32_t spanLimit_ = 0;  // the samples the spans were placed on
};

void Plan::draw() {
    n_ = usableSampleCount(r_);
    const ZoomLevel zoom = p_.selection.zoom();
    // The window never starts before the first sample, whatever the state.
    const int32_t start = std::max<int32_t>(p_.frame.start, 0);
    range_ = visibleRange(start, p_.frame.end, n_);
    hs_ = HorizontalScale(range_, pixelsPerSample(g_), g_.samplesPerWidth);
    vs_ = VerticalScale(g_, zoom.factor, p_.frame.offset);
    px_ = static_cast<float>(static_cast<double>(hs_.xScale) * m_.map.f);

    if (const auto& b = m_.background)
        s_.fillSolidRect(b->left, b->top, b->right - b->left, b->bottom - b->top, colors::kWhite);
    header();
    // A window that starts at or beyond the last sample (scrolled or typed
    // past the end, or a record emptied under it) shows an empty plot: the
    // walks below read the samples from the window's start on.
    const bool samplesInWindow = range_.start < n_;
    if (samplesInWindow) {
        // The anchors every part below looks up: the window and the marker
        // beyond it on the screen.
        spanLimit_ = std::min(n_, std::max(markerStop(), range_.end + 1));
        anchors_.emplace(r_, range_.start, spanLimit_);
        if (hasUserMarkers()) {
            spans_ = placeMarkers(r_, *p_.markers, spanLimit_);
            markerBands();
        }
        restartMarkers();
    }
    valueGrid();
    if (samplesInWindow && range_.end > range_.start) {
        timeAxis();
        if (hasUserMarkers()) markerLines();
        // Traces: rSO2 first, oxHb last (on top).
        RunWriter run(s_, p_.points ? *p_.points : polylineBuffer(), p_.aggregateColumns);
        for (Channel c : kTraceOrder) {
            if (!channelShown(p_.view, c)) continue;
            if (m_.map.identity())
                trace(run, c, SameMapping{});
            else
                trace(run, c, m_.map);
        }
        restartLabels();
        if (hasUserMarkers()) markerLabels();
    }
    frame();
    if (p_.footer) text(m_.plot.left, m_.plot.bottom + m_.line, *p_.footer);
}

// Axis titles, the legend and the date line.
void Plan::header() {
    const int y = m_.plot.top - m_.titleRise;
    text(m_.plot.right - m_.indexTitleInset, y, u"[Index]");
    text(m_.plot.left + m_.thick, y, u"rSO2[%]");
    legend();
    if (n_ > 0 || !m_.dateLineNeedsSamples) {
        const std::u16string line = p_.words(measurementDateLine(r_));
        text(m_.dateLineX, y, line);
        const Message note = incompleteRecordingNote(r_);
        if (!note.empty()) incompleteNote(y, line, p_.words(note));
    }
}

// After the date line, in the warning colour: what is drawn ends before the
// end time the line names. Where the row has no room for it before the
// index title (a small window), it stands at the right of the legend's row.
void Plan::incompleteNote(int y, const std::u16string& dateLine, const std::u16string& note) {
    s_.selectFont(m_.labelFont);
    const int space = s_.textWidth(u" ");
    const int x = m_.dateLineX + s_.textWidth(dateLine) + space;
    const int width = s_.textWidth(note);
    const LegendStyle& l = m_.legend;
    const int legendEnd = l.left + static_cast<int>(kLegendOrder.size()) * l.step;
    if (x + width > m_.plot.right - m_.indexTitleInset - space && m_.plot.right - width > legendEnd + space) {
        text(m_.plot.right - width, l.y, note, colors::kIncomplete);
        return;
    }
    text(x, y, note, colors::kIncomplete);
}

void Plan::legend() {
    const LegendStyle& l = m_.legend;
    int x = l.left;
    for (size_t j = 0; j < kLegendOrder.size(); ++j) {
        const Channel c = kLegendOrder[j];
        const bool shown = channelShown(p_.view, c);
        if (!shown && !l.listsHidden) continue;
        text(x, l.y, l.labels[j], channelColor(c), l.font);
        if (l.switches) {
            const Box b = legendSwitchBox(x, l.y, l.font.height);
            if (shown) {
                s_.fillSolidRect(b.left, b.top, b.right - b.left, b.bottom - b.top, channelColor(c));
            } else {
                s_.selectPen(switchOutlinePen(c));
                s_.selectBrush(colors::kWhite);
                s_.rectangle(b.left, b.top, b.right, b.bottom);
            }
        }
        x += l.step;
    }
}

// Restart markers: two adjacent lines at each anchor after the window's
// first sample.
void Plan::restartMarkers() {
    s_.selectPen(thinPen(colors::kMarker));
    const int32_t stop = markerStop();
    for (int32_t i = anchors_->next(range_.start + 1); i < stop; i = anchors_->next(i + 1)) {
        const int x = sampleX(i);
        verticalLine(x);
        verticalLine(x + m_.thin);
    }
}

// Value grid and labels: all index labels first, from line 0 upward, then
// the percent labels.
void Plan::valueGrid() {
    const std::vector<ValueLine> lines = valueLines(g_, p_.selection.zoom(), vs_.baseline);
    s_.selectPen(thinPen(colors::kGrid));
    for (const ValueLine& l : lines) {
        if (!l.gridVisible) continue;
        const int y = m_.map.y(l.y);
        line(m_.plot.left, y, m_.plot.right, y);
    }
    const int baseline = m_.map.y(vs_.baseline), height = m_.plot.bottom - m_.plot.top;
    auto labelY = [&](int k) { return baseline - k * height / 5 - m_.valueLabelRise; };
    for (const ValueLine& l : lines) {
        if (l.index.empty()) continue;
        const double inset = m_.indexLabelInset[indexLabelDecimals(l.index)];
        text(static_cast<int>(m_.plot.right - inset), labelY(l.k), l.index);
    }
    for (const ValueLine& l : lines)
        if (!l.percent.empty()) text(m_.plot.left + m_.gap, labelY(l.k), l.percent);
}

// Time axis: grid line and label at each tick; a label that would run into
// the previous one drops to the second row. The tests are made in screen
// pixels.
void Plan::timeAxis() {
    const int T = g_.textUnit;
    int previousLabelEnd = -4 * T;
    // A label reaches 4T + 4 pixels past its tick (the row test below); a
    // third hour digit, past 99 hours, adds half a text unit.
    const int step =
        legibleTimeTickStep(timeTickStep(range_, g_.samplesPerWidth), hs_.xScale, 4 * T + 4, 4 * T + 4 + (T + 1) / 2);
    forEachTimeTick(r_, *anchors_, range_, step, [&](int32_t i, uint32_t t) {
        const int xs = hs_.x(i);
        if (!(10 < xs && xs < g_.plotRight())) return;
        const int x = sampleX(i);
        s_.selectPen(thinPen(colors::kGrid));
        verticalLine(x);
        if (xs < m_.timeLabelLimit) {
            const int y = m_.timeLabelRows[xs + 4 > previousLabelEnd ? 0 : 1];
            text(x + m_.gap, y, formatClock(t));
            previousLabelEnd = xs + 4 * T + 4;
        }
    });
}

// One channel's runs. The loop visits every visible sample (a whole day
// squeezed into the plot is some 170,000 per channel), so it works on the
// raw arrays. A run breaks before a sample without data and at every
// anchor.
template <class Mapping>
void Plan::trace(RunWriter& run, Channel c, const Mapping& map) {
    s_.selectPen({std::max(1, m_.thick), channelColor(c)});
    const Smoothing smoothing = p_.selection.smoothing();
    const float* values = channelValues(r_, c, smoothing).data();
    const float* rawRso2 = r_.rawRso2.data();
    const int32_t* times = r_.sampleTime.data();
    const bool rso2 = c == Channel::Rso2;
    const float scale = rso2 ? vs_.percentScale : vs_.indexScale;
    const float base = static_cast<float>(vs_.baseline);
    const float rso2Above = m_.dataTests.rso2Above;
    const bool anchorStartsRun = !rso2 && m_.dataTests.anchorsRestartIndexRuns;
    const int lo = vs_.plotTop + 1;
    // Local copies: the run's stores could otherwise alias them, and the
    // scales would be read from memory again for every sample.
    const HorizontalScale hs = hs_;
    const VerticalScale vs = vs_;

    // The window's first sample has its own data test and clamp.
    const int32_t start = range_.start;
    if (m_.dataTests.has(r_, c, smoothing, start, true))
        run.begin({map.x(hs.x(start)), map.y(vs.y(valueScaleOf(c), values[start], rso2))});
    // The points are worked out a block at a time in a loop without
    // branches, for every sample whether it has data or not (the clamp keeps
    // any value defined), and then handed to the run.
    const float loRow = static_cast<float>(lo), hiRow = static_cast<float>(vs.plotBottomRow(lo));
    constexpr int32_t kBlock = 256;
    int xs[kBlock], ys[kBlock];
    auto columnOf = [&](int32_t i) { return map.x(hs.x(i)); };
    int32_t anchorAhead = start;  // the first anchor from the block on
    for (int32_t from = start + 1; from < range_.end; from += kBlock) {
        const int32_t n = std::min(kBlock, range_.end - from);
        const float* const v = values + from;
        if (anchorAhead < from) anchorAhead = anchors_->next(from);
        // Samples with data: rSO2 by its raw value, the index channels by
        // their own.
        const int data = rso2 ? screenRows(v, rawRso2 + from, rso2Above, false, n, base, scale, loRow, hiRow, ys)
                              : screenRows(v, v, 0.0f, true, n, base, scale, loRow, hiRow, ys);
        if constexpr (!std::is_same_v<Mapping, SameMapping>) {
            for (int32_t k = 0; k < n; ++k) ys[k] = map.y(ys[k]);
        }
        // A block with data throughout and no anchor, as most blocks are,
        // goes to the run a column at a time where its columns hold many
        // samples (a whole week squeezed into the plot puts some 680 on
        // each). Columns never step back along the samples (x is a
        // truncation of an increasing product), so where a column ends is
        // found by halving. Blocks of narrow columns (the natural window has
        // a sample every second pixel) go point by point.
        const bool plain = data == n && anchorAhead >= from + n;
        if (plain && n >= 8 * (columnOf(from + n - 1) - columnOf(from) + 1)) {
            for (int32_t k = 0; k < n;) {
                const int x = columnOf(from + k);
                int32_t end = n;
                if (columnOf(from + n - 1) != x) {
                    int32_t on = k;  // `on` is on the column, `end` is not
                    end = n - 1;
                    while (end - on > 1) {
                        const int32_t mid = on + (end - on) / 2;
                        (columnOf(from + mid) == x ? on : end) = mid;
                    }
                }
                run.addColumn(x, ys + k, static_cast<size_t>(end - k));
                k = end;
            }
            continue;
        }
        for (int32_t k = 0; k < n; ++k) xs[k] = columnOf(from + k);
        if (plain) {
            for (int32_t k = 0; k < n; ++k) run.add({xs[k], ys[k]});
            continue;
        }
        for (int32_t k = 0; k < n; ++k) {
            const int32_t i = from + k;
            const bool has = rso2 ? rawRso2[i] > rso2Above : values[i] >= 0.0f;
            const bool anchor = times[i] != -1;
            if (!has && !(anchor && anchorStartsRun)) {
                run.end();
                continue;
            }
            const Point p{xs[k], ys[k]};
            if (anchor)
                run.begin(p);
            else
                run.add(p);  // starts a run when none is open
        }
    }
    run.end();
}

// Restart labels, "end of the previous segment → start of the new one",
// stacked upward from the bottom of the plot.
void Plan::restartLabels() {
    const int T = g_.textUnit;
    RestartRows rows(T, m_.restartRows);
    const int32_t last = m_.restartLabelAtWindowEnd ? range_.end : range_.end - 1;
    forEachRestart(r_, *anchors_, range_.start, last, [&](int32_t i, uint32_t before, uint32_t after) {
        const int xs = hs_.x(i);
        const int row = rows.place(xs);
        if (0 < xs && xs < g_.plotWidth - 9 * T - 12)
            text(sampleX(i) + m_.gap, m_.plot.bottom - m_.restartRowHeight * (row + 1) - m_.thick,
                 formatRestart(before, after), colors::kRestartText);
    });
}

// Double frame: the plot's outline and the same enlarged by thin.
void Plan::frame() {
    const Box& b = m_.plot;
    s_.selectPen(thinPen(colors::kFrame));
    for (int d : {0, m_.thin}) {
        s_.moveTo(b.left - d, b.top - d);
        s_.lineTo(b.left - d, b.bottom + d);
        s_.lineTo(b.right + d, b.bottom + d);
        s_.lineTo(b.right + d, b.top - d);
        s_.lineTo(b.left - d, b.top - d);
    }
}

// The columns left .. right - 1 an interval covers inside the plot, or
// nullopt when it lies outside the window. An interval that began before the
// window or ends after it runs to the plot's edge; a squeezed one keeps a
// column.
std::optional<std::pair<int, int>> Plan::bandColumns(const MarkerSpan& s) const {
    if (s.first >= spanLimit_ || s.end <= range_.start) return std::nullopt;
    const int inside = m_.plot.left + m_.thin;
    const int left = s.first <= range_.start ? inside : std::max(inside, sampleX(s.first));
    const int right = s.end >= spanLimit_ ? m_.plot.right : std::min(m_.plot.right, sampleX(s.end));
    if (left >= m_.plot.right) return std::nullopt;
    return std::pair{left, std::max(right, left + 1)};
}

// The column of a point marker, or nullopt when it is not inside the plot.
std::optional<int> Plan::lineColumn(const MarkerSpan& s) const {
    if (s.first >= spanLimit_ || s.first < range_.start) return std::nullopt;
    const int x = sampleX(s.first);
    if (x <= m_.plot.left || x >= m_.plot.right) return std::nullopt;
    return x;
}

// Interval bands, under the grid and the traces so that both stay plain on
// them: a light band, an excluded one grey and hatched.
void Plan::markerBands() {
    const int top = m_.plot.top + m_.thin, bottom = m_.plot.bottom;
    for (const MarkerSpan& s : spans_) {
        const Marker& marker = markerOf(s);
        if (marker.durationHalfSeconds <= 0) continue;
        const auto columns = bandColumns(s);
        if (!columns) continue;
        const auto [left, right] = *columns;
        s_.fillSolidRect(left, top, right - left, bottom - top,
                         marker.exclude ? colors::kExcludedBand : colors::kUserMarkerBand);
        if (marker.exclude) hatch(left, top, right, bottom);
    }
}

// Rising diagonal lines every 8 screen pixels over left .. right - 1, top ..
// bottom - 1, kept a pen's half width inside so a wide page pen stays in the
// band. They start from the band's left edge, so the hatching moves with it.
void Plan::hatch(int left, int top, int right, int bottom) {
    const int w = m_.thin / 2;
    left += w, top += w, right -= w, bottom -= w;
    if (right <= left || bottom <= top) return;
    const int step = std::max(4, static_cast<int>(8 * m_.map.f));
    s_.selectPen(thinPen(colors::kExcludedHatch));
    // The line x + y = c, clipped to the box.
    for (int c = left + top; c <= right - 1 + bottom - 1; c += step) {
        const int yLow = std::max(top, c - (right - 1)), yHigh = std::min(bottom - 1, c - left);
        if (yLow > yHigh) continue;
        s_.moveTo(c - yHigh, yHigh);
        s_.lineTo(c - yLow + 1, yLow - 1);  // the end point is left out
    }
}

// Point markers: a thin line across the plot, under the traces.
void Plan::markerLines() {
    s_.selectPen(thinPen(colors::kUserMarker));
    for (const MarkerSpan& s : spans_) {
        if (markerOf(s).durationHalfSeconds > 0) continue;
        if (const auto x = lineColumn(s)) verticalLine(*x);
    }
}

// Labels at the top of the plot, below the time labels, over the traces: a
// point's right of its line, an interval's at the start of its band (or at
// the plot's edge when it began before the window). A label that would run
// into an earlier one drops a row; where all rows are taken there, it is
// left out (its line or band stays, and the pointer read-out names it)
// rather than drawn over the others, which would leave none of them
// legible. A label that would leave the plot is moved left into it, and cut
// where it is wider than the plot.
void Plan::markerLabels() {
    struct Label {
        int x;
        const Marker* marker;
    };
    std::vector<Label> labels;
    for (const MarkerSpan& s : spans_) {
        const Marker& marker = markerOf(s);
        if (marker.durationHalfSeconds > 0) {
            if (const auto columns = bandColumns(s)) labels.push_back({columns->first + m_.gap, &marker});
        } else if (const auto x = lineColumn(s)) {
            labels.push_back({*x + m_.gap, &marker});
        }
    }
    std::stable_sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.x < b.x; });

    constexpr int kRows = 4;
    const int rowHeight = m_.labelFont.height + m_.gap / 2;
    const int top = m_.timeLabelRows[1] + m_.labelFont.height + m_.gap;
    const int leftmost = m_.plot.left + m_.gap, rightmost = m_.plot.right - m_.gap;
    std::array<int, kRows> rowEnds;
    rowEnds.fill(INT_MIN / 2);
    s_.selectFont(m_.labelFont);
    for (const Label& l : labels) {
        // Moving a label left into the plot only takes it further into the
        // rows' labels: a label that finds no row where it stands finds none.
        if (*std::min_element(rowEnds.begin(), rowEnds.end()) + m_.gap > std::max(leftmost, l.x)) continue;
        int width = 0;
        const std::u16string t = fitLabel(s_, fromUtf8(l.marker->label), rightmost - leftmost, &width);
        const int x = std::max(leftmost, std::min(l.x, rightmost - width));
        int row = 0;
        while (row < kRows && rowEnds[row] + m_.gap > x) ++row;
        if (row == kRows) continue;
        const int y = top + row * rowHeight;
        if (y + rowHeight > m_.plot.bottom) continue;
        rowEnds[row] = x + width;
        text(x, y, t, l.marker->exclude ? colors::kExcludedText : colors::kUserMarkerText);
    }
}

}  // namespace

int32_t usableSampleCount(const MeasurementRecord& r) {
    size_t n = r.sampleCount > 0 ? static_cast<size_t>(r.sampleCount) : 0;
    for (size_t s : {r.sampleTime.size(), r.rawRso2.size(), r.rawOxHb.size(), r.rawDxHb.size(), r.rawToHb.size(),
                     r.smoothRso2.size(), r.smoothOxHb.size(), r.smoothDxHb.size(), r.smoothToHb.size()})
        n = std::min(n, s);
    return static_cast<int32_t>(n);
}

Box legendSwitchBox(int x, int y, int L) {
    const int J = 2 * L / 5, A = 11 * L / 10, B = 21 * L / 40;
    return {x + A - J, y + B - J, x + A + J, y + B + J};
}

void drawGraph(DrawingSurface& surface, const DrawingMedium& medium, const GraphPicture& picture) {
    Plan(surface, medium, picture).draw();
}

}  // namespace vx31
