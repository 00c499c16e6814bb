// SPDX-License-Identifier: Apache-2.0
// The window's language: which one the locale, the setting and --lang
// choose, and the window in English as a user reaches it — every window,
// menu and message the tests can open, walked for any Japanese left in it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <climits>
#include <fstream>
#include <sstream>

#include "DialogFixture.h"
#include "analysis/Statistics.h"
#include "app/AppMessages.h"
#include "app/FolderStatisticsController.h"
#include "app/HelpWindow.h"
#include "app/MarkerController.h"
#include "app/MarkerDialog.h"
#include "app/MarkerListWindow.h"
#include "app/PlotMenuController.h"
#include "app/StartUp.h"
#include "app/StatisticsWindow.h"
#include "cohort/FolderStatisticsSave.h"
#include "graph/PointerNavigation.h"
#include "output/EdfExport.h"
#include "platform/qt/CoreWords.h"
#include "platform/qt/LanguageFaces.h"
#include "platform/qt/QtTranslations.h"
#include "support/MessageCases.h"

using namespace vx31;

namespace {

// --- The rule -------------------------------------------------------------

struct LocaleCase {
    const char* name;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
};

class LocaleRule : public ::testing::TestWithParam<LocaleCase> {};

// Japanese where nobody chose a language (so an unconfigured system shows
// the window as it always was) and for Japanese locales; English for every
// other locale, decided by the variable POSIX reads first.
TEST_P(LocaleRule, ChoosesTheLanguageOfTheLocaleOfMessages) {
    const LocaleCase& c = GetParam();
    EXPECT_EQ(languageOfLocale(c.lcAll, c.lcMessages, c.lang), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleRule,
    ::testing::Values(LocaleCase{"NothingSet", "", "", "", Language::Japanese},
                      LocaleCase{"C", "", "", "C", Language::Japanese},
                      LocaleCase{"CUtf8", "", "", "C.UTF-8", Language::Japanese},
                      LocaleCase{"Posix", "", "", "POSIX", Language::Japanese},
                      LocaleCase{"Japanese", "", "", "ja_JP.UTF-8", Language::Japanese},
                      LocaleCase{"JapaneseEuc", "", "", "ja_JP.eucJP", Language::Japanese},
                      LocaleCase{"JapaneseShort", "", "", "ja", Language::Japanese},
                      LocaleCase{"English", "", "", "en_US.UTF-8", Language::English},
                      LocaleCase{"German", "", "", "de_DE@euro", Language::English},
                      // Not Japanese although it starts with "ja".
                      LocaleCase{"Jamaican", "", "", "jam_JM", Language::English},
                      // LC_ALL beats LC_MESSAGES beats LANG, in both directions.
                      LocaleCase{"LcAllBeatsLang", "en_GB.UTF-8", "", "ja_JP.UTF-8", Language::English},
                      LocaleCase{"LcAllC", "C", "en_US.UTF-8", "en_US.UTF-8", Language::Japanese},
                      LocaleCase{"LcMessagesBeatsLang", "", "ja_JP.UTF-8", "en_US.UTF-8", Language::Japanese},
                      LocaleCase{"LcMessagesEnglish", "", "en_US.UTF-8", "ja_JP.UTF-8", Language::English}),
    [](const ::testing::TestParamInfo<LocaleCase>& i) { return std::string(i.param.name); });

TEST(LanguageChoice, CommandLineBeatsSettingBeatsSystem) {
    constexpr auto ja = Language::Japanese;
    constexpr auto en = Language::English;
    EXPECT_EQ(chooseLanguage(en, ja, ja), en);
    EXPECT_EQ(chooseLanguage(ja, en, en), ja);
    EXPECT_EQ(chooseLanguage(std::nullopt, en, ja), en);
    EXPECT_EQ(chooseLanguage(std::nullopt, ja, en), ja);
    EXPECT_EQ(chooseLanguage(std::nullopt, std::nullopt, en), en);
    EXPECT_EQ(chooseLanguage(std::nullopt, std::nullopt, ja), ja);
}

// The setting lives in the settings file the marker labels are kept in; a
// value that names no language is no setting (the locale decides), never a
// language guessed from it.
TEST(LanguageChoice, SettingIsReadFromTheViewersSettingsFile) {
    test::ensureApp();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("nirs-vx31.ini"));
    EXPECT_EQ(languageSetting(file), std::nullopt) << "no file";
    const std::pair<const char*, std::optional<Language>> cases[] = {
        {"language=en\n", Language::English},    {"language=ja\n", Language::Japanese},
        {"language = en \n", Language::English}, {"language=fr\n", std::nullopt},
        {"language=\n", std::nullopt},           {"[remembered]\nmarkerLabels=a\n", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        std::ofstream(file.toStdString(), std::ios::trunc) << text;
        EXPECT_EQ(languageSetting(file), expected) << text;
    }
}

// The spin boxes show and read numbers in the window's language: under a
// German locale an English (or Japanese) window wrote "50,0 %" beside the
// tables' "50.0".
TEST(LanguageChoice, ControlsNumbersFollowTheLanguageNotTheLocale) {
    QApplication& app = test::ensureApp();
    const QLocale original;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Language language : {Language::English, Language::Japanese}) {
        ASSERT_TRUE(installLanguage(app, language));
        QDoubleSpinBox box;
        box.setDecimals(1);
        box.setValue(50.0);
        EXPECT_EQ(box.text(), QStringLiteral("50.0")) << static_cast<int>(language);
    }
    removeInstalledLanguage();
    EXPECT_EQ(QLocale().toString(50.5, 'f', 1), QStringLiteral("50,5")) << "the locale from before";
    QLocale::setDefault(original);
}

// --- The window in English --------------------------------------------------

// Hiragana, Katakana, the CJK punctuation ("、", "〜"), ideographs and the
// fullwidth forms: any of them in an English window is a text left out of
// the translation.
bool isJapanese(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x31F0 && u <= 0x31FF) || (u >= 0x3400 && u <= 0x4DBF) ||
           (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

bool hasJapanese(const QString& text) { return std::any_of(text.begin(), text.end(), isJapanese); }

struct Text {
    QString where;
    QString text;
};

// The subsystems' messages in the installed language, checked as the
// window's own are: every message of their catalogue (CoreWords), worded
// with sample arguments.
std::vector<QString> subsystemMessageTexts() {
    std::vector<QString> out;
    for (const test::MessageCase& c : test::messageCases()) {
        // A text argument is the user's (a file name, a marker's label) and
        // stays as it is: only the words around it are checked.
        Message m = c.message;
        for (MessageArg& a : m.args)
            if (a.isText) a.text = u"X";
        out.push_back(coreWords(m));
    }
    return out;
}

void addText(std::vector<Text>& out, const QString& where, const QString& text) {
    if (!text.isEmpty()) out.push_back({where, text});
}

void addActions(std::vector<Text>& out, const QString& where, const QList<QAction*>& actions) {
    for (const QAction* a : actions) {
        addText(out, where + QStringLiteral(" action"), a->text());
        addText(out, where + QStringLiteral(" action tip"),
                a->toolTip() == a->text().remove(QLatin1Char('&')) ? QString() : a->toolTip());
    }
}

void addHeaders(std::vector<Text>& out, const QString& where, const QAbstractItemModel* model) {
    if (!model) return;
    for (int c = 0; c < model->columnCount(); ++c)
        addText(out, where + QStringLiteral(" heading"), model->headerData(c, Qt::Horizontal).toString());
}

// Every text `root` and its children show: titles, tips, placeholders, the
// texts of buttons, labels, boxes, tabs, tables, menus and spin boxes.
std::vector<Text> shownTexts(QWidget* root) {
    std::vector<Text> out;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        const QString where = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
        addText(out, where + QStringLiteral(" title"), w->windowTitle());
        addText(out, where + QStringLiteral(" tip"), w->toolTip());
        addText(out, where + QStringLiteral(" status tip"), w->statusTip());
        addText(out, where + QStringLiteral(" what's this"), w->whatsThis());
        addActions(out, where, w->actions());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) addText(out, where, b->text());
        if (auto* l = qobject_cast<QLabel*>(w)) addText(out, where, l->text());
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            addText(out, where, e->text());
            addText(out, where + QStringLiteral(" placeholder"), e->placeholderText());
        }
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i) addText(out, where + QStringLiteral(" item"), c->itemText(i));
            addText(out, where + QStringLiteral(" current"), c->currentText());
        }
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
            addText(out, where + QStringLiteral(" special value"), s->specialValueText());
            addText(out, where + QStringLiteral(" shown"), s->text());
        }
        if (auto* s = qobject_cast<QDoubleSpinBox*>(w)) {
            addText(out, where + QStringLiteral(" prefix"), s->prefix());
            addText(out, where + QStringLiteral(" suffix"), s->suffix());
        }
        if (auto* s = qobject_cast<QSpinBox*>(w)) {
            addText(out, where + QStringLiteral(" prefix"), s->prefix());
            addText(out, where + QStringLiteral(" suffix"), s->suffix());
        }
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i) {
                addText(out, where + QStringLiteral(" tab"), t->tabText(i));
                addText(out, where + QStringLiteral(" tab tip"), t->tabToolTip(i));
            }
        if (auto* g = qobject_cast<QGroupBox*>(w)) addText(out, where + QStringLiteral(" group"), g->title());
        if (auto* t = qobject_cast<QTableWidget*>(w)) {
            addHeaders(out, where, t->model());
            for (int r = 0; r < t->rowCount(); ++r)
                for (int c = 0; c < t->columnCount(); ++c)
                    if (const QTableWidgetItem* item = t->item(r, c))
                        addText(out, where + QStringLiteral(" cell"), item->text());
        }
        if (auto* l = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < l->count(); ++i) {
                addText(out, where + QStringLiteral(" line"), l->item(i)->text());
                addText(out, where + QStringLiteral(" line tip"), l->item(i)->toolTip());
            }
        if (auto* m = qobject_cast<QMenu*>(w)) addText(out, where + QStringLiteral(" menu title"), m->title());
    }
    return out;
}

