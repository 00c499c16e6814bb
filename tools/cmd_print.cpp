// SPDX-License-Identifier: Apache-2.0
// nirs-vx31-tool print FILE OUT.pdf [view options] [--dpi D]: the viewer's
// printed page, drawn by the same page code as a PDF in memory, with the
// markers kept beside the measurement. The file name line shows FILE's full
// path, as for a file opened in the viewer.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Command.h"
#include "CommandLine.h"
#include "LoadFile.h"
#include "OutputFile.h"
#include "ViewMarkers.h"
#include "ViewOptions.h"
#include "output/Printing.h"
#include "platform/ConsoleServices.h"
#include "platform/InterruptedWrites.h"
#include "platform/PathEntry.h"
#include "platform/Text.h"
#include "platform/qt/QtPdfJob.h"

namespace vx31::tool {
namespace {

constexpr long long kDefaultDpi = 600;

std::string usageText() {
    return std::string("usage: nirs-vx31-tool print FILE OUT.pdf ") + kViewOptionsUsage + " [--dpi D]\n       " +
           kViewOptionsDefaults + " --dpi 600\n" +
           "  FILE              a measurement (extension vmr, VMR, csv or CSV)\n"
           "  OUT.pdf           the new PDF (one landscape A4 page); an existing file is never replaced\n" +
           viewOptionsUnits() + "  --dpi D           resolution of the page in dots per inch, 72..2400\n" +
           kViewMarkersUsage;
}

// The page is drawn into memory and written as a new file only when
// complete: a failed run leaves nothing, a full disk is reported, and an
// existing file or a link planted at the name is never written through.
int printToPdf(FileSystem& files, GraphView& view, const PrintContext& ctx, const std::u16string& out, long dpi) {
    QtPdfJob job(static_cast<int>(dpi));
    printPage(job, ctx, advancePrintView(view, ctx));
    const QByteArray& pdf = job.bytes();
    if (pdf.isEmpty()) {
        reportFileError(out, "cannot be written: the page could not be drawn");
        return kExitFile;
    }
    const std::vector<uint8_t> bytes(pdf.constBegin(), pdf.constEnd());
    return writeOutputFile(files, out, bytes) ? kExitOk : kExitFile;
}

struct PrintOptions {
    ViewOptions view;
    std::string in, out;
    long long dpi = kDefaultDpi;
};

int printFile(PrintOptions& o);

CommandRun definePrint(CLI::App& app) {
    auto o = std::make_shared<PrintOptions>();
    addMeasurementFile(app, "FILE", o->in);
    addPath(app, "OUT", o->out);
    addViewOptions(app, o->view);
    addInteger(app, "--dpi", 72, 2400, o->dpi);
    return [o] { return printFile(*o); };
}

int printFile(PrintOptions& o) {
    ViewOptions& options = o.view;
    const std::string& in = o.in;
    const std::string& out = o.out;
    const long dpi = static_cast<long>(o.dpi);
    GraphGeometry geometry;
    if (!viewGeometry(options, &geometry)) return kExitUsage;
    const std::u16string outPath = pathFromNative(out);
    ConsoleServices services;
    // Refused before any work; the writer refuses it again at the end.
    if (entryAt(out) != EntryKind::None) {
        reportFileError(outPath, "exists already; not replaced");
        return kExitFile;
    }

    // Named as not written should the tool be stopped before it is made.
    const PendingOutput pending(out);
    const auto app = startGuiLibrary();
    MeasurementRecord record;
    if (!loadForView(record, services, pathFromNative(in), options, geometry)) return kExitFile;
    if (record.sampleCount < 1) {
        reportFileError(pathFromNative(in), "holds no samples; nothing to print");
        return kExitFile;
    }
    const auto markers = markersToDraw(services, pathFromNative(in));
    if (!markers) return kExitFile;
    std::error_code ec;
    const auto full = std::filesystem::absolute(in, ec);
    PrintContext ctx{record, options.view, geometry, options.selection,
                     pathFromNative(ec ? in : full.lexically_normal().string())};
    ctx.markers = &*markers;
    return printToPdf(services, options.view, ctx, outPath, dpi);
}

const Registrar registrar({"print",
                           std::string("print FILE OUT.pdf ") + kViewOptionsUsage +
                               " [--dpi D]   the printed page as PDF (landscape A4)",
                           definePrint, usageText()});

}  // namespace
}  // namespace vx31::tool
