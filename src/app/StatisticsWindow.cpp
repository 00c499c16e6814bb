// SPDX-License-Identifier: Apache-2.0
#include "app/StatisticsWindow.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/LabelRoom.h"
#include "graph/GraphView.h"
#include "markers/Phases.h"

namespace vx31 {

namespace {

// Shows the statistics of a recording in three tables (measures, phases, events) and computes them
// again when something they depend on changes. Edits of a box, a new choice of range and drawings
// of the graph all end in refresh(), which compares the current inputs with those last shown and
// returns when they are equal. Otherwise it computes the statistics, keeps the resulting rows as
// members and fills the tables from them. Copying and the double click on an event read those kept
// rows, so they agree with what is on screen. Entries 0 and 1 of the range list are fixed and
// phases follow from 2, which several methods rely on.
QDoubleSpinBox* spinBox(double lo, double hi, double value, int decimals, double step, const QString& suffix,
                        QWidget* parent) {
    auto* b = new QDoubleSpinBox(parent);
    b->setRange(lo, hi);
    b->setDecimals(decimals);
    b->setSingleStep(step);
    b->setValue(value);
    b->setSuffix(suffix);
    // Typing "4" on the way to "45" is not a setting to compute.
    b->setKeyboardTracking(false);
    return b;
}

}  // namespace

// Decides whether refresh() may skip its work, so a new setting that affects the numbers has to be
// compared here or editing it will leave the tables as they were. The settings' `excluded` is not
// compared: refresh() fills it only in its own copy, from the markers, and those are compared.
bool StatisticsWindow::Inputs::operator==(const Inputs& o) const {
    const StatisticsSettings &a = settings, &b = o.settings;
    return sampleCount == o.sampleCount && windowStart == o.windowStart && windowEnd == o.windowEnd &&
           values == o.values && startSecondOfDay == o.startSecondOfDay && startDate == o.startDate &&
           deviceId == o.deviceId && a.smoothing == b.smoothing && a.thresholdPercent == b.thresholdPercent &&
           a.dropPercent == b.dropPercent && a.minEventSeconds == b.minEventSeconds &&
           a.bridgeSeconds == b.bridgeSeconds && a.baselineFromSeconds == b.baselineFromSeconds &&
           a.baselineToSeconds == b.baselineToSeconds && markers == o.markers && range == o.range;
}

namespace {

// A table of text cells, read-only, sized to its contents.
QTableWidget* cellTable(int columns, const QFont& font, QWidget* parent) {
    // The row height comes from the font and is fixed, while the columns follow their contents.
    // The constructor later gives the phase table taller rows and lets the event table select
    // rows.
    auto* t = new QTableWidget(0, columns, parent);
    t->verticalHeader()->setVisible(false);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFocusPolicy(Qt::NoFocus);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 2);
    return t;
}

// A cell's item is made on first use and afterwards only gets new text, so `left` matters only on
// the first call for a cell. The table owns the item after setItem.
void setCell(QTableWidget* t, int r, int c, const QString& text, bool left) {
    QTableWidgetItem* item = t->item(r, c);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(left ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(r, c, item);
    }
    item->setText(text);
}

}  // namespace

