#include "platform/qt/QtServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QThread>

#include "platform/qt/QtPaths.h"
#include "platform/qt/QtPrintJob.h"

namespace vx31 {

namespace {
QString qs(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

QString QtServices::applicationName() {
    const QString path = QCoreApplication::applicationFilePath();
    if (!path.isEmpty()) return QFileInfo(path).completeBaseName();
    return QStringLiteral("nirs-vx31");
}

MessageBoxResult QtServices::messageBox(std::u16string_view text, const std::optional<std::u16string>& caption,
                                        MessageBoxType type) {
    QMessageBox box(parent_);
    box.setWindowTitle(caption ? qs(*caption) : applicationName());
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
    std::vector<std::u16string> out;
    if (dlg.exec() != QDialog::Accepted) return out;
    for (const QString& f : dlg.selectedFiles()) out.push_back(pathFromQt(QFileInfo(f).absoluteFilePath()));
    return out;
}

std::optional<std::u16string> QtServices::saveFileDialog(std::u16string_view filter) {
    QFileDialog dlg(parent_);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters(qtFiltersFrom(filter));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return pathFromQt(QFileInfo(dlg.selectedFiles().first()).absoluteFilePath());
}

std::unique_ptr<PrintJob> QtServices::printDialog() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dlg(printer.get(), parent_);
    // One page of the whole graph: no selection, no page range, no file.
    dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dlg.exec() != QDialog::Accepted) return nullptr;
    auto job = std::make_unique<QtPrintJob>(std::move(printer));
    job->useLandscapeA4();
    return job;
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
