// SPDX-License-Identifier: Apache-2.0
#pragma once
// The print job of Qt's PDF printer. Left to itself, QPrinter writes the PDF
// into the chosen file as it goes: it replaces a file of that name, writes
// through a link planted there and leaves a truncated PDF on a full disk.
// This job draws the page the printer would print into memory instead
// (QtPdfJob, with the printer's page layout and resolution) and, when the
// document ends, creates the file through the safe file writer: complete or
// not at all, never over an existing file.

#include <QPrinter>
#include <string>

#include "platform/SystemServices.h"
#include "platform/qt/QtPdfJob.h"

namespace vx31 {

// Whether the printer chosen in the print dialog writes a file (the PDF
// printer) instead of printing on paper.
bool printsToFile(const QPrinter& printer);

class QtPdfFileJob : public PrintJob {
public:
    // Takes page layout, resolution, creator and file name from `printer` as
    // the print dialog left it; `printer` itself is never painted on.
    QtPdfFileJob(const QPrinter& printer, FileSystem& files);

    DrawingSurface& surface() override { return pdf_.surface(); }
    bool startDocument(std::u16string_view name) override { return pdf_.startDocument(name); }
    bool startPage() override { return pdf_.startPage(); }
    bool endPage() override { return pdf_.endPage(); }
    // Completes the PDF in memory and creates the file; false when the file
    // was not made (outputResult() says why).
    bool endDocument() override;
    void abortDocument() override;

    std::u16string outputFile() const override { return path_; }
    FileWriteResult outputResult() const override { return result_; }

private:
    QtPdfJob pdf_;
    FileSystem& files_;
    std::u16string path_;
    // Until the document has ended nothing is written.
    FileWriteResult result_{ECANCELED, "the document was not finished"};
};

}  // namespace vx31
