// nirs-vx31-tool synth OUT.VMR --hours H --seed S [--pauses K] [--restarts K] [--midnight]
// Writes a deterministic synthetic binary measurement.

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

constexpr const char* kUsage =
    "usage: nirs-vx31-tool synth OUT.VMR --hours H --seed S [--pauses K] [--restarts K] [--midnight]\n"
    "  OUT.VMR       the new file (extension vmr or VMR); an existing file is never replaced\n"
    "  --hours H     length in hours, more than 0 up to 336, decimals allowed\n"
    "  --seed S      seed of the generator, 0..18446744073709551615; the same seed gives the same file\n"
    "  --pauses K    pauses (resume records), 0..100000\n"
    "  --restarts K  restarts (new time stamps), 0..100000\n"
    "  --midnight    start shortly before midnight so that the measurement crosses it\n";

struct SynthArguments {
    SynthOptions synth;
    std::string out;
};

CommandRun defineSynth(CLI::App& app) {
    auto o = std::make_shared<SynthArguments>();
    addPath(app, "OUT.VMR", o->out);
    require(addDecimal(app, "--hours", 0.0, 336.0, false, o->synth.hours, "more than 0 up to 336"));
    require(addChecked(app, "--seed", "0..18446744073709551615",
                       [o](const std::string& text) { return parseUnsigned64(text, &o->synth.seed); }));
    addInteger(app, "--pauses", 0, 100000, [o](long long v) { o->synth.pauses = static_cast<int>(v); });
    addInteger(app, "--restarts", 0, 100000, [o](long long v) { o->synth.restarts = static_cast<int>(v); });
    addFlag(app, "--midnight", o->synth.crossMidnight);
    return [o] {
        const std::u16string path = pathFromNative(o->out);
        if (measurementKindOf(path) != MeasurementKind::Binary)
            return usageError("synth", o->out + ": OUT must end in .vmr or .VMR");
        ConsoleServices services;
        return writeOutputFile(services, path, synthesizeBinaryMeasurement(o->synth)) ? kExitOk : kExitFile;
    };
}

const Registrar registrar({"synth",
                           "synth OUT.VMR --hours H --seed S [--pauses K] [--restarts K] [--midnight]   "
                           "synthetic measurement",
                           defineSynth, kUsage});

}  // namespace
}  // namespace vx31::tool
