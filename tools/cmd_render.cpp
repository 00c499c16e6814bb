// nirs-vx31-tool render FILE OUT.png [options]: the graph area exactly as the
// viewer draws it for a given screen, written as a PNG.

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <memory>

#include "Command.h"
#include "LoadFile.h"
#include "ViewOptions.h"
#include "graph/GraphRenderer.h"
#include "platform/ConsoleServices.h"
#include "platform/Text.h"
#include "platform/qt/QtSurface.h"

namespace vx31::tool {
namespace {

void usage() {
    std::fprintf(stderr, "usage: nirs-vx31-tool render FILE OUT.png %s\n       %s\n", kViewOptionsUsage,
                 kViewOptionsDefaults);
}

int runRender(const std::vector<std::string>& args) {
    ViewOptions options;
    std::string in, out;
    if (!parseFileAndViewOptions(args, options, in, out)) {
        usage();
        return kExitUsage;
    }
    GraphGeometry geometry;
    if (!viewGeometry(options, &geometry)) return kExitUsage;

    const auto app = startGuiLibrary();
    ConsoleServices services;
    MeasurementRecord record;
    if (!loadForView(record, services, fromUtf8(in), options, geometry)) return kExitFile;

    QtSurface surface(geometry.graphWidth, geometry.graphHeight);
    clearGraphSurface(surface);
    renderGraph(GraphRenderContext{surface, nullptr, record, options.view, geometry, options.selection});
    if (!surface.image().save(QString::fromStdString(out), "PNG")) {
        reportFileError(fromUtf8(out), "cannot be written");
        return kExitFile;
    }
    return kExitOk;
}

const Registrar registrar({"render", std::string("render FILE OUT.png ") + kViewOptionsUsage + "   graph as PNG",
                           runRender});

}  // namespace
}  // namespace vx31::tool
