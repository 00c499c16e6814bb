#include "app/CNIRS_VX31Dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolTip>
#include <QWheelEvent>
#include <cstring>

#include "app/StartUp.h"
#include "app/WindowEventFilters.h"
#include "app/WindowPlacement.h"
#include "data/MovingAverage.h"
#include "device/EraseCommand.h"
#include "graph/GraphGeometry.h"
#include "graph/GraphScale.h"
#include "graph/Logos.h"
#include "graph/PointerNavigation.h"
#include "graph/PointerReadout.h"
#include "library/ListCommands.h"
#include "library/SdCardImport.h"
#include "output/CsvExport.h"
#include "output/Printing.h"
#include "platform/Text.h"
#include "platform/qt/DeviceChangeNotifier.h"
#include "platform/qt/QtSurface.h"

// The pictures (icon, logos) are compiled into this static library; a static
// library's resources are registered only when asked for.
static void initAppResources() { Q_INIT_RESOURCE(resources); }

namespace vx31 {

CNIRS_VX31Dlg::CNIRS_VX31Dlg(SystemServices& services, ViewerPlatform platform, std::optional<ScreenMetrics> screen,
                             QWidget* parent)
    : QDialog(parent), services_(services), injectedScreen_(screen), platform_(std::move(platform)) {
    setWindowTitle(QStringLiteral("NIRS解析プログラム Orvek"));
    // A modal frame with a system menu and close box, no minimise/maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    initAppResources();
    setWindowIcon(QIcon(QStringLiteral(":/icon128.png")));
    setFont(QFont(QStringLiteral("MS UI Gothic"), 9));
    resize(422 * 3 / 2, 366 * 3 / 2);  // the template's size until the layout fixes it
    setMouseTracking(true);
    ui_ = createTemplateControls(this);
    wireMessageMap();
    setAcceptDrops(true);
    restTimer_.setSingleShot(true);
    restTimer_.setInterval(500);
    connect(&restTimer_, &QTimer::timeout, this, &CNIRS_VX31Dlg::OnPointerRest);
    deviceLink_ = std::make_unique<DeviceLink>(services_, *platform_.serialDiscovery, *platform_.serialPort);
}

CNIRS_VX31Dlg::~CNIRS_VX31Dlg() {
    timer1_.stop();
    // The filters call into this window: gone before its children are.
    frameFilter_.reset();
    modifierFilter_.reset();
    comboGuard_.reset();
}

QWidget* CNIRS_VX31Dlg::control(int id) const {
    const auto it = ui_.byId.find(id);
    return it == ui_.byId.end() ? nullptr : it->second;
}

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
    // the choice; the user's choice then runs its command.
    connect(ui_.zoom, &QComboBox::currentIndexChanged, this, &CNIRS_VX31Dlg::OnZoomChoice);
    connect(ui_.average, &QComboBox::currentIndexChanged, this, &CNIRS_VX31Dlg::OnAverageChoice);
    connect(ui_.zoom, &QComboBox::editTextChanged, this, [this](const QString&) { OnZoomEditUpdate(); });
    connect(ui_.zoom, &QComboBox::activated, this, [this](int) { OnZoomSelChange(); });
    connect(ui_.average, &QComboBox::activated, this, [this](int) { OnAverageSelChange(); });
    // The moving-average box is protected like the zoom box.
    connect(ui_.average, &QComboBox::editTextChanged, this, [this](const QString&) { restoreComboText(ui_.average); });
    connect(&timer1_, &QTimer::timeout, this, [this] { OnTimer(1); });
}

ScreenMetrics CNIRS_VX31Dlg::readScreenMetrics() const {
    if (injectedScreen_) return *injectedScreen_;
    ScreenMetrics m;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return m;
    const QRect avail = screen->availableGeometry();
    // The client area of a full-screen window: the work area less a title bar.
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    QMenuBar probe;
    probe.addMenu(QStringLiteral("X"));
    m.screenWidth = avail.width();
    m.screenHeight = avail.height() - titleBar;
    m.menuHeight = std::max(1, probe.sizeHint().height());
    return m;
}

