// SPDX-License-Identifier: Apache-2.0
#include "app/CNIRS_VX31Dlg.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

#include "app/BoxViews.h"
#include "app/FileDrops.h"
#include "app/FolderStatisticsController.h"
#include "app/PlotMenuController.h"
#include "app/PointerController.h"
#include "app/StartUp.h"
#include "app/StatisticsController.h"
#include "app/WindowPlacement.h"
#include "data/MovingAverage.h"
#include "device/EraseCommand.h"
#include "graph/GraphRenderer.h"
#include "library/ListCommands.h"
#include "library/SdCardImport.h"
#include "output/CsvExport.h"
#include "output/Printing.h"
#include "platform/qt/DeviceChangeNotifier.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtSurface.h"
#include "usecases/RememberedAnalysis.h"

// The pictures (icon, logos) are compiled into this static library; a static
// library's resources are registered only when asked for.
static void initAppResources() { Q_INIT_RESOURCE(resources); }

namespace vx31 {

CNIRS_VX31Dlg::CNIRS_VX31Dlg(SystemServices& services, ViewerPlatform platform, std::optional<ScreenMetrics> screen,
                             QWidget* parent)
    : QDialog(parent), services_(services), injectedScreen_(screen), platform_(std::move(platform)) {
    setWindowTitle(QCoreApplication::translate("CNIRS_VX31Dlg", "NIRS解析プログラム Orvek"));
    // A modal frame with a system menu and close box, no minimise/maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    initAppResources();
    setWindowIcon(QIcon(QStringLiteral(":/icon128.png")));
    setFont(QFont(QStringLiteral("MS UI Gothic"), 9));
    resize(422 * 3 / 2, 366 * 3 / 2);  // the template's size until the layout fixes it
    setMouseTracking(true);
    ui_ = createTemplateControls(this);
    // The statistics settings of the last run, for the window and the folder table.
    state_.analysis = rememberedAnalysisSettings(services_);
    statistics_ = std::make_unique<StatisticsController>(state_, services_, *this, [this] { renderGraph(); });
    pointer_ = std::make_unique<PointerController>(state_, *this, *ui_.graph, [this] { renderGraph(); });
    plotMenu_ = std::make_unique<PlotMenuController>(state_, services_, *this, *statistics_, *pointer_,
                                                     [this] { renderGraph(); });
    folderStatistics_ = std::make_unique<FolderStatisticsController>(state_, services_, *ui_.list, *this);
    wireMessageMap();
    setAcceptDrops(true);
    deviceLink_ =
        std::make_unique<DeviceLink>(services_, *platform_.serialDiscovery, *platform_.serialPort, state_.closing);
}

CNIRS_VX31Dlg::~CNIRS_VX31Dlg() {
    timer1_.stop();
    frameRedraws_.removeFilters();
}

StatisticsWindow* CNIRS_VX31Dlg::statisticsWindow() const { return statistics_->window(); }

void CNIRS_VX31Dlg::wireMessageMap() {
    connect(ui_.ok, &QPushButton::clicked, this, &CNIRS_VX31Dlg::OnEmpty);
    connect(ui_.download, &QPushButton::clicked, this, &CNIRS_VX31Dlg::OnEmpty);
    connect(ui_.cancel, &QPushButton::clicked, this, &CNIRS_VX31Dlg::OnCancel);
    connect(ui_.remove, &QPushButton::clicked, this, &CNIRS_VX31Dlg::OnRemoveFromList);
    connect(ui_.saveCsv, &QPushButton::clicked, this, &CNIRS_VX31Dlg::OnSaveCsv);
    connect(ui_.sdImport, &QPushButton::clicked, this, &CNIRS_VX31Dlg::OnSdImport);
    connect(ui_.open, &QPushButton::clicked, this, &CNIRS_VX31Dlg::OnOpenFiles);
    connect(ui_.erase, &QPushButton::clicked, this, &CNIRS_VX31Dlg::OnErase);
    connect(ui_.print, &QPushButton::clicked, this, &CNIRS_VX31Dlg::OnPrint);
    // A change of the selected line, by mouse or keys; giving the list the
    // focus only makes a line current and loads nothing.
    connect(ui_.list, &QListWidget::itemSelectionChanged, this, [this] { OnListSelChange(); });
    connect(ui_.list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnEmpty(); });
    // Whatever changes a box's item (the user, start-up, a test) records
    // the choice, which everything else reads; the user's choice then runs
    // its command.
    connect(ui_.zoom, &QComboBox::currentIndexChanged, this, [this](int i) { state_.selection.zoomSelection = i; });
    connect(ui_.average, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Kept within the box's items: while the box is refilled it has none.
        state_.selection.averageSelection = std::clamp(i, 0, kAverageLevels - 1);
    });
    connect(ui_.zoom, &QComboBox::activated, this, [this](int) { OnZoomSelChange(); });
    connect(ui_.average, &QComboBox::activated, this, [this](int) { OnAverageSelChange(); });
    // An edited text (a paste from the context menu, say) goes straight back.
    for (QComboBox* box : {ui_.zoom, ui_.average})
        connect(box, &QComboBox::editTextChanged, this, [box](const QString&) { restoreComboText(*box); });
    connect(&timer1_, &QTimer::timeout, this, [this] { OnTimer(1); });
    connect(this, &CNIRS_VX31Dlg::graphRendered, this, [this] { statistics_->graphDrawn(); });
}

