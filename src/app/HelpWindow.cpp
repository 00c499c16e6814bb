// SPDX-License-Identifier: Apache-2.0
#include "app/HelpWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

// The documentation is compiled into this static library (cmake/Docs.cmake);
// a static library's resources are registered only when asked for.
static void initDocsResources() { Q_INIT_RESOURCE(docs); }

namespace vx31 {

namespace {

// A resource that cannot be opened gives an empty string, so its text is left blank and the window
// still opens.
QString embeddedText(const QString& resource) {
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The screenshots are taken at full size; wider than the text column they
// would need a horizontal scroll, so they are shown at the column's width
// (the height follows the picture's proportions).
void fitImages(QTextDocument& document, int maxWidth) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            // A text fragment has no valid image format. An image that already has a width is
            // passed over, so running this again on the same document changes nothing.
            if (!format.isValid() || format.hasProperty(QTextFormat::ImageWidth)) continue;
            const QVariant data = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
            // The document may hold the picture as undecoded bytes or as an image; both become a
            // QImage here so that its real width can be read.
            const QImage image = data.userType() == QMetaType::QByteArray ? QImage::fromData(data.toByteArray())
                                                                          : qvariant_cast<QImage>(data);
            // With a limit of 720, a picture 1440 wide is set to 720, one 600 wide keeps its size,
            // and one that cannot be decoded is skipped.
            if (image.isNull() || image.width() <= maxWidth) continue;
            format.setWidth(maxWidth);
            // The width belongs to the format of the image's character, so that character has to
            // be selected before the new format can be applied.
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
}

// Builds the name that links in the guide use for a heading: "Zoom (x 2)" becomes "zoom-x-2".
// Letters of any script are kept, spaces become hyphens, and other punctuation is dropped.
QString headingSlug(const QString& heading) {
    QString slug;
    for (const QChar c : heading.toLower()) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            slug += c;
        else if (c == QLatin1Char(' '))
            slug += QLatin1Char('-');
    }
    return slug;
}

}  // namespace

// Names each heading by its slug so that fragment links have a target. Repeated headings are
// numbered in document order: three called "Files" become files, files-1 and files-2. The count
// starts afresh on each call, so a second pass gives the same names.
void addHeadingAnchors(QTextDocument& document) {
    QHash<QString, int> seen;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A block's length includes its separator, so a length of 1 is an empty heading with
        // nothing to carry an anchor.
        if (block.blockFormat().headingLevel() == 0 || block.length() <= 1) continue;
        QString name = headingSlug(block.text());
        const int repeat = seen[name]++;
        if (repeat > 0) name += QLatin1Char('-') + QString::number(repeat);
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorNames({name});
        // Merging adds the anchor and keeps the heading's own size and weight, which setting the
        // format would replace.
        cursor.mergeCharFormat(anchor);
    }
}

QUrl userGuideUrl() {
    // Needed before the existence check below, as this function can be called without a HelpWindow
    // having been made.
    initDocsResources();
    // The guide's file name is a text of the window, so the guide follows
    // the language of the rest of the window; a language without a guide
    // of its own gets the Japanese one.
    const QString name = QCoreApplication::translate("HelpWindow", "user-guide.ja.md");
    const QString own = QString::fromLatin1(kEmbeddedDocs) + name;
    // QFile looks resources up by a path starting with a colon, while the browser is given a URL,
    // so the name is joined to two different prefixes.
    return QUrl(QFile::exists(QStringLiteral(":/docs/") + name)
                    ? own
                    : QString::fromLatin1(kEmbeddedDocs) + QStringLiteral("user-guide.ja.md"));
}

// Sorts a link by its scheme, and expects it to be absolute already. Anything not recognised, such
// as a file link or an embedded page that does not exist, is ignored.
HelpLink helpLinkAction(const QUrl& resolved) {
    const QString scheme = resolved.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return HelpLink::OpenExternally;
    // For qrc:/docs/a.md the path is /docs/a.md, which is looked up as :/docs/a.md.
    if (scheme == QLatin1String("qrc") && resolved.path().endsWith(QLatin1String(".md")) &&
        QFile::exists(QLatin1Char(':') + resolved.path()))
        return HelpLink::Show;
    return HelpLink::Ignore;
}