bool CNIRS_VX31Dlg::OnInitDialog() {
    // Controls exist from the constructor (the template and its binding).
    state_.measurementExtension = u".VMR";
    state_.screen = clampScreenMetrics(readScreenMetrics());
    applyLayout();
    createDrawingResources();
    // The list lines rely on a fixed-pitch face in which a full-width
    // character takes two columns, so that the dates line up.
    ui_.list->setFont(
        makeCellHeightFont(u"ＭＳ ゴシック", computeLayoutUnits(state_.screen).controlUnit, false, EmRounding::Even));
    listBox_ = std::make_unique<QtListBox>(ui_.list);
    state_.list.attach(listBox_.get());
    const std::u16string cwd = services_.currentDirectory();
    state_.closingRequested = 0;
    state_.record.initialise();
    state_.comPortNames = makeComPortNames();

    QtComboBox zoomBox(ui_.zoom);
    zoomBox.resetContent();
    for (const auto& t : zoomItemTexts()) zoomBox.insertString(-1, t);
    zoomBox.setCurSel(1);
    QtComboBox averageBox(ui_.average);
    averageBox.resetContent();
    for (const auto& t : averageItemTexts()) averageBox.insertString(-1, t);
    averageBox.setCurSel(0);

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

    installEventFilters();
    // Device changes feed the watchdog that the timer runs.
    deviceNotifier_ = std::make_unique<DeviceChangeNotifier>(
        std::move(platform_.deviceWatcher), [this] { deviceLink_->onDeviceChange(services_.clock().milliseconds()); });
    timer1_.start(1000);
    dragApplication_ = std::make_unique<DragApplication>(state_.drag);
    viewUpdate_ = dragApplication_.get();
    startedUp_ = true;
    return true;
}

void CNIRS_VX31Dlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    OnShowWindow();
}

namespace {

// The window manager's decoration around the client area; zero until the
// window has been framed.
QMargins frameMarginsOf(const QWidget& window) {
    const QRect frame = window.frameGeometry(), client = window.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

}  // namespace

void CNIRS_VX31Dlg::OnShowWindow() { placeWindow(); }

void CNIRS_VX31Dlg::placeWindow() {
    // The layout is fixed: the window keeps one size (minimum = maximum, so
    // it cannot be resized or maximised) and its whole frame stays inside
    // the work area.
    const ScreenMetrics& s = state_.screen;
    QRect workArea(0, 0, s.screenWidth, s.screenHeight + s.menuHeight);
    if (!injectedScreen_)
        if (const QScreen* sc = screen() ? screen() : QGuiApplication::primaryScreen())
            workArea = sc->availableGeometry();
    const QMargins margins = frameMarginsOf(*this);
    const WindowPlacement p = placeMainWindow(s, workArea, margins);
    placedMargins_ = margins;
    setFixedSize(p.clientSize);
    move(p.frame.topLeft());
}

void CNIRS_VX31Dlg::moveEvent(QMoveEvent* e) {
    QDialog::moveEvent(e);
    // A window manager tells the frame's size only after the first show,
    // and moves the window when it frames it: place it again then.
    const QMargins margins = frameMarginsOf(*this);
    if (isVisible() && margins != placedMargins_) placeWindow();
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
        QWidget* w = control(c.id);
        if (!w) continue;
        w->setGeometry(c.x, c.y, c.width, c.height);
        if (c.font == ControlFont::Control) w->setFont(controlFont);
        if (c.font == ControlFont::Title) w->setFont(titleFont);
        w->update();
    }
}

namespace {

// A logo picture from the resources in a memory surface of its own size;
// a missing picture leaves the surface white, which recolours to the face.
std::unique_ptr<QtSurface> loadLogo(const QString& resource, int height) {
    auto surface = std::make_unique<QtSurface>(kLogoBitmapWidth, height);
    const QImage img = QImage(resource).convertToFormat(QImage::Format_RGB32);
    if (img.width() == kLogoBitmapWidth && img.height() == height) {
        std::vector<uint8_t> bgrx(static_cast<size_t>(kLogoBitmapWidth) * height * 4);
        for (int y = 0; y < height; ++y)
            std::memcpy(bgrx.data() + static_cast<size_t>(y) * kLogoBitmapWidth * 4, img.constScanLine(y),
                        static_cast<size_t>(kLogoBitmapWidth) * 4);
        surface->setPixels(bgrx);
    }
    return surface;
}

}  // namespace

