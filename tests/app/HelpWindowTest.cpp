// SPDX-License-Identifier: Apache-2.0
// The help window as a user reaches it: F1 in the main window and the plot
// menu's last entry show one window with the guide in the window's
// language, its pictures loaded from the program itself, links that never
// blank it, and the licence with the notices of the libraries built in.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <fstream>
#include <sstream>

#include "DialogFixture.h"
#include "app/HelpController.h"
#include "app/HelpWindow.h"
#include "app/PlotMenuController.h"
#include "platform/qt/QtTranslations.h"

using namespace vx31;

namespace {

std::string sourceFile(const std::string& relative) {
    std::ifstream in(std::string(VX31_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first heading of a chapter, as the rendered page shows it.
QString firstHeading(const std::string& markdown) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^#+ +(.+?) *$"), QRegularExpression::MultilineOption)
            .match(QString::fromStdString(markdown));
    return m.captured(1);
}

// The pictures a chapter links (![text](target)), as written.
QStringList linkedImages(const std::string& markdown) {
    QStringList out;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral(R"(!\[[^\]]*\]\(([^)\s]+)[^)]*\))"))
                                             .globalMatch(QString::fromStdString(markdown));
    while (it.hasNext()) out << it.next().captured(1);
    return out;
}

// The pictures the rendered page holds, each with whether it loads.
std::vector<std::pair<QString, bool>> shownImages(QTextDocument& document) {
    std::vector<std::pair<QString, bool>> out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
            if (!format.isValid()) continue;
            const QVariant data = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
            const QImage image = data.userType() == QMetaType::QByteArray ? QImage::fromData(data.toByteArray())
                                                                          : qvariant_cast<QImage>(data);
            out.emplace_back(format.name(), !image.isNull());
        }
    return out;
}

class HelpWindowTest : public test::DialogFixture<> {
protected:
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w)) w->close();
        DialogFixture::TearDown();
        removeInstalledLanguage();
    }
    void startShown() {
        startDialog();
        dlg->show();
    }
    // F1 as the keyboard delivers it, to the control that has the focus in
    // the active main window.
    void pressF1() {
        QApplication::setActiveWindow(dlg.get());
        QApplication::processEvents();
        QWidget* list = dlg->control(IDC_LIST);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F1);
        QApplication::processEvents();
    }
    HelpWindow* help() { return dlg->plotMenu().help().window(); }
    int helpWindows() { return static_cast<int>(dlg->findChildren<HelpWindow*>().size()); }
    void expectGuide(const std::string& file) {
        ASSERT_NE(help(), nullptr) << "no help window";
        EXPECT_TRUE(help()->isVisible());
        EXPECT_EQ(help()->guide()->source(), QUrl(QStringLiteral("qrc:/docs/") + QString::fromStdString(file)));
        const QString heading = firstHeading(sourceFile("docs/" + file));
        ASSERT_FALSE(heading.isEmpty()) << file << " has no heading";
        EXPECT_TRUE(help()->guide()->toPlainText().contains(heading)) << "the page is not the rendered " << file;
    }
};

// Guards: F1 not reaching the window while a control has the focus, the
// wrong language's guide, and a second F1 stacking a second window.
TEST_F(HelpWindowTest, F1ShowsOneHelpWindowWithTheJapaneseGuide) {
    startShown();
    pressF1();
    expectGuide("user-guide.ja.md");
    HelpWindow* first = help();
    first->hide();
    pressF1();
    EXPECT_EQ(help(), first);
    EXPECT_TRUE(first->isVisible()) << "a second F1 leaves the closed window closed";
    pressF1();
    EXPECT_EQ(helpWindows(), 1);
}

TEST_F(HelpWindowTest, InEnglishF1ShowsTheEnglishGuide) {
    ASSERT_TRUE(installLanguage(test::ensureApp(), Language::English));
    startShown();
    pressF1();
    expectGuide("user-guide.md");
}

// Guards the menu's entry missing, misplaced or opening another window than F1.
TEST_F(HelpWindowTest, ThePlotMenusLastEntryShowsTheSameWindow) {
    startShown();
    QMenu* menu = rightClickAt(200);
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->actions().isEmpty());
    QAction* last = menu->actions().last();
    EXPECT_EQ(last->text(), QStringLiteral("ヘルプ"));
    last->trigger();
    menu->close();
    QApplication::processEvents();
    expectGuide("user-guide.ja.md");
    pressF1();
    EXPECT_EQ(helpWindows(), 1);
}