// Japanese texts among `texts`, one line each with where they were.
std::string japanese(const std::vector<Text>& texts) {
    std::string found;
    for (const Text& t : texts)
        if (hasJapanese(t.text)) found += t.where.toStdString() + ": " + t.text.toStdString() + "\n";
    return found;
}
// The Japanese (or empty) ones among a list of messages.
std::string japaneseMessages(const std::vector<QString>& messages, const char* what) {
    std::vector<Text> texts;
    std::string empty;
    for (const QString& m : messages) {
        if (m.trimmed().isEmpty()) empty += std::string(what) + ": an empty message\n";
        addText(texts, QString::fromUtf8(what), m);
    }
    return empty + japanese(texts);
}

bool contains(const std::vector<Text>& texts, const QString& text) {
    return std::any_of(texts.begin(), texts.end(), [&](const Text& t) { return t.text == text; });
}

class EnglishWindow : public test::DialogFixture<> {
protected:
    void SetUp() override {
        // As a user's session sets it; the viewer reads it as at start-up.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = ::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", "en_US.UTF-8", 1);
        DialogFixture::SetUp();
        services.language = coreWordsU16;  // as the window's own services word the subsystems' messages
        ASSERT_EQ(systemLanguage(), Language::English);
        ASSERT_TRUE(installLanguage(test::ensureApp(), chooseLanguage(std::nullopt, std::nullopt, systemLanguage())))
            << "the English catalogue is not in the program's resources";
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w) || qobject_cast<MarkerDialog*>(w)) w->close();
        DialogFixture::TearDown();
        removeInstalledLanguage();
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    void startWithMeasurement() {
        startDialog();
        dlg->show();
        SynthOptions o;
        o.hours = 1.0;
        openSynthesized(o);
        ASSERT_GT(dlg->state().record.sampleCount, 1000);
    }
    MarkerController& markers() { return dlg->plotMenu().markers(); }
    int plotX(int offset) const { return dlg->state().layout.graph.plotLeft() + offset; }
    // The elapsed time of the sample under plot x.
    int64_t elapsedAt(int gx) {
        const auto i = sampleUnderPointer(dlg->state().view, dlg->state().layout.graph, dlg->state().record, gx);
        return elapsedOfSamples(dlg->state().record)[static_cast<size_t>(*i)];
    }
    void choose(QMenu* menu, const QString& text) {
        ASSERT_NE(menu, nullptr);
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == text) chosen = a;
        ASSERT_NE(chosen, nullptr) << text.toStdString();
        chosen->trigger();
        menu->close();
        QApplication::processEvents();
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(EnglishWindow, EveryWindowAndMenuTheUserCanOpenIsInEnglish) {
    startWithMeasurement();
    std::vector<Text> seen = shownTexts(dlg.get());

    // The plot's context menu, and through it a marker (an interval left out
    // of the statistics, so the list shows its mark), the marker list and
    // the statistics window.
    QMenu* plotMenu = rightClickAt(plotX(200));
    ASSERT_NE(plotMenu, nullptr);
    for (const Text& t : shownTexts(plotMenu)) seen.push_back(t);
    choose(plotMenu, QStringLiteral("Add marker…"));
    MarkerDialog* add = markers().dialog();
    ASSERT_NE(add, nullptr);
    add->labelBox()->setCurrentIndex(0);
    add->endEdit()->setText(timeOfDayText(dlg->state().markers.startHalfSeconds() + elapsedAt(plotX(200)) + 600));
    add->excludeBox()->setChecked(true);
    for (const Text& t : shownTexts(add)) seen.push_back(t);
    ASSERT_TRUE(add->okButton()->isEnabled()) << add->problem().toStdString();
    add->okButton()->click();
    QApplication::processEvents();

    QMenu* nearMarker = rightClickAt(plotX(200));
    ASSERT_NE(nearMarker, nullptr);
    for (const Text& t : shownTexts(nearMarker)) seen.push_back(t);
    choose(nearMarker, QStringLiteral("Edit marker…"));
    ASSERT_NE(markers().dialog(), nullptr);
    for (const Text& t : shownTexts(markers().dialog())) seen.push_back(t);
    markers().dialog()->close();

    choose(rightClickAt(plotX(300)), QStringLiteral("Marker list…"));
    ASSERT_NE(markers().listWindow(), nullptr);
    for (const Text& t : shownTexts(markers().listWindow())) seen.push_back(t);

    choose(rightClickAt(plotX(300)), QStringLiteral("Statistics…"));
    StatisticsWindow* statistics = dlg->statisticsWindow();
    ASSERT_NE(statistics, nullptr);
    // Both tabs filled: the second one holds the phases the marker makes.
    for (QTabWidget* tabs : statistics->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) tabs->setCurrentIndex(i);
    QApplication::processEvents();
    for (const Text& t : shownTexts(statistics)) seen.push_back(t);

    // The help window (the guide's own text is the English chapter).
    choose(rightClickAt(plotX(300)), QStringLiteral("Help"));
    ASSERT_NE(dlg->plotMenu().help().window(), nullptr);
    for (const Text& t : shownTexts(dlg->plotMenu().help().window())) seen.push_back(t);

    // The measurement list's context menu and the progress of its folder
    // statistics (looked at while the save runs: it is gone afterwards).
    QMenu* listMenu = dlg->folderStatistics().makeMenu();
    for (const Text& t : shownTexts(listMenu)) seen.push_back(t);
    listMenu->close();
    std::vector<Text> progressTexts;
    QTimer::singleShot(0, dlg.get(), [&] {
        for (QProgressDialog* p : dlg->findChildren<QProgressDialog*>())
            for (const Text& t : shownTexts(p)) progressTexts.push_back(t);
    });
    services.saveAnswers.push_back(path("folder"));
    dlg->folderStatistics().saveFolderStatistics();
    ASSERT_FALSE(progressTexts.empty()) << "the progress dialog was never seen";
    for (const Text& t : progressTexts) seen.push_back(t);

    // Every other window still open (tool windows, menus).
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            for (const Text& t : shownTexts(w)) seen.push_back(t);

    EXPECT_EQ(japanese(seen), "");
    // The walk saw the translated texts (a walk that reads nothing, or a
    // catalogue that did not load, would find no Japanese either).
    for (const char* expected : {"NIRS Analysis Program Orvek",
                                 "Export to CSV",
                                 "SD card import",
                                 "Open file",
                                 "Remove from list",
                                 "Print",
                                 "Zoom",
                                 "  1×  ",
                                 "Add marker…",
                                 "Statistics…",
                                 "Anesthesia induction",
                                 "Exclude from statistics",
                                 "Empty: a point in time",
                                 "Markers",
                                 "Anesthesia induction (excluded)",
                                 "Whole measurement",
                                 "All phases",
                                 "rSO2 mean (%)",
                                 "Copy table",
                                 "Shortest event",
                                 " s",
                                 "Help",
                                 "User guide",
                                 "Licence",
                                 "Cancel"})
        EXPECT_TRUE(contains(seen, QString::fromUtf8(expected))) << expected;
}

