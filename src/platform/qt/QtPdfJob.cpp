// SPDX-License-Identifier: Apache-2.0
#include "platform/qt/QtPdfJob.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

namespace vx31 {

// Paints pages through a QPdfWriter into a memory buffer and gives out the bytes once the document
// has ended. The surface is made on first use with the writer's resolution and serves the
// following pages too, so resolution and layout have to be set before startPage() or surface().
QtPdfJob::QtPdfJob(int dpi)
    : QtPdfJob(
          QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter),
          dpi) {}

QtPdfJob::QtPdfJob(const QPageLayout& layout, int dpi) : buffer_(std::make_unique<QBuffer>()) {
    buffer_->open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(buffer_.get());
    writer_->setResolution(dpi);
    writer_->setPageLayout(layout);
}

QtPdfJob::~QtPdfJob() {
    // The surface paints on the writer, so it is finished while writer and buffer still exist.
    if (surface_) surface_->finish();
}

DrawingSurface& QtPdfJob::surface() {
    if (!surface_) surface_ = makePageSurface(writer_.get(), writer_->resolution());
    return *surface_;
}

bool QtPdfJob::startDocument(std::u16string_view name) {
    writer_->setTitle(QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())));
    return true;
}

bool QtPdfJob::startPage() {
    // The writer already begins on its first page, so newPage() is needed from the second on.
    if (!firstPage_ && !writer_->newPage()) return false;
    firstPage_ = false;
    surface();
    return true;
}

bool QtPdfJob::endPage() { return true; }

bool QtPdfJob::endDocument() {
    // Ending the painter completes the PDF in the buffer.
    if (surface_) surface_->finish();
    surface_.reset();
    buffer_->close();
    bytes_ = buffer_->data();
    return !bytes_.isEmpty();
}

void QtPdfJob::abortDocument() {
    surface_.reset();
    bytes_.clear();
}

}  // namespace vx31
