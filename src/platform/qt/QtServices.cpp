// SPDX-License-Identifier: Apache-2.0
#include "platform/qt/QtServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QThread>

#include "platform/qt/CoreWords.h"
#include "platform/qt/NewFilePrintDialog.h"
#include "platform/qt/QtPaths.h"
#include "platform/qt/QtPdfFileJob.h"
#include "platform/qt/QtPrintJob.h"

namespace vx31 {

namespace {

// A name without a folder: a suggestion, not a place.
bool isBareName(std::u16string_view path) { return path.find_first_of(u"/\\") == std::u16string_view::npos; }

QString qs(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

QString QtServices::applicationName() {
    const QString path = QCoreApplication::applicationFilePath();
    if (!path.isEmpty()) return QFileInfo(path).completeBaseName();
    return QStringLiteral("nirs-vx31");
}

MessageWording QtServices::wording() { return coreWordsU16; }

QString boxTitle(const std::optional<std::u16string>& caption) {
    if (!caption) return QtServices::applicationName();
    // Qt puts the application's name in place of an empty window title; a
    // single space is a title that shows nothing.
    if (caption->empty()) return QStringLiteral(" ");
    return qs(*caption);
}

MessageBoxResult QtServices::messageBox(std::u16string_view text, const std::optional<std::u16string>& caption,
                                        MessageBoxType type) {
    QMessageBox box(parent_);
    box.setWindowTitle(boxTitle(caption));
    box.setText(qs(text));
    switch (type) {
        case MessageBoxType::Ok:
            box.setIcon(QMessageBox::NoIcon);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MessageBoxType::YesNo:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MessageBoxType::YesNoCancel:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    const int r = box.exec();
    switch (r) {
        case QMessageBox::Yes:
            return MessageBoxResult::Yes;
        case QMessageBox::No:
            return MessageBoxResult::No;
        case QMessageBox::Ok:
            return MessageBoxResult::Ok;
        default:
            return MessageBoxResult::Cancel;
    }
}

QStringList qtFiltersFrom(std::u16string_view filter) {
    QStringList out;
    const QStringList parts = qs(filter).split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QString name = parts[i];
        const int paren = name.indexOf(QLatin1Char('('));
        if (paren >= 0) name = name.left(paren);
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << p.toLower();
            if (p.toUpper() != p.toLower()) patterns << p.toUpper();
        }
        out << QStringLiteral("%1(%2)").arg(name, patterns.join(QLatin1Char(' ')));
    }
    return out;
}

std::vector<std::u16string> QtServices::openFileDialog(std::u16string_view filter, bool multiSelect) {
    QFileDialog dlg(parent_);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dlg.setNameFilters(qtFiltersFrom(filter));
    dlg.setDirectory(lastFolder_.startFolder());
    std::vector<std::u16string> out;
    if (dlg.exec() != QDialog::Accepted) return out;
    for (const QString& f : dlg.selectedFiles()) out.push_back(pathFromQt(QFileInfo(f).absoluteFilePath()));
    if (!dlg.selectedFiles().isEmpty()) lastFolder_.remember(QFileInfo(dlg.selectedFiles().front()).absoluteFilePath());
    return out;
}

std::optional<std::u16string> QtServices::saveFileDialog(std::u16string_view filter, std::u16string_view startPath) {
    QFileDialog dlg(parent_);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters(qtFiltersFrom(filter));
    if (startPath.empty()) {
        dlg.setDirectory(lastFolder_.startFolder());
    } else if (isBareName(startPath)) {
        // A suggested name, in the folder the dialog starts in anyway.
        dlg.setDirectory(lastFolder_.startFolder());
        dlg.selectFile(qs(startPath));
    } else {
        // Folder and name of the path given, the name ready to be edited.
        const QFileInfo start(qs(startPath));
        dlg.setDirectory(start.absolutePath());
        dlg.selectFile(start.fileName());
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = QFileInfo(dlg.selectedFiles().first()).absoluteFilePath();
    lastFolder_.remember(chosen);
    return pathFromQt(chosen);
}

void configurePrintDialog(QPrintDialog& dlg) {
    // One page of the whole graph: no selection, no page range.
    dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // Qt's PDF printer is this option: on a machine without a configured
    // printer it is the only way to print at all.
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
}

std::unique_ptr<PrintJob> QtServices::printDialog() { return printDialogToNewFile({}); }

std::unique_ptr<PrintJob> QtServices::printDialogToNewFile(const ExistingFileNotice& existing,
                                                           std::u16string_view suggestedName) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    std::function<void(const QString&)> refuse;
    if (existing)
        refuse = [&existing](const QString& name) { existing(pathFromQt(QFileInfo(name).absoluteFilePath())); };
    // The job's name on a paper printer too.
    if (!suggestedName.empty()) printer->setDocName(QFileInfo(qs(suggestedName)).completeBaseName());
    NewFilePrintDialog dlg(printer.get(), parent_, std::move(refuse));
    configurePrintDialog(dlg);
    if (!suggestedName.empty()) dlg.suggestFile(QDir(lastFolder_.startFolder()).filePath(qs(suggestedName)));
    // The refusal's box belongs to the print dialog, on top of it.
    const QPointer<QWidget> owner = parent_;
    parent_ = &dlg;
    const int answer = dlg.exec();
    parent_ = owner;
    if (answer != QDialog::Accepted) return nullptr;
    // A PDF's folder is the folder last used, as a save dialog's is.
    if (printsToFile(*printer)) lastFolder_.remember(QFileInfo(printer->outputFileName()).absoluteFilePath());
    return printJobFor(std::move(printer), *this);
}

std::unique_ptr<PrintJob> printJobFor(std::unique_ptr<QPrinter> printer, FileSystem& files) {
    auto job = std::make_unique<QtPrintJob>(std::move(printer));
    job->useLandscapeA4();
    if (!printsToFile(job->printer())) return job;
    // The printer only lends its page set-up; nothing is ever painted on it,
    // so it never opens the file itself.
    return std::make_unique<QtPdfFileJob>(job->printer(), files);
}

void QtServices::setBusyCursor(bool busy) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtServices::processPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // A device wait calls this in a loop; a millisecond's rest keeps it from
    // spinning a core for seconds while the window stays responsive.
    QThread::msleep(1);
}

}  // namespace vx31
