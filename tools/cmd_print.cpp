// nirs-vx31-tool print FILE OUT.pdf [view options] [--dpi D]: the viewer's
// printed page, drawn by the same page code onto a PDF printer. The file
// name line shows FILE's full path, as for a file opened in the viewer.

#include <unistd.h>

#include <QPageLayout>
#include <QPrinter>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Command.h"
#include "LoadFile.h"
#include "ViewOptions.h"
#include "output/Printing.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"
#include "platform/qt/QtPrintJob.h"

namespace vx31::tool {
namespace {

constexpr long kDefaultDpi = 600;

void usage() {
    std::fprintf(stderr, "usage: nirs-vx31-tool print FILE OUT.pdf %s [--dpi D]\n       %s --dpi 600 (72..2400)\n",
                 kViewOptionsUsage, kViewOptionsDefaults);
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

// Prints into a temporary file beside `out` and links it into place, so a
// failed run leaves nothing and an existing file is never replaced.
int printToPdf(const PrintContext& ctx, const std::string& out, long dpi) {
    const std::string tmp = out + ".part" + std::to_string(::getpid());
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(tmp));
        printer->setResolution(static_cast<int>(dpi));
        // A PDF has no unprintable border: the page starts at the paper's corner.
        printer->setFullPage(true);
        printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        QtPrintJob job(std::move(printer));
        job.useLandscapeA4();
        printPage(job, ctx);
    }
    std::error_code ec;
    const bool written = std::filesystem::file_size(tmp, ec) > 0 && !ec;
    const bool placed = written && ::link(tmp.c_str(), out.c_str()) == 0;
    ::unlink(tmp.c_str());
    if (!placed) {
        reportFileError(fromUtf8(out), written ? "exists already; not replaced" : "cannot be written");
        return kExitFile;
    }
    return kExitOk;
}

int runPrint(const std::vector<std::string>& args) {
    ViewOptions options;
    std::string in, out;
    long dpi = kDefaultDpi;
    const auto dpiOption = [&dpi](const std::vector<std::string>& a, size_t& k) {
        if (a[k] != "--dpi" || k + 1 >= a.size() || !parseDpi(a[k + 1], &dpi)) return false;
        ++k;
        return true;
    };
    if (!parseFileAndViewOptions(args, options, in, out, dpiOption)) {
        usage();
        return kExitUsage;
    }
    GraphGeometry geometry;
    if (!viewGeometry(options, &geometry)) return kExitUsage;
    if (std::filesystem::exists(out)) {
        reportFileError(fromUtf8(out), "exists already; not replaced");
        return kExitFile;
    }

    const auto app = startGuiLibrary();
    ConsoleServices services;
    MeasurementRecord record;
    if (!loadForView(record, services, fromUtf8(in), options, geometry)) return kExitFile;
    if (record.sampleCount < 1) {
        reportFileError(fromUtf8(in), "holds no samples; nothing to print");
        return kExitFile;
    }
    std::error_code ec;
    const auto full = std::filesystem::absolute(in, ec);
    PrintContext ctx{record, options.view, geometry, options.selection,
                     fromUtf8(ec ? in : full.lexically_normal().string())};
    return printToPdf(ctx, out, dpi);
}

const Registrar registrar({"print",
                           std::string("print FILE OUT.pdf ") + kViewOptionsUsage +
                               " [--dpi D]   the printed page as PDF (landscape A4)",
                           runPrint});

}  // namespace
}  // namespace vx31::tool
