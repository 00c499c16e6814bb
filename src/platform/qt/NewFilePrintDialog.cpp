// SPDX-License-Identifier: Apache-2.0
#include "platform/qt/NewFilePrintDialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>

#include "platform/PathEntry.h"

namespace vx31 {

namespace {
// Qt's dialog sends its buttons' "accepted" to this private slot, which
// checks the fields (asking "overwrite?", probing the file) and accepts.
constexpr const char* kQtCheck = "_q_checkFields";
}  // namespace

NewFilePrintDialog::NewFilePrintDialog(QPrinter* printer, QWidget* parent, std::function<void(const QString&)> existing)
    : QPrintDialog(printer, parent), existing_(std::move(existing)) {
    auto* buttons = findChild<QDialogButtonBox*>();
    if (!buttons || !existing_) return;
    // Our look at the name comes first; Qt's check follows when it passes.
    if (!disconnect(buttons, SIGNAL(accepted()), this, SLOT(_q_checkFields()))) return;
    connect(buttons, &QDialogButtonBox::accepted, this, &NewFilePrintDialog::checkName);
    hooked_ = true;
}

bool namesExistingEntry(const QString& name) {
    if (name.isEmpty()) return false;
        // A folder is left to Qt's own check ("is a directory").
#if defined(_WIN32)
    const std::string native = name.toStdString();  // the platform takes UTF-8 there
#else
    const std::string native = QFile::encodeName(name).toStdString();
#endif
    return entryAt(native) == EntryKind::Other;
}

bool NewFilePrintDialog::suggestFile(const QString& path) {
    auto* field = findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!field) return false;
    field->setText(path);
    return true;
}

void NewFilePrintDialog::checkName() {
    // Qt's name field ("filename" in its form) is enabled only while the PDF
    // printer is chosen; paper printers pass on untouched.
    auto* field = findChild<QLineEdit*>(QStringLiteral("filename"));
    if (field && field->isEnabled() && namesExistingEntry(field->text())) {
        existing_(field->text());
        field->setFocus();
        field->selectAll();
        return;
    }
    QMetaObject::invokeMethod(this, kQtCheck);
}

}  // namespace vx31
