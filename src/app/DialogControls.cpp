#include "app/DialogControls.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

#include "app/SurfaceControl.h"

namespace vx31 {

namespace {

// The template is in dialog units of its 9-point font; 1.5 pixels a unit
// stands in until the layout places the visible controls.
QRect dlu(int x, int y, int w, int h) { return QRect(x * 3 / 2, y * 3 / 2, w * 3 / 2, h * 3 / 2); }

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

QWidget* createControl(const ControlSpec& spec, QWidget* window) {
    const QString text = QString::fromUtf16(spec.text);
    switch (spec.kind) {
        case Kind::Button:
        case Kind::DefaultButton: {
            auto* b = new QPushButton(text, window);
            b->setDefault(spec.kind == Kind::DefaultButton);
            return b;
        }
        case Kind::Frame:
            return new SurfaceControl(window, true);
        case Kind::OwnerDraw:
            return new SurfaceControl(window, false);
        case Kind::List: {
            auto* l = new QListWidget(window);
            l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            l->setSelectionMode(QAbstractItemView::SingleSelection);
            l->setUniformItemSizes(true);
            return l;
        }
        case Kind::Combo: {
            auto* c = new QComboBox(window);
            c->setEditable(true);  // a drop-down combo box has an edit field
            c->setInsertPolicy(QComboBox::NoInsert);
            return c;
        }
        case Kind::Label:
            return new QLabel(text, window);
        case Kind::Progress: {
            auto* p = new QProgressBar(window);
            p->setRange(0, 100);
            p->setValue(0);
            p->setTextVisible(false);
            return p;
        }
        case Kind::HScroll:
            return new QScrollBar(Qt::Horizontal, window);
    }
    return nullptr;
}

template <class T>
T* typed(const std::map<int, QWidget*>& byId, int id) {
    return static_cast<T*>(byId.at(id));
}

}  // namespace

DialogControls createTemplateControls(QWidget* window) {
    DialogControls c;
    for (const ControlSpec& spec : kTemplate) {
        QWidget* w = createControl(spec, window);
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
        c.byId[spec.id] = w;
    }
    // The kinds are fixed by the table above, so these casts cannot miss.
    c.ok = typed<QPushButton>(c.byId, IDOK_);
    c.cancel = typed<QPushButton>(c.byId, IDCANCEL_);
    c.download = typed<QPushButton>(c.byId, IDC_DOWNLOAD);
    c.saveCsv = typed<QPushButton>(c.byId, IDC_SAVE_CSV);
    c.remove = typed<QPushButton>(c.byId, IDC_REMOVE);
    c.printHidden = typed<QPushButton>(c.byId, IDC_PRINT_HIDDEN);
    c.sdImport = typed<QPushButton>(c.byId, IDC_SD_IMPORT);
    c.open = typed<QPushButton>(c.byId, IDC_OPEN);
    c.erase = typed<QPushButton>(c.byId, IDC_ERASE);
    c.print = typed<QPushButton>(c.byId, IDC_PRINT);
    c.graph = typed<SurfaceControl>(c.byId, IDC_GRAPH);
    c.makerLogo = typed<SurfaceControl>(c.byId, IDC_MAKER_LOGO);
    c.makerRef = typed<SurfaceControl>(c.byId, IDC_MAKER_REF);
    c.productLogo = typed<SurfaceControl>(c.byId, IDC_PRODUCT_LOGO);
    c.productRef = typed<SurfaceControl>(c.byId, IDC_PRODUCT_REF);
    c.list = typed<QListWidget>(c.byId, IDC_LIST);
    c.zoom = typed<QComboBox>(c.byId, IDC_ZOOM);
    c.average = typed<QComboBox>(c.byId, IDC_AVERAGE);
    c.storeA = typed<QComboBox>(c.byId, IDC_STORE_A);
    c.storeB = typed<QComboBox>(c.byId, IDC_STORE_B);
    c.scratch = typed<QComboBox>(c.byId, IDC_SCRATCH);
    c.zoomLabel = typed<QLabel>(c.byId, IDC_ZOOM_LABEL);
    c.averageLabel = typed<QLabel>(c.byId, IDC_AVERAGE_LABEL);
    c.title = typed<QLabel>(c.byId, IDC_TITLE);
    c.progress = typed<QProgressBar>(c.byId, IDC_PROGRESS);
    c.hscroll = typed<QScrollBar>(c.byId, IDC_HSCROLL);
    return c;
}

}  // namespace vx31
