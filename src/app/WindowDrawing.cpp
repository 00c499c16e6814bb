// SPDX-License-Identifier: Apache-2.0
#include "app/WindowDrawing.h"

#include <QColor>
#include <QImage>
#include <cstring>

#include "app/DialogControls.h"
#include "app/SurfaceControl.h"
#include "graph/GraphRenderer.h"
#include "graph/Logos.h"
#include "platform/qt/CoreWords.h"
#include "platform/qt/QtSurface.h"

namespace vx31 {

namespace {

// A logo picture from the resources in a memory surface of its own size;
// a missing picture leaves the surface white, which recolours to the face.
std::unique_ptr<QtSurface> loadLogo(const QString& resource, int height) {
    auto surface = std::make_unique<QtSurface>(kLogoBitmapWidth, height);
    const QImage img = QImage(resource).convertToFormat(QImage::Format_RGB32);
    if (img.width() == kLogoBitmapWidth && img.height() == height) {
        std::vector<uint8_t> bgrx(static_cast<size_t>(kLogoBitmapWidth) * height * 4);
        for (int y = 0; y < height; ++y)
            std::memcpy(bgrx.data() + static_cast<size_t>(y) * kLogoBitmapWidth * 4, img.constScanLine(y),
                        static_cast<size_t>(kLogoBitmapWidth) * 4);
        surface->setPixels(bgrx);
    }
    return surface;
}

}  // namespace

WindowDrawing::~WindowDrawing() = default;

void WindowDrawing::create(const WindowLayout& layout, const QColor& f) {
    makeGraphSurface(layout.graph);
    const Rgb face{static_cast<uint8_t>(f.red()), static_cast<uint8_t>(f.green()), static_cast<uint8_t>(f.blue())};
    makerLogoSurface_ = loadLogo(QStringLiteral(":/logo_maker.png"), kMakerLogoHeight);
    productLogoSurface_ = loadLogo(QStringLiteral(":/logo_product.png"), kProductLogoHeight);
    recolourLogoSurface(Logo::Maker, *makerLogoSurface_, face);
    recolourLogoSurface(Logo::Product, *productLogoSurface_, face);
    // The three pictures cover their controls completely. Marked opaque, a
    // control repainting after a copy does not repaint the window behind it,
    // whose paint handler would draw the graph again and so on forever.
    for (QWidget* w : {static_cast<QWidget*>(ui_.graph), static_cast<QWidget*>(ui_.makerLogo),
                       static_cast<QWidget*>(ui_.productLogo)})
        w->setAttribute(Qt::WA_OpaquePaintEvent, true);
}

PrintContext printContextOf(const ViewerState& state) {
    PrintContext ctx{state.record, state.view, state.layout.graph, state.selection, selectedFileLabel(state.list)};
    ctx.drag = &state.drag;
    ctx.markers = &markersToDraw(state);
    ctx.words = coreWordsU16;
    return ctx;
}

void WindowDrawing::makeGraphSurface(const GraphGeometry& g) {
    // At the graph control's device pixel ratio, so that the block copy
    // into the control is one to one on the screen's pixels.
    graphSurface_ = std::make_unique<QtSurface>(std::max(1, g.graphWidth), std::max(1, g.graphHeight),
                                                ui_.graph->devicePixelRatioF());
    clearGraphSurface(*graphSurface_);
}

std::optional<DrawnFrame> WindowDrawing::drawGraph(const ViewerState& state, const ViewUpdate& frame, Clock& clock) {
    if (!graphSurface_) return std::nullopt;
    // The window went to a screen of another ratio since the last frame.
    if (graphSurface_->ratio() != (ui_.graph->devicePixelRatioF())) makeGraphSurface(state.layout.graph);
    GraphRenderContext ctx{*graphSurface_,     &ui_.graph->surface(), state.record, state.view,
                           state.layout.graph, state.selection,       &clock};
    ctx.markers = &markersToDraw(state);
    ctx.words = coreWordsU16;
    return renderGraph(ctx, frame);
}

void WindowDrawing::paintLogos(const WindowLayout& layout) {
    if (!makerLogoSurface_ || !productLogoSurface_) return;
    LogoSurfaces logos;
    logos.productLogo = productLogoSurface_.get();
    logos.makerLogo = makerLogoSurface_.get();
    logos.productTarget = &ui_.productLogo->surface();
    logos.makerTarget = &ui_.makerLogo->surface();
    logos.productSize = layout.productLogo;
    logos.makerSize = layout.makerLogo;
    vx31::paintLogos(logos);
}

}  // namespace vx31