HelpWindow::HelpWindow(std::function<void(const QUrl&)> openExternally, QWidget* parent)
    : QDialog(parent), openExternally_(std::move(openExternally)) {
    initDocsResources();
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QCoreApplication::translate("HelpWindow", "ヘルプ"));
    setModal(false);
    // Not the main window's small face of the original template: the guide
    // is read at length, in the system's own font.
    setFont(QApplication::font());

    auto* about = new QLabel(
        QStringLiteral("<b>%1</b> (nirs-vx31) ")
                .arg(QCoreApplication::translate("CNIRS_VX31Dlg", "NIRS解析プログラム Orvek").toHtmlEscaped()) +
            QCoreApplication::translate("HelpWindow", "バージョン %1").arg(QStringLiteral(VX31_VERSION)) +
            QStringLiteral("<br>") +
            QCoreApplication::translate("HelpWindow",
                                        "ライセンス: %1（全文と組み込んだライブラリの著作権表示は「ライセンス」タブ）")
                .arg(QStringLiteral("Apache License 2.0")),
        this);
    about->setObjectName(QStringLiteral("helpAbout"));
    about->setTextInteractionFlags(Qt::TextSelectableByMouse);

    guide_ = new QTextBrowser(this);
    guide_->setObjectName(QStringLiteral("helpGuide"));
    // The browser must not open links itself; each click arrives through anchorClicked and follow
    // decides what happens.
    guide_->setOpenLinks(false);
    back_ = new QPushButton(QCoreApplication::translate("HelpWindow", "戻る"), this);
    back_->setEnabled(false);
    connect(back_, &QPushButton::clicked, guide_, &QTextBrowser::backward);
    connect(guide_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(guide_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { follow(link); });
    // Runs for the first page, for followed links and for going back, because a newly loaded page
    // has neither fitted images nor anchors.
    connect(guide_, &QTextBrowser::sourceChanged, this, [this](const QUrl& shown) {
        fitImages(*guide_->document(), 720);
        addHeadingAnchors(*guide_->document());
        // The page was scrolled before its headings had anchors.
        if (shown.hasFragment()) guide_->scrollToAnchor(shown.fragment());
    });
    auto* guidePage = new QWidget(this);
    auto* guideLayout = new QVBoxLayout(guidePage);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addStretch();
    guideLayout->addLayout(buttons);
    guideLayout->addWidget(guide_);

    licence_ = new QPlainTextEdit(this);
    licence_->setObjectName(QStringLiteral("helpLicence"));
    licence_->setReadOnly(true);
    licence_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    licence_->setPlainText(embeddedText(QStringLiteral(":/legal/LICENSE")) + QStringLiteral("\n\n") +
                           embeddedText(QStringLiteral(":/legal/copyright")));

    tabs_ = new QTabWidget(this);
    tabs_->addTab(guidePage, QCoreApplication::translate("HelpWindow", "使い方"));
    tabs_->addTab(licence_, QCoreApplication::translate("HelpWindow", "ライセンス"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(about);
    layout->addWidget(tabs_);

    // If the parent's screen has 1280 by 720 available, the bound is 1152 by 648 and the window
    // opens at 800 by 648. Without a parent the size is not bounded.
    QSize size(800, 760);
    if (const QScreen* screen = parent ? parent->screen() : nullptr)
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
    // Loaded last, once sourceChanged is connected; set earlier, the first page would miss its
    // image fitting and heading anchors.
    guide_->setSource(userGuideUrl(), QTextDocument::MarkdownResource);
}

void HelpWindow::follow(const QUrl& link) {
    // Resolving against the page on show turns a relative file name or a bare fragment into a full
    // URL, which helpLinkAction needs to see the scheme.
    const QUrl resolved = guide_->source().resolved(link);
    switch (helpLinkAction(resolved)) {
        case HelpLink::Show:
            guide_->setSource(resolved, QTextDocument::MarkdownResource);
            break;
        case HelpLink::OpenExternally:
            if (openExternally_) openExternally_(resolved);
            break;
        case HelpLink::Ignore:
            break;
    }
}

}  // namespace vx31
