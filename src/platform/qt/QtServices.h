// SPDX-License-Identifier: Apache-2.0
#pragma once
// Window and system services on Qt (dialogs, message boxes, cursor, event
// pump) and the system's own file system (NativeFileSystem: files, folders)
// and clock.

#include <QPointer>
#include <QWidget>

class QPrintDialog;
class QPrinter;

#include "platform/NativeFileSystem.h"
#include "platform/qt/LastFolder.h"
#include "platform/qt/RememberedTexts.h"

namespace vx31 {

class QtServices : public SystemServices, public NativeFileSystem {
public:
    // `settingsFile`: where the dialogs' last folder is kept (empty: the
    // user's settings of the viewer).
    explicit QtServices(QWidget* parent = nullptr, QString settingsFile = {})
        : parent_(parent), lastFolder_(settingsFile), remembered_(std::move(settingsFile)) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    using SystemServices::messageBox;
    MessageBoxResult messageBox(std::u16string_view text, const std::optional<std::u16string>& caption,
                                MessageBoxType type) override;
    // The core's messages in the viewer's language (CoreWords.h).
    MessageWording wording() override;
    std::vector<std::u16string> openFileDialog(std::u16string_view filter, bool multiSelect) override;
    std::optional<std::u16string> saveFileDialog(std::u16string_view filter, std::u16string_view startPath) override;
    std::unique_ptr<PrintJob> printDialog() override;
    std::unique_ptr<PrintJob> printDialogToNewFile(const ExistingFileNotice& existing,
                                                   std::u16string_view suggestedName = {}) override;
    std::vector<std::u16string> rememberedTexts(std::string_view key) override { return remembered_.texts(key); }
    void rememberTexts(std::string_view key, const std::vector<std::u16string>& texts) override {
        remembered_.remember(key, texts);
    }
    Clock& clock() override { return clock_; }
    void setBusyCursor(bool busy) override;
    void processPendingEvents() override;

    // The caption of boxes without one of their own: the program file's
    // base name.
    static QString applicationName();

private:
    QPointer<QWidget> parent_;
    LastFolder lastFolder_;
    RememberedTexts remembered_;
    SystemClock clock_;
};

// "name(*.a;*.b)|*.a;*.b||" to Qt's "name(*.a *.A *.b *.B)" filters. Both
// letter cases are listed because Linux file names are case-sensitive while
// the device writes upper-case names.
QStringList qtFiltersFrom(std::u16string_view filter);

// The window title of a message box: the program's name when the caller
// gives none, a title that shows empty for an empty caption.
QString boxTitle(const std::optional<std::u16string>& caption);

// The print dialog's options: one page, printers and Qt's PDF printer.
void configurePrintDialog(QPrintDialog& dlg);

// The job for the printer the dialog set up, on landscape A4: the printer
// itself for paper; for the PDF printer a job that draws into memory and
// creates the file through `files` (see QtPdfFileJob.h).
std::unique_ptr<PrintJob> printJobFor(std::unique_ptr<QPrinter> printer, FileSystem& files);

}  // namespace vx31
