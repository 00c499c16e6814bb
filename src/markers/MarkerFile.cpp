// SPDX-License-Identifier: Apache-2.0
#include "markers/MarkerFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "analysis/ClockText.h"
#include "platform/Text.h"
#include "platform/TextCodec.h"

namespace vx31 {

namespace {

// Empty cells are kept, so a line with n tabs always gives n + 1 cells and the caller can check
// the column count. The cells are views into `line`, valid only as long as its text.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t from = 0;
    for (;;) {
        const size_t tab = line.find('\t', from);
        cells.push_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
        if (tab == std::string_view::npos) return cells;
        from = tab + 1;
    }
}

// Whether `text` is valid UTF-8 (no overlong form, no surrogate, nothing
// past U+10FFFF).
bool isUtf8(std::string_view text) {
    size_t k = 0;
    while (k < text.size()) {
        const auto c = static_cast<unsigned char>(text[k]);
        if (c < 0x80) {
            ++k;
            continue;
        }
        // How many bytes follow the lead byte. A stray continuation byte, C0 and C1 (overlong
        // forms only) and F5 upwards (past U+10FFFF) give -1.
        const int more = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
        // A sequence cut off by the end of the text is refused here, which also keeps the reads of
        // the following bytes in range.
        if (more < 0 || text.size() - k <= static_cast<size_t>(more)) return false;
        const auto c1 = static_cast<unsigned char>(text[k + 1]);
        // The second byte has a narrower range after four lead bytes: below A0 after E0 or below
        // 90 after F0 is overlong, above 9F after ED is a surrogate, above 8F after F4 is past
        // U+10FFFF.
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) ||
            (c == 0xF4 && c1 > 0x8F))
            return false;
        for (int j = 1; j <= more; ++j)
            if ((static_cast<unsigned char>(text[k + static_cast<size_t>(j)]) & 0xC0) != 0x80) return false;
        k += static_cast<size_t>(more) + 1;
    }
    return true;
}

std::string quoted(std::string_view cell) {
    constexpr size_t kShown = 40;
    std::string s(cell.substr(0, kShown));
    if (cell.size() > kShown) s += "...";
    return "'" + s + "'";
}

// One cell of a label or note. BIDS' "n/a" stands for an empty cell, so a
// text that reads "n/a" itself is written "n\/a", which reads back as it was.
std::string textCell(const std::string& text) {
    if (text.empty()) return "n/a";
    if (text == "n/a") return "n\\/a";
    return escapeCell(text);
}

// The raw cell is compared before unescaping. The other order would turn "n\/a" into "n/a" first
// and lose a label that reads so.
std::string cellText(std::string_view cell) { return cell == "n/a" ? std::string() : unescapeCell(cell); }

}  // namespace

// Counts the bytes that are not continuation bytes (10xxxxxx), which in valid UTF-8 is one per
// code point: C3 A9 counts as 1.
size_t markerTextCharacters(std::string_view text) {
    size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::optional<std::string> markerTextProblem(std::string_view what, std::string_view text) {
    if (markerTextCharacters(text) > kMaxMarkerTextCharacters)
        return std::string(what) + " is longer than " + std::to_string(kMaxMarkerTextCharacters) + " characters";
    return std::nullopt;
}

std::optional<int64_t> parseHalfSeconds(std::string_view text) {
    if (text.empty() || text.size() > 40) return std::nullopt;
    // strtod needs a terminating zero, which a view does not promise.
    const std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The end must be reached, so "600s" is refused. strtod also accepts "inf" and "nan", hence
    // the finite test, and the upper bound keeps the doubled value well inside int64_t.
    if (end != s.c_str() + s.size() || !std::isfinite(v) || v < 0.0 || v > 1e9) return std::nullopt;
    // "600.5" gives 1201. Halves round away from zero, so 0.25 s becomes 1 and 0.2 s becomes 0.
    return static_cast<int64_t>(std::llround(2.0 * v));
}

std::string halfSecondsText(int64_t halfSeconds) {
    std::string s = std::to_string(halfSeconds / 2);
    if (halfSeconds % 2 != 0) s += ".5";
    return s;
}

std::string clockText(int64_t halfSeconds) { return hoursMinutesSeconds(halfSeconds, 2, HalfSecond::Dropped); }

std::optional<int64_t> parseClock(std::string_view text) {
    int parts[3] = {0, 0, 0};
    size_t at = 0;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (at >= text.size() || text[at] != ':') return std::nullopt;
            ++at;
        }
        const size_t from = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - from < 3) ++at;
        const size_t digits = at - from;
        // Hours may have one to three digits, minutes and seconds exactly two: "1:05:09" passes,
        // "1:5:09" does not. A fourth hour digit is left unread and then fails the colon test.
        if (digits == 0 || (k > 0 && digits != 2)) return std::nullopt;
        std::from_chars(text.data() + from, text.data() + at, parts[k]);
    }
    if (at != text.size() || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    // 26:10:00 gives 2 * (93600 + 600) = 188400.
    return 2 * (int64_t{parts[0]} * 3600 + parts[1] * 60 + parts[2]);
}

