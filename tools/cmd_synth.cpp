// nirs-vx31-tool synth OUT.VMR --hours H --seed S [--pauses K] [--restarts K] [--midnight]
// Writes a deterministic synthetic binary measurement.

#include <cstdio>
#include <cstdlib>

#include "Command.h"
#include "LoadFile.h"
#include "OutputFile.h"
#include "data/SyntheticMeasurement.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"

namespace vx31::tool {
namespace {

constexpr const char* kUsage =
    "usage: nirs-vx31-tool synth OUT.VMR --hours H --seed S [--pauses K] [--restarts K] [--midnight]\n"
    "  OUT.VMR       the new file (extension vmr or VMR); an existing file is never replaced\n"
    "  --hours H     length in hours, more than 0 up to 336, decimals allowed\n"
    "  --seed S      seed of the generator, 0..18446744073709551615; the same seed gives the same file\n"
    "  --pauses K    pauses (resume records), 0..100000\n"
    "  --restarts K  restarts (new time stamps), 0..100000\n"
    "  --midnight    start shortly before midnight so that the measurement crosses it\n";

bool parseUnsigned(const std::string& s, unsigned long long max, unsigned long long* v) {
    if (s.empty() || s.size() > 20) return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    char* end = nullptr;
    *v = std::strtoull(s.c_str(), &end, 10);
    return *end == '\0' && *v <= max;
}

bool parseHours(const std::string& s, double* h) {
    if (s.empty() || s.size() > 16 || s.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    *h = std::strtod(s.c_str(), &end);
    return *end == '\0' && *h > 0.0 && *h <= 336.0;
}

int runSynth(const std::vector<std::string>& args) {
    SynthOptions o;
    std::string out;
    bool haveHours = false, haveSeed = false;
    for (size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        const bool hasValue = k + 1 < args.size();
        const std::string value = hasValue ? args[k + 1] : std::string();
        unsigned long long v = 0;
        if (a == "--hours") {
            if (!hasValue || !parseHours(value, &o.hours))
                return usageError(kUsage, "--hours must be more than 0 up to 336");
            haveHours = true;
            ++k;
        } else if (a == "--seed") {
            if (!hasValue || !parseUnsigned(value, ~0ull, &v))
                return usageError(kUsage, "--seed must be 0..18446744073709551615");
            o.seed = v;
            haveSeed = true;
            ++k;
        } else if (a == "--pauses" || a == "--restarts") {
            if (!hasValue || !parseUnsigned(value, 100000, &v)) return usageError(kUsage, a + " must be 0..100000");
            (a == "--pauses" ? o.pauses : o.restarts) = static_cast<int>(v);
            ++k;
        } else if (a == "--midnight") {
            o.crossMidnight = true;
        } else if (out.empty() && !a.empty() && a[0] != '-') {
            out = a;
        } else {
            return usageError(kUsage, a.empty() || a[0] != '-' ? "unexpected argument " + a : "unknown option " + a);
        }
    }
    if (out.empty() || !haveHours || !haveSeed) return usageError(kUsage);
    const std::u16string path = pathFromNative(out);
    if (measurementKindOf(path) != MeasurementKind::Binary) return usageError(kUsage, "OUT must end in .vmr or .VMR");
    ConsoleServices services;
    return writeOutputFile(services, path, synthesizeBinaryMeasurement(o)) ? kExitOk : kExitFile;
}

const Registrar registrar({"synth",
                           "synth OUT.VMR --hours H --seed S [--pauses K] [--restarts K] [--midnight]   "
                           "synthetic measurement",
                           runSynth, kUsage});

}  // namespace
}  // namespace vx31::tool
