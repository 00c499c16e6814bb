// SPDX-License-Identifier: Apache-2.0
// nirs-vx31-tool synth OUT.VMR --hours H --seed S [--pauses K] [--restarts K] [--midnight]
// Writes a deterministic synthetic binary measurement.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Command.h"
#include "CommandLine.h"
#include "LoadFile.h"
#include "OutputFile.h"
#include "data/SyntheticMeasurement.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"

namespace vx31::tool {
namespace {

// The limits in this text are typed by hand. They have to be kept equal to those in defineSynth
// and parseStepsBack, which do the checking.
constexpr const char* kUsage =
    "usage: nirs-vx31-tool synth OUT.VMR --hours H --seed S [--pauses K] [--restarts K] [--midnight]\n"
    "                             [--step-back AT:S,...] [--unstamped-start S]\n"
    "  OUT.VMR       the new file (extension vmr or VMR); an existing file is never replaced\n"
    "  --hours H     length in hours, more than 0 up to 336, decimals allowed\n"
    "  --seed S      seed of the generator, 0..18446744073709551615; the same seed gives the same file\n"
    "  --pauses K    pauses (resume records), 0..100000\n"
    "  --restarts K  restarts (new time stamps), 0..100000\n"
    "  --midnight    start shortly before midnight so that the measurement crosses it\n"
    "  --step-back AT:S,...\n"
    "                restarts that set the device clock back: at AT hours of measuring time a time stamp S\n"
    "                seconds (1..86399) earlier than the clock had reached\n"
    "  --unstamped-start S\n"
    "                the first record has no time stamp and the header's start lies S seconds (0..86399)\n"
    "                after the true start\n";

// "AT:S,AT:S": hours of measuring time and seconds back.
bool parseStepsBack(const std::string& text, std::map<int64_t, int64_t>* out) {
    // For "1:30,2:60" the first item ends at the comma at 4 and at becomes 5. No comma follows, so
    // the second item ends at the size, 9, and at becomes 10, which ends the loop. The condition
    // is <= so that an empty text or a trailing comma yields an empty item, which is refused for
    // want of a colon.
    size_t at = 0;
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        const size_t colon = item.find(':');
        double hours = 0, seconds = 0;
        if (colon == std::string::npos || !parseDecimal(item.substr(0, colon), &hours) ||
            !parseDecimal(item.substr(colon + 1), &seconds))
            return false;
        // The floor test admits whole seconds only. Hours are then stored as half-second counts,
        // 7200 to the hour, so 0.5 becomes the key 3600. Two items that round to the same key
        // leave only the later one.
        if (!(hours > 0 && hours <= 336 && seconds >= 1 && seconds < 86400 && seconds == std::floor(seconds)))
            return false;
        (*out)[std::llround(hours * 7200.0)] = static_cast<int64_t>(seconds);
        at = comma + 1;
    }
    return true;
}

// Keeps the generator's options apart from the output name, so that synth can be passed on as it
// is.
struct SynthArguments {
    SynthOptions synth;
    std::string out;
};

CommandRun defineSynth(CLI::App& app) {
    auto o = std::make_shared<SynthArguments>();
    addPath(app, "OUT.VMR", o->out);
    // Length and seed have no default: the command is refused without them.
    require(addDecimal(app, "--hours", 0.0, 336.0, false, o->synth.hours, "more than 0 up to 336"));
    // Read as text because the upper half of the unsigned 64-bit range does not fit the long long
    // that addInteger hands to its callbacks.
    require(addChecked(app, "--seed", "0..18446744073709551615",
                       [o](const std::string& text) { return parseUnsigned64(text, &o->synth.seed); }));
    addInteger(app, "--pauses", 0, 100000, [o](long long v) { o->synth.pauses = static_cast<int>(v); });
    addInteger(app, "--restarts", 0, 100000, [o](long long v) { o->synth.restarts = static_cast<int>(v); });
    addFlag(app, "--midnight", o->synth.crossMidnight);
    addChecked(app, "--step-back", "AT:S,... with 0 < AT <= 336 hours and 1 <= S <= 86399 whole seconds",
               [o](const std::string& text) { return parseStepsBack(text, &o->synth.stepsBack); });
    addInteger(app, "--unstamped-start", 0, 86399, [o](long long v) { o->synth.unstampedFirstHeaderLater = v; });
    return [o] {
        const std::u16string path = pathFromNative(o->out);
        // Checked before anything is generated. A CSV name is refused as well, because the bytes
        // written are always the binary format.
        if (measurementKindOf(path) != MeasurementKind::Binary)
            return usageError("synth", o->out + ": OUT must end in .vmr or .VMR");
        ConsoleServices services;
        // The whole measurement is built in memory before the writer is called, so long recordings
        // need memory to match.
        return writeOutputFile(services, path, synthesizeBinaryMeasurement(o->synth)) ? kExitOk : kExitFile;
    };
}

const Registrar registrar({"synth",
                           "synth OUT.VMR --hours H --seed S [--pauses K] [--restarts K] [--midnight] "
                           "[--step-back AT:S,...] [--unstamped-start S]   "
                           "synthetic measurement",
                           defineSynth, kUsage});

}  // namespace
}  // namespace vx31::tool
