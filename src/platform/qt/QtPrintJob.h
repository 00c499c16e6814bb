// SPDX-License-Identifier: Apache-2.0
#pragma once
// A print job on a QPrinter: the page is a QtSurface in device pixels.

#include <QPrinter>
#include <memory>

#include "platform/SystemServices.h"
#include "platform/qt/QtSurface.h"

namespace vx31 {

class QtPrintJob : public PrintJob {
public:
    explicit QtPrintJob(std::unique_ptr<QPrinter> printer);
    ~QtPrintJob() override;

    DrawingSurface& surface() override;
    bool startDocument(std::u16string_view name) override;
    bool startPage() override;
    bool endPage() override;
    bool endDocument() override;
    void abortDocument() override;

    QPrinter& printer() { return *printer_; }

    // Landscape A4 through the printer's page layout, keeping its margins.
    // False when the printer refuses it; the job then prints on the page the
    // printer has.
    bool useLandscapeA4();

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QtSurface> surface_;
    bool pageOpen_ = false;
    bool firstPage_ = true;
};

}  // namespace vx31