bool CNIRS_VX31Dlg::OnInitDialog() {
    // Controls exist from the constructor (the template and its binding).
    state_.measurementExtension = u".VMR";
    state_.screen = clampScreenMetrics(injectedScreen_ ? *injectedScreen_ : primaryScreenMetrics(*this));
    applyLayout();
    drawing_.create(state_.layout, palette().color(QPalette::Window));
    // The list lines rely on a fixed-pitch face in which a full-width
    // character takes two columns, so that the dates line up.
    ui_.list->setFont(
        makeCellHeightFont(u"ＭＳ ゴシック", computeLayoutUnits(state_.screen).controlUnit, false, EmRounding::Even));
    state_.list.Select(-1);
    showList();
    const std::u16string cwd = services_.currentDirectory();
    state_.closing.clear();
    state_.record.initialise();
    state_.comPortNames = makeComPortNames();
    fillComboBox(*ui_.zoom, zoomItemTexts(), 1);
    fillComboBox(*ui_.average, averageItemTexts(), 0);

    const auto wd = dataWorkingDirectory(cwd);
    if (!wd) {
        // Cutting the path would archive into a different folder: refuse.
        services_.messageBox(workingDirectoryTooLongMessage(cwd));
        return false;
    }
    state_.workingDirectory = *wd;
    prepareDataFolder(services_, state_.workingDirectory);

    zoomEditHandle_ = ui_.zoom->lineEdit();
    smoothingEditHandle_ = ui_.average->lineEdit();

    frameRedraws_.installFilters(
        this, {zoomEditHandle_, smoothingEditHandle_}, [this](ModifierKey key) { pointer_->keyDown(key); },
        [this] { pointer_->keyUp(); }, [this](ViewKey key) { pointer_->key(key); });
    // Device changes feed the watchdog that the timer runs.
    deviceNotifier_ = std::make_unique<DeviceChangeNotifier>(
        std::move(platform_.deviceWatcher), [this] { deviceLink_->onDeviceChange(services_.clock().milliseconds()); });
    timer1_.start(1000);
    dragApplication_ = std::make_unique<DragApplication>(state_.drag);
    startedUp_ = true;
    return true;
}

void CNIRS_VX31Dlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    placer_.place(*this, state_.screen, !injectedScreen_);
}

void CNIRS_VX31Dlg::moveEvent(QMoveEvent* e) {
    QDialog::moveEvent(e);
    placer_.moved(*this, state_.screen, !injectedScreen_);
}

void CNIRS_VX31Dlg::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    OnPaint();
}

void CNIRS_VX31Dlg::OnPaint() {
    renderGraph();
    paintLogos();
}

void CNIRS_VX31Dlg::applyLayout() {
    state_.layout = computeWindowLayout(state_.screen);
    const LayoutUnits& u = state_.layout.units;
    const QFont controlFont = makeCellHeightFont(kGothicFace, u.controlUnit, false);
    const QFont titleFont = makeCellHeightFont(kUiGothicFace, u.titleHeight, false);
    for (const ControlPlacement& c : state_.layout.controls) {
        QWidget* w = ui_.forRole(c.role);
        w->setGeometry(c.x, c.y, c.width, c.height);
        if (c.font == ControlFont::Control) w->setFont(controlFont);
        if (c.font == ControlFont::Title) w->setFont(titleFont);
        w->update();
    }
}

void CNIRS_VX31Dlg::renderGraph() {
    if (!drawing_.created()) return;
    // The one place the drawing's inputs are brought up to date: the
    // smoothed arrays for the chosen N, then the view (a pending drag).
    ensureMovingAverage(state_.record, state_.selection.averageLength());
    const ViewUpdate frame = advanceScreenView(state_.view, state_.layout.graph, state_.selection,
                                               state_.record.sampleCount, dragApplication_.get());
    if (const auto drawn = drawing_.drawGraph(state_, frame, services_.clock())) state_.drawn = *drawn;
    emit graphRendered();
}

void CNIRS_VX31Dlg::closeEvent(QCloseEvent* e) {
    OnClose();
    e->accept();
}

void CNIRS_VX31Dlg::OnClose() {
    state_.closing.request();
    if (!closing_) OnCancel();
}

void CNIRS_VX31Dlg::reject() { OnCancel(); }
void CNIRS_VX31Dlg::accept() { OnEmpty(); }

void CNIRS_VX31Dlg::OnCancel() {
    state_.closing.request();
    if (closing_) return;
    closing_ = true;
    timer1_.stop();
    QDialog::reject();
}

void CNIRS_VX31Dlg::OnEmpty() {}

