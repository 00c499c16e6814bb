// nirs-vx31-tool stats FILE [options]: the desaturation statistics of a
// measurement (or of a stretch of its samples) as JSON, or as a table.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "Command.h"
#include "Json.h"
#include "LoadFile.h"
#include "analysis/Statistics.h"
#include "data/MovingAverage.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"

namespace vx31::tool {
namespace {

constexpr const char* kUsage =
    "usage: nirs-vx31-tool stats FILE [--average N] [--threshold T] [--drop R] [--baseline FROM-TO]\n"
    "                              [--min-event S] [--start I] [--end I] [--text]\n"
    "  --average N        moving average 1..30 samples on each side; 0 (default) raw values\n"
    "  --threshold T      absolute rSO2 level in %, 0..100 (default 50)\n"
    "  --drop R           drop below the baseline in %, 0..100 (default 20)\n"
    "  --baseline FROM-TO baseline interval in elapsed seconds, 0 <= FROM < TO <= 1209600 (default 0-300)\n"
    "  --min-event S      shortest run below a level that counts as an event, seconds 0..86400 (default 15)\n"
    "  --start I, --end I sample indices 0..2419200 as in render: samples start .. end - 1 (default all)\n"
    "  --text             an aligned table for people instead of JSON\n";

constexpr double kMaxBaselineSeconds = 1209600.0;  // the longest record: 14 days

struct StatsOptions {
    std::string file;
    StatisticsSettings settings;
    std::optional<long> start, end;
    bool text = false;
};

// A plain decimal number (digits and at most one point) within lo..hi.
bool parseNumber(const std::string& s, double lo, double hi, double* v) {
    if (s.empty() || s.size() > 16 || s.find_first_not_of("0123456789.") != std::string::npos) return false;
    if (s.find('.') != s.rfind('.') || s == ".") return false;
    char* end = nullptr;
    const double x = std::strtod(s.c_str(), &end);
    if (*end != '\0' || !(x >= lo && x <= hi)) return false;
    *v = x;
    return true;
}

bool parseInteger(const std::string& s, long lo, long hi, long* v) {
    double x = 0;
    if (s.find('.') != std::string::npos || !parseNumber(s, static_cast<double>(lo), static_cast<double>(hi), &x))
        return false;
    *v = static_cast<long>(x);
    return true;
}

bool parseBaseline(const std::string& s, double* from, double* to) {
    const auto dash = s.find('-');
    if (dash == std::string::npos) return false;
    return parseNumber(s.substr(0, dash), 0.0, kMaxBaselineSeconds, from) &&
           parseNumber(s.substr(dash + 1), 0.0, kMaxBaselineSeconds, to) && *from < *to;
}

int badValue(const std::string& option, const std::string& value, const char* range) {
    std::fprintf(stderr, "nirs-vx31-tool stats: %s: '%s' is not %s\n", option.c_str(), value.c_str(), range);
    return kExitUsage;
}

// 0 when the arguments are good, else the exit status after a message.
std::optional<int> parseStatsArgs(const std::vector<std::string>& args, StatsOptions& o) {
    for (size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == "--text") {
            o.text = true;
            continue;
        }
        if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            static const char* const kValued[] = {"--average",   "--threshold", "--drop", "--baseline",
                                                  "--min-event", "--start",     "--end"};
            bool known = false;
            for (const char* name : kValued) known = known || a == name;
            if (!known) {
                std::fprintf(stderr, "nirs-vx31-tool stats: unknown option '%s'\n%s", a.c_str(), kUsage);
                return kExitUsage;
            }
            if (k + 1 >= args.size()) {
                std::fprintf(stderr, "nirs-vx31-tool stats: %s needs a value\n%s", a.c_str(), kUsage);
                return kExitUsage;
            }
            const std::string& v = args[++k];
            StatisticsSettings& s = o.settings;
            long n = 0;
            if (a == "--average") {
                if (!parseInteger(v, 0, 30, &n)) return badValue(a, v, "an integer from 0 to 30");
                s.averageLength = static_cast<int>(n);
            } else if (a == "--threshold") {
                if (!parseNumber(v, 0.0, 100.0, &s.thresholdPercent)) return badValue(a, v, "a number from 0 to 100");
            } else if (a == "--drop") {
                if (!parseNumber(v, 0.0, 100.0, &s.dropPercent)) return badValue(a, v, "a number from 0 to 100");
            } else if (a == "--min-event") {
                if (!parseNumber(v, 0.0, 86400.0, &s.minEventSeconds))
                    return badValue(a, v, "a number of seconds from 0 to 86400");
            } else if (a == "--baseline") {
                if (!parseBaseline(v, &s.baselineFromSeconds, &s.baselineToSeconds))
                    return badValue(a, v, "FROM-TO with 0 <= FROM < TO <= 1209600 seconds");
            } else {
                if (!parseInteger(v, 0, MeasurementRecord::kMaxSampleCount, &n))
                    return badValue(a, v, "a sample index from 0 to 2419200");
                (a == "--start" ? o.start : o.end) = n;
            }
            continue;
        }
        if (!o.file.empty()) {
            std::fprintf(stderr, "nirs-vx31-tool stats: one FILE only ('%s')\n%s", a.c_str(), kUsage);
            return kExitUsage;
        }
        o.file = a;
    }
    if (o.file.empty()) {
        std::fprintf(stderr, "%s", kUsage);
        return kExitUsage;
    }
    if (o.start && o.end && *o.start >= *o.end) {
        std::fprintf(stderr, "nirs-vx31-tool stats: --start (%ld) must be below --end (%ld)\n", *o.start, *o.end);
        return kExitUsage;
    }
    return std::nullopt;
}

