// SPDX-License-Identifier: Apache-2.0
#include "app/DialogControls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <optional>
#include <type_traits>

#include "app/SurfaceControl.h"

namespace vx31 {

namespace {

// The template is in dialog units of its 9-point font; 1.5 pixels a unit
// stands in until the layout places the visible controls.
QRect dlu(int x, int y, int w, int h) { return QRect(x * 3 / 2, y * 3 / 2, w * 3 / 2, h * 3 / 2); }

enum class Kind { Button, DefaultButton, Frame, List, Combo, Label, Progress, HScroll, OwnerDraw };

// Stores the created widget in its typed member. The kind column makes the
// widget; a member of another type is a fault of the table and stops here.
using Bind = void (*)(DialogControls&, QWidget*);

template <auto Member>
void bindTo(DialogControls& c, QWidget* w) {
    using T = std::remove_pointer_t<std::remove_reference_t<decltype(c.*Member)>>;
    auto* typedWidget = dynamic_cast<T*>(w);
    if (!typedWidget) qFatal("control %s: the table's kind does not match its member", qPrintable(w->objectName()));
    c.*Member = typedWidget;
}

// Controls that the layout leaves where the template put them (hidden ones,
// and the product reference picture).
constexpr std::optional<LayoutRole> kUnplaced = std::nullopt;

struct ControlSpec {
    ControlId id;
    Kind kind;
    Bind bind;
    std::optional<LayoutRole> role;
    // Translated when the control is made (the empty ones and the
    // template's English "OK" and "Viewer" need none).
    const char* text;
    QRect rect;
    bool visible;
    bool enabled;
};

using C = DialogControls;
using R = LayoutRole;

// The one table of the window's controls, in the template's order of creation.
const ControlSpec kTemplate[] = {
    {IDOK_, Kind::DefaultButton, bindTo<&C::ok>, kUnplaced, "OK", dlu(365, 7, 50, 16), false, false},
    {IDCANCEL_, Kind::Button, bindTo<&C::cancel>, kUnplaced, QT_TRANSLATE_NOOP("DialogControls", "キャンセル"),
     dlu(365, 25, 50, 16), false, true},
    {IDC_GRAPH, Kind::Frame, bindTo<&C::graph>, R::Graph, "", dlu(302, 32, 20, 20), true, true},
    {IDC_DOWNLOAD, Kind::Button, bindTo<&C::download>, kUnplaced,
     QT_TRANSLATE_NOOP("DialogControls", "測定データのダウンロード"), dlu(312, 210, 97, 14), false, false},
    {IDC_SAVE_CSV, Kind::Button, bindTo<&C::saveCsv>, R::SaveCsv,
     QT_TRANSLATE_NOOP("DialogControls", "CSVファイルへ保存"), dlu(12, 318, 96, 14), true, true},
    {IDC_LIST, Kind::List, bindTo<&C::list>, R::List, "", dlu(126, 280, 174, 74), true, true},
    {IDC_ZOOM, Kind::Combo, bindTo<&C::zoom>, R::Zoom, "", dlu(342, 300, 48, 77), true, true},
    {IDC_ZOOM_LABEL, Kind::Label, bindTo<&C::zoomLabel>, R::ZoomLabel, QT_TRANSLATE_NOOP("DialogControls", "拡大表示"),
     dlu(306, 306, 28, 8), true, true},
    {IDC_REMOVE, Kind::Button, bindTo<&C::remove>, R::Remove, QT_TRANSLATE_NOOP("DialogControls", "リストから削除"),
     dlu(306, 282, 96, 14), true, true},
    {IDC_PRINT_HIDDEN, Kind::Button, bindTo<&C::printHidden>, kUnplaced, QT_TRANSLATE_NOOP("DialogControls", "印刷"),
     dlu(312, 168, 96, 14), false, false},
    {IDC_SD_IMPORT, Kind::Button, bindTo<&C::sdImport>, R::SdImport,
     QT_TRANSLATE_NOOP("DialogControls", "SDカードの読み込み"), dlu(12, 282, 97, 14), true, true},
    {IDC_OPEN, Kind::Button, bindTo<&C::open>, R::Open, QT_TRANSLATE_NOOP("DialogControls", "ファイルを開く"),
     dlu(12, 300, 96, 14), true, true},
    {IDC_ERASE, Kind::Button, bindTo<&C::erase>, kUnplaced, QT_TRANSLATE_NOOP("DialogControls", "測定データの消去"),
     dlu(312, 186, 96, 14), false, false},
    {IDC_PROGRESS, Kind::Progress, bindTo<&C::progress>, kUnplaced, "", dlu(312, 228, 80, 14), false, false},
    {IDC_HSCROLL, Kind::HScroll, bindTo<&C::hscroll>, kUnplaced, "", dlu(330, 260, 40, 11), false, true},
    {IDC_AVERAGE, Kind::Combo, bindTo<&C::average>, R::Average, "", dlu(342, 318, 48, 30), true, true},
    {IDC_AVERAGE_LABEL, Kind::Label, bindTo<&C::averageLabel>, R::AverageLabel,
     QT_TRANSLATE_NOOP("DialogControls", "移動平均"), dlu(306, 324, 28, 8), true, true},
    {IDC_STORE_A, Kind::Combo, bindTo<&C::storeA>, kUnplaced, "", dlu(342, 336, 48, 30), false, false},
    {IDC_STORE_B, Kind::Combo, bindTo<&C::storeB>, kUnplaced, "", dlu(306, 60, 48, 30), false, false},
    {IDC_MAKER_LOGO, Kind::OwnerDraw, bindTo<&C::makerLogo>, R::MakerLogo, "", dlu(318, 144, 20, 20), true, true},
    {IDC_MAKER_REF, Kind::OwnerDraw, bindTo<&C::makerRef>, kUnplaced, "", dlu(342, 144, 20, 21), false, true},
    {IDC_TITLE, Kind::Label, bindTo<&C::title>, R::Title, "Viewer", dlu(12, 12, 21, 8), true, true},
    {IDC_PRINT, Kind::Button, bindTo<&C::print>, R::Print, QT_TRANSLATE_NOOP("DialogControls", "印刷"),
     dlu(12, 336, 96, 14), true, true},
    {IDC_PRODUCT_LOGO, Kind::OwnerDraw, bindTo<&C::productLogo>, R::ProductLogo, "", dlu(366, 144, 20, 20), true, true},
    {IDC_PRODUCT_REF, Kind::OwnerDraw, bindTo<&C::productRef>, kUnplaced, "", dlu(390, 144, 20, 20), true, true},
    {IDC_SCRATCH, Kind::Combo, bindTo<&C::scratch>, kUnplaced, "", dlu(306, 78, 48, 30), false, false},
};

QWidget* createControl(const ControlSpec& spec, QWidget* window) {
    const QString text = QCoreApplication::translate("DialogControls", spec.text);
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
        if (spec.role) c.byRole[*spec.role] = w;
        spec.bind(c, w);
    }
    return c;
}

QWidget* DialogControls::find(int id) const {
    const auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

QWidget* DialogControls::forRole(LayoutRole role) const {
    const auto it = byRole.find(role);
    if (it == byRole.end()) qFatal("no control plays layout role %d", static_cast<int>(role));
    return it->second;
}

}  // namespace vx31