// The order matters here: the boxes get their values before their signals are connected, so that
// filling them does not count as an edit, and the first refresh() comes after the tables and the
// range list exist, because it reads and fills them.
StatisticsWindow::StatisticsWindow(const MeasurementRecord& record, const GraphView& view,
                                   std::function<Smoothing()> smoothing, std::function<std::vector<Marker>()> markers,
                                   std::function<std::u16string()> file, AnalysisSettings& shared,
                                   std::function<void(const AnalysisSettings&)> remember, const QFont& controlFont,
                                   QWidget* parent)
    : QWidget(parent, Qt::Tool),
      record_(record),
      view_(view),
      smoothing_(std::move(smoothing)),
      markers_(std::move(markers)),
      file_(std::move(file)),
      shared_(shared),
      remember_(std::move(remember)) {
    // A tool window stays above the viewer while the plot is dragged.
    setWindowTitle(QCoreApplication::translate("StatisticsWindow", "統計"));
    // Closing only hides the window, so the boxes, the chosen range and the computed rows are
    // still there when it is shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(controlFont);

    // The boxes start from the settings kept (the last run's, or the
    // defaults) and take the ranges the tool's options take.
    const StatisticsSettings& start = shared_.statistics;
    // All six boxes have one decimal, so a kept value with more is rounded to it, 0.25 for
    // instance to a single decimal place.
    const auto box = [this](SettingRange range, double value, double step, const QString& suffix) {
        return spinBox(range.lo, range.hi, value, 1, step, suffix, this);
    };
    const QString seconds = QCoreApplication::translate("StatisticsWindow", " 秒");
    threshold_ = box(kLevelPercentRange, start.thresholdPercent, 1.0, QStringLiteral(" %"));
    drop_ = box(kLevelPercentRange, start.dropPercent, 1.0, QStringLiteral(" %"));
    minEvent_ = box(kMinEventSecondsRange, start.minEventSeconds, 0.5, seconds);
    bridge_ = box(kBridgeSecondsRange, start.bridgeSeconds, 0.5, seconds);
    baselineFrom_ = box(kBaselineSecondsRange, start.baselineFromSeconds, 10.0, seconds);
    baselineTo_ = box(kBaselineSecondsRange, start.baselineToSeconds, 10.0, seconds);
    threshold_->setToolTip(QCoreApplication::translate("StatisticsWindow", "rSO2 の絶対閾値"));
    drop_->setToolTip(QCoreApplication::translate("StatisticsWindow", "ベースラインからの低下率"));
    minEvent_->setToolTip(
        QCoreApplication::translate("StatisticsWindow", "これより短く下回った区間はイベントに数えない"));
    bridge_->setToolTip(QCoreApplication::translate(
        "StatisticsWindow", "下回っている間のこれ以下の欠測ではイベントを分けない (0: 分ける)"));
    baselineFrom_->setToolTip(
        QCoreApplication::translate("StatisticsWindow", "ベースライン区間の始め (測定開始からの経過時間)"));
    baselineTo_->setToolTip(
        QCoreApplication::translate("StatisticsWindow", "ベースライン区間の終わり (測定開始からの経過時間)"));

    // Two settings a line, so that the window with all its rows fits a
    // 768-pixel screen in the control font.
    auto* settingsGrid = new QGridLayout;
    settingsGrid->setHorizontalSpacing(labelRoom(controlFont));
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    settingsGrid->addWidget(label(QCoreApplication::translate("StatisticsWindow", "閾値")), 0, 0);
    settingsGrid->addWidget(threshold_, 0, 1);
    settingsGrid->addWidget(label(QCoreApplication::translate("StatisticsWindow", "低下")), 0, 2);
    settingsGrid->addWidget(drop_, 0, 3);
    settingsGrid->addWidget(label(QCoreApplication::translate("StatisticsWindow", "最短イベント")), 1, 0);
    settingsGrid->addWidget(minEvent_, 1, 1);
    settingsGrid->addWidget(label(QCoreApplication::translate("StatisticsWindow", "ベースライン")), 1, 2);
    settingsGrid->addWidget(baselineFrom_, 1, 3);
    settingsGrid->addWidget(label(QCoreApplication::translate("StatisticsWindow", "〜")), 1, 4);
    settingsGrid->addWidget(baselineTo_, 1, 5);
    settingsGrid->addWidget(label(QCoreApplication::translate("StatisticsWindow", "欠測の橋渡し")), 2, 0);
    settingsGrid->addWidget(bridge_, 2, 1);
    // The stretch of the first column: the visible window, the whole
    // measurement or one of the phases the markers make.
    range_ = new QComboBox(this);
    // These two entries have to stay at 0 and 1: refresh() tests for index 1 and takes the phase
    // at index minus 2, and offerPhases() replaces everything from 2 on.
    range_->addItems({QCoreApplication::translate("StatisticsWindow", "表示範囲"),
                      QCoreApplication::translate("StatisticsWindow", "測定全体")});
    // Long phase names widen the list, not the window.
    range_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    range_->setMinimumContentsLength(16);
    settingsGrid->addWidget(label(QCoreApplication::translate("StatisticsWindow", "区間")), 2, 2);
    settingsGrid->addWidget(range_, 2, 3, 1, 3);

    table_ = cellTable(3, controlFont, this);
    table_->setHorizontalHeaderLabels(statisticsHeadings());
    // Twelve is the number of headings phaseHeadings() returns and of cells in each row of
    // phaseRows().
    phaseTable_ = cellTable(12, controlFont, this);
    // Two lines a row: the start and end show the time of day above the
    // elapsed time, so that the table fits a 1280-pixel screen.
    phaseTable_->verticalHeader()->setDefaultSectionSize(2 * QFontMetrics(controlFont).height() + 4);
    tabs_ = new QTabWidget(this);
    tabs_->addTab(table_, QCoreApplication::translate("StatisticsWindow", "統計"));
    tabs_->addTab(phaseTable_, QCoreApplication::translate("StatisticsWindow", "全区間"));
    eventTable_ = cellTable(static_cast<int>(eventHeadings().size()), controlFont, this);
    eventTable_->setHorizontalHeaderLabels(eventHeadings());
    // A row is chosen to be shown in the plot.
    eventTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    eventTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    eventTable_->setToolTip(QCoreApplication::translate("StatisticsWindow", "ダブルクリックでグラフに表示"));
    tabs_->addTab(eventTable_, QCoreApplication::translate("StatisticsWindow", "イベント"));
    // The table is not sorted, so its row number is the index into events_. Without a showEvent_
    // callback a double click does nothing.
    connect(eventTable_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row < 0 || row >= static_cast<int>(events_.size()) || !showEvent_) return;
        const EventRow& e = events_[static_cast<size_t>(row)];
        showEvent_(e.firstSample, e.endSample);
    });

    copy_ = new QPushButton(QCoreApplication::translate("StatisticsWindow", "表をコピー"), this);
    auto* close = new QPushButton(QCoreApplication::translate("StatisticsWindow", "閉じる"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy_);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(settingsGrid);
    layout->addWidget(tabs_, 1);
    layout->addLayout(buttons);

    // With keyboard tracking off the signal comes when typing is finished or a step is taken, not
    // for each digit.
    for (QDoubleSpinBox* b : {threshold_, drop_, minEvent_, bridge_, baselineFrom_, baselineTo_})
        connect(b, &QDoubleSpinBox::valueChanged, this, [this](double) { settingsEdited(); });
    // offerPhases() changes the same list from inside refresh() and blocks its signals for that
    // time, so this connection does not call refresh() from within itself.
    connect(range_, &QComboBox::currentIndexChanged, this, [this](int) { refresh(); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int) { widenToTab(); });
    connect(copy_, &QPushButton::clicked, this, [this] { copyTable(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // With an interval of 0 the timer fires once the event loop is free, and starting it again
    // before that only restarts it, so many drawings in a row lead to one refresh.
    pending_.setSingleShot(true);
    pending_.setInterval(0);
    connect(&pending_, &QTimer::timeout, this, [this] { refresh(); });
    // The tables are filled first because fitToTable() measures the rows and columns they then
    // have.
    refresh();
    fitToTable();
}

void StatisticsWindow::fitToTable() {
    // The whole table without scroll bars when the screen has room for it.
    table_->resizeColumnsToContents();
    const int frame = 2 * table_->frameWidth();
    // The widths and heights of all columns and rows plus the frame on both sides; the 4 pixels
    // are spare width.
    const QSize wanted(table_->horizontalHeader()->length() + frame + 4,
                       table_->horizontalHeader()->sizeHint().height() + table_->verticalHeader()->length() + frame);
    // Room left by the settings, the buttons and a title bar.
    QSize room(4096, 4096);
    // With 1280 × 720 pixels available the table may take 1240 × 520. A table that wants 500 × 600
    // then gets a minimum of 500 × 520 and scrolls vertically. The 4096 stand when no screen is
    // known.
    if (const QScreen* screen = this->screen()) room = screen->availableGeometry().size() - QSize(40, 200);
    table_->setMinimumSize(wanted.boundedTo(room));
    adjustSize();
}

void StatisticsWindow::widenToTab() {
    // The wide tables (phases, events) shown whole when the screen has room,
    // instead of scrolled sideways; the window never narrows on its own.
    auto* t = qobject_cast<QTableWidget*>(tabs_->currentWidget());
    // The first table needs no widening: fitToTable() has already given it a minimum size.
    if (!t || t == table_) return;
    t->resizeColumnsToContents();
    // What the columns need less what the viewport shows now. Columns of 900, a frame of 1 and a
    // viewport of 600 give 900 + 2 + 4 − 600 = 306, so a window 640 wide wants 946.
    const int extra = t->horizontalHeader()->length() + 2 * t->frameWidth() + 4 - t->viewport()->width();
    if (extra <= 0) return;
    int wanted = width() + extra;
    if (const QScreen* screen = this->screen()) wanted = std::min(wanted, screen->availableGeometry().width() - 20);
    // The limit of the screen can bring the wanted width below the present one; without this test
    // the window would shrink.
    if (wanted > width()) resize(wanted, height());
}

void StatisticsWindow::settingsEdited() {
    // settings() returns the smoothing the graph draws with at the moment. The kept one is set
    // aside and put back, so that editing a box does not overwrite it in the shared settings that
    // are then remembered.
    const Smoothing smoothing = shared_.statistics.smoothing;
    shared_.statistics = settings();
    shared_.statistics.smoothing = smoothing;
    if (remember_) remember_(shared_);
    refresh();
}

// Reads the boxes as they stand. Without a smoothing_ callback the smoothing keeps its default,
// and `excluded` is left for refresh() to fill from the markers.
StatisticsSettings StatisticsWindow::settings() const {
    StatisticsSettings s;
    // The arrays the graph draws.
    if (smoothing_) s.smoothing = smoothing_();
    s.thresholdPercent = threshold_->value();
    s.dropPercent = drop_->value();
    s.minEventSeconds = minEvent_->value();
    s.bridgeSeconds = bridge_->value();
    s.baselineFromSeconds = baselineFrom_->value();
    s.baselineToSeconds = baselineTo_->value();
    return s;
}

StatisticsWindow::Inputs StatisticsWindow::currentInputs() const {
    const StatisticsSettings s = settings();
    // The start time is packed into seconds of the day, 10:30:15 becoming (10 · 60 + 30) · 60 + 15
    // = 37815, and the date into year, month and day in one number, so each compares as a single
    // value. The range is the index before offerPhases() has run; refresh() reads it again
    // afterwards.
    return Inputs{record_.sampleCount,
                  view_.windowStart,
                  view_.windowEnd,
                  valuesOf(record_, s.smoothing).rso2,
                  (record_.startHour * 60 + record_.startMinute) * 60 + record_.startSecond,
                  (record_.startYear * 100 + record_.startMonth) * 100 + record_.startDay,
                  record_.deviceId,
                  s,
                  markers_ ? markers_() : std::vector<Marker>{},
                  range_->currentIndex()};
}

CopiedInterval StatisticsWindow::copiedIntervalOf(const MeasurementStatistics& s, const RecordingClock& clock,
                                                  const QString& name) const {
    CopiedInterval c;
    c.name = name;
    c.startOfDay = s.startOfDayHalfSeconds;
    c.endOfDay = s.endOfDayHalfSeconds;
    // Elapsed time of the first sample's start and the last one's end (the
    // start of a sample plus its half second).
    const auto at = [&](int32_t i) { return clock.sampleCount() == 0 ? 0 : clock.elapsed(i); };
    // `end` is one past the last sample and may equal the sample count, so the end time is taken
    // from the last sample itself plus its one half second. If samples 10 to 19 lie at elapsed 10
    // to 19, the interval runs from 10 to 20, that is from 5 s to 10 s.
    if (s.interval.end > s.interval.start) {
        c.elapsedFrom = at(s.interval.start);
        c.elapsedTo = at(s.interval.end - 1) + 1;
    } else if (s.interval.start < clock.sampleCount()) {
        // An empty stretch begins and ends at the same time. If it starts behind the last sample
        // there is no time to look up and both stay 0.
        c.elapsedFrom = c.elapsedTo = at(s.interval.start);
    }
    return c;
}

// The interval dates from the last refresh(), but the file name is asked for at the moment of
// copying.
CopiedInterval StatisticsWindow::copiedInterval() const {
    CopiedInterval c = copied_;
    const std::u16string path = file_ ? file_() : std::u16string();
    // Both kinds of separator are accepted and the last one counts. A path without one is used
    // whole.
    const size_t slash = path.find_last_of(u"/\\");
    c.file = QString::fromStdU16String(slash == std::u16string::npos ? path : path.substr(slash + 1));
    return c;
}

// Needs phases_ to be up to date, so refresh() calls it right after computing them. When it
// returns, entry k of the list, from 2 on, stands for phases_[k − 2].
void StatisticsWindow::offerPhases() {
    QStringList titles;
    const int64_t startOfDay = RecordingClock(record_).startOfDay();
    for (const PhaseStatistics& p : phases_) titles << phaseTitle(p.phase, startOfDay);
    QStringList offered;
    for (int k = 2; k < range_->count(); ++k) offered << range_->itemText(k);
    // With the same titles the list is left untouched, and with it the user's choice.
    if (titles == offered) return;
    // Both are read before the entries are removed, since removing the current one moves the
    // selection.
    const QString chosen = range_->currentIndex() >= 2 ? range_->currentText() : QString();
    const int before = range_->currentIndex();
    // Removing and adding entries changes the current index, and each change would otherwise call
    // refresh() again in the middle of the one that is running.
    const QSignalBlocker block(range_);
    while (range_->count() > 2) range_->removeItem(2);
    range_->addItems(titles);
    // A phase that is gone (its marker moved or deleted): the visible window.
    const int again = chosen.isEmpty() ? before : static_cast<int>(titles.indexOf(chosen));
    // A phase is found again by its title: at position 1 of the titles it becomes index 3. If it
    // is not found, −1 leads to index 0. A choice of the two fixed entries is restored by its old
    // index.
    range_->setCurrentIndex(again >= 0 ? (chosen.isEmpty() ? again : again + 2) : 0);
}

// Drawings while the window is hidden start nothing; the tables then keep their last contents
// until refresh() is called.
void StatisticsWindow::viewChanged() {
    // The graph draws far more often than anything changes (every paint,
    // the periodic redraw); compute once the events of this turn are done.
    if (isVisible()) pending_.start();
}

void StatisticsWindow::refresh() {
    Inputs in = currentInputs();
    // shown_ is empty before the first run, so the constructor's call always computes.
    if (shown_ && *shown_ == in) return;
    // The markers' excluded intervals are samples without data everywhere,
    // as in the tool's statistics.
    StatisticsSettings settings = in.settings;
    const RecordingClock clock(record_);
    // Has to be filled in before the RecordStatistics below is built from these settings. The copy
    // in `in` stays without it, so that the inputs kept for the next comparison match what
    // currentInputs() returns.
    settings.excluded = excludedSamples(in.markers, clock);
    // The excluded samples and the baseline once, for every column and phase.
    const RecordStatistics statistics(record_, clock, settings);
    phases_ = statisticsByPhase(statistics, in.markers, clock);
    offerPhases();
    // offerPhases() may have gone back to entry 0 because the chosen phase is gone. The old index
    // could point past the end of phases_ below, and kept in shown_ it would make the next
    // comparison fail.
    in.range = range_->currentIndex();
    // Entry 0, the visible window, is the default; the two tests below replace it for the whole
    // measurement or a phase.
    SampleSet first = SampleSet::of({view_.windowStart, view_.windowEnd});
    if (in.range == 1) first = SampleSet::of({0, record_.sampleCount});
    if (in.range >= 2) {
        const Phase& p = phases_[static_cast<size_t>(in.range - 2)].phase;
        first = clock.samplesIn(p.startHalfSeconds, p.endHalfSeconds);
    }
    const MeasurementStatistics chosen = statistics.of(first);
    const MeasurementStatistics whole = statistics.of(SampleSet::of({0, record_.sampleCount}));
    // Counts only the runs that got past the comparison above, not the calls.
    ++computations_;
    rows_ = statisticsRows(chosen, whole, settings);
    const QString name =
        in.range >= 2 ? phaseName(phases_[static_cast<size_t>(in.range - 2)].phase) : range_->currentText();
    // The header item exists because the constructor has set the labels before its first
    // refresh().
    table_->horizontalHeaderItem(1)->setText(name);
    copied_ = copiedIntervalOf(chosen, clock, name);
    // `in` is moved from here, so anything that needs its markers or range has to come before this
    // line.
    shown_ = std::move(in);
    // The events are those of the chosen stretch, so this table follows the range list, while the
    // phase table lists every phase whatever is chosen.
    events_ = eventRows(chosen, settings);
    fillTable();
    fillPhaseTable(settings, clock.startOfDay());
    fillEventTable();
}

void StatisticsWindow::fillEventTable() {
    // Fewer rows than before removes the surplus ones with their items; for added rows setCell()
    // makes new items.
    eventTable_->setRowCount(static_cast<int>(events_.size()));
    for (int r = 0; r < static_cast<int>(events_.size()); ++r) {
        const QStringList& cells = events_[static_cast<size_t>(r)].cells;
        for (int c = 0; c < cells.size(); ++c) setCell(eventTable_, r, c, cells[c], c == 0);
    }
}

void StatisticsWindow::fillPhaseTable(const StatisticsSettings& settings, int64_t startOfDay) {
    // The headings carry the threshold and drop values, so they are set anew on each run. They and
    // the rows are kept as members for copyTable(), with the line breaks of the cells left out.
    phaseHeadings_ = phaseHeadings(settings);
    phaseRows_ = phaseRows(phases_, startOfDay);
    phaseTable_->setHorizontalHeaderLabels(phaseHeadings_);
    phaseTable_->setRowCount(static_cast<int>(phaseRows_.size()));
    for (int r = 0; r < static_cast<int>(phaseRows_.size()); ++r)
        for (int c = 0; c < phaseRows_[static_cast<size_t>(r)].size(); ++c) {
            QString text = phaseRows_[static_cast<size_t>(r)][c];
            // "hh:mm:ss (h:mm:ss)" on the two lines of the row; the copy keeps one.
            if (c == 1 || c == 2) text.replace(QStringLiteral(" ("), QStringLiteral("\n("));
            setCell(phaseTable_, r, c, text, c == 0);
        }
}

void StatisticsWindow::fillTable() {
    table_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const StatisticsRow& row = rows_[static_cast<size_t>(r)];
        const QString cells[] = {row.label, row.visible, row.whole};
        for (int c = 0; c < 3; ++c) setCell(table_, r, c, cells[c], c == 0);
    }
}

// The table of the tab shown.
void StatisticsWindow::copyTable() {
    QString text;
    if (tabs_->currentWidget() == phaseTable_) {
        text = phaseTsv(phaseHeadings_, phaseRows_);
    } else if (tabs_->currentWidget() == eventTable_) {
        // The event rows also carry sample numbers for the plot; only their text cells go into the
        // copy.
        std::vector<QStringList> rows;
        for (const EventRow& e : events_) rows.push_back(e.cells);
        text = phaseTsv(eventHeadings(), rows);
    } else {
        // Only this table is copied with the lines naming the file, the interval and its times in
        // front.
        text = statisticsCopy(copiedInterval(), rows_);
    }
    QGuiApplication::clipboard()->setText(text);
}

}  // namespace vx31
