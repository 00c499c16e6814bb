// SPDX-License-Identifier: Apache-2.0
#pragma once
// "マーカー一覧…": the markers of the measurement shown, one row each (time of
// day, elapsed, duration, label, note), in the saved order, and an editor of
// them: a double-click or Enter edits the row's marker, Delete deletes the
// selected ones, the row's context menu and the buttons offer show (centre
// the view on it), edit and delete. The window only asks: the commands are
// the controller's, the same the plot's context menu runs, so the lock, the
// merge with others' changes and undo behave alike. Non-modal; the
// controller fills it after every change.

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "markers/Marker.h"

class QPushButton;
class QTableWidget;

namespace vx31 {

// What the list asks for, by the markers' indexes in the list shown.
struct MarkerListCommands {
    std::function<void(size_t)> show;
    std::function<void(size_t)> edit;
    std::function<void(const std::vector<size_t>&)> remove;
};

class MarkerListWindow : public QWidget {
    Q_OBJECT
public:
    MarkerListWindow(MarkerListCommands commands, const QFont& font, QWidget* parent);

    void setMarkers(const std::vector<Marker>& markers, int64_t startHalfSeconds);
    QTableWidget* table() const { return table_; }
    // The context menu open on a row (null when none is).
    QMenu* rowMenu() const { return menu_; }
    QPushButton* showButton() const { return show_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<size_t> selectedRows() const;
    void showCurrent();
    void editCurrent();
    void deleteSelected();
    void openRowMenu(const QPoint& viewportPos);
    void selectionChanged();

    MarkerListCommands commands_;
    QTableWidget* table_ = nullptr;
    QPushButton* show_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPointer<QMenu> menu_;
};

}  // namespace vx31