// How far above the baseline the ellipsis' dots end, in pixels of a 40-pixel
// font, as drawn: 0 for a Latin face, about 13 for a Japanese face, which
// centres it.
int ellipsisLift(QFont font) {
    font.setPixelSize(40);
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int baseline = 70;
    painter.drawText(10, baseline, QString(QChar(0x2026)));
    painter.end();
    int lowest = baseline;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) lowest = y;
    return baseline - 1 - lowest;
}

// The menus' "…" read as a centred "⋯" in English: their Japanese face
// draws it so. The English menus take a Latin face; the Japanese window's
// ellipsis stays centred as Japanese text sets it.
TEST_F(EnglishWindow, TheMenusEllipsisSitsOnTheBaseline) {
    startWithMeasurement();
    QMenu* plotMenu = rightClickAt(plotX(200));
    ASSERT_NE(plotMenu, nullptr);
    QMenu* listMenu = dlg->folderStatistics().makeMenu();
    for (QMenu* menu : {plotMenu, listMenu}) {
        EXPECT_LE(ellipsisLift(menu->font()), 2) << menu->font().families().join(u',').toStdString();
        menu->close();
    }
    // The same menu in a Japanese window keeps its face and its centred "…".
    removeInstalledLanguage();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed menus go
    QMenu* japanese = rightClickAt(plotX(200));
    ASSERT_NE(japanese, nullptr);
    EXPECT_GT(ellipsisLift(japanese->font()), 8) << QFontInfo(japanese->font()).family().toStdString();
    japanese->close();
}

