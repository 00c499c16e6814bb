// nirs-vx31-tool render FILE OUT.png [options]: the graph area exactly as the
// viewer draws it for a given screen, written as a PNG, with the markers
// kept beside the measurement.

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <memory>

#include "Command.h"
#include "CommandLine.h"
#include "LoadFile.h"
#include "OutputFile.h"
#include "ViewMarkers.h"
#include "ViewOptions.h"
#include "graph/GraphRenderer.h"
#include "platform/ConsoleServices.h"
#include "platform/InterruptedWrites.h"
#include "platform/Text.h"
#include "platform/qt/QtSurface.h"

namespace vx31::tool {
namespace {

std::string usageText() {
    return std::string("usage: nirs-vx31-tool render FILE OUT.png ") + kViewOptionsUsage + "\n       " +
           kViewOptionsDefaults + "\n" +
           "  FILE              a measurement (extension vmr, VMR, csv or CSV)\n"
           "  OUT.png           the new PNG picture (extension png or PNG); an existing file is never replaced\n" +
           kViewOptionsUnits + kViewMarkersUsage;
}

bool isPngName(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    const std::string ext = path.substr(dot + 1);
    return ext == "png" || ext == "PNG";
}

struct RenderOptions {
    ViewOptions view;
    std::string in, out;
};

int renderToPng(RenderOptions& o);

CommandRun defineRender(CLI::App& app) {
    auto o = std::make_shared<RenderOptions>();
    addMeasurementFile(app, "FILE", o->in);
    addPath(app, "OUT", o->out);
    addViewOptions(app, o->view);
    return [o] {
        // The picture is always PNG: another extension would name the wrong format.
        if (!isPngName(o->out))
            return usageError("render", o->out + ": OUT must end in .png or .PNG (render writes PNG only)");
        return renderToPng(*o);
    };
}

int renderToPng(RenderOptions& o) {
    ViewOptions& options = o.view;
    const std::string& in = o.in;
    const std::string& out = o.out;
    GraphGeometry geometry;
    if (!viewGeometry(options, &geometry)) return kExitUsage;

    // Named as not written should the tool be stopped before it is made.
    const PendingOutput pending(out);
    const auto app = startGuiLibrary();
    ConsoleServices services;
    MeasurementRecord record;
    if (!loadForView(record, services, pathFromNative(in), options, geometry)) return kExitFile;
    const auto markers = markersToDraw(services, pathFromNative(in));
    if (!markers) return kExitFile;

    QtSurface surface(geometry.graphWidth, geometry.graphHeight);
    clearGraphSurface(surface);
    const ViewUpdate frame = advanceScreenView(options.view, geometry, options.selection, record.sampleCount);
    GraphRenderContext context{surface, nullptr, record, options.view, geometry, options.selection};
    context.markers = &*markers;
    renderGraph(context, frame);
    // Encoded in memory, then written as a new file: never replaces a file,
    // never follows a link planted at the name, never leaves a partial file.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    const std::u16string outPath = pathFromNative(out);
    if (!surface.image().save(&buffer, "PNG")) {
        reportFileError(outPath, "cannot be written: the picture could not be encoded");
        return kExitFile;
    }
    buffer.close();
    const std::vector<uint8_t> bytes(png.constBegin(), png.constEnd());
    return writeOutputFile(services, outPath, bytes) ? kExitOk : kExitFile;
}

const Registrar registrar({"render", std::string("render FILE OUT.png ") + kViewOptionsUsage + "   graph as PNG",
                           defineRender, usageText()});

}  // namespace
}  // namespace vx31::tool
