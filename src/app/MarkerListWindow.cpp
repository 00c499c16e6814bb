// SPDX-License-Identifier: Apache-2.0
#include "app/MarkerListWindow.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/MarkerDialog.h"

namespace vx31 {

MarkerListWindow::MarkerListWindow(std::function<void(size_t)> centreOn, const QFont& font, QWidget* parent)
    : QWidget(parent, Qt::Tool), centreOn_(std::move(centreOn)) {
    setObjectName(QStringLiteral("markerList"));
    setWindowTitle(QCoreApplication::translate("MarkerListWindow", "マーカー一覧"));
    setFont(font);
    table_ = new QTableWidget(0, 5, this);
    table_->setHorizontalHeaderLabels({QCoreApplication::translate("MarkerListWindow", "時刻"),
                                       QCoreApplication::translate("MarkerListWindow", "経過"),
                                       QCoreApplication::translate("MarkerListWindow", "長さ"),
                                       QCoreApplication::translate("MarkerListWindow", "ラベル"),
                                       QCoreApplication::translate("MarkerListWindow", "メモ")});
    table_->verticalHeader()->setVisible(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 2);
    table_->setToolTip(QCoreApplication::translate("MarkerListWindow", "ダブルクリックでそのマーカーを表示"));
    auto* close = new QPushButton(QCoreApplication::translate("MarkerListWindow", "閉じる"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0 && centreOn_) centreOn_(static_cast<size_t>(row));
    });
    resize(QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) * 70, QFontMetrics(font).height() * 16);
}

void MarkerListWindow::setMarkers(const std::vector<Marker>& markers, int64_t startHalfSeconds) {
    table_->setRowCount(static_cast<int>(markers.size()));
    for (int r = 0; r < static_cast<int>(markers.size()); ++r) {
        const Marker& m = markers[static_cast<size_t>(r)];
        QString label = QString::fromStdString(m.label);
        if (m.exclude) label += QCoreApplication::translate("MarkerListWindow", " (除外)");
        const QString cells[] = {timeOfDayText(startHalfSeconds + m.onsetHalfSeconds), elapsedText(m.onsetHalfSeconds),
                                 m.durationHalfSeconds > 0 ? elapsedText(m.durationHalfSeconds) : QString(), label,
                                 QString::fromStdString(m.note)};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c < 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(r, c, item);
        }
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
}

}  // namespace vx31