// The room between each label's drawn text (its ink, as the window shows
// it: the faces draw some Latin words wider than they measure) and the
// field right of it on the same row, in pixels; the smallest of the window.
int smallestLabelRoom(QWidget* window) {
    const QImage shown = window->grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    int smallest = INT_MAX;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->wordWrap()) continue;
        const QRect labelBox(label->mapTo(window, QPoint(0, 0)), label->size());
        int inkEnd = -1;  // the column after the label's rightmost dark pixel
        for (int y = labelBox.top(); y <= labelBox.bottom(); ++y)
            for (int x = labelBox.left(); x <= labelBox.right(); ++x)
                if (qGray(shown.pixel(int(x * ratio), int(y * ratio))) < 100) inkEnd = std::max(inkEnd, x + 1);
        if (inkEnd < 0) continue;
        for (QWidget* field : window->findChildren<QWidget*>()) {
            if (!qobject_cast<QAbstractSpinBox*>(field) && !qobject_cast<QLineEdit*>(field) &&
                !qobject_cast<QComboBox*>(field))
                continue;
            if (!field->isVisible() || field->parentWidget() != label->parentWidget()) continue;
            const QRect box(field->mapTo(window, QPoint(0, 0)), field->size());
            const bool sameRow = box.top() < labelBox.bottom() && labelBox.top() < box.bottom();
            if (sameRow && box.left() >= labelBox.left()) smallest = std::min(smallest, box.left() - inkEnd);
        }
    }
    return smallest;
}

