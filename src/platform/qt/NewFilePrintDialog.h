// SPDX-License-Identifier: Apache-2.0
#pragma once
// The print dialog of a command that never replaces a file. When the PDF
// printer is chosen, Qt's dialog checks the file name on "印刷" itself: an
// existing file gets the question "overwrite?", and a name that does not
// exist is probed by opening it for appending and removing it again, which
// follows a link planted at the name and leaves an empty file where it
// points. Neither fits a writer that never replaces: this dialog looks at
// the name first (without following a link) and refuses an existing entry
// before Qt's check runs, keeping the dialog open for another name.

#include <QPrintDialog>
#include <functional>

namespace vx31 {

class NewFilePrintDialog : public QPrintDialog {
public:
    // `existing` is called with the name typed (as Qt has it) of an entry
    // that exists already; it tells the user.
    NewFilePrintDialog(QPrinter* printer, QWidget* parent, std::function<void(const QString&)> existing);

    // Whether the dialog's own check of the name was put behind ours. False
    // when this Qt's dialog is built differently; it then checks alone.
    bool checksNamesFirst() const { return hooked_; }

    // The file the PDF printer offers (a full path) instead of Qt's own
    // print.pdf in the home or working folder. Returns false when this Qt's
    // dialog has no name field to put it in.
    bool suggestFile(const QString& path);

private:
    void checkName();

    std::function<void(const QString&)> existing_;
    bool hooked_ = false;
};

// Whether `name` (relative to the working directory, as Qt's dialog takes
// it) is an entry other than a folder, a link counting as itself.
bool namesExistingEntry(const QString& name);

}  // namespace vx31