void CNIRS_VX31Dlg::createDrawingResources() {
    const GraphGeometry& g = state_.layout.graph;
    graphSurface_ = std::make_unique<QtSurface>(std::max(1, g.graphWidth), std::max(1, g.graphHeight));
    clearGraphSurface(*graphSurface_);
    const QColor f = palette().color(QPalette::Window);
    const Rgb face{static_cast<uint8_t>(f.red()), static_cast<uint8_t>(f.green()), static_cast<uint8_t>(f.blue())};
    makerLogoSurface_ = loadLogo(QStringLiteral(":/logo_maker.png"), kMakerLogoHeight);
    productLogoSurface_ = loadLogo(QStringLiteral(":/logo_product.png"), kProductLogoHeight);
    recolourLogoSurface(Logo::Maker, *makerLogoSurface_, face);
    recolourLogoSurface(Logo::Product, *productLogoSurface_, face);
    // The three pictures cover their controls completely. Marked opaque, a
    // control repainting after a copy does not repaint the window behind it,
    // whose paint handler would draw the graph again and so on forever.
    for (QWidget* w : {ui_.graph, ui_.makerLogo, ui_.productLogo}) w->setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void CNIRS_VX31Dlg::renderGraph() {
    if (!graphSurface_) return;
    vx31::renderGraph(GraphRenderContext{*graphSurface_, &ui_.graph->surface(), state_.record, state_.view,
                                         state_.layout.graph, state_.selection, &services_.clock(), viewUpdate_});
    emit graphRendered();
}

void CNIRS_VX31Dlg::paintLogos() {
    if (!makerLogoSurface_ || !productLogoSurface_) return;
    LogoSurfaces logos;
    logos.productLogo = productLogoSurface_.get();
    logos.makerLogo = makerLogoSurface_.get();
    logos.productTarget = &ui_.productLogo->surface();
    logos.makerTarget = &ui_.makerLogo->surface();
    logos.productSize = state_.layout.productLogo;
    logos.makerSize = state_.layout.makerLogo;
    vx31::paintLogos(logos);
}

void CNIRS_VX31Dlg::closeEvent(QCloseEvent* e) {
    OnClose();
    e->accept();
}

void CNIRS_VX31Dlg::OnClose() {
    state_.closingRequested = 1;
    if (!closing_) OnCancel();
}

void CNIRS_VX31Dlg::reject() { OnCancel(); }

void CNIRS_VX31Dlg::accept() { OnEmpty(); }

void CNIRS_VX31Dlg::OnCancel() {
    state_.closingRequested = 1;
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
    if (isMoreThan(services_.clock().milliseconds(), state_.view.renderEndTime, 2000)) renderGraph();
}

void CNIRS_VX31Dlg::OnRemoveFromList() {
    // Lines put back and selected by the command are not the user's choice.
    QSignalBlocker quiet(ui_.list);
    ListContext ctx = listContext();
    removeSelectedCommand(ctx);
}
void CNIRS_VX31Dlg::OnSaveCsv() { exportCsv(services_, state_.list, state_.record, state_.selection.averageLength()); }
void CNIRS_VX31Dlg::OnZoomEditUpdate() { restoreComboText(ui_.zoom); }

void CNIRS_VX31Dlg::restoreComboText(QComboBox* box) {
    // The boxes only offer their items: an edited text (a paste from the
    // context menu, say) goes straight back to the selected item's.
    const QString selected = box->itemText(box->currentIndex());
    if (box->lineEdit() && box->lineEdit()->text() != selected) {
        QSignalBlocker quiet(box);
        box->lineEdit()->setText(selected);
    }
}

void CNIRS_VX31Dlg::OnZoomChoice(int index) { state_.selection.zoomSelection = index; }

void CNIRS_VX31Dlg::OnAverageChoice(int index) {
    // Kept within the box's items: while the box is refilled it has none.
    state_.selection.averageSelection = std::clamp(index, 0, kAverageLevels - 1);
}

void CNIRS_VX31Dlg::OnZoomSelChange() { renderGraph(); }
void CNIRS_VX31Dlg::OnSdImport() {
    QSignalBlocker quiet(ui_.list);
    ListContext ctx = listContext();
    importFromSdCard(ctx, *platform_.removableVolumes, state_.measurementExtension);
}
void CNIRS_VX31Dlg::OnOpenFiles() {
    QSignalBlocker quiet(ui_.list);
    QtEnable button(ui_.open);
    openFilesCommand(state_.list, services_, &button);
}

void CNIRS_VX31Dlg::openFiles(const std::vector<std::u16string>& paths) {
    QSignalBlocker quiet(ui_.list);
    addOpenedFiles(state_.list, services_, paths);
}

void CNIRS_VX31Dlg::openLaunchFiles(const std::vector<std::u16string>& paths) {
    openFiles(paths);
    for (const std::u16string& path : paths) {
        for (int i = 0; i < state_.list.Count(); ++i) {
            if (state_.list.EntryAt(i).path != path) continue;
            {
                QSignalBlocker quiet(ui_.list);
                state_.list.Select(i);
            }
            OnListSelChange();
            return;
        }
    }
}

void CNIRS_VX31Dlg::OnListSelChange() {
    ListContext ctx = listContext();
    listSelectionCommand(ctx);
}

ListContext CNIRS_VX31Dlg::listContext() {
    GraphHooks graph;
    graph.resetWindow = [this] {
        resetWindowAfterLoad(state_.view, state_.record.durationHalfSeconds, state_.layout.graph.samplesPerWidth);
    };
    graph.averageLength = [this] { return state_.selection.averageLength(); };
    graph.redraw = [this] { renderGraph(); };
    return ListContext{state_.list, state_.record, services_, state_.workingDirectory, std::move(graph)};
}

void CNIRS_VX31Dlg::OnErase() {
    QProgressBar* bar = ui_.progress;
    FunctionProgressSink progress([bar](int position) { bar->setValue(position); });
    runEraseCommand(*deviceLink_, services_, state_.closingRequested, progress);
}
void CNIRS_VX31Dlg::OnAverageSelChange() {
    applyMovingAverage(state_.record, state_.selection.averageLength());
    renderGraph();
}
void CNIRS_VX31Dlg::OnPrint() {
    PrintContext ctx{state_.record, state_.view, state_.layout.graph, state_.selection, selectedFileLabel(state_.list)};
    ctx.drag = &state_.drag;
    printMeasurement(services_, ctx);
}
NavigationContext CNIRS_VX31Dlg::navigationContext() {
    return NavigationContext{state_.view, state_.drag, state_.layout.graph, state_.record, state_.selection.zoom()};
}

QPoint CNIRS_VX31Dlg::toGraph(int x, int y) const {
    // Dialog client coordinates to those of the graph area, through the
    // screen as the pointer handlers expect.
    return ui_.graph->mapFromGlobal(mapToGlobal(QPoint(x, y)));
}

void CNIRS_VX31Dlg::OnLButtonDown(int x, int y, Qt::KeyboardModifiers) {
    const QPoint p = toGraph(x, y);
    if (navigationPress(navigationContext(), p.x(), p.y())) renderGraph();
}

void CNIRS_VX31Dlg::OnLButtonUp(int, int, Qt::KeyboardModifiers) {
    // The release ends the drag where the last move left it; its own
    // position adds nothing.
    if (navigationRelease(navigationContext())) renderGraph();
}

void CNIRS_VX31Dlg::OnMouseMove(int x, int y, Qt::KeyboardModifiers, bool) {
    if (!state_.drag.dragActive) return;
    const QPoint p = toGraph(x, y);
    if (navigationMove(navigationContext(), p.x(), p.y())) renderGraph();
}

void CNIRS_VX31Dlg::mousePressEvent(QMouseEvent* e) {
    restTimer_.stop();
    QToolTip::hideText();
    if (e->button() == Qt::LeftButton) {
        const QPoint p = e->position().toPoint();
        OnLButtonDown(p.x(), p.y(), e->modifiers());
    }
    QDialog::mousePressEvent(e);
}

void CNIRS_VX31Dlg::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        const QPoint p = e->position().toPoint();
        OnLButtonUp(p.x(), p.y(), e->modifiers());
    }
    QDialog::mouseReleaseEvent(e);
}