// "End time" in the marker form and "Shortest event", "Baseline" in the
// statistics window touched their fields in English on a 1024 x 768 screen:
// the style's few pixels of spacing (under half a line) against a field's
// light frame. Half a line of room, and the window still fits the screen.
TEST_F(EnglishWindow, LabelsKeepRoomBeforeTheirFieldsOnASmallScreen) {
    startDialog(ScreenMetrics{1024, 768, 20});
    dlg->show();
    SynthOptions o;
    o.hours = 1.0;
    openSynthesized(o);
    choose(rightClickAt(plotX(300)), QStringLiteral("Statistics…"));
    StatisticsWindow* statistics = dlg->statisticsWindow();
    ASSERT_NE(statistics, nullptr);
    choose(rightClickAt(plotX(200)), QStringLiteral("Add marker…"));
    MarkerDialog* add = markers().dialog();
    ASSERT_NE(add, nullptr);
    QApplication::processEvents();
    for (QWidget* window : {static_cast<QWidget*>(statistics), static_cast<QWidget*>(add)}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        const int line = QFontMetrics(window->font()).height();
        EXPECT_GE(smallestLabelRoom(window), line / 2) << "line height " << line;
        EXPECT_LE(window->frameGeometry().width(), 1024);
    }
    add->close();
}

