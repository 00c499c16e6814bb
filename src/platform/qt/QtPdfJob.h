// SPDX-License-Identifier: Apache-2.0
#pragma once
// A print job that draws the page as a PDF into memory (QPdfWriter on a
// buffer). The caller writes the finished bytes through the safe file
// writer, so a PDF is never written piecewise into its final name and a
// full disk can never leave a truncated PDF that looks finished.

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPdfWriter>
#include <memory>

#include "platform/SystemServices.h"
#include "platform/qt/QtSurface.h"

namespace vx31 {

class QtPdfJob : public PrintJob {
public:
    // One landscape A4 page at `dpi`, the page starting at the paper's corner
    // (a PDF has no unprintable border).
    explicit QtPdfJob(int dpi);
    // A page of `layout` at `dpi`: the page a printer set up that way would
    // print, painted from the corner of its printable area as a printer is.
    QtPdfJob(const QPageLayout& layout, int dpi);
    ~QtPdfJob() override;

    DrawingSurface& surface() override;
    bool startDocument(std::u16string_view name) override;
    bool startPage() override;
    bool endPage() override;
    bool endDocument() override;
    void abortDocument() override;

    // The PDF after endDocument(); empty before, or when the job was aborted.
    const QByteArray& bytes() const { return bytes_; }

    QPdfWriter& writer() { return *writer_; }

private:
    QByteArray bytes_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QtSurface> surface_;
    bool firstPage_ = true;
};

}  // namespace vx31