void CNIRS_VX31Dlg::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    OnMouseMove(p.x(), p.y(), e->modifiers(), (e->buttons() & Qt::LeftButton) != 0);
    // The read-out belongs to a resting pointer: a move hides it and waits
    // for the pointer to rest again.
    QToolTip::hideText();
    restPoint_ = p;
    if (e->buttons() == Qt::NoButton)
        restTimer_.start();
    else
        restTimer_.stop();
    QDialog::mouseMoveEvent(e);
}

void CNIRS_VX31Dlg::mouseDoubleClickEvent(QMouseEvent* e) {
    // The base class hands the second press to mousePressEvent, so a legend
    // entry double-clicked flips twice, as two clicks do.
    QDialog::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) {
        const QPoint p = e->position().toPoint();
        OnLButtonDblClk(p.x(), p.y());
    }
}

void CNIRS_VX31Dlg::wheelEvent(QWheelEvent* e) {
    const QPoint p = e->position().toPoint();
    const QPoint angle = e->angleDelta();
    // A horizontal wheel (or a tilted one) pans like Shift with the wheel.
    const bool pan = (e->modifiers() & Qt::ShiftModifier) || (angle.y() == 0 && angle.x() != 0);
    OnMouseWheel(p.x(), p.y(), angle.y() != 0 ? angle.y() : angle.x(), pan);
    e->accept();
}