// The messages of the window's own message boxes and of the marker form,
// without provoking each failure.
TEST_F(EnglishWindow, MessagesAreInEnglish) {
    EXPECT_EQ(japaneseMessages(appMessageTexts(), "window message"), "");
    EXPECT_EQ(japaneseMessages(subsystemMessageTexts(), "subsystem message"), "");
    EXPECT_TRUE(appMessage(AppMessage::WorkingDirectoryTooLong).endsWith(QStringLiteral("\n%s")))
        << "the folder still follows on its own line";

    // What the marker form says of each wrong entry.
    startWithMeasurement();
    markers().add(100);
    MarkerDialog* d = markers().dialog();
    ASSERT_NE(d, nullptr);
    const int64_t start = dlg->state().markers.startHalfSeconds();
    const struct {
        const char* label;
        QString time;
        QString end;
    } wrong[] = {
        {"", timeOfDayText(start + 100), QString()},
        {"x", QStringLiteral("soon"), QString()},
        {"x", timeOfDayText(start + 2 * 3600 * 2 + 1000), QString()},
        {"x", timeOfDayText(start + 100), QStringLiteral("later")},
        {"x", timeOfDayText(start + 100), timeOfDayText(start + 50)},
    };
    std::vector<Text> problems;
    for (const auto& w : wrong) {
        d->labelBox()->setCurrentText(QString::fromUtf8(w.label));
        d->startEdit()->setText(w.time);
        d->endEdit()->setText(w.end);
        EXPECT_FALSE(d->okButton()->isEnabled()) << w.label << " " << w.time.toStdString();
        addText(problems, QStringLiteral("marker form"), d->problem());
    }
    EXPECT_EQ(problems.size(), std::size(wrong));
    EXPECT_EQ(japanese(problems), "");
}