// Guards pictures missing from the program's resources or resolved against
// the wrong folder: every picture each guide links is on its page and loads.
TEST_F(HelpWindowTest, EveryPictureEachGuideLinksLoads) {
    for (const char* file : {"user-guide.ja.md", "user-guide.md"}) {
        HelpWindow window(nullptr, nullptr);
        window.guide()->setSource(QUrl(QStringLiteral("qrc:/docs/") + QString::fromLatin1(file)),
                                  QTextDocument::MarkdownResource);
        const QStringList linked = linkedImages(sourceFile(std::string("docs/") + file));
        const auto shown = shownImages(*window.guide()->document());
        EXPECT_EQ(static_cast<int>(shown.size()), linked.size()) << file;
        for (const auto& [name, loads] : shown) EXPECT_TRUE(loads) << file << ": " << name.toStdString();
    }
}

// Guards a link blanking the page: a chapter the program carries opens in
// the window, a web address goes to the browser, anything else is ignored.
TEST_F(HelpWindowTest, LinksOpenEmbeddedChaptersAndNeverBlankThePage) {
    std::vector<QUrl> opened;
    HelpWindow window([&](const QUrl& url) { opened.push_back(url); }, nullptr);
    const QUrl japanese(QStringLiteral("qrc:/docs/user-guide.ja.md"));
    const QUrl english(QStringLiteral("qrc:/docs/user-guide.md"));
    window.guide()->setSource(japanese, QTextDocument::MarkdownResource);
    const QString page = window.guide()->toPlainText();

    struct Case {
        const char* link;
        QUrl shownAfter;
        bool external;
    };
    for (const Case& c :
         {Case{"no-such-chapter.md", japanese, false}, Case{"../README.md", japanese, false},
          Case{"images/window.png", japanese, false}, Case{"https://example.org/a", japanese, true},
          Case{"user-guide.md#user-guide", QUrl(english.toString() + QStringLiteral("#user-guide")), false},
          Case{"user-guide.md", english, false}}) {
        opened.clear();
        window.follow(QUrl(QString::fromLatin1(c.link)));
        EXPECT_EQ(window.guide()->source(), c.shownAfter) << c.link;
        EXPECT_EQ(opened.size(), c.external ? 1u : 0u) << c.link;
        if (c.shownAfter == japanese) {
            EXPECT_EQ(window.guide()->toPlainText(), page) << c.link;
        }
    }
    // "Back" returns to the guide rendered as before, not as raw text.
    window.guide()->backward();
    window.guide()->backward();
    EXPECT_EQ(window.guide()->source(), japanese);
    EXPECT_EQ(window.guide()->toPlainText(), page);
}

// The anchors of a rendered page, in order.
QStringList anchorNames(QTextDocument& document) {
    QStringList out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            for (const QString& name : it.fragment().charFormat().anchorNames())
                if (!out.contains(name)) out << name;
    return out;
}

// Guards "#name" links that scroll nowhere: headings get the anchors the
// chapters' links are written with, Japanese ones and repeats included.
TEST_F(HelpWindowTest, HeadingsGetTheAnchorsLinksNameThemBy) {
    QTextDocument document;
    document.setMarkdown(
        QStringLiteral("# Moving average (N)\n\ntext\n\n## 統計の設定\n\n### Defaults: 5 s, 90 %\n\n"
                       "## Moving average (N)\n\n## x_y-z\n"));
    addHeadingAnchors(document);
    EXPECT_EQ(anchorNames(document), QStringList({QStringLiteral("moving-average-n"), QStringLiteral("統計の設定"),
                                                  QStringLiteral("defaults-5-s-90-"),
                                                  QStringLiteral("moving-average-n-1"), QStringLiteral("x_y-z")}));

    // The window gives the guide it shows its anchors.
    HelpWindow window(nullptr, nullptr);
    EXPECT_FALSE(anchorNames(*window.guide()->document()).isEmpty());
}

// Guards the licence text or the libraries' notices missing from the program.
TEST_F(HelpWindowTest, NamesTheLicenceAndShowsItsTextWithTheNotices) {
    HelpWindow window(nullptr, nullptr);
    const QString about = window.findChild<QLabel*>(QStringLiteral("helpAbout"))->text();
    EXPECT_TRUE(about.contains(QStringLiteral("Apache License 2.0"))) << about.toStdString();
    const QString version = QRegularExpression(QStringLiteral(R"(project\(nirs_vx31 VERSION ([0-9.]+))"))
                                .match(QString::fromStdString(sourceFile("CMakeLists.txt")))
                                .captured(1);
    ASSERT_FALSE(version.isEmpty());
    EXPECT_TRUE(about.contains(version)) << about.toStdString();
    const QString licence = window.licence()->toPlainText();
    for (const char* expected : {"Apache License", "Version 2.0, January 2004", "License: Apache-2.0",
                                 "Teunis van Beelen", "Niels Lohmann", "Henry Schreiner"})
        EXPECT_TRUE(licence.contains(QString::fromLatin1(expected))) << expected;
}

}  // namespace
