// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main window: one modal dialog with the controls of the original
// template, whose handlers are the commands. The window owns the viewer's
// state and the platform objects it is given; its handlers record a choice
// or call a subsystem, then redraw and show the state in the controls. The
// features beside the template (pointer navigation and read-out, the plot's
// context menu, the statistics window, drops) are controllers of their own
// that the window routes its events to.

#include <QDialog>
#include <QMargins>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/BoxViews.h"
#include "app/DialogControls.h"
#include "app/FrameRedraws.h"
#include "app/SurfaceControl.h"
#include "app/ViewerPlatform.h"
#include "app/ViewerState.h"
#include "app/WindowDrawing.h"
#include "app/WindowPlacement.h"
#include "device/DeviceLink.h"
#include "platform/SystemServices.h"

class QComboBox;
class QLineEdit;

namespace vx31 {

class DeviceChangeNotifier;
class FolderStatisticsController;
class PlotMenuController;
class PointerController;
class StatisticsController;
class StatisticsWindow;
struct ListContext;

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

    // A control by its template id (tests); null for none.
    QWidget* control(int id) const { return ui_.find(id); }
    const DialogControls& controls() const { return ui_; }

    ViewerState& state() { return state_; }
    SystemServices& services() { return services_; }
    DeviceLink& deviceLink() { return *deviceLink_; }
    PointerController& pointer() { return *pointer_; }
    PlotMenuController& plotMenu() { return *plotMenu_; }
    FolderStatisticsController& folderStatistics() { return *folderStatistics_; }
    StatisticsWindow* statisticsWindow() const;
    // False when start-up refused to run (working directory too long).
    bool startedUp() const { return startedUp_; }

    // Handlers (the message map).
    bool OnInitDialog();
    void OnPaint();
    void OnClose();
    void OnCancel();
    void OnEmpty();  // OK, button 1001, double click in the list
    void OnTimer(int id);
    void OnRemoveFromList();
    void OnSaveCsv();
    void OnZoomSelChange();
    void OnSdImport();
    void OnOpenFiles();
    void OnListSelChange();
    void OnErase();
    void OnAverageSelChange();
    void OnPrint();

    // Lists files as one choice of the open dialog would (the command line,
    // drops).
    void openFiles(const std::vector<std::u16string>& paths);
    // The files the viewer was started with ("Open" and "Open with" of a
    // file manager): listed as one batch, and the first of them that was
    // listed is selected and shown as if it had been chosen in the list.
    void openLaunchFiles(const std::vector<std::u16string>& paths);
    // The list box shows the lines and the selection of the state (after
    // every list command; and after a change made to the state directly).
    void showList();

    // Updates the view (a pending drag), draws the whole graph into the back
    // buffer and copies it to the graph control, with the zoom and moving
    // average chosen in the state; keeps what was drawn in the state.
    void renderGraph();
    // Copies both recoloured logos, scaled, into their controls.
    void paintLogos() { drawing_.paintLogos(state_.layout); }
    QtSurface* graphSurface() const { return drawing_.graphSurface(); }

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
    // Places the visible controls by the layout and gives them their fonts.
    void applyLayout();
    // What the list commands work on: the list, the record and the graph.
    ListContext listContext();
    // Runs a list command, then shows the list's lines and selection.
    template <class Command>
    void runListCommand(Command command);

    SystemServices& services_;
    std::optional<ScreenMetrics> injectedScreen_;
    ViewerState state_;
    DialogControls ui_;
    WindowDrawing drawing_{ui_};
    QTimer timer1_;
    QLineEdit* zoomEditHandle_ = nullptr;
    QLineEdit* smoothingEditHandle_ = nullptr;
    bool startedUp_ = false;
    bool closing_ = false;
    MainWindowPlacer placer_;
    ShownList shownList_;  // what the list box shows
    // Applied by the view update before every drawing (the pointer drag).
    std::unique_ptr<DragApplication> dragApplication_;
    // The platform objects given at construction; the device link (hidden
    // erase command, watchdog on the timer) works through them.
    ViewerPlatform platform_;
    std::unique_ptr<DeviceLink> deviceLink_;
    std::unique_ptr<DeviceChangeNotifier> deviceNotifier_;
    std::unique_ptr<StatisticsController> statistics_;
    std::unique_ptr<PointerController> pointer_;
    std::unique_ptr<PlotMenuController> plotMenu_;
    std::unique_ptr<FolderStatisticsController> folderStatistics_;  // the list's context menu
    FrameRedraws frameRedraws_{state_, services_.clock(), [this] {
                                   renderGraph();
                                   paintLogos();
                               }};
};

}  // namespace vx31