// A label is kept as the user chose it: a Japanese label in an events file
// shows as it is in the English window, and an English standard label is
// written in English (and, being standard, is not kept among the user's own
// labels in either language).
TEST_F(EnglishWindow, MarkerLabelsAreStoredAsChosen) {
    SynthOptions o;
    o.hours = 1.0;
    startDialog();
    dlg->show();
    std::ofstream(dir / "M.VMR.events.tsv", std::ios::binary)
        << "onset\tduration\ttrial_type\ttime_of_day\texclude\tnote\n300\t0\t麻酔導入\t-\t0\tn/a\n";
    openSynthesized(o);
    markers().showList();
    const QTableWidget* table = markers().listWindow()->findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("麻酔導入"));

    markers().add(200);
    ASSERT_NE(markers().dialog(), nullptr);
    markers().dialog()->labelBox()->setCurrentText(QStringLiteral("Surgery start"));
    markers().dialog()->okButton()->click();
    std::ifstream in(dir / "M.VMR.events.tsv", std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_NE(file.str().find("\tSurgery start\t"), std::string::npos) << file.str();
    EXPECT_NE(file.str().find("\t麻酔導入\t"), std::string::npos) << file.str();
    EXPECT_TRUE(services.rememberedTexts("markerLabels").empty());
    EXPECT_TRUE(isStandardMarkerLabel(QStringLiteral("麻酔導入")));
    EXPECT_TRUE(isStandardMarkerLabel(QStringLiteral("Surgery start")));
    EXPECT_FALSE(isStandardMarkerLabel(QStringLiteral("Surgery")));
}

// The walk itself: in the window as it is without a translation it finds
// the Japanese texts (a walk that read nothing would pass every window).
class UntranslatedWindow : public test::DialogFixture<> {};

TEST_F(UntranslatedWindow, TheWalkFindsItsJapaneseTexts) {
    startDialog();
    const std::string found = japanese(shownTexts(dlg.get()));
    for (const char* text :
         {"NIRS解析プログラム Orvek", "CSVファイルへ保存", "SDカードの読み込み", "拡大表示", "1/2倍  "})
        EXPECT_NE(found.find(text), std::string::npos) << text << " not in\n" << found;
}

// Where no language is asked for (the C locale) and for a Japanese locale
// the window keeps its own texts exactly; the goldens check the rest.
TEST(JapaneseWindow, CAndJapaneseLocalesKeepTheWindowsOwnTexts) {
    QApplication& app = test::ensureApp();
    for (const char* lang : {"C", "ja_JP.UTF-8"}) {
        const Language language = languageOfLocale("", "", lang);
        ASSERT_EQ(language, Language::Japanese) << lang;
        ASSERT_TRUE(installLanguage(app, language));
        EXPECT_EQ(QCoreApplication::translate("DialogControls", "CSVファイルへ保存"),
                  QStringLiteral("CSVファイルへ保存"));
        EXPECT_EQ(appMessage(AppMessage::CannotSaveMarkers), QStringLiteral("マーカーを保存できません。"));
        EXPECT_EQ(standardMarkerLabels().front(), QStringLiteral("麻酔導入"));
        EXPECT_EQ(zoomItemTexts().front(), u"1/2倍  ");
    }
    // Switching to English and back leaves nothing of the English behind.
    ASSERT_TRUE(installLanguage(app, Language::English));
    EXPECT_EQ(appMessage(AppMessage::CannotSaveMarkers), QStringLiteral("Cannot save the markers."));
    ASSERT_TRUE(installLanguage(app, Language::Japanese));
    EXPECT_EQ(appMessage(AppMessage::CannotSaveMarkers), QStringLiteral("マーカーを保存できません。"));
    removeInstalledLanguage();
}

}  // namespace
