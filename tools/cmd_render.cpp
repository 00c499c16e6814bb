// SPDX-License-Identifier: Apache-2.0
// nirs-vx31-tool render FILE OUT.png [options]: the graph area exactly as the
// viewer draws it for a given screen, written as a PNG, with the markers
// kept beside the measurement; with --scale R as a window on a screen of
// device pixel ratio R shows it (R times as many pixels each way).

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
    return std::string("usage: nirs-vx31-tool render FILE OUT.png ") + kViewOptionsUsage + " [--scale R]\n       " +
           kViewOptionsDefaults + " --scale 1\n" +
           "  FILE              a measurement (extension vmr, VMR, csv or CSV)\n"
           "  OUT.png           the new PNG picture (extension png or PNG); an existing file is never replaced\n" +
           viewOptionsUnits() +
           "  --scale R         device pixel ratio of the screen, more than 0 up to 4 (2 for a screen at 200 %,\n"
           "                    1.5 at 150 %): the picture the window shows there, R times the graph's size in\n"
           "                    pixels each way (rounded up); the layout stays the one of --screen\n" +
           kViewMarkersUsage;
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
    double scale = 1.0;
};

int renderToPng(RenderOptions& o);

CommandRun defineRender(CLI::App& app) {
    auto o = std::make_shared<RenderOptions>();
    addMeasurementFile(app, "FILE", o->in);
    addPath(app, "OUT", o->out);
    addViewOptions(app, o->view);
    addDecimal(app, "--scale", 0.0, 4.0, false, o->scale, "more than 0 up to 4");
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

    const std::u16string outPath = pathFromNative(out);
    QtSurface surface(geometry.graphWidth, geometry.graphHeight, o.scale);
    if (surface.image().isNull()) {
        reportFileError(outPath, "cannot be written: the picture is too large to be made in memory");
        return kExitFile;
    }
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
    if (!surface.image().save(&buffer, "PNG")) {
        reportFileError(outPath, "cannot be written: the picture could not be encoded");
        return kExitFile;
    }
    buffer.close();
    const std::vector<uint8_t> bytes(png.constBegin(), png.constEnd());
    return writeOutputFile(services, outPath, bytes) ? kExitOk : kExitFile;
}

const Registrar registrar({"render",
                           std::string("render FILE OUT.png ") + kViewOptionsUsage + " [--scale R]   graph as PNG",
                           defineRender, usageText()});

}  // namespace
}  // namespace vx31::tool
