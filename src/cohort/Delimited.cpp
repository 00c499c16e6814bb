// SPDX-License-Identifier: Apache-2.0
#include "cohort/Delimited.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/Text.h"

namespace vx31 {

// Turns values into the text of table cells and picks the separator that stands between them from
// the file name's ending. The append functions add to the end of the caller's string and put no
// separator or line end between cells, so the caller writes those. A figure or sample value that
// is not finite gives an empty cell, which keeps the columns in place. Nothing is kept between
// calls.
char separatorForTable(std::u16string_view path) {
    // Without this test size() - 4 would wrap around for a short name and substr would throw.
    if (path.size() < 4) return ',';
    std::u16string_view tail = path.substr(path.size() - 4);
    const char16_t* want = u".tsv";
    for (size_t k = 0; k < 4; ++k) {
        char16_t c = tail[k];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != want[k]) return ',';
    }
    return '\t';
}

std::string validUtf8(std::string_view text) {
    bool ascii = true;
    for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // Pure ASCII is already valid UTF-8 and is copied as it is; other text takes the round trip
    // through UTF-16.
    return ascii ? std::string(text) : toUtf8(fromUtf8(text));
}

void appendCell(std::string& out, std::string_view raw, char separator) {
    // Labels and names come as their bytes (a label saved in code page 932
    // by an editor, a name from a card); the tables promise UTF-8, which
    // pandas.read_csv refuses to read otherwise.
    const std::string valid = validUtf8(raw);
    // The view points into `valid`, which therefore has to live until the last use of `text`.
    const std::string_view text = valid;
    if (text.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        // A quote inside is written twice: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::string decimalCell(double v) {
    if (!std::isfinite(v)) return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    // 12.500000 is cut to 12.5, and 50.000000 to "50.", whose point the next step removes.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.0000001 prints as -0.000000 and is trimmed to "-0"; the sign is
    // dropped.
    return s == "-0" ? "0" : s;
}

void appendSampleValue(std::string& out, float v) {
    if (!std::isfinite(v)) return;
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end comes from r.ptr.
    out.append(buf, r.ptr);
}

void appendHalfSecondsCell(std::string& out, int64_t halfSeconds) {
    if (halfSeconds < 0) out += '-';
    // The sign is written apart because -1 / 2 is 0 and would lose it. Negating as unsigned also
    // holds for the smallest int64_t.
    const uint64_t h = halfSeconds < 0 ? 0 - static_cast<uint64_t>(halfSeconds) : static_cast<uint64_t>(halfSeconds);
    out += std::to_string(h / 2);
    if (h % 2) out += ".5";
}

std::optional<int64_t> headerDateDays(const MeasurementRecord& r) {
    using namespace std::chrono;
    const int fullYear = r.startYear < 100 ? r.startYear + 2000 : r.startYear;
    // Tested as plain integers before the casts, since month and day store only small unsigned
    // values.
    if (r.startMonth < 1 || r.startMonth > 12 || r.startDay < 1 || r.startDay > 31) return std::nullopt;
    const year_month_day date{year{fullYear}, month{static_cast<unsigned>(r.startMonth)},
                              day{static_cast<unsigned>(r.startDay)}};
    // Catches days the month does not have, such as 30 February.
    if (!date.ok()) return std::nullopt;
    return sys_days{date}.time_since_epoch().count();
}

namespace {

// Collects the digits of a non-negative `v` from the last to the first, then writes them
// backwards; 7 with width 2 gives "07". A longer number is not cut.
void appendDigits(std::string& out, int64_t v, int width) {
    char buf[24];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 || n < width);
    while (n > 0) out += buf[--n];
}

}  // namespace

void appendIsoDateTime(std::string& out, int64_t days, int64_t halfSeconds, bool tenths) {
    using namespace std::chrono;
    // Floor division: a first sample may lie on the day before the header's date.
    int64_t dayOffset = halfSeconds >= 0 ? halfSeconds / 172800 : -((-halfSeconds + 172799) / 172800);
    // Lies in 0 to 172799: for -1 half second dayOffset is -1 and inDay 172799, which prints as
    // 23:59:59.5 of the day before.
    const int64_t inDay = halfSeconds - dayOffset * 172800;
    const year_month_day d{sys_days{std::chrono::days{days + dayOffset}}};
    appendDigits(out, static_cast<int>(d.year()), 4);
    out += '-';
    appendDigits(out, static_cast<unsigned>(d.month()), 2);
    out += '-';
    appendDigits(out, static_cast<unsigned>(d.day()), 2);
    out += 'T';
    const int64_t s = inDay / 2;
    appendDigits(out, s / 3600, 2);
    out += ':';
    appendDigits(out, s / 60 % 60, 2);
    out += ':';
    appendDigits(out, s % 60, 2);
    if (tenths) out += inDay % 2 ? ".5" : ".0";
}

}  // namespace vx31