// The backslash is escaped too; otherwise a label holding a backslash followed by t would read
// back as a tab.
std::string escapeCell(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string unescapeCell(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (size_t k = 0; k < cell.size(); ++k) {
        // A backslash that ends the cell has nothing to escape and is kept as it is.
        if (cell[k] != '\\' || k + 1 == cell.size()) {
            out += cell[k];
            continue;
        }
        const char c = cell[++k];
        // Any character other than t, n and r stands for itself, which covers both the doubled
        // backslash and the "\/" of textCell.
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

ParsedMarkers parseMarkerFile(std::string_view text) {
    ParsedMarkers out;
    // Holds the converted text. `text` becomes a view into it, so it has to live until the last
    // line is parsed.
    std::string decoded;
    auto fail = [&out](int line, std::string message) {
        out.markers.clear();
        out.problem = MarkerFileProblem{line, std::move(message)};
        return out;
    };
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);  // a byte-order mark from an editor
        // It says UTF-8: a byte that is not becomes U+FFFD, so that the
        // markers are UTF-8 whatever the file held, and read back the same
        // once saved.
        if (!isUtf8(text)) {
            decoded = toUtf8(fromUtf8(text));
            text = decoded;
        }
    } else if (!isUtf8(text)) {
        // Labels typed in a Japanese editor that saves code page 932, as
        // the CSV reader takes them; every later step works on UTF-8.
        decoded = toUtf8(decodeCp932(text.data(), text.size()));
        text = decoded;
        out.codePage932 = true;
    }
    int number = 0;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        // The last line may lack its line break; `from` then lands past the end and the loop
        // stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(from, end - from);
        from = end + 1;
        // Counted before blank lines are skipped, so a problem names the line an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (number == 1) {
            if (line != kMarkerFileHeader)
                return fail(1,
                            "the header is not \"onset<TAB>duration<TAB>trial_type<TAB>time_of_day<TAB>exclude<TAB>"
                            "note\"");
            continue;
        }
        if (line.empty()) continue;
        const std::vector<std::string_view> cells = splitTabs(line);
        // Exactly six are required, although the time_of_day cell, cells[3], is not read: the
        // onset alone places the marker.
        if (cells.size() != 6) return fail(number, std::to_string(cells.size()) + " columns instead of 6");
        Marker m;
        const auto onset = parseHalfSeconds(cells[0]);
        if (!onset) return fail(number, "onset " + quoted(cells[0]) + " is not a number of seconds of 0 or more");
        m.onsetHalfSeconds = *onset;
        if (cells[1] == "n/a") {
            m.durationHalfSeconds = 0;
        } else if (const auto duration = parseHalfSeconds(cells[1])) {
            m.durationHalfSeconds = *duration;
        } else {
            return fail(number, "duration " + quoted(cells[1]) + " is not a number of seconds of 0 or more");
        }
        m.label = cellText(cells[2]);
        if (m.label.empty()) return fail(number, "trial_type (the label) is empty");
        // Measured after unescaping, so an escaped tab counts as one character, as it does where
        // markers enter.
        if (auto p = markerTextProblem("trial_type (the label)", m.label)) return fail(number, *p);
        if (cells[4] == "1")
            m.exclude = true;
        else if (cells[4] != "0" && cells[4] != "n/a" && !cells[4].empty())
            return fail(number, "exclude " + quoted(cells[4]) + " is not 1 or 0");
        m.note = cellText(cells[5]);
        if (auto p = markerTextProblem("the note", m.note)) return fail(number, *p);
        out.markers.push_back(std::move(m));
    }
    // Reached with no line read only if the text is empty, or was nothing but a byte-order mark.
    if (number == 0) return fail(1, "the file is empty; the header line is missing");
    return out;
}

std::string formatMarkerFile(const std::vector<Marker>& markers, int64_t startHalfSeconds) {
    std::string out(kMarkerFileHeader);
    out += '\n';
    for (const Marker& m : markers) {
        out += halfSecondsText(m.onsetHalfSeconds);
        out += '\t';
        out += halfSecondsText(m.durationHalfSeconds);
        out += '\t';
        out += textCell(m.label);
        out += '\t';
        // Worked out afresh from the onset, so a time_of_day changed by hand in the file does not
        // survive a save. A start at 22:00:00 (158400) and an onset of 4 hours (28800) give
        // 26:00:00.
        out += clockText(startHalfSeconds + m.onsetHalfSeconds);
        out += '\t';
        out += m.exclude ? '1' : '0';
        out += '\t';
        out += textCell(m.note);
        out += '\n';
    }
    return out;
}

}  // namespace vx31
