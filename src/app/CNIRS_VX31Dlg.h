#pragma once
// The main window: one modal dialog with the controls of the original
// template, whose handlers are the commands. The window owns the viewer's
// state and the platform objects it is given; its handlers record a choice
// or call a subsystem, then redraw.

#include <QDialog>
#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/DialogControls.h"
#include "app/SurfaceControl.h"
#include "app/ViewerPlatform.h"
#include "app/ViewerState.h"
#include "device/DeviceLink.h"
#include "graph/GraphRenderer.h"
#include "platform/SystemServices.h"
#include "platform/qt/QtControls.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QLineEdit;
class QMenu;

namespace vx31 {

class ComboTextGuard;
class DeviceChangeNotifier;
class FrameActivityFilter;
class ModifierKeyFilter;

struct ListContext;
struct PlotMenuEntry;
class StatisticsWindow;

class CNIRS_VX31Dlg : public QDialog {
    Q_OBJECT
public:
    // `services` answers message boxes and dialogs (the real Qt ones, or a
    // scripted double in tests); `platform` holds the serial port, removable
    // drives and device watch (makeSystemPlatform, or test doubles);
    // `screen` replaces the real screen's metrics.
    CNIRS_VX31Dlg(SystemServices& services, ViewerPlatform platform, std::optional<ScreenMetrics> screen = std::nullopt,
                  QWidget* parent = nullptr);
    ~CNIRS_VX31Dlg() override;

    // A control by its template id (tests, the layout); null for none.
    QWidget* control(int id) const;
    const std::map<int, QWidget*>& controls() const { return ui_.byId; }

    ViewerState& state() { return state_; }
    SystemServices& services() { return services_; }
    DeviceLink& deviceLink() { return *deviceLink_; }
    // False when start-up refused to run (working directory too long).
    bool startedUp() const { return startedUp_; }

    // Handlers (the message map).
    bool OnInitDialog();
    void OnPaint();
    void OnShowWindow();
    void OnClose();
    void OnCancel();
    void OnEmpty();  // OK, button 1001, double click in the list
    void OnTimer(int id);
    void OnRemoveFromList();
    void OnSaveCsv();
    void OnZoomEditUpdate();
    void OnZoomSelChange();
    void OnSdImport();
    void OnOpenFiles();
    void OnListSelChange();
    void OnErase();
    void OnAverageSelChange();
    // The boxes' current items changed (by the user or the program): the
    // choices recorded in the state, which everything else reads.
    void OnZoomChoice(int index);
    void OnAverageChoice(int index);
    void OnPrint();
    void OnLButtonDown(int x, int y, Qt::KeyboardModifiers mods);
    void OnLButtonUp(int x, int y, Qt::KeyboardModifiers mods);
    void OnMouseMove(int x, int y, Qt::KeyboardModifiers mods, bool leftDown);
    // Added navigation: wheel (Shift: pan), double-click, the value read-out
    // of a resting pointer, files dropped on the window.
    void OnMouseWheel(int x, int y, int angleDelta, bool pan);
    void OnLButtonDblClk(int x, int y);
    void OnPointerRest();
    void OnDropFiles(const std::vector<std::u16string>& paths);
    // Pointer activity on the window's frame, and the first input in the
    // window after it: redraws (FrameActivityFilter).
    void OnFrameActivity();
    void OnInputAfterFrame();

    // Lists files as one choice of the open dialog would (the command line).
    void openFiles(const std::vector<std::u16string>& paths);
    // The files the viewer was started with ("Open" and "Open with" of a
    // file manager): listed as one batch, and the first of them that was
    // listed is selected and shown as if it had been chosen in the list.
    void openLaunchFiles(const std::vector<std::u16string>& paths);

    // Draws the whole graph into the back buffer and copies it to the graph
    // control, with the zoom and moving average chosen in the state.
    void renderGraph();
    // Copies both recoloured logos, scaled, into their controls.
    void paintLogos();
    // Navigation helpers: the context of one pointer or key event, and the
    // conversion of dialog coordinates to those of the graph area.
    NavigationContext navigationContext();
    QPoint toGraph(int x, int y) const;
    void restoreComboText(QComboBox* box);
    QtSurface* graphSurface() const { return graphSurface_.get(); }

    // The plot's context menu (PlotMenuCommands.cpp): a right button press
    // at x, y (dialog coordinates) in the plot pops it up; null elsewhere.
    QMenu* OnContextMenu(int x, int y, const QPoint& globalPos);
    std::vector<PlotMenuEntry> plotMenuEntries();
    // "統計…": shows the statistics window (one, kept while the dialog lives).
    void OnStatistics();
    void OnSaveEdf();
    StatisticsWindow* statisticsWindow() const;

    QLineEdit* zoomEditHandle() const { return zoomEditHandle_; }
    QLineEdit* smoothingEditHandle() const { return smoothingEditHandle_; }

signals:
    // Every drawing of the graph: the view or the moving average may have
    // changed, or another measurement was loaded.
    void graphRendered();

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void accept() override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void wireMessageMap();
    // The three event filters, each on the widgets it concerns.
    void installEventFilters();
    ScreenMetrics readScreenMetrics() const;
    // Places the visible controls by the layout and gives them their fonts.
    void applyLayout();
    // Fixes the window's size and puts its frame at the work area's corner,
    // with the frame's margins as they are known now.
    void placeWindow();
    // The graph's back buffer and the recoloured logo pictures.
    void createDrawingResources();
    // What the list commands work on: the list, the record and the graph.
    ListContext listContext();

    SystemServices& services_;
    std::optional<ScreenMetrics> injectedScreen_;
    ViewerState state_;
    DialogControls ui_;
    std::unique_ptr<QtListBox> listBox_;
    QTimer timer1_;
    // Half a second of the pointer resting still over the plot shows the
    // values under it; `restPoint_` is where it rests (dialog coordinates).
    QTimer restTimer_;
    QPoint restPoint_;
    QLineEdit* zoomEditHandle_ = nullptr;
    QLineEdit* smoothingEditHandle_ = nullptr;
    bool startedUp_ = false;
    bool closing_ = false;
    QMargins placedMargins_;  // the frame margins the last placement used
    // Drawing resources: the graph's back buffer and the two logos.
    std::unique_ptr<QtSurface> graphSurface_;
    std::unique_ptr<QtSurface> makerLogoSurface_;
    std::unique_ptr<QtSurface> productLogoSurface_;
    // Applied by every drawing before it fixes the view (the pointer drag);
    // null draws the stored view.
    ViewUpdateHook* viewUpdate_ = nullptr;
    std::unique_ptr<DragApplication> dragApplication_;
    // The platform objects given at construction; the device link (hidden
    // erase command, watchdog on the timer) works through them.
    ViewerPlatform platform_;
    std::unique_ptr<DeviceLink> deviceLink_;
    std::unique_ptr<DeviceChangeNotifier> deviceNotifier_;
    std::unique_ptr<FrameActivityFilter> frameFilter_;
    std::unique_ptr<ModifierKeyFilter> modifierFilter_;
    std::unique_ptr<ComboTextGuard> comboGuard_;
    QPointer<StatisticsWindow> statisticsWindow_;
};

}  // namespace vx31
