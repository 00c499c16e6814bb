// SPDX-License-Identifier: Apache-2.0
#include "app/MarkerListWindow.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/MarkerDialog.h"

namespace vx31 {

namespace {

// Shows a vector of markers as a read-only table and turns clicks, keys and menu picks into calls
// of the three callbacks. setMarkers writes the rows in the vector's order, so a row number is the
// marker's index in the vector last given. The buttons, the row menu and the key filter meet in
// showCurrent, editCurrent and deleteSelected; the first two take the current row, the last takes
// the selected rows. A callback left empty makes its command do nothing.
constexpr int kColumns = 5;

}  // namespace

MarkerListWindow::MarkerListWindow(MarkerListCommands commands, const QFont& font, QWidget* parent)
    : QWidget(parent, Qt::Tool), commands_(std::move(commands)) {
    setObjectName(QStringLiteral("markerList"));
    setWindowTitle(QCoreApplication::translate("MarkerListWindow", "マーカー一覧"));
    setFont(font);
    table_ = new QTableWidget(0, kColumns, this);
    table_->setHorizontalHeaderLabels({QCoreApplication::translate("MarkerListWindow", "時刻"),
                                       QCoreApplication::translate("MarkerListWindow", "経過"),
                                       QCoreApplication::translate("MarkerListWindow", "長さ"),
                                       QCoreApplication::translate("MarkerListWindow", "ラベル"),
                                       QCoreApplication::translate("MarkerListWindow", "メモ")});
    table_->verticalHeader()->setVisible(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sees Enter and Delete before the table does, so eventFilter can take them while
    // the table has the focus.
    table_->installEventFilter(this);
    const QFontMetrics fm(font);
    // The table still has no rows here, so every row added later gets this height.
    table_->verticalHeader()->setDefaultSectionSize(fm.height() + 2);
    // The widths are set once, from the header and the widest time a
    // recording gives, so that they stay put while rows come and go; a
    // longer label later widens its column, nothing narrows one.
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    // One sample text for each of columns 0 to 3. The last column stretches and needs none, so the
    // loop below stops at kColumns - 1; another column needs another entry here, or the loop reads
    // past the array.
    const QString widest[] = {QStringLiteral("00:00:00"), QStringLiteral("000:00:00.5"), QStringLiteral("000:00:00.5"),
                              QStringLiteral("0000000000000000")};
    for (int c = 0; c < kColumns - 1; ++c)
        table_->setColumnWidth(c, std::max(header->sectionSizeHint(c), fm.horizontalAdvance(widest[c]) +
                                                                           2 * fm.horizontalAdvance(QLatin1Char('0'))));
    table_->setToolTip(
        QCoreApplication::translate("MarkerListWindow", "ダブルクリックまたは Enter で編集、Delete で削除"));

    show_ = new QPushButton(QCoreApplication::translate("MarkerListWindow", "表示"), this);
    edit_ = new QPushButton(QCoreApplication::translate("MarkerListWindow", "編集…"), this);
    delete_ = new QPushButton(QCoreApplication::translate("MarkerListWindow", "削除"), this);
    auto* close = new QPushButton(QCoreApplication::translate("MarkerListWindow", "閉じる"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {show_, edit_, delete_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(show_, &QPushButton::clicked, this, [this] { showCurrent(); });
    connect(edit_, &QPushButton::clicked, this, [this] { editCurrent(); });
    connect(delete_, &QPushButton::clicked, this, [this] { deleteSelected(); });
    // The signal names the row clicked, so this path does not depend on the current row.
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0 && commands_.edit) commands_.edit(static_cast<size_t>(row));
    });
    connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { openRowMenu(p); });
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    // With no rows yet, this starts the three buttons disabled.
    selectionChanged();
    resize(fm.horizontalAdvance(QLatin1Char('0')) * 70, fm.height() * 16);
}

// Rows are rewritten in place and only surplus ones are dropped, so the selection stays with row
// positions, not with markers: if row 2 is deleted from the list, a selection left on row 2 then
// covers the marker that followed it.
void MarkerListWindow::setMarkers(const std::vector<Marker>& markers, int64_t startHalfSeconds) {
    table_->setRowCount(static_cast<int>(markers.size()));
    for (int r = 0; r < static_cast<int>(markers.size()); ++r) {
        const Marker& m = markers[static_cast<size_t>(r)];
        QString label = QString::fromStdString(m.label);
        if (m.exclude) label += QCoreApplication::translate("MarkerListWindow", " (除外)");
        // Both terms are half seconds: a start of 7200 and an onset of 30 give 7230, the time 3615
        // seconds after zero. A duration of zero or less leaves its cell empty.
        const QString cells[] = {timeOfDayText(startHalfSeconds + m.onsetHalfSeconds), elapsedText(m.onsetHalfSeconds),
                                 m.durationHalfSeconds > 0 ? elapsedText(m.durationHalfSeconds) : QString(), label,
                                 QString::fromStdString(m.note)};
        for (int c = 0; c < kColumns; ++c) {
            // setItem hands the item to the table, which deletes the one it replaces, so nothing
            // is freed here.
            auto* item = new QTableWidgetItem(cells[c]);
            if (c < 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(r, c, item);
        }
    }
    // Widen a column a new text does not fit; never narrow one.
    for (int c = 0; c < kColumns - 1; ++c)
        table_->setColumnWidth(
            c, std::max(table_->columnWidth(c), static_cast<const QAbstractItemView*>(table_)->sizeHintForColumn(c)));
    // Dropped rows can take the current or a selected row with them, so the buttons are worked out
    // again once the table is filled.
    selectionChanged();
}

// The selection model may give rows in the order they were picked; sorting makes picks of row 5
// and then row 2 come out as 2, 5.
std::vector<size_t> MarkerListWindow::selectedRows() const {
    std::vector<size_t> rows;
    for (const QModelIndex& i : table_->selectionModel()->selectedRows()) rows.push_back(static_cast<size_t>(i.row()));
    std::sort(rows.begin(), rows.end());
    return rows;
}

void MarkerListWindow::showCurrent() {
    // currentRow is -1 when no cell is current. With several rows selected, the current one alone
    // is used.
    const int row = table_->currentRow();
    if (row >= 0 && commands_.show) commands_.show(static_cast<size_t>(row));
}

void MarkerListWindow::editCurrent() {
    const int row = table_->currentRow();
    if (row >= 0 && commands_.edit) commands_.edit(static_cast<size_t>(row));
}

// Hands over all rows in one call, ascending, so the indexes all refer to the list before any
// removal. The rows are a local copy and stay valid if the callback refills the table.
void MarkerListWindow::deleteSelected() {
    const std::vector<size_t> rows = selectedRows();
    if (!rows.empty() && commands_.remove) commands_.remove(rows);
}

void MarkerListWindow::selectionChanged() {
    // True for several selected rows as well as for one; it needs a current row for show and edit,
    // and a selection for delete.
    const bool one = table_->currentRow() >= 0 && !selectedRows().empty();
    show_->setEnabled(one);
    edit_->setEnabled(one);
    delete_->setEnabled(one);
}

void MarkerListWindow::openRowMenu(const QPoint& viewportPos) {
    const int row = table_->rowAt(viewportPos.y());
    // rowAt gives -1 below the last row, where no menu opens.
    if (row < 0) return;
    // A right click outside the selection picks its own row, as lists do.
    if (!table_->selectionModel()->isRowSelected(row, QModelIndex())) table_->selectRow(row);
    // NoUpdate moves the current cell without touching the selection. With rows 1 to 3 selected, a
    // right click on row 2 makes show and edit act on row 2, while delete still takes all three.
    table_->setCurrentCell(row, table_->currentColumn() < 0 ? 0 : table_->currentColumn(),
                           QItemSelectionModel::NoUpdate);
    // menu_ is a QPointer and turns null once the closed menu has deleted itself, so this test
    // never meets a dangling pointer.
    if (menu_) menu_->close();
    menu_ = new QMenu(this);
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu_->addAction(QCoreApplication::translate("MarkerListWindow", "表示")), &QAction::triggered, this,
            [this] { showCurrent(); });
    connect(menu_->addAction(QCoreApplication::translate("MarkerListWindow", "編集…")), &QAction::triggered, this,
            [this] { editCurrent(); });
    QAction* remove = menu_->addAction(QCoreApplication::translate("MarkerListWindow", "削除"));
    remove->setShortcut(QKeySequence(Qt::Key_Delete));  // told, the key is handled below
    connect(remove, &QAction::triggered, this, [this] { deleteSelected(); });
    menu_->popup(table_->viewport()->mapToGlobal(viewportPos));
}

bool MarkerListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the number pad carries KeypadModifier, so that one is masked out; a key with
        // Ctrl, Shift or Alt is left to the table.
        if (key->modifiers() & ~Qt::KeypadModifier) return QWidget::eventFilter(watched, event);
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                editCurrent();
                // Returning true ends the event here, so the table does not handle the same key
                // too.
                return true;
            case Qt::Key_Delete:
                deleteSelected();
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vx31
