// SPDX-License-Identifier: Apache-2.0
// The core's messages worded in the window layer: without a translation the
// source wording, with one (under the context "CoreWords") the translated
// pattern with the arguments in their places, on the message boxes' words,
// the drawn date line, the printed file line and the pointer's read-out.

#include <gtest/gtest.h>

#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <map>
#include <set>
#include <string>

#include "QtAppFixture.h"
#include "graph/GraphRenderer.h"
#include "graph/GraphTestSupport.h"
#include "graph/PointerReadout.h"
#include "library/ListLine.h"
#include "output/Printing.h"
#include "platform/Text.h"
#include "platform/qt/CoreWords.h"
#include "platform/qt/QtServices.h"
#include "platform/testing/RecordingSurface.h"
#include "platform/testing/ScriptedServices.h"
#include "support/MessageCases.h"

namespace vx31 {
namespace {

// A catalogue of a few English patterns for one context, as a compiled
// catalogue would answer.
class TestTranslator : public QTranslator {
public:
    TestTranslator(const char* context, std::map<std::string, QString> words)
        : context_(context), words_(std::move(words)) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override {
        if (context_ != context) return {};
        const auto it = words_.find(source);
        return it == words_.end() ? QString() : it->second;
    }

private:
    std::string context_;
    std::map<std::string, QString> words_;
};

// Installs a translator for the life of the object.
class Installed {
public:
    explicit Installed(QTranslator& t) : t_(t) { QCoreApplication::installTranslator(&t_); }
    ~Installed() { QCoreApplication::removeTranslator(&t_); }

private:
    QTranslator& t_;
};

std::map<std::string, QString> englishWords() {
    using M = MessageId;
    return {
        {messageSource(M::AlreadyListed), QStringLiteral("%s is already in the list.")},
        {messageSource(M::SaveTargetExists), QStringLiteral("%s exists. Please choose another file name.")},
        {messageSource(M::MeasurementDateLine),
         QStringLiteral("Start %d-%02d-%02d %02d:%02d:%02d  End %02d:%02d:%02d")},
        {messageSource(M::IncompleteRecording), QStringLiteral("(incomplete: the file ends early)")},
        {messageSource(M::PrintFileName), QStringLiteral("File name %s")},
        {messageSource(M::ListLineDate), QStringLiteral("%04d-%02d-%02d %02d:%02d:%02d")},
        {messageSource(M::ReadoutTime), QStringLiteral("Time %s")},
        {messageSource(M::ReadoutElapsed), QStringLiteral("Elapsed %s")},
        {messageSource(M::ReadoutMarker), QStringLiteral("Marker %s")},
        {messageSource(M::ReadoutExcludedMarker), QStringLiteral("Marker %s (excluded from statistics)")},
        {messageSource(M::CsvSaveFilter), QStringLiteral("CSV files(*.csv)|*.csv||")},
        // A translation that puts its arguments in another order.
        {messageSource(M::UnreadableRecordings), QStringLiteral("%1$d unreadable (see the error column)")},
    };
}

TEST(CoreWords, WithoutATranslationEveryMessageIsItsSourceWording) {
    test::ensureApp();
    QtServices services;
    for (const test::MessageCase& c : test::messageCases()) {
        SCOPED_TRACE(messageSource(c.message.id));
        EXPECT_EQ(coreWords(c.message), QString::fromStdU16String(c.words));
        EXPECT_EQ(services.words(c.message), c.words);
    }
}

TEST(CoreWords, ATranslationWordsTheMessagesWithTheirArgumentsInPlace) {
    test::ensureApp();
    TestTranslator english("CoreWords", englishWords());
    Installed installed(english);
    using M = MessageId;
    EXPECT_EQ(coreWords(Message(M::AlreadyListed, {u"A.VMR"})), QStringLiteral("A.VMR is already in the list."));
    EXPECT_EQ(coreWords(Message(M::UnreadableRecordings, {4})), QStringLiteral("4 unreadable (see the error column)"));
    EXPECT_EQ(coreWords(Message(M::MeasurementDateLine, {2026, 12, 16, 10, 41, 27, 12, 0, 0})),
              QStringLiteral("Start 2026-12-16 10:41:27  End 12:00:00"));
    // A text the catalogue lacks keeps its source wording.
    EXPECT_EQ(coreWords(Message(M::CannotLoad)), QStringLiteral("データを読み込みできません。"));

    // The window's services speak the language; the doubles and the tool's
    // console keep the source wording.
    QtServices window;
    ScriptedServices scripted;
    EXPECT_EQ(window.words(M::CsvSaveFilter), u"CSV files(*.csv)|*.csv||");
    EXPECT_EQ(scripted.words(M::CsvSaveFilter), u"CSVファイル(*.csv)|*.csv||");
    EXPECT_EQ(FormatListLine(u"A.VMR", {26, 12, 16, 10, 41, 27}, u"…", window.wording()),
              u"A.VMR            2026-12-16 10:41:27");
}

TEST(CoreWords, OnlyTheCoreWordsContextIsLookedUp) {
    // A catalogue that holds the same source under another context (another
    // window's text) must not change the core's message.
    test::ensureApp();
    TestTranslator other("QtServices", englishWords());
    Installed installed(other);
    EXPECT_EQ(coreWords(Message(MessageId::AlreadyListed, {u"A.VMR"})), QStringLiteral("A.VMRは追加済みです。"));
}

TEST(CoreWords, TheDrawingThePageAndTheReadoutTakeTheWindowsWords) {
    test::ensureApp();
    const GraphGeometry g = test::screen1280();
    MeasurementRecord record = test::makeRecord(2000);
    GraphView view;
    resetWindowAfterLoad(view, record.durationHalfSeconds, g.samplesPerWidth);
    const ViewSelection selection;
    // Two intervals over the whole recording, the second left out of the
    // statistics.
    const std::vector<Marker> markers = {
        Marker{.onsetHalfSeconds = 0, .durationHalfSeconds = 2000, .label = "Rest"},
        Marker{.onsetHalfSeconds = 0, .durationHalfSeconds = 2000, .label = "Move", .exclude = true}};

    auto draw = [&](MessageWording words) {
        RecordingSurface buffer{g.graphWidth, g.graphHeight};
        GraphRenderContext ctx{buffer, nullptr, record, view, g, selection};
        ctx.words = words;
        renderGraph(ctx, advanceScreenView(view, g, selection, record.sampleCount));
        return buffer;
    };
    auto print = [&](MessageWording words) {
        RecordingSurface page(7016, 4961, 600);
        PrintContext ctx{record, view, g, selection, std::u16string(u"A.VMR")};
        ctx.words = words;
        drawPrintedPage(page, ctx, advancePrintView(view, ctx));
        return page;
    };
    auto readout = [&](MessageWording words) {
        const int x = g.plotLeft() + 200, y = g.plotTop + 100;
        return pointerReadout(record, view, g, selection, x, y, markers, words).value_or(u"(none)");
    };

    // Without a translation the window draws exactly what the tool draws.
    EXPECT_NE(draw(coreWordsU16).findText(u"測定日時 2024年03月09日 10時00分00秒 終了時刻 23時05分07秒"), nullptr);
    EXPECT_EQ(readout(coreWordsU16), readout(sourceWords));

    TestTranslator english("CoreWords", englishWords());
    Installed installed(english);
    EXPECT_NE(draw(coreWordsU16).findText(u"Start 2024-03-09 10:00:00  End 23:05:07"), nullptr);
    EXPECT_NE(draw(sourceWords).findText(u"測定日時 2024年03月09日 10時00分00秒 終了時刻 23時05分07秒"), nullptr);
    const RecordingSurface page = print(coreWordsU16);
    EXPECT_NE(page.findText(u"File name A.VMR"), nullptr);
    EXPECT_NE(page.findText(u"Start 2024-03-09 10:00:00  End 23:05:07"), nullptr);
    EXPECT_NE(print(sourceWords).findText(u"ファイル名 A.VMR"), nullptr);
    // A file cut short says so after the date line, on screen and on paper.
    EXPECT_EQ(draw(coreWordsU16).findText(u"(incomplete: the file ends early)"), nullptr);
    record.completeness.complete = false;
    EXPECT_NE(draw(coreWordsU16).findText(u"(incomplete: the file ends early)"), nullptr);
    EXPECT_NE(print(coreWordsU16).findText(u"(incomplete: the file ends early)"), nullptr);
    EXPECT_NE(draw(sourceWords).findText(u"（不完全: 記録が途中で終わっています）"), nullptr);
    record.completeness.complete = true;
    const std::u16string english_readout = readout(coreWordsU16);
    EXPECT_TRUE(english_readout.starts_with(u"Time ")) << toUtf8(english_readout);
    EXPECT_NE(english_readout.find(u"\nElapsed "), std::u16string::npos);
    EXPECT_NE(english_readout.find(u"\nMarker Rest\n"), std::u16string::npos);
    EXPECT_NE(english_readout.find(u"\nMarker Move (excluded from statistics)"), std::u16string::npos);
}

QString lupdatePath() {
    for (const auto where : {QLibraryInfo::BinariesPath, QLibraryInfo::LibraryExecutablesPath}) {
        const QString path = QDir(QLibraryInfo::path(where)).filePath(QStringLiteral("lupdate"));
        if (QFileInfo(path).isExecutable()) return path;
    }
    return QStandardPaths::findExecutable(QStringLiteral("lupdate"));
}

TEST(CoreWords, TheTranslationToolFindsEverySourceTextOfTheCatalogue) {
    // The catalogue is plain C++ with the translation marker defined locally:
    // lupdate must still list each text exactly (escapes, long lines), or a
    // message would stay untranslated without anyone noticing.
    const QString lupdate = lupdatePath();
    if (lupdate.isEmpty()) GTEST_SKIP() << "lupdate is not installed (qt6-l10n-tools)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ts = dir.filePath(QStringLiteral("core.ts"));
    QProcess run;
    run.start(lupdate,
              {QStringLiteral(VX31_SOURCE_DIR "/src/platform/MessageCatalogue.cpp"), QStringLiteral("-ts"), ts});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    QFile file(ts);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::set<std::string> found;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QStringLiteral("name")) context = xml.readElementText();
        if (xml.name() == QStringLiteral("source") && context == QStringLiteral("CoreWords"))
            found.insert(xml.readElementText().toStdString());
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    std::set<std::string> expected;
    for (MessageId id : allMessageIds()) expected.insert(messageSource(id));
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace vx31
