#include "app/StatisticsWindow.h"

#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "graph/GraphView.h"

namespace vx31 {

namespace {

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

bool StatisticsWindow::Inputs::operator==(const Inputs& o) const {
    const StatisticsSettings &a = settings, &b = o.settings;
    return sampleCount == o.sampleCount && windowStart == o.windowStart && windowEnd == o.windowEnd &&
           values == o.values && startSecondOfDay == o.startSecondOfDay && startDate == o.startDate &&
           deviceId == o.deviceId && a.averageLength == b.averageLength && a.thresholdPercent == b.thresholdPercent &&
           a.dropPercent == b.dropPercent && a.minEventSeconds == b.minEventSeconds &&
           a.baselineFromSeconds == b.baselineFromSeconds && a.baselineToSeconds == b.baselineToSeconds;
}

StatisticsWindow::StatisticsWindow(const MeasurementRecord& record, const GraphView& view,
                                   std::function<int()> averageLength, const QFont& controlFont, QWidget* parent)
    : QWidget(parent, Qt::Window), record_(record), view_(view), averageLength_(std::move(averageLength)) {
    setWindowTitle(QStringLiteral("統計"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(controlFont);

    const StatisticsSettings defaults;
    threshold_ = spinBox(0.0, 100.0, defaults.thresholdPercent, 1, 1.0, QStringLiteral(" %"), this);
    drop_ = spinBox(0.0, 100.0, defaults.dropPercent, 1, 1.0, QStringLiteral(" %"), this);
    minEvent_ = spinBox(0.0, 86400.0, defaults.minEventSeconds, 1, 0.5, QStringLiteral(" 秒"), this);
    baselineFrom_ = spinBox(0.0, 1209600.0, defaults.baselineFromSeconds, 1, 10.0, QStringLiteral(" 秒"), this);
    baselineTo_ = spinBox(0.0, 1209600.0, defaults.baselineToSeconds, 1, 10.0, QStringLiteral(" 秒"), this);

    auto* settingsForm = new QFormLayout;
    settingsForm->addRow(QStringLiteral("閾値 (rSO2)"), threshold_);
    settingsForm->addRow(QStringLiteral("ベースラインからの低下"), drop_);
    settingsForm->addRow(QStringLiteral("最短イベント"), minEvent_);
    auto* baseline = new QHBoxLayout;
    baseline->addWidget(baselineFrom_);
    baseline->addWidget(new QLabel(QStringLiteral("〜"), this));
    baseline->addWidget(baselineTo_);
    settingsForm->addRow(QStringLiteral("ベースライン区間 (経過時間)"), baseline);

    table_ = new QTableWidget(0, 3, this);
    table_->setHorizontalHeaderLabels(statisticsHeadings());
    table_->verticalHeader()->setVisible(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    copy_ = new QPushButton(QStringLiteral("表をコピー"), this);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy_);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(settingsForm);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);

    for (QDoubleSpinBox* b : {threshold_, drop_, minEvent_, baselineFrom_, baselineTo_})
        connect(b, &QDoubleSpinBox::valueChanged, this, [this](double) { refresh(); });
    connect(copy_, &QPushButton::clicked, this, [this] { copyTable(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    pending_.setSingleShot(true);
    pending_.setInterval(0);
    connect(&pending_, &QTimer::timeout, this, [this] { refresh(); });
    refresh();
}

StatisticsSettings StatisticsWindow::settings() const {
    StatisticsSettings s;
    // The graph draws the raw arrays at 1, the smoothed ones above.
    const int n = averageLength_ ? averageLength_() : 1;
    s.averageLength = n > 1 ? n : 0;
    s.thresholdPercent = threshold_->value();
    s.dropPercent = drop_->value();
    s.minEventSeconds = minEvent_->value();
    s.baselineFromSeconds = baselineFrom_->value();
    s.baselineToSeconds = baselineTo_->value();
    return s;
}

StatisticsWindow::Inputs StatisticsWindow::currentInputs() const {
    const StatisticsSettings s = settings();
    return Inputs{record_.sampleCount,
                  view_.windowStart,
                  view_.windowEnd,
                  s.averageLength > 0 ? record_.smoothRso2.data() : record_.rawRso2.data(),
                  (record_.startHour * 60 + record_.startMinute) * 60 + record_.startSecond,
                  (record_.startYear * 100 + record_.startMonth) * 100 + record_.startDay,
                  record_.deviceId,
                  s};
}

void StatisticsWindow::viewChanged() {
    // The graph draws far more often than anything changes (every paint,
    // the periodic redraw); compute once the events of this turn are done.
    if (isVisible()) pending_.start();
}

void StatisticsWindow::refresh() {
    Inputs in = currentInputs();
    if (shown_ && *shown_ == in) return;
    const MeasurementStatistics visible =
        computeStatistics(record_, {view_.windowStart, view_.windowEnd}, in.settings);
    const MeasurementStatistics whole = computeStatistics(record_, {0, record_.sampleCount}, in.settings);
    ++computations_;
    rows_ = statisticsRows(visible, whole, in.settings);
    shown_ = std::move(in);
    fillTable();
}

void StatisticsWindow::fillTable() {
    table_->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const StatisticsRow& row = rows_[static_cast<size_t>(r)];
        const QString cells[] = {row.label, row.visible, row.whole};
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem* item = table_->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
                table_->setItem(r, c, item);
            }
            item->setText(cells[c]);
        }
    }
}

void StatisticsWindow::copyTable() { QGuiApplication::clipboard()->setText(statisticsTsv(rows_)); }

}  // namespace vx31
