#pragma once
// The main window: one modal dialog with the controls of the original
// template (addressed by their ids), whose handlers are the commands.

#include <QDialog>
#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/SurfaceControl.h"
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

class DeviceChangeNotifier;

struct ListContext;
struct PlotMenuEntry;
class StatisticsWindow;

// Control ids of the window.
enum ControlId : int {
    IDOK_ = 1,
    IDCANCEL_ = 2,
    IDC_GRAPH = 1000,
    IDC_DOWNLOAD = 1001,
    IDC_SAVE_CSV = 1002,
    IDC_LIST = 1003,
    IDC_ZOOM = 1004,
    IDC_ZOOM_LABEL = 1005,
    IDC_REMOVE = 1006,
    IDC_PRINT_HIDDEN = 1007,
    IDC_SD_IMPORT = 1026,
    IDC_OPEN = 1027,
    IDC_ERASE = 1028,
    IDC_PROGRESS = 1029,
    IDC_HSCROLL = 1030,
    IDC_AVERAGE = 1031,
    IDC_AVERAGE_LABEL = 1032,
    IDC_STORE_A = 1033,
    IDC_STORE_B = 1034,
    IDC_MAKER_LOGO = 1035,
    IDC_MAKER_REF = 1036,
    IDC_TITLE = 1037,
    IDC_PRINT = 1038,
    IDC_PRODUCT_LOGO = 1039,
    IDC_PRODUCT_REF = 1040,
    IDC_SCRATCH = 1041,
};

class CNIRS_VX31Dlg : public QDialog {
    Q_OBJECT
public:
    // `services` answers message boxes and dialogs (the real Qt ones, or a
    // scripted double in tests); `screen` replaces the real screen's metrics.
    explicit CNIRS_VX31Dlg(SystemServices& services, std::optional<ScreenMetrics> screen = std::nullopt,
                           QWidget* parent = nullptr);
    ~CNIRS_VX31Dlg() override;

    QWidget* control(int id) const;
    const std::map<int, QWidget*>& controls() const { return controls_; }

    ViewerState& state() { return state_; }
    SystemServices& services() { return services_; }
    DeviceLink& deviceLink() { return *deviceLink_; }
    // Replaces the port discovery and the serial port of the device link
    // (tests put a simulated device there).
    void setDevicePlatform(std::unique_ptr<SerialPortDiscovery> discovery, std::unique_ptr<SerialPort> port);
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
    // Sees every event of the application before dispatch; true consumes it.
    bool PreTranslateMessage(QObject* target, QEvent* event);

    // Lists files as one choice of the open dialog would (the command line).
    void openFiles(const std::vector<std::u16string>& paths);

    // Draws the whole graph into the back buffer and copies it to the graph
    // control; the zoom and moving-average boxes are read as they stand.
    void renderGraph();
    // Copies both recoloured logos, scaled, into their controls.
    void paintLogos();
    // Navigation helpers: the context of one pointer or key event, and the
    // conversion of dialog coordinates to those of the graph area.
    NavigationContext navigationContext();
    QPoint toGraph(int x, int y) const;
    void restoreComboText(int id);
    bool isComboEdit(QObject* target) const;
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void wireMessageMap();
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
    std::map<int, QWidget*> controls_;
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
    // The device link (hidden erase command, watchdog on the timer).
    std::unique_ptr<SerialPortDiscovery> deviceDiscovery_;
    std::unique_ptr<SerialPort> devicePort_;
    std::unique_ptr<DeviceLink> deviceLink_;
    std::unique_ptr<DeviceChangeNotifier> deviceNotifier_;
    QPointer<StatisticsWindow> statisticsWindow_;
};

}  // namespace vx31
