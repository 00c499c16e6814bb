#include "app/CNIRS_VX31Dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolTip>
#include <QWheelEvent>
#include <cstring>

#include "app/StartUp.h"
#include "app/WindowPlacement.h"
#include "data/MovingAverage.h"
#include "device/EraseCommand.h"
#include "platform/DevWatcher.h"
#include "platform/PosixSerialPort.h"
#include "platform/SysfsSerialDiscovery.h"
#include "platform/qt/DeviceChangeNotifier.h"
#include "platform/Text.h"
#include "graph/GraphGeometry.h"
#include "graph/GraphScale.h"
#include "graph/Logos.h"
#include "graph/PointerNavigation.h"
#include "graph/PointerReadout.h"
#include "library/ListCommands.h"
#include "library/SdCardImport.h"
#include "output/CsvExport.h"
#include "output/Printing.h"
#include "platform/LinuxRemovableVolumes.h"
#include "platform/qt/QtSurface.h"

// The pictures (icon, logos) are compiled into this static library; a static
// library's resources are registered only when asked for.
static void initAppResources() { Q_INIT_RESOURCE(resources); }

namespace vx31 {

namespace {

// The template is in dialog units of its 9-point font; 1.5 pixels a unit
// stands in until the layout places the visible controls.
QRect dlu(int x, int y, int w, int h) {
    return QRect(x * 3 / 2, y * 3 / 2, w * 3 / 2, h * 3 / 2);
}

enum class Kind { Button, DefaultButton, Frame, List, Combo, Label, Progress, HScroll, OwnerDraw };

struct ControlSpec {
    int id;
    Kind kind;
    const char16_t* text;
    QRect rect;
    bool visible;
    bool enabled;
};

const ControlSpec kTemplate[] = {
    {IDOK_, Kind::DefaultButton, u"OK", dlu(365, 7, 50, 16), false, false},
    {IDCANCEL_, Kind::Button, u"キャンセル", dlu(365, 25, 50, 16), false, true},
    {IDC_GRAPH, Kind::Frame, u"", dlu(302, 32, 20, 20), true, true},
    {IDC_DOWNLOAD, Kind::Button, u"測定データのダウンロード", dlu(312, 210, 97, 14), false, false},
    {IDC_SAVE_CSV, Kind::Button, u"CSVファイルへ保存", dlu(12, 318, 96, 14), true, true},
    {IDC_LIST, Kind::List, u"", dlu(126, 280, 174, 74), true, true},
    {IDC_ZOOM, Kind::Combo, u"", dlu(342, 300, 48, 77), true, true},
    {IDC_ZOOM_LABEL, Kind::Label, u"拡大表示", dlu(306, 306, 28, 8), true, true},
    {IDC_REMOVE, Kind::Button, u"リストから削除", dlu(306, 282, 96, 14), true, true},
    {IDC_PRINT_HIDDEN, Kind::Button, u"印刷", dlu(312, 168, 96, 14), false, false},
    {IDC_SD_IMPORT, Kind::Button, u"SDカードの読み込み", dlu(12, 282, 97, 14), true, true},
    {IDC_OPEN, Kind::Button, u"ファイルを開く", dlu(12, 300, 96, 14), true, true},
    {IDC_ERASE, Kind::Button, u"測定データの消去", dlu(312, 186, 96, 14), false, false},
    {IDC_PROGRESS, Kind::Progress, u"", dlu(312, 228, 80, 14), false, false},
    {IDC_HSCROLL, Kind::HScroll, u"", dlu(330, 260, 40, 11), false, true},
    {IDC_AVERAGE, Kind::Combo, u"", dlu(342, 318, 48, 30), true, true},
    {IDC_AVERAGE_LABEL, Kind::Label, u"移動平均", dlu(306, 324, 28, 8), true, true},
    {IDC_STORE_A, Kind::Combo, u"", dlu(342, 336, 48, 30), false, false},
    {IDC_STORE_B, Kind::Combo, u"", dlu(306, 60, 48, 30), false, false},
    {IDC_MAKER_LOGO, Kind::OwnerDraw, u"", dlu(318, 144, 20, 20), true, true},
    {IDC_MAKER_REF, Kind::OwnerDraw, u"", dlu(342, 144, 20, 21), false, true},
    {IDC_TITLE, Kind::Label, u"Viewer", dlu(12, 12, 21, 8), true, true},
    {IDC_PRINT, Kind::Button, u"印刷", dlu(12, 336, 96, 14), true, true},
    {IDC_PRODUCT_LOGO, Kind::OwnerDraw, u"", dlu(366, 144, 20, 20), true, true},
    {IDC_PRODUCT_REF, Kind::OwnerDraw, u"", dlu(390, 144, 20, 20), true, true},
    {IDC_SCRATCH, Kind::Combo, u"", dlu(306, 78, 48, 30), false, false},
};

}  // namespace

CNIRS_VX31Dlg::CNIRS_VX31Dlg(SystemServices& services, std::optional<ScreenMetrics> screen, QWidget* parent)
    : QDialog(parent), services_(services), injectedScreen_(screen) {
    setWindowTitle(QStringLiteral("NIRS解析プログラム Orvek"));
    // A modal frame with a system menu and close box, no minimise/maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    initAppResources();
    setWindowIcon(QIcon(QStringLiteral(":/icon128.png")));
    setFont(QFont(QStringLiteral("MS UI Gothic"), 9));
    resize(dlu(0, 0, 422, 366).size());
    setMouseTracking(true);
    createControls();
    wireMessageMap();
    setAcceptDrops(true);
    restTimer_.setSingleShot(true);
    restTimer_.setInterval(500);
    connect(&restTimer_, &QTimer::timeout, this, &CNIRS_VX31Dlg::OnPointerRest);
    setDevicePlatform(std::make_unique<SysfsSerialDiscovery>(), std::make_unique<PosixSerialPort>());
}

void CNIRS_VX31Dlg::setDevicePlatform(std::unique_ptr<SerialPortDiscovery> discovery, std::unique_ptr<SerialPort> port) {
    if (deviceLink_) deviceLink_->closeDeviceLink();
    deviceLink_.reset();
    deviceDiscovery_ = std::move(discovery);
    devicePort_ = std::move(port);
    deviceLink_ = std::make_unique<DeviceLink>(services_, *deviceDiscovery_, *devicePort_);
}

CNIRS_VX31Dlg::~CNIRS_VX31Dlg() {
    timer1_.stop();
    qApp->removeEventFilter(this);
}

QWidget* CNIRS_VX31Dlg::control(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void CNIRS_VX31Dlg::createControls() {
    for (const ControlSpec& spec : kTemplate) {
        QWidget* w = nullptr;
        const QString text = QString::fromUtf16(spec.text);
        switch (spec.kind) {
            case Kind::Button:
            case Kind::DefaultButton: {
                auto* b = new QPushButton(text, this);
                b->setDefault(spec.kind == Kind::DefaultButton);
                w = b;
                break;
            }
            case Kind::Frame:
                w = new SurfaceControl(this, true);
                break;
            case Kind::OwnerDraw:
                w = new SurfaceControl(this, false);
                break;
            case Kind::List: {
                auto* l = new QListWidget(this);
                l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                l->setSelectionMode(QAbstractItemView::SingleSelection);
                l->setUniformItemSizes(true);
                w = l;
                break;
            }
            case Kind::Combo: {
                auto* c = new QComboBox(this);
                c->setEditable(true);  // a drop-down combo box has an edit field
                c->setInsertPolicy(QComboBox::NoInsert);
                w = c;
                break;
            }
            case Kind::Label:
                w = new QLabel(text, this);
                break;
            case Kind::Progress: {
                auto* p = new QProgressBar(this);
                p->setRange(0, 100);
                p->setValue(0);
                p->setTextVisible(false);
                w = p;
                break;
            }
            case Kind::HScroll:
                w = new QScrollBar(Qt::Horizontal, this);
                break;
        }
        w->setObjectName(QStringLiteral("control%1").arg(spec.id));
        QRect rect = spec.rect;
        // A combo box's template height includes its drop-down list; the
        // control itself is one line high.
        if (spec.kind == Kind::Combo) rect.setHeight(w->sizeHint().height());
        w->setGeometry(rect);
        w->setVisible(spec.visible);
        w->setEnabled(spec.enabled);
        // The graph and logo statics let pointer events through to the
        // window, which converts them to graph coordinates itself.
        if (spec.kind == Kind::Frame || spec.kind == Kind::OwnerDraw)
            w->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        controls_[spec.id] = w;
    }
}

void CNIRS_VX31Dlg::wireMessageMap() {
    auto button = [this](int id) { return static_cast<QPushButton*>(control(id)); };
    auto combo = [this](int id) { return static_cast<QComboBox*>(control(id)); };
    connect(button(IDOK_), &QPushButton::clicked, this, &CNIRS_VX31Dlg::OnEmpty);
    connect(button(IDC_DOWNLOAD), &QPushButton::clicked, this, &CNIRS_VX31Dlg::OnEmpty);
    connect(button(IDCANCEL_), &QPushButton::clicked, this, &CNIRS_VX31Dlg::OnCancel);
    connect(button(IDC_REMOVE), &QPushButton::clicked, this, &CNIRS_VX31Dlg::OnRemoveFromList);
    connect(button(IDC_SAVE_CSV), &QPushButton::clicked, this, &CNIRS_VX31Dlg::OnSaveCsv);
    connect(button(IDC_SD_IMPORT), &QPushButton::clicked, this, &CNIRS_VX31Dlg::OnSdImport);
    connect(button(IDC_OPEN), &QPushButton::clicked, this, &CNIRS_VX31Dlg::OnOpenFiles);
    connect(button(IDC_PRINT_HIDDEN), &QPushButton::clicked, this, [] {});
    connect(button(IDC_ERASE), &QPushButton::clicked, this, &CNIRS_VX31Dlg::OnErase);
    connect(button(IDC_PRINT), &QPushButton::clicked, this, &CNIRS_VX31Dlg::OnPrint);
    auto* list = static_cast<QListWidget*>(control(IDC_LIST));
    // A change of the selected line, by mouse or keys; giving the list the
    // focus only makes a line current and loads nothing.
    connect(list, &QListWidget::itemSelectionChanged, this, [this] { OnListSelChange(); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnEmpty(); });
    connect(combo(IDC_ZOOM), &QComboBox::editTextChanged, this, [this](const QString&) { OnZoomEditUpdate(); });
    connect(combo(IDC_ZOOM), &QComboBox::activated, this, [this](int) { OnZoomSelChange(); });
    connect(combo(IDC_AVERAGE), &QComboBox::activated, this, [this](int) { OnAverageSelChange(); });
    // The moving-average box is protected like the zoom box.
    connect(combo(IDC_AVERAGE), &QComboBox::editTextChanged, this,
            [this](const QString&) { restoreComboText(IDC_AVERAGE); });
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
    auto* listWidget = static_cast<QListWidget*>(control(IDC_LIST));
    listWidget->setFont(
        makeCellHeightFont(u"ＭＳ ゴシック", computeLayoutUnits(state_.screen).controlUnit, false, EmRounding::Even));
    listBox_ = std::make_unique<QtListBox>(listWidget);
    state_.list.attach(listBox_.get());
    const std::u16string cwd = services_.currentDirectory();
    state_.closingRequested = 0;
    state_.record.initialise();
    state_.comPortNames = makeComPortNames();

    auto* zoom = static_cast<QComboBox*>(control(IDC_ZOOM));
    QtComboBox zoomBox(zoom);
    zoomBox.resetContent();
    for (const auto& t : zoomItemTexts()) zoomBox.insertString(-1, t);
    zoomBox.setCurSel(1);
    auto* average = static_cast<QComboBox*>(control(IDC_AVERAGE));
    QtComboBox averageBox(average);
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

    zoomEditHandle_ = zoom->lineEdit();
    smoothingEditHandle_ = average->lineEdit();

    qApp->installEventFilter(this);
    // Device changes feed the watchdog that the timer runs.
    deviceNotifier_ = std::make_unique<DeviceChangeNotifier>(std::make_unique<DevWatcher>(), [this] {
        deviceLink_->onDeviceChange(services_.clock().milliseconds());
    });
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
        if (const QScreen* sc = screen() ? screen() : QGuiApplication::primaryScreen()) workArea = sc->availableGeometry();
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
    for (int id : {IDC_GRAPH, IDC_MAKER_LOGO, IDC_PRODUCT_LOGO})
        if (QWidget* w = control(id)) w->setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void CNIRS_VX31Dlg::renderGraph() {
    if (!graphSurface_) return;
    ViewSelection selection;
    selection.zoomSelection = static_cast<QComboBox*>(control(IDC_ZOOM))->currentIndex();
    selection.averageSelection =
        std::clamp(static_cast<QComboBox*>(control(IDC_AVERAGE))->currentIndex(), 0, kAverageLevels - 1);
    auto* graph = static_cast<SurfaceControl*>(control(IDC_GRAPH));
    vx31::renderGraph(GraphRenderContext{*graphSurface_, &graph->surface(), state_.record, state_.view,
                                         state_.layout.graph, selection, &services_.clock(), viewUpdate_});
    emit graphRendered();
}

void CNIRS_VX31Dlg::paintLogos() {
    if (!makerLogoSurface_ || !productLogoSurface_) return;
    LogoSurfaces logos;
    logos.productLogo = productLogoSurface_.get();
    logos.makerLogo = makerLogoSurface_.get();
    logos.productTarget = &static_cast<SurfaceControl*>(control(IDC_PRODUCT_LOGO))->surface();
    logos.makerTarget = &static_cast<SurfaceControl*>(control(IDC_MAKER_LOGO))->surface();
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
    QSignalBlocker quiet(control(IDC_LIST));
    ListContext ctx = listContext();
    removeSelectedCommand(ctx);
}
void CNIRS_VX31Dlg::OnSaveCsv() {
    const int averageLength = static_cast<QComboBox*>(control(IDC_AVERAGE))->currentIndex() + 1;
    exportCsv(services_, state_.list, state_.record, averageLength);
}
void CNIRS_VX31Dlg::OnZoomEditUpdate() { restoreComboText(IDC_ZOOM); }

void CNIRS_VX31Dlg::restoreComboText(int id) {
    // The boxes only offer their items: an edited text (a paste from the
    // context menu, say) goes straight back to the selected item's.
    auto* box = static_cast<QComboBox*>(control(id));
    const QString selected = box->itemText(box->currentIndex());
    if (box->lineEdit() && box->lineEdit()->text() != selected) {
        QSignalBlocker quiet(box);
        box->lineEdit()->setText(selected);
    }
}

void CNIRS_VX31Dlg::OnZoomSelChange() { renderGraph(); }
void CNIRS_VX31Dlg::OnSdImport() {
    QSignalBlocker quiet(control(IDC_LIST));
    ListContext ctx = listContext();
    LinuxRemovableVolumes volumes;
    importFromSdCard(ctx, volumes, state_.measurementExtension);
}
void CNIRS_VX31Dlg::OnOpenFiles() {
    QSignalBlocker quiet(control(IDC_LIST));
    QtEnable button(control(IDC_OPEN));
    openFilesCommand(state_.list, services_, &button);
}

void CNIRS_VX31Dlg::openFiles(const std::vector<std::u16string>& paths) {
    QSignalBlocker quiet(control(IDC_LIST));
    addOpenedFiles(state_.list, services_, paths);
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
    graph.averageLength = [this] { return static_cast<QComboBox*>(control(IDC_AVERAGE))->currentIndex() + 1; };
    graph.redraw = [this] { renderGraph(); };
    return ListContext{state_.list, state_.record, services_, state_.workingDirectory, std::move(graph)};
}

void CNIRS_VX31Dlg::OnErase() {
    auto* bar = static_cast<QProgressBar*>(control(IDC_PROGRESS));
    FunctionProgressSink progress([bar](int position) { bar->setValue(position); });
    runEraseCommand(*deviceLink_, services_, state_.closingRequested, progress);
}
void CNIRS_VX31Dlg::OnAverageSelChange() {
    const int averageLength = static_cast<QComboBox*>(control(IDC_AVERAGE))->currentIndex() + 1;
    applyMovingAverage(state_.record, std::clamp(averageLength, 1, kAverageLevels));
    renderGraph();
}
void CNIRS_VX31Dlg::OnPrint() {
    ViewSelection selection;
    selection.zoomSelection = static_cast<QComboBox*>(control(IDC_ZOOM))->currentIndex();
    selection.averageSelection =
        std::clamp(static_cast<QComboBox*>(control(IDC_AVERAGE))->currentIndex(), 0, kAverageLevels - 1);
    PrintContext ctx{state_.record, state_.view, state_.layout.graph, selection, selectedFileLabel(state_.list)};
    ctx.drag = &state_.drag;
    printMeasurement(services_, ctx);
}
NavigationContext CNIRS_VX31Dlg::navigationContext() {
    const int zoomSelection = static_cast<QComboBox*>(control(IDC_ZOOM))->currentIndex();
    return NavigationContext{state_.view, state_.drag, state_.layout.graph, state_.record, zoomLevel(zoomSelection)};
}

QPoint CNIRS_VX31Dlg::toGraph(int x, int y) const {
    // Dialog client coordinates to those of the graph area, through the
    // screen as the pointer handlers expect.
    const QWidget* graph = control(IDC_GRAPH);
    return graph->mapFromGlobal(mapToGlobal(QPoint(x, y)));
}

void CNIRS_VX31Dlg::OnLButtonDown(int x, int y, Qt::KeyboardModifiers) {
    const QPoint p = toGraph(x, y);
    if (navigationPress(navigationContext(), p.x(), p.y())) renderGraph();
}

void CNIRS_VX31Dlg::OnLButtonUp(int x, int y, Qt::KeyboardModifiers) {
    const QPoint p = toGraph(x, y);
    Q_UNUSED(p);  // the release position itself is not used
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
    ViewSelection selection;
    selection.zoomSelection = static_cast<QComboBox*>(control(IDC_ZOOM))->currentIndex();
    selection.averageSelection =
        std::clamp(static_cast<QComboBox*>(control(IDC_AVERAGE))->currentIndex(), 0, kAverageLevels - 1);
    const QPoint p = toGraph(restPoint_.x(), restPoint_.y());
    const auto text = pointerReadout(state_.record, state_.view, state_.layout.graph, selection, p.x(), p.y());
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

bool CNIRS_VX31Dlg::isComboEdit(QObject* target) const {
    return target != nullptr && (target == zoomEditHandle_ || target == smoothingEditHandle_);
}

bool CNIRS_VX31Dlg::PreTranslateMessage(QObject* target, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool ours = target == this || (target->isWidgetType() && isAncestorOf(static_cast<QWidget*>(target)));

    // Frame activity. X11 window managers keep the frame to themselves, so
    // the pointer leaving the window stands in for the non-client messages
    // where Qt does not deliver those: redraw at most once a second while
    // there, and once more when the pointer comes back.
    const bool nonClient = (type == QEvent::NonClientAreaMouseMove || type == QEvent::NonClientAreaMouseButtonPress ||
                            type == QEvent::NonClientAreaMouseButtonRelease ||
                            type == QEvent::NonClientAreaMouseButtonDblClick) ||
                           (type == QEvent::Leave && target == this);
    const bool input = type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
                       type == QEvent::MouseButtonRelease || type == QEvent::KeyPress ||
                       type == QEvent::KeyRelease || type == QEvent::Wheel || type == QEvent::Enter;
    if (ours && nonClient) {
        state_.view.nonClientActive = true;
        if (isMoreThan(services_.clock().milliseconds(), state_.view.renderStartTime, 1000)) {
            renderGraph();
            paintLogos();
        }
    } else if (ours && input && state_.view.nonClientActive) {
        renderGraph();
        paintLogos();
        state_.view.nonClientActive = false;
    }
    if (!ours) return false;

    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) {
            if (key->key() == Qt::Key_Shift) navigationKeyDown(navigationContext(), ModifierKey::Shift);
            if (key->key() == Qt::Key_Control) navigationKeyDown(navigationContext(), ModifierKey::Ctrl);
        }
        if (isComboEdit(target)) {
            // The two boxes' texts cannot be typed into, deleted or pasted
            // over from the keyboard; arrows, Tab, Enter and Escape still work.
            const int k = key->key();
            if (k == Qt::Key_Delete || k == Qt::Key_Backspace || !key->text().isEmpty()) {
                const bool passes = k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Return ||
                                    k == Qt::Key_Enter || k == Qt::Key_Escape;
                if (!passes) return true;
            }
        }
    } else if (type == QEvent::KeyRelease) {
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) navigationKeyUp(navigationContext());
    } else if (type == QEvent::InputMethod && isComboEdit(target)) {
        return true;  // composed input is typing too
    }
    return false;
}

bool CNIRS_VX31Dlg::eventFilter(QObject* watched, QEvent* event) {
    if (PreTranslateMessage(watched, event)) return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace vx31