void CNIRS_VX31Dlg::keyPressEvent(QKeyEvent* e) {
    // Enter goes to the OK command, which does nothing; Escape cancels.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->isVisible() && b->isEnabled()) {
            b->click();  // a focused push button takes Enter as its own click
        } else {
            OnEmpty();
        }
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void CNIRS_VX31Dlg::OnTimer(int id) {
    if (id != 1) return;
    deviceLink_->onTimerTick(services_.clock().milliseconds());
    // Periodic redraw when nothing else has drawn for more than two seconds.
    if (isMoreThan(services_.clock().milliseconds(), state_.drawn.endTime, 2000)) renderGraph();
}

ListContext CNIRS_VX31Dlg::listContext() {
    GraphHooks graph;
    graph.resetWindow = [this] {
        resetWindowAfterLoad(state_.view, state_.record.durationHalfSeconds, state_.layout.graph.samplesPerWidth);
    };
    graph.redraw = [this] { renderGraph(); };
    graph.shown = [this](const std::u16string& path) { plotMenu_->measurementShown(path); };
    return ListContext{
        state_.list, state_.record, services_, state_.workingDirectory, std::move(graph), state_.selection.smoothing()};
}

template <class Command>
void CNIRS_VX31Dlg::runListCommand(Command command) {
    ListContext ctx = listContext();
    command(ctx);
    showList();
}

void CNIRS_VX31Dlg::showList() { showMeasurementList(*ui_.list, state_.list, shownList_); }

void CNIRS_VX31Dlg::OnListSelChange() {
    // The box telling of its own showing of the state is no choice of the
    // user's; nor is a box left without a selection.
    const int row = selectedRow(*ui_.list);
    if (row < 0 || row == state_.list.SelectedIndex()) return;
    state_.list.Select(row);
    runListCommand([](ListContext& ctx) { listSelectionCommand(ctx); });
}

void CNIRS_VX31Dlg::OnRemoveFromList() {
    runListCommand([](ListContext& ctx) { removeSelectedCommand(ctx); });
}

void CNIRS_VX31Dlg::OnSdImport() {
    runListCommand(
        [this](ListContext& ctx) { importFromSdCard(ctx, *platform_.removableVolumes, state_.measurementExtension); });
}

void CNIRS_VX31Dlg::OnOpenFiles() {
    QtEnable button(ui_.open);
    openFilesCommand(state_.list, services_, &button);
    showList();
}

void CNIRS_VX31Dlg::openFiles(const std::vector<std::u16string>& paths) {
    addOpenedFiles(state_.list, services_, paths);
    showList();
}

void CNIRS_VX31Dlg::openLaunchFiles(const std::vector<std::u16string>& paths) {
    openFiles(paths);
    if (state_.list.SelectFirstOf(paths)) runListCommand([](ListContext& ctx) { listSelectionCommand(ctx); });
}

void CNIRS_VX31Dlg::OnSaveCsv() { exportCsv(services_, state_.list, state_.record, state_.selection.smoothing()); }

void CNIRS_VX31Dlg::OnZoomSelChange() { renderGraph(); }

// The drawing brings the smoothed arrays to the chosen N (renderGraph).
void CNIRS_VX31Dlg::OnAverageSelChange() { renderGraph(); }

void CNIRS_VX31Dlg::OnErase() {
    FunctionProgressSink progress([bar = ui_.progress](int position) { bar->setValue(position); });
    runEraseCommand(*deviceLink_, services_, progress);
}

void CNIRS_VX31Dlg::OnPrint() { printMeasurement(services_, state_.view, printContextOf(state_)); }

// The pointer's events go to its controller; the base class hands the
// second press of a double-click to mousePressEvent, so a legend entry
// double-clicked flips twice, as two clicks do.
void CNIRS_VX31Dlg::mousePressEvent(QMouseEvent* e) {
    pointer_->press(*e);
    QDialog::mousePressEvent(e);
}

void CNIRS_VX31Dlg::mouseReleaseEvent(QMouseEvent* e) {
    pointer_->release(*e);
    QDialog::mouseReleaseEvent(e);
}

void CNIRS_VX31Dlg::mouseMoveEvent(QMouseEvent* e) {
    pointer_->move(*e);
    QDialog::mouseMoveEvent(e);
}

void CNIRS_VX31Dlg::mouseDoubleClickEvent(QMouseEvent* e) {
    QDialog::mouseDoubleClickEvent(e);
    pointer_->doubleClick(*e);
}

void CNIRS_VX31Dlg::wheelEvent(QWheelEvent* e) {
    pointer_->wheel(*e);
    e->accept();
}

void CNIRS_VX31Dlg::contextMenuEvent(QContextMenuEvent* e) {
    if (drawing_.created() && plotMenu_->popUp(e->pos(), e->globalPos())) {
        e->accept();
        return;
    }
    QDialog::contextMenuEvent(e);
}

void CNIRS_VX31Dlg::dragEnterEvent(QDragEnterEvent* e) {
    if (!droppedFiles(e->mimeData()).empty()) e->acceptProposedAction();
}

void CNIRS_VX31Dlg::dropEvent(QDropEvent* e) {
    const auto paths = droppedFiles(e->mimeData());
    if (paths.empty()) return;
    e->acceptProposedAction();
    openFiles(paths);  // one batch of the open dialog, without the dialog
}

}  // namespace vx31
