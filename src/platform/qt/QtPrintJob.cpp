// SPDX-License-Identifier: Apache-2.0
#include "platform/qt/QtPrintJob.h"

#include <QPageLayout>

namespace vx31 {

// Runs a print job on a QPrinter it owns. useLandscapeA4() belongs before the first page, as it
// drops the surface; surface() then makes one on demand with the printer's resolution, and the
// pages share it until the document ends or is aborted.
QtPrintJob::QtPrintJob(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

bool QtPrintJob::useLandscapeA4() {
    QPageLayout layout = printer_->pageLayout();
    layout.setPageSize(QPageSize(QPageSize::A4));
    layout.setOrientation(QPageLayout::Landscape);
    surface_.reset();  // the page size of a surface made earlier is stale
    return printer_->setPageLayout(layout);
}

QtPrintJob::~QtPrintJob() {
    if (surface_) surface_->finish();
}

DrawingSurface& QtPrintJob::surface() {
    if (!surface_) surface_ = makePageSurface(printer_.get(), printer_->resolution());
    return *surface_;
}

bool QtPrintJob::startDocument(std::u16string_view name) {
    printer_->setDocName(QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())));
    return true;
}

bool QtPrintJob::startPage() {
    // Painting begins on a first page already, and a newPage() there would put out a blank sheet.
    if (!firstPage_) printer_->newPage();
    firstPage_ = false;
    pageOpen_ = true;
    surface();
    return true;
}

bool QtPrintJob::endPage() {
    pageOpen_ = false;
    return true;
}

bool QtPrintJob::endDocument() {
    // Finishing ends the painting, which lets the printer complete the job.
    if (surface_) surface_->finish();
    surface_.reset();
    return true;
}

void QtPrintJob::abortDocument() {
    printer_->abort();
    surface_.reset();
}

}  // namespace vx31
