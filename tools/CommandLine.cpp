// SPDX-License-Identifier: Apache-2.0
#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "Command.h"
#include "data/MeasurementHeader.h"
#include "platform/Text.h"

namespace vx31::tool {

// Turns command-line text into values and reports what is refused. The parsers store a value only
// when the whole text is valid. The number options pass through addChecked, whose CLI11 callback
// throws UsageProblem on a refused value; usageError prints a message on one line and gives the
// exit status. Several options write through references while CLI11 parses, so the variables bound
// to them must outlive the parse.
int usageError(const std::string& command, const std::string& message) {
    std::fprintf(stderr, "nirs-vx31-tool %s: %s\nTry 'nirs-vx31-tool %s --help'.\n", command.c_str(),
                 oneLine(message).c_str(), command.c_str());
    return kExitUsage;
}

bool parseInteger(const std::string& text, long long lo, long long hi, long long* value) {
    // The number of sign characters, 0 or 1. With lo at 0 a minus is not counted, so "-5" fails
    // the digit check below.
    const size_t digits = !text.empty() && text[0] == '-' && lo < 0 ? 1 : 0;
    // Refuses the empty text and a lone "-". The largest long long has 19 digits, so longer text
    // is refused even when it is only padded with zeros.
    if (text.size() == digits || text.size() > 19 + digits) return false;
    if (text.find_first_not_of("0123456789", digits) != std::string::npos) return false;
    char* end = nullptr;
    // strtoll leaves an old errno alone on success, so it is cleared first. Nineteen nines pass
    // the length check and are caught only by the overflow error.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    *value = v;
    return true;
}

bool parseUnsigned64(const std::string& text, uint64_t* value) {
    // The digit check matters beyond spelling: strtoull accepts "-1" and wraps it to the largest
    // value.
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    // strtoull saturates at its maximum and says so in errno: 2^64 is no seed.
    if (errno != 0 || *end != '\0') return false;
    *value = v;
    return true;
}

bool parseDecimal(const std::string& text, double* value) {
    // Keeps out forms strtod would take: signs, leading spaces, "1e5", "0x10", "inf" and "nan".
    if (text.empty() || text.size() > 16 || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    // The first and last point differ only when there are two or more. "5." and ".5" both pass.
    if (text.find('.') != text.rfind('.') || text == ".") return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod follows the locale's decimal point: where that is a comma, "1.5" stops at the point
    // and is refused here.
    if (*end != '\0') return false;
    *value = v;
    return true;
}

namespace {

std::string rangeText(long long lo, long long hi) { return std::to_string(lo) + ".." + std::to_string(hi); }

std::string notValue(const std::string& name, const std::string& accepted, const std::string& given) {
    return name + " must be " + accepted + ", not '" + given + "'";
}

}  // namespace

CLI::Option* addChecked(CLI::App& app, const std::string& name, const std::string& accepted,
                        std::function<bool(const std::string&)> accept) {
    auto* o = app.add_option_function<std::string>(
        name,
        [name, accepted, accept = std::move(accept)](const std::string& text) {
            // accept both checks the text and stores the value, so a refused text has stored
            // nothing by the time this throws.
            if (!accept(text)) throw UsageProblem(notValue(name, accepted, text));
        },
        accepted);
    return o->type_name(accepted);
}

CLI::Option* addInteger(CLI::App& app, const std::string& name, long long lo, long long hi,
                        std::function<void(long long)> set, const std::string& shown) {
    return addChecked(app, name, shown.empty() ? rangeText(lo, hi) : shown,
                      [lo, hi, set = std::move(set)](const std::string& text) {
                          long long v = 0;
                          // The range is checked before set runs, so set may rely on a value
                          // within lo..hi.
                          if (!parseInteger(text, lo, hi, &v)) return false;
                          set(v);
                          return true;
                      });
}

CLI::Option* addInteger(CLI::App& app, const std::string& name, long long lo, long long hi, long long& value,
                        const std::string& shown) {
    return addInteger(
        app, name, lo, hi, [&value](long long v) { value = v; }, shown);
}

CLI::Option* addDecimal(CLI::App& app, const std::string& name, double lo, double hi, bool loIncluded, double& value,
                        const std::string& shown) {
    return addChecked(app, name, shown, [lo, hi, loIncluded, &value](const std::string& text) {
        double v = 0;
        // With loIncluded false the lower bound itself is refused: for lo 0, "0" fails and "0.1"
        // passes.
        if (!parseDecimal(text, &v) || v > hi || v < lo || (!loIncluded && v == lo)) return false;
        value = v;
        return true;
    });
}

CLI::Option* addAverage(CLI::App& app, std::function<void(Smoothing)> set, bool zeroIsRaw) {
    const std::string range = "1.." + std::to_string(Smoothing::kMax);
    // The bounds keep what reaches Smoothing::of within kRaw..kMax, on which dereferencing its
    // result relies; 0 is mapped before that call. The range shown starts at 1 even when 0 is
    // accepted.
    return addInteger(
        app, "--average", zeroIsRaw ? 0 : Smoothing::kRaw, Smoothing::kMax,
        [set = std::move(set)](long long v) { set(v == 0 ? Smoothing{} : *Smoothing::of(static_cast<int>(v))); },
        range);
}

CLI::Option* addAverage(CLI::App& app, Smoothing& smoothing, bool zeroIsRaw) {
    return addAverage(
        app, [&smoothing](Smoothing s) { smoothing = s; }, zeroIsRaw);
}

bool isMeasurementName(const std::string& path) {
    return measurementKindOf(pathFromNative(path)) != MeasurementKind::None;
}

CLI::Option* addMeasurementFile(CLI::App& app, const std::string& name, std::string& path) {
    auto* o = app.add_option_function<std::string>(
        name,
        [name, &path](const std::string& text) {
            if (!isMeasurementName(text))
                throw UsageProblem(text + ": " + name + " must end in .vmr, .VMR, .csv or .CSV");
            path = text;
        },
        "a measurement file");
    return o->type_name(name)->required();
}

CLI::Option* addPath(CLI::App& app, const std::string& name, std::string& path) {
    return app.add_option(name, path)->type_name(name)->required();
}

CLI::Option* addPair(CLI::App& app, const std::string& name, const std::string& shown,
                     std::vector<std::string>& values) {
    // Each use takes two values and no more, so in "--add 1 A FILE" the last word stays a
    // positional argument.
    return app.add_option(name, values)->expected(2)->type_name(shown)->allow_extra_args(false);
}

CLI::Option* addText(CLI::App& app, const std::string& name, const std::string& shown,
                     std::function<void(const std::string&)> set) {
    return app.add_option_function<std::string>(name, std::move(set))->type_name(shown);
}

CLI::Option* addFlag(CLI::App& app, const std::string& name, bool& on) { return app.add_flag(name, on); }

void require(CLI::Option* option) { option->required(); }

std::string oneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
        // character below 0x20.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\\':
                // Doubling keeps two inputs apart: a newline becomes \n, while a backslash
                // followed by the letter n becomes \\n.
                out += "\\\\";
                break;
            default:
                if (u < 0x20 || u == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\x%02X", u);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

}  // namespace vx31::tool
