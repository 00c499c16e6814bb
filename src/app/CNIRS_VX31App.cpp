// SPDX-License-Identifier: Apache-2.0
#include "app/CNIRS_VX31App.h"

#include <QDir>
#include <QFontDatabase>
#include <QMessageBox>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

#include "app/CNIRS_VX31Dlg.h"
#include "app/LaunchArguments.h"
#include "app/ViewerPlatform.h"
#include "platform/Text.h"
#include "platform/qt/BundledFonts.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtTranslations.h"

namespace vx31 {

namespace {

using NativeString = std::filesystem::path::string_type;

// A name in the system's form and the viewer's UTF-16, both ways without
// loss: wchar_t is a UTF-16 unit on Windows; elsewhere names are bytes.
std::u16string fromNativeString(const NativeString& name) {
#if defined(_WIN32)
    return std::u16string(name.begin(), name.end());
#else
    return pathFromNative(name);
#endif
}

NativeString toNativeString(const std::u16string& name) {
#if defined(_WIN32)
    return NativeString(name.begin(), name.end());
#else
    return pathToNative(name);
#endif
}

}  // namespace

std::vector<std::u16string> commandLinePaths(const std::vector<NativeString>& arguments,
                                             const NativeString& workingDirectory) {
    std::vector<std::u16string> paths;
    for (const NativeString& a : arguments) {
        if (a.empty()) continue;
        std::filesystem::path p(a);
        if (p.is_relative()) p = std::filesystem::path(workingDirectory) / p;
        paths.push_back(fromNativeString(p.lexically_normal().native()));
    }
    return paths;
}

CNIRS_VX31App::CNIRS_VX31App(int& argc, char** argv) : QApplication(argc, argv) {
    // QApplication has taken its own options out of argv by now.
#if defined(_WIN32)
    // Qt rebuilds the remaining arguments from the wide command line.
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype k = 1; k < arguments.size(); ++k) rawArguments_.push_back(arguments[k].toStdWString());
#else
    for (int k = 1; k < argc; ++k) rawArguments_.emplace_back(argv[k]);
#endif
    setApplicationName(QStringLiteral("nirs-vx31"));
    loadBundledFonts();
    registerFontSubstitutions();
    // Before any window exists: every text is translated when it is made.
    std::vector<std::u16string> given;
    for (const NativeString& a : rawArguments_) given.push_back(fromNativeString(a));
    installLanguage(*this, chooseLanguage(parseLaunchArguments(given).language, languageSetting(), systemLanguage()));
}

int CNIRS_VX31App::InitInstance() {
    // The arguments keep their bytes (a file name need not be UTF-8); the
    // surrogate escapes of pathFromNative take them through UTF-16 intact.
    std::vector<std::u16string> given;
    for (const NativeString& a : rawArguments_) given.push_back(fromNativeString(a));
    const LaunchArguments launch = parseLaunchArguments(given);
    // Files named on the command line ("open with" of a file manager) are
    // made absolute against the folder the viewer was started in, before
    // the working directory may change.
    // No working directory (removed meanwhile): the names stay as given.
    std::error_code noFolder;
    const NativeString cwd = std::filesystem::current_path(noFolder).native();
    std::vector<NativeString> files;
    for (const std::u16string& f : launch.files) files.push_back(toNativeString(f));
    const std::vector<std::u16string> paths = commandLinePaths(files, cwd);
    if (launch.homeFolder && !QDir::setCurrent(QDir::homePath()))
        qWarning("cannot change to the home folder %s", qPrintable(QDir::homePath()));

    QtServices services;
    // The composition root: the services and the platform objects are
    // built here, once, and handed to the window.
    CNIRS_VX31Dlg dlg(services, makeSystemPlatform());
    services.setParent(&dlg);
    if (!dlg.OnInitDialog()) return 1;
    // The files are listed as one choice of the open dialog, and the first
    // is shown: what "Open" from a file manager asks for.
    if (!paths.empty()) dlg.openLaunchFiles(paths);
    dlg.exec();
    return refused_ ? 1 : 0;
}

bool CNIRS_VX31App::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        endRefused("out of memory");
    } catch (const std::system_error& e) {
        endRefused(e.code().message());
    }
    return false;
}

void CNIRS_VX31App::endRefused(const std::string& cause) {
    // Once: the message box's own events come through here as well.
    if (refused_) return;
    refused_ = true;
    std::fprintf(stderr, "nirs-vx31: the system refused what a command needed (%s); the viewer ends\n", cause.c_str());
    try {
        QMessageBox::critical(
            nullptr, applicationName(),
            QCoreApplication::translate("CNIRS_VX31App",
                                        "システムが必要なものを与えなかったため、ビューアを終了します（%1）。")
                .arg(QString::fromStdString(cause)));
    } catch (...) {
        // Told on standard error already; the box needed what is missing.
    }
    QCoreApplication::exit(1);
}

}  // namespace vx31
