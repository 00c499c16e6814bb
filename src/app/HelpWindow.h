// SPDX-License-Identifier: Apache-2.0
#pragma once
// The help window (F1, "ヘルプ" in the plot's menu): the user guide in the
// window's language, rendered from the Markdown embedded in the program with
// its pictures, and the program's name, version and licence, whose full text
// and the notices of the libraries built in are a tab of their own. Non-modal;
// HelpController keeps the one instance.

#include <QDialog>
#include <QUrl>
#include <functional>

class QTabWidget;
class QTextDocument;
class QTextBrowser;
class QPlainTextEdit;
class QPushButton;

namespace vx31 {

// Where the embedded documentation lives: the guide's relative links and
// pictures resolve against it.
inline constexpr char kEmbeddedDocs[] = "qrc:/docs/";

// The embedded guide in the language the window's texts are translated to.
QUrl userGuideUrl();

// What following a link of the guide does: a chapter or picture embedded in
// the program is shown in the window, a web or mail address goes to the
// system's browser, anything else (a file the program does not carry) is
// left alone, so a link never blanks the window.
enum class HelpLink { Show, OpenExternally, Ignore };
HelpLink helpLinkAction(const QUrl& resolved);

// Gives every heading of a rendered chapter the anchor a link "#name"
// names, as the chapters' links are written for any Markdown viewer:
// lower case, punctuation dropped, spaces turned into hyphens, a repeated
// heading's anchor numbered (-1, -2, …). Qt's Markdown reader makes none.
void addHeadingAnchors(QTextDocument& document);

class HelpWindow : public QDialog {
public:
    // `openExternally` hands a web address to the system (QDesktopServices
    // in the viewer, a recorder in tests).
    HelpWindow(std::function<void(const QUrl&)> openExternally, QWidget* parent);

    QTextBrowser* guide() const { return guide_; }
    QPlainTextEdit* licence() const { return licence_; }
    QTabWidget* tabs() const { return tabs_; }
    // Follows a link of the shown page (relative to it) as a click does.
    void follow(const QUrl& link);

private:
    std::function<void(const QUrl&)> openExternally_;
    QTabWidget* tabs_ = nullptr;
    QTextBrowser* guide_ = nullptr;
    QPlainTextEdit* licence_ = nullptr;
    QPushButton* back_ = nullptr;
};

}  // namespace vx31
