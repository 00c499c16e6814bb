// nirs-vx31-tool print FILE OUT.pdf [view options] [--dpi D]: the viewer's
// printed page, drawn by the same page code as a PDF in memory. The file
// name line shows FILE's full path, as for a file opened in the viewer.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Command.h"
#include "LoadFile.h"
#include "OutputFile.h"
#include "ViewOptions.h"
#include "output/Printing.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"
#include "platform/qt/QtPdfJob.h"

namespace vx31::tool {
namespace {

constexpr long kDefaultDpi = 600;

std::string usageText() {
    return std::string("usage: nirs-vx31-tool print FILE OUT.pdf ") + kViewOptionsUsage + " [--dpi D]\n       " +
           kViewOptionsDefaults + " --dpi 600\n" +
           "  FILE              a measurement (extension vmr, VMR, csv or CSV)\n"
           "  OUT.pdf           the new PDF (one landscape A4 page); an existing file is never replaced\n" +
           kViewOptionsUnits + "  --dpi D           resolution of the page in dots per inch, 72..2400\n";
}

bool parseDpi(const std::string& s, long* dpi) {
    if (s.empty() || s.size() > 6) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < 72 || v > 2400) return false;
    *dpi = v;
    return true;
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

int runPrint(const std::vector<std::string>& args) {
    const std::string help = usageText();
    ViewOptions options;
    std::string in, out;
    long dpi = kDefaultDpi;
    const auto dpiOption = [&](const std::vector<std::string>& a, size_t& k) {
        if (a[k] != "--dpi") return false;
        if (k + 1 >= a.size() || !parseDpi(a[k + 1], &dpi)) {
            options.error = "--dpi must be 72..2400";
            return false;
        }
        ++k;
        return true;
    };
    if (!parseFileAndViewOptions(args, options, in, out, dpiOption)) return usageError(help, options.error);
    GraphGeometry geometry;
    if (!viewGeometry(options, &geometry)) return kExitUsage;
    const std::u16string outPath = pathFromNative(out);
    ConsoleServices services;
    // Refused before any work; the writer refuses it again at the end.
    struct stat st {};
    if (::lstat(out.c_str(), &st) == 0) {
        reportFileError(outPath, "exists already; not replaced");
        return kExitFile;
    }

    const auto app = startGuiLibrary();
    MeasurementRecord record;
    if (!loadForView(record, services, pathFromNative(in), options, geometry)) return kExitFile;
    if (record.sampleCount < 1) {
        reportFileError(pathFromNative(in), "holds no samples; nothing to print");
        return kExitFile;
    }
    std::error_code ec;
    const auto full = std::filesystem::absolute(in, ec);
    PrintContext ctx{record, options.view, geometry, options.selection,
                     pathFromNative(ec ? in : full.lexically_normal().string())};
    return printToPdf(services, options.view, ctx, outPath, dpi);
}

const Registrar registrar({"print",
                           std::string("print FILE OUT.pdf ") + kViewOptionsUsage +
                               " [--dpi D]   the printed page as PDF (landscape A4)",
                           runPrint, usageText()});

}  // namespace
}  // namespace vx31::tool
