// SPDX-License-Identifier: Apache-2.0
#include "platform/qt/QtPdfFileJob.h"

#include <QFileInfo>
#include <cerrno>
#include <vector>

#include "platform/qt/QtPaths.h"

namespace vx31 {

// Prints to a PDF file by drawing in memory and passing the finished bytes to the file system in
// one call at the end. The constructor takes over the printer's settings and fixes the absolute
// path, and result_ reads ECANCELED until the document has ended.
bool printsToFile(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
}

QtPdfFileJob::QtPdfFileJob(const QPrinter& printer, FileSystem& files)
    : pdf_(printer.pageLayout(), printer.resolution()),
      files_(files),
      path_(pathFromQt(QFileInfo(printer.outputFileName()).absoluteFilePath())) {
    pdf_.writer().setCreator(printer.creator());
    pdf_.writer().setPdfVersion(printer.pdfVersion());
}

bool QtPdfFileJob::endDocument() {
    // When drawing fails, the file system is not called and the result becomes EIO.
    if (!pdf_.endDocument()) {
        result_ = {EIO, "the page could not be drawn"};
        return false;
    }
    const QByteArray& pdf = pdf_.bytes();
    result_ = files_.writeNewFileDetailed(path_, std::vector<uint8_t>(pdf.constBegin(), pdf.constEnd()));
    return result_.ok();
}

void QtPdfFileJob::abortDocument() {
    pdf_.abortDocument();
    result_ = {ECANCELED, "the document was aborted"};
}

}  // namespace vx31
