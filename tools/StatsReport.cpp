// SPDX-License-Identifier: Apache-2.0
#include "StatsReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "TextWidth.h"
#include "platform/Text.h"
#include "usecases/ClockText.h"
#include "usecases/SmoothingWords.h"

namespace vx31::tool {
namespace {

// A sum or mean in the table, with a fixed count of decimals.
std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// A setting in the table: six decimals at most, no trailing zeros.
std::string shortNumber(double v) {
    std::string s = fixed(v, 6);
    // With six decimals there is a point in the text, so the erasing stops there at the latest:
    // "10.000000" becomes "10." and keeps its own zero, "0.500000" becomes "0.5".
    s.erase(s.find_last_not_of('0') + 1);
    // Drops the point that a whole number is left with, "10." to "10".
    if (s.back() == '.') s.pop_back();
    // A tiny negative value such as -0.0000001 is printed as "-0.000000" and arrives here as "-0".
    return s == "-0" ? "0" : s;
}

// Time of day in whole seconds, "hh:mm:ss", as the interval is told.
std::string clock(int64_t halfSeconds) { return hoursMinutesSeconds(halfSeconds, 2, HalfSecond::Dropped); }

// min, max and mean are told only together: without data, or when a value
// of the channel is not a number, none of them can be.
bool summaryKnown(const ChannelStatistics& c) {
    return c.valid > 0 && std::isfinite(c.min) && std::isfinite(c.max) && std::isfinite(c.mean);
}

// The optional is tested before it is dereferenced. A baseline that is present but not finite
// counts as unknown too, and the JSON and the text both ask here, so that they agree.
bool baselineKnown(const MeasurementStatistics& s) { return s.baseline && std::isfinite(*s.baseline); }

// The drop level's figures, when there is a baseline to derive them from.
const LevelStatistics* dropOf(const MeasurementStatistics& s) {
    // The pointer leads into s and holds only as long as s does. Null makes levelJson write nulls
    // and levelRow write dashes, and eventTable then prints nothing.
    return baselineKnown(s) && s.drop && std::isfinite(s.drop->level) ? &*s.drop : nullptr;
}

// The count and the share are told even when the summary is unknown. Min and max are single
// samples and go through sampleValue; the mean is computed and goes through decimal. A share of
// 0.985 is written as 98.5.
Json channelJson(const ChannelStatistics& c) {
    const bool known = summaryKnown(c);
    Json j;
    j["valid"] = c.valid;
    // The share of no samples (a phase of no length) is nothing, not 0 %.
    j["validPercent"] = c.share ? decimal(100.0 * *c.share) : Json(nullptr);
    j["min"] = known ? sampleValue(c.min) : Json(nullptr);
    j["max"] = known ? sampleValue(c.max) : Json(nullptr);
    j["mean"] = known ? decimal(c.mean) : Json(nullptr);
    return j;
}

// Each end is told as a time of day and as elapsed seconds. The counts are in half seconds and are
// halved: 2421 gives 1210.5, and 2420 gives 1210, which decimal writes without a point.
Json eventJson(const DesaturationEvent& e) {
    Json j;
    j["start"] = clockWithTenths(e.startOfDayHalfSeconds);
    j["end"] = clockWithTenths(e.endOfDayHalfSeconds);
    j["startElapsedSeconds"] = decimal(0.5 * static_cast<double>(e.startElapsedHalfSeconds));
    j["endElapsedSeconds"] = decimal(0.5 * static_cast<double>(e.endElapsedHalfSeconds));
    j["seconds"] = decimal(e.seconds);
    j["nadir"] = sampleValue(e.nadir);
    return j;
}

// The figures of a level into `j`; all null when the level is unknown.
void levelJson(Json& j, const LevelStatistics* l) {
    if (!l) {
        // The same keys in the same order as the assignments below, so that the object has one
        // shape with or without figures. A key added below belongs in this list too.
        for (const char* key : {"level", "seconds", "areaPercentSeconds", "areaPercentMinutes", "events", "eventList"})
            j[key] = nullptr;
        return;
    }
    j["level"] = decimal(l->level);
    j["seconds"] = decimal(l->seconds);
    j["areaPercentSeconds"] = decimal(l->areaPercentSeconds);
    j["areaPercentMinutes"] = decimal(l->areaPercentMinutes);
    j["events"] = l->events.size();
    // An explicit array, so that a level without events gives an empty list; a default Json would
    // be written as null, which here means an unknown level.
    Json list = Json::array();
    for (const DesaturationEvent& e : l->events) list.push_back(eventJson(e));
    j["eventList"] = list;
}

}  // namespace

std::string clockWithTenths(int64_t halfSeconds) { return hoursMinutesSeconds(halfSeconds, 2, HalfSecond::Tenths); }
// The middle argument is what sets this apart from clockWithTenths: 1 for "h:mm:ss.s", 2 for hours
// of two digits.
std::string elapsedWithTenths(int64_t halfSeconds) { return hoursMinutesSeconds(halfSeconds, 1, HalfSecond::Tenths); }

namespace {

// The "rso2" object: channel summary, baseline and the two levels.
Json rso2Json(const MeasurementStatistics& s) {
    // Builds on the channel's own object, so the baseline and the levels follow its mean.
    // statsJson uses this for the whole interval and again for each phase, which gives both the
    // same shape.
    Json rso2 = channelJson(s.rso2);
    rso2["baseline"] = baselineKnown(s) ? decimal(*s.baseline) : Json(nullptr);
    Json threshold;
    levelJson(threshold, &s.threshold);
    rso2["threshold"] = threshold;
    Json drop;
    // Set outside levelJson, which adds its keys to the same object: the percentage is a setting
    // and is told even when the level and its figures are null.
    drop["percent"] = decimal(s.dropPercent);
    levelJson(drop, dropOf(s));
    rso2["drop"] = drop;
    return rso2;
}

}  // namespace

// Puts the report together from the helpers above. The order of the assignments is the order of
// the keys in the output, so moving a block changes what is printed.
Json statsJson(const StatsReport& r) {
    const MeasurementStatistics& s = r.statistics;
    const StatisticsSettings& set = r.settings;
    Json j;
    setFileName(j, r.file);
    setCompleteness(j, r.completeness);
    Json settings;
    settings["average"] = set.smoothing.n();
    settings["threshold"] = decimal(set.thresholdPercent);
    settings["drop"] = decimal(set.dropPercent);
    settings["baseline"] = Json{{"from", decimal(set.baselineFromSeconds)}, {"to", decimal(set.baselineToSeconds)}};
    // Comes after the assignment of "baseline", which would replace the whole object and lose the
    // marker. The round trip through fromUtf8 makes the label valid UTF-8, as setFileName does for
    // the name.
    if (r.baselineMarker) settings["baseline"]["marker"] = toUtf8(fromUtf8(*r.baselineMarker));
    settings["minEvent"] = decimal(set.minEventSeconds);
    settings["bridge"] = decimal(set.bridgeSeconds);
    // Stays an empty array when nothing is excluded, where a default Json would give null.
    Json excluded = Json::array();
    for (const auto& [from, to] : r.excludedSeconds)
        excluded.push_back(Json{{"from", decimal(from)}, {"to", decimal(to)}});
    settings["excluded"] = excluded;
    j["settings"] = settings;
    j["samples"] = s.samples;
    Json interval;
    interval["start"] = clock(s.startOfDayHalfSeconds);
    interval["end"] = clock(s.endOfDayHalfSeconds);
    interval["seconds"] = decimal(s.seconds);
    interval["startSample"] = s.interval.start;
    interval["endSample"] = s.interval.end;
    j["interval"] = interval;

    j["rso2"] = rso2Json(s);
    j["oxHb"] = channelJson(s.oxHb);
    j["dxHb"] = channelJson(s.dxHb);
    j["toHb"] = channelJson(s.toHb);
    // Without phases the key is left out altogether; a list that is present but empty gives an
    // empty array.
    if (r.phases) {
        Json phases = Json::array();
        for (const PhaseReport& p : *r.phases) {
            Json o;
            o["name"] = p.name;
            o["startSeconds"] = decimal(p.startSeconds);
            o["endSeconds"] = decimal(p.endSeconds);
            // A phase tells its rSO2 figures only; the other three channels are given for the
            // whole interval alone.
            o["rso2"] = rso2Json(p.statistics);
            phases.push_back(o);
        }
        j["phases"] = phases;
    }
    return j;
}

// Prints the report from top to bottom. It asks the same summaryKnown, baselineKnown and dropOf as
// statsJson, so a "-" stands here where the JSON has null.
void printStatsText(const StatsReport& r) {
    const MeasurementStatistics& s = r.statistics;
    const StatisticsSettings& set = r.settings;
    std::printf("file      %s\n", r.file.c_str());
    std::printf("samples   %d\n", static_cast<int>(s.samples));
    // Only for a file cut short, so that the table of a whole one is as it was.
    if (!r.completeness.complete) std::printf("warning   %s\n", completenessWarning(r.completeness).c_str());
    std::printf("interval  %s - %s  (%s s, samples %d..%d)\n", clock(s.startOfDayHalfSeconds).c_str(),
                clock(s.endOfDayHalfSeconds).c_str(), fixed(s.seconds, 1).c_str(), static_cast<int>(s.interval.start),
                static_cast<int>(s.interval.end));
    std::printf("values    %s\n\n", smoothingName(set.smoothing).c_str());

    std::printf("%-8s %9s %8s %10s %10s %10s\n", "channel", "valid", "share", "min", "max", "mean");
    const std::pair<const char*, const ChannelStatistics*> rows[] = {
        {"rSO2", &s.rso2}, {"oxHb", &s.oxHb}, {"dxHb", &s.dxHb}, {"toHb", &s.toHb}};
    for (const auto& [name, c] : rows) {
        // Compared by address to pick the decimals: rSO2 gets two, the other channels three, so
        // 65.5 is shown as 65.50 in the first row and 0.125 stays 0.125 in the others.
        const int d = c == &s.rso2 ? 2 : 3;
        const bool known = summaryKnown(*c);
        const std::string share = c->share ? fixed(100.0 * *c->share, 1) + "%" : "-";
        // The strings that fixed returns live until the end of the whole printf statement, so
        // their c_str pointers hold during the call.
        std::printf("%-8s %9lld %8s %10s %10s %10s\n", name, static_cast<long long>(c->valid), share.c_str(),
                    known ? fixed(c->min, d).c_str() : "-", known ? fixed(c->max, d).c_str() : "-",
                    known ? fixed(c->mean, d).c_str() : "-");
    }
    // Empty without a marker. With the label Start and a baseline from 0 to 60 the line ends in
    // "(elapsed 0-60 s, before the first marker Start)".
    const std::string before = r.baselineMarker ? ", before the first marker " + *r.baselineMarker : "";
    std::printf(
        "\nbaseline  %s  (elapsed %s-%s s%s)\n\n", baselineKnown(s) ? (fixed(*s.baseline, 2) + " %").c_str() : "-",
        shortNumber(set.baselineFromSeconds).c_str(), shortNumber(set.baselineToSeconds).c_str(), before.c_str());

    // Both names serve twice, as row labels of the level table and in the headings of the event
    // tables. A drop of 20 gives "drop 20 %".
    const std::string dropName = "drop " + shortNumber(s.dropPercent) + " %";
    const std::string thresholdName = "below " + shortNumber(s.threshold.level) + " %";
    // Written out: the middle dot takes two bytes, which printf would count as two columns.
    std::printf("level                 %%    seconds     area %%·s   area %%·min  events\n");
    // Both branches use the same column widths, and the heading above is spaced to match them;
    // they have to be changed together.
    auto levelRow = [](const std::string& name, const LevelStatistics* l) {
        if (!l) {
            std::printf("%-14s %8s %10s %12s %12s %7s\n", name.c_str(), "-", "-", "-", "-", "-");
            return;
        }
        std::printf("%-14s %8s %10s %12s %12s %7zu\n", name.c_str(), fixed(l->level, 2).c_str(),
                    fixed(l->seconds, 1).c_str(), fixed(l->areaPercentSeconds, 1).c_str(),
                    fixed(l->areaPercentMinutes, 2).c_str(), l->events.size());
    };
    levelRow(thresholdName, &s.threshold);
    levelRow(dropName, dropOf(s));

    auto eventTable = [&](const std::string& name, const LevelStatistics* l) {
        // A level that is unknown or has no events gets no table, not even a heading.
        if (!l || l->events.empty()) return;
        std::printf("\nevents %s (at least %s s)\n", name.c_str(), shortNumber(set.minEventSeconds).c_str());
        std::printf("  %-11s %-11s %-10s %-10s %9s %7s\n", "start", "end", "elapsed", "to", "seconds", "nadir");
        for (const DesaturationEvent& e : l->events)
            std::printf("  %-11s %-11s %-10s %-10s %9s %7s\n", clockWithTenths(e.startOfDayHalfSeconds).c_str(),
                        clockWithTenths(e.endOfDayHalfSeconds).c_str(),
                        elapsedWithTenths(e.startElapsedHalfSeconds).c_str(),
                        elapsedWithTenths(e.endElapsedHalfSeconds).c_str(), fixed(e.seconds, 1).c_str(),
                        fixed(e.nadir, 2).c_str());
    };
    eventTable(thresholdName, &s.threshold);
    eventTable(dropName, dropOf(s));

    if (!r.phases) return;
    // Aligned by display width: phase names are often Japanese, and the
    // units are the level table's.
    size_t nameWidth = 20;
    for (const PhaseReport& p : *r.phases) nameWidth = std::max(nameWidth, displayWidth(p.name));
    // Takes at most six cells, one for each entry of kWidths. The row is padded by display width
    // and printed with a plain %s, since a width given to printf would count bytes.
    const auto row = [&](const std::string& name, const std::vector<std::string>& cells) {
        static constexpr size_t kWidths[] = {10, 10, 10, 10, 12, 7};
        std::string line = "  " + padRight(name, nameWidth);
        // "area %·s" takes 9 bytes but 8 cells, so padLeft puts 4 spaces before it to fill 12,
        // where printf would put 3.
        for (size_t k = 0; k < cells.size(); ++k) line += " " + padLeft(cells[k], kWidths[k]);
        std::printf("%s\n", line.c_str());
    };
    std::printf("\nphases (below the threshold)\n");
    row("name", {"from s", "to s", "mean %", "seconds", "area %·s", "events"});
    for (const PhaseReport& p : *r.phases) {
        const MeasurementStatistics& ps = p.statistics;
        // Only the mean needs a test for missing data; the threshold does not depend on a
        // baseline, so its figures are printed as they are.
        row(p.name, {fixed(p.startSeconds, 1), fixed(p.endSeconds, 1),
                     summaryKnown(ps.rso2) ? fixed(ps.rso2.mean, 2) : "-", fixed(ps.threshold.seconds, 1),
                     fixed(ps.threshold.areaPercentSeconds, 1), std::to_string(ps.threshold.events.size())});
    }
}

}  // namespace vx31::tool
