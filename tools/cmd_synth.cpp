// nirs-vx31-tool synth OUT.VMR --hours H --seed S [--pauses K] [--restarts K] [--midnight]
// Writes a deterministic synthetic binary measurement.

#include <cstdio>
#include <cstdlib>

#include "Command.h"
#include "LoadFile.h"
#include "data/SyntheticMeasurement.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"

namespace vx31::tool {
namespace {

constexpr const char* kUsage =
    "usage: nirs-vx31-tool synth OUT.VMR --hours H --seed S [--pauses K] [--restarts K] [--midnight]\n"
    "       (H > 0 up to 336, decimals allowed; S, K non-negative integers)\n";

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
        unsigned long long v = 0;
        if (a == "--hours" && hasValue && parseHours(args[k + 1], &o.hours)) {
            haveHours = true;
            ++k;
        } else if (a == "--seed" && hasValue && parseUnsigned(args[k + 1], ~0ull, &v)) {
            o.seed = v;
            haveSeed = true;
            ++k;
        } else if (a == "--pauses" && hasValue && parseUnsigned(args[k + 1], 100000, &v)) {
            o.pauses = static_cast<int>(v);
            ++k;
        } else if (a == "--restarts" && hasValue && parseUnsigned(args[k + 1], 100000, &v)) {
            o.restarts = static_cast<int>(v);
            ++k;
        } else if (a == "--midnight") {
            o.crossMidnight = true;
        } else if (out.empty() && !a.empty() && a[0] != '-') {
            out = a;
        } else {
            std::fputs(kUsage, stderr);
            return kExitUsage;
        }
    }
    if (out.empty() || !haveHours || !haveSeed || inputKindOf(fromUtf8(out)) != InputKind::Binary) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    ConsoleServices services;
    if (services.fileExists(fromUtf8(out))) {
        reportFileError(fromUtf8(out), "exists already; not replaced");
        return kExitFile;
    }
    if (!services.writeNewFile(fromUtf8(out), synthesizeBinaryMeasurement(o))) {
        reportFileError(fromUtf8(out), "cannot be written");
        return kExitFile;
    }
    return kExitOk;
}

const Registrar registrar({"synth",
                           "synth OUT.VMR --hours H --seed S [--pauses K] [--restarts K] [--midnight]   "
                           "synthetic measurement",
                           runSynth});

}  // namespace
}  // namespace vx31::tool