// ---- Formatting ----

// A value that is a sum or mean: six decimals at most, no trailing zeros.
std::string number(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// A value read from the file (single precision): its shortest exact form.
std::string sampleValue(double v) {
    const auto f = static_cast<float>(v);
    if (!std::isfinite(f)) return "null";
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

// Hours, minutes and seconds of a count of half seconds, cut down to whole
// seconds; the hours take at least `hourDigits` digits and are never
// wrapped.
std::string hoursMinutesSeconds(int64_t halfSeconds, int hourDigits) {
    const int64_t s = halfSeconds / 2;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld:%02lld:%02lld", hourDigits, static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return buf;
}

// Time of day, "hh:mm:ss", hours counted on past midnight.
std::string clock(int64_t halfSeconds) { return hoursMinutesSeconds(halfSeconds, 2); }

// Elapsed time, "h:mm:ss".
std::string elapsed(int64_t halfSeconds) { return hoursMinutesSeconds(halfSeconds, 1); }

std::string channelJson(const ChannelStatistics& c, bool rso2Fields) {
    const bool any = c.valid > 0;
    std::string out = "{\"valid\": " + std::to_string(c.valid);
    out += ", \"min\": " + (any ? sampleValue(c.min) : "null");
    out += ", \"max\": " + (any ? sampleValue(c.max) : "null");
    out += ", \"mean\": " + (any ? number(c.mean) : "null");
    return rso2Fields ? out : out + "}";
}

std::string levelJson(const LevelStatistics* l, const char* indent) {
    auto field = [&](const char* name, const std::string& value) {
        return std::string(indent) + "  \"" + name + "\": " + value;
    };
    std::string out;
    out += field("level", l ? number(l->level) : "null") + ",\n";
    out += field("seconds", l ? number(l->seconds) : "null") + ",\n";
    out += field("areaPercentSeconds", l ? number(l->areaPercentSeconds) : "null") + ",\n";
    out += field("areaPercentMinutes", l ? number(l->areaPercentMinutes) : "null") + ",\n";
    out += field("events", l ? std::to_string(l->events.size()) : "null") + ",\n";
    out += field("eventList", "[");
    if (l) {
        for (size_t k = 0; k < l->events.size(); ++k) {
            const DesaturationEvent& e = l->events[k];
            out += k ? ",\n" : "\n";
            out += std::string(indent) + "    {\"start\": \"" + clock(e.startOfDayHalfSeconds) + "\", \"end\": \"" +
                   clock(e.endOfDayHalfSeconds) + "\", \"seconds\": " + number(e.seconds) +
                   ", \"nadir\": " + sampleValue(e.nadir) + "}";
        }
        if (!l->events.empty()) {
            out += '\n';
            out += indent;
            out += "  ";
        }
    }
    return out + "]\n";
}

void printJson(const std::string& file, const MeasurementStatistics& s) {
    std::printf("{\n  \"file\": %s,\n  \"samples\": %d,\n", jsonString(file).c_str(), static_cast<int>(s.samples));
    std::printf("  \"interval\": {\"start\": \"%s\", \"end\": \"%s\", \"seconds\": %s},\n",
                clock(s.startOfDayHalfSeconds).c_str(), clock(s.endOfDayHalfSeconds).c_str(),
                number(s.seconds).c_str());
    std::printf("  \"rso2\": %s,\n", channelJson(s.rso2, true).c_str());
    std::printf("    \"baseline\": %s,\n", s.baseline ? number(*s.baseline).c_str() : "null");
    std::printf("    \"threshold\": {\n%s    },\n", levelJson(&s.threshold, "    ").c_str());
    std::printf("    \"drop\": {\n      \"percent\": %s,\n%s    }\n  },\n", number(s.dropPercent).c_str(),
                levelJson(s.drop ? &*s.drop : nullptr, "    ").c_str());
    std::printf("  \"oxHb\": %s,\n", channelJson(s.oxHb, false).c_str());
    std::printf("  \"dxHb\": %s,\n", channelJson(s.dxHb, false).c_str());
    std::printf("  \"toHb\": %s\n}\n", channelJson(s.toHb, false).c_str());
}

std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

void printText(const std::string& file, const MeasurementStatistics& s, const StatisticsSettings& set) {
    std::printf("file      %s\n", file.c_str());
    std::printf("samples   %d\n", static_cast<int>(s.samples));
    std::printf("interval  %s - %s  (%s s, samples %d..%d)\n", clock(s.startOfDayHalfSeconds).c_str(),
                clock(s.endOfDayHalfSeconds).c_str(), fixed(s.seconds, 1).c_str(), static_cast<int>(s.interval.start),
                static_cast<int>(s.interval.end));
    std::printf("values    %s\n\n",
                set.averageLength > 0 ? ("moving average " + std::to_string(set.averageLength)).c_str() : "raw");

    std::printf("%-8s %9s %8s %10s %10s %10s\n", "channel", "valid", "share", "min", "max", "mean");
    const std::pair<const char*, const ChannelStatistics*> rows[] = {
        {"rSO2", &s.rso2}, {"oxHb", &s.oxHb}, {"dxHb", &s.dxHb}, {"toHb", &s.toHb}};
    for (const auto& [name, c] : rows) {
        const int d = c == &s.rso2 ? 2 : 3;
        const bool any = c->valid > 0;
        std::printf("%-8s %9lld %7s%% %10s %10s %10s\n", name, static_cast<long long>(c->valid),
                    fixed(100.0 * c->share, 1).c_str(), any ? fixed(c->min, d).c_str() : "-",
                    any ? fixed(c->max, d).c_str() : "-", any ? fixed(c->mean, d).c_str() : "-");
    }
    std::printf("\nbaseline  %s  (elapsed %s-%s s)\n\n", s.baseline ? (fixed(*s.baseline, 2) + " %").c_str() : "-",
                number(set.baselineFromSeconds).c_str(), number(set.baselineToSeconds).c_str());

    const std::string dropName = "drop " + number(s.dropPercent) + " %";
    const std::string thresholdName = "below " + number(s.threshold.level) + " %";
    // Written out: the middle dot takes two bytes, which printf would count as two columns.
    std::printf("level                 %%    seconds     area %%·s   area %%·min  events\n");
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
    levelRow(dropName, s.drop ? &*s.drop : nullptr);

    auto eventTable = [&](const std::string& name, const LevelStatistics* l) {
        if (!l || l->events.empty()) return;
        std::printf("\nevents %s (at least %s s)\n", name.c_str(), number(set.minEventSeconds).c_str());
        std::printf("  %-9s %-9s %-9s %-9s %9s %7s\n", "start", "end", "elapsed", "to", "seconds", "nadir");
        for (const DesaturationEvent& e : l->events)
            std::printf("  %-9s %-9s %-9s %-9s %9s %7s\n", clock(e.startOfDayHalfSeconds).c_str(),
                        clock(e.endOfDayHalfSeconds).c_str(), elapsed(e.startElapsedHalfSeconds).c_str(),
                        elapsed(e.endElapsedHalfSeconds).c_str(), fixed(e.seconds, 1).c_str(),
                        fixed(e.nadir, 2).c_str());
    };
    eventTable(thresholdName, &s.threshold);
    eventTable(dropName, s.drop ? &*s.drop : nullptr);
}

int runStats(const std::vector<std::string>& args) {
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            return kExitOk;
        }
    }
    StatsOptions o;
    if (const auto status = parseStatsArgs(args, o)) return *status;
    const std::u16string path = pathFromNative(o.file);
    if (measurementKindOf(path) == MeasurementKind::None) return usageError({}, notMeasurementName(o.file));
    ConsoleServices services;
    MeasurementRecord record;
    if (!loadOrReport(record, services, path)) return kExitFile;
    if (o.settings.averageLength > 0) applyMovingAverage(record, o.settings.averageLength);
    SampleInterval interval{0, record.sampleCount};
    if (o.start) interval.start = static_cast<int32_t>(*o.start);
    if (o.end) interval.end = static_cast<int32_t>(*o.end);
    const MeasurementStatistics s = computeStatistics(record, interval, o.settings);
    if (o.text)
        printText(o.file, s, o.settings);
    else
        printJson(o.file, s);
    return kExitOk;
}

const Registrar registrar({"stats",
                           "stats FILE [--average N] [--threshold T] [--drop R] [--baseline FROM-TO] "
                           "[--min-event S] [--start I] [--end I] [--text]   desaturation statistics as JSON",
                           runStats, kUsage});

}  // namespace
}  // namespace vx31::tool