void CNIRS_VX31Dlg::OnMouseWheel(int x, int y, int angleDelta, bool pan) {
    const QPoint p = toGraph(x, y);
    if (navigationWheel(navigationContext(), state_.wheel, p.x(), p.y(), angleDelta, pan)) renderGraph();
}

void CNIRS_VX31Dlg::OnLButtonDblClk(int x, int y) {
    const QPoint p = toGraph(x, y);
    if (navigationDoubleClick(navigationContext(), p.x(), p.y())) renderGraph();
}

void CNIRS_VX31Dlg::OnPointerRest() {
    if (QGuiApplication::mouseButtons() != Qt::NoButton || state_.drag.dragActive) return;
    const QPoint p = toGraph(restPoint_.x(), restPoint_.y());
    const auto text = pointerReadout(state_.record, state_.view, state_.layout.graph, state_.selection, p.x(), p.y());
    if (text) QToolTip::showText(mapToGlobal(restPoint_), toQString(*text), this);
}

namespace {

// Local files of a drop, in the order given; folders and remote URLs left out.
std::vector<std::u16string> droppedFiles(const QMimeData* data) {
    std::vector<std::u16string> paths;
    if (!data) return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isDir()) continue;
        paths.push_back(fromQString(info.absoluteFilePath()));
    }
    return paths;
}

}  // namespace

void CNIRS_VX31Dlg::dragEnterEvent(QDragEnterEvent* e) {
    if (!droppedFiles(e->mimeData()).empty()) e->acceptProposedAction();
}

void CNIRS_VX31Dlg::dropEvent(QDropEvent* e) {
    const auto paths = droppedFiles(e->mimeData());
    if (paths.empty()) return;
    e->acceptProposedAction();
    OnDropFiles(paths);
}

void CNIRS_VX31Dlg::OnDropFiles(const std::vector<std::u16string>& paths) {
    // One batch of the open dialog, without the dialog.
    openFiles(paths);
}

void CNIRS_VX31Dlg::installEventFilters() {
    // Installed last, called first: the redraw triggers see every event,
    // then the modifier keys, then the guard may consume typing.
    comboGuard_ = std::make_unique<ComboTextGuard>();
    for (QLineEdit* edit : {zoomEditHandle_, smoothingEditHandle_})
        if (edit) edit->installEventFilter(comboGuard_.get());
    modifierFilter_ =
        std::make_unique<ModifierKeyFilter>([this](ModifierKey key) { navigationKeyDown(navigationContext(), key); },
                                            [this] { navigationKeyUp(navigationContext()); });
    installOnWindow(this, modifierFilter_.get());
    frameFilter_ = std::make_unique<FrameActivityFilter>(
        this, [this] { OnFrameActivity(); }, [this] { OnInputAfterFrame(); });
    installOnWindow(this, frameFilter_.get());
}

void CNIRS_VX31Dlg::OnFrameActivity() {
    // Redraw at most once a second while the pointer is on the frame, and
    // once more when it comes back.
    state_.view.nonClientActive = true;
    if (isMoreThan(services_.clock().milliseconds(), state_.view.renderStartTime, 1000)) {
        renderGraph();
        paintLogos();
    }
}

void CNIRS_VX31Dlg::OnInputAfterFrame() {
    if (!state_.view.nonClientActive) return;
    renderGraph();
    paintLogos();
    state_.view.nonClientActive = false;
}

}  // namespace vx31
