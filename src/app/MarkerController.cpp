// SPDX-License-Identifier: Apache-2.0
#include "app/MarkerController.h"

#include <QAction>
#include <QCoreApplication>
#include <QFont>
#include <QKeySequence>
#include <QWidget>
#include <algorithm>

#include "analysis/Statistics.h"
#include "app/AppMessages.h"
#include "app/CentreView.h"
#include "app/MarkerDialog.h"
#include "app/MarkerListWindow.h"
#include "app/WindowPlacement.h"
#include "graph/GraphScale.h"
#include "graph/MarkerPlacement.h"
#include "graph/Navigation.h"
#include "graph/PointerNavigation.h"
#include "markers/MarkerStore.h"
#include "markers/PhaseStatistics.h"
#include "platform/SystemServices.h"
#include "platform/Text.h"
#include "platform/qt/QtControls.h"
#include "usecases/MarkerPick.h"

namespace vx31 {

namespace {

constexpr std::string_view kLabelsKey = "markerLabels";
// Labels of the user's own kept for the list, the latest first.
constexpr size_t kRememberedLabels = 30;

// The first sample a time stands on (the clock's rule, as the drawing
// places it; the last sample after the end).
int32_t sampleAt(const RecordingClock& clock, int64_t halfSeconds) {
    const std::vector<int32_t> at = clock.samplesAt(halfSeconds);
    return at.empty() ? clock.sampleCount() - 1 : at.front();
}

}  // namespace

MarkerController::MarkerController(ViewerState& state, SystemServices& services, QWidget& window,
                                   std::function<QFont()> font, std::function<void()> redraw)
    : state_(state), services_(services), window_(window), font_(std::move(font)), redraw_(std::move(redraw)) {
    // Shortcuts of the main window (and of the list window, below): the
    // boxes' own text undo keeps its keys while a box has the focus.
    undo_ = new QAction(QCoreApplication::translate("MarkerController", "元に戻す"), &window_);
    undo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    redo_ = new QAction(QCoreApplication::translate("MarkerController", "やり直す"), &window_);
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* a : {undo_, redo_}) {
        a->setShortcutContext(Qt::WindowShortcut);
        window_.addAction(a);
    }
    connect(undo_, &QAction::triggered, this, [this] { undo(); });
    connect(redo_, &QAction::triggered, this, [this] { redo(); });
}

MarkerDialog* MarkerController::dialog() const { return dialog_; }
MarkerListWindow* MarkerController::listWindow() const { return list_; }

void MarkerController::shown(const std::u16string& path) {
    if (dialog_) dialog_->close();  // a marker of the measurement before
    if (path.empty()) {
        state_.markers.close();
    } else {
        const MarkerLoad load = state_.markers.open(services_, path, measurementStartHalfSeconds(state_.record));
        if (!load.ok())
            services_.messageBox(appMessage(AppMessage::CannotReadMarkers).toStdU16String() + u"\n" +
                                 fromUtf8(load.problem));
    }
    if (list_) list_->setMarkers(state_.markers.markers(), state_.markers.startHalfSeconds());
}

std::vector<PlotMenuEntry> MarkerController::menuEntries(QPoint p) {
    std::vector<PlotMenuEntry> out;
    const MeasurementRecord& r = state_.record;
    if (!state_.markers.editable() || r.sampleCount <= 0) return out;
    const RecordingClock clock(r);
    const GraphGeometry& g = state_.layout.graph;
    if (const auto i = sampleUnderPointer(state_.view, g, r, p.x())) {
        const int64_t at = clock.elapsed(*i);
        out.push_back({QCoreApplication::translate("MarkerController", "マーカーを追加…"), [this, at] { add(at); }});
    }
    // The marker the read-out names first under the same pointer.
    const auto near = markersUnderPointer(r, state_.view, g, state_.markers.markers(), p.x()).picked;
    if (near) {
        out.push_back(
            {QCoreApplication::translate("MarkerController", "マーカーを編集…"), [this, k = *near] { edit(k); }});
        out.push_back(
            {QCoreApplication::translate("MarkerController", "マーカーを削除"), [this, k = *near] { remove(k); }});
    }
    out.push_back({QCoreApplication::translate("MarkerController", "マーカー一覧…"), [this] { showList(); }});
    return out;
}

void MarkerController::openDialog(const Marker& marker, std::optional<size_t> editing) {
    if (dialog_) dialog_->close();
    // The standard labels first, then the user's own, the latest first.
    QStringList labels = standardMarkerLabels();
    for (const std::u16string& l : services_.rememberedTexts(kLabelsKey))
        if (!labels.contains(QString::fromStdU16String(l))) labels << QString::fromStdU16String(l);
    dialog_ =
        new MarkerDialog(marker, state_.markers.startHalfSeconds(),
                         recordingEndHalfSeconds(RecordingClock(state_.record)), labels, editing.has_value(), &window_);
    dialog_->setFont(font_());
    connect(dialog_, &MarkerDialog::markerAccepted, this, [this, editing, original = marker](const Marker& m) {
        // Applied to the file as it is now, by value: the list window's
        // undo or another program may have moved the marker meanwhile.
        const MarkerEdit edit{editing ? std::optional<Marker>(original) : std::nullopt, m};
        const MarkerSession::Outcome outcome =
            state_.markers.change(services_, edit, [this](MarkerSession::Overwrite why) { return mayOverwrite(why); });
        // A label is offered again only once a marker with it was saved.
        if (outcome.changed) rememberLabel(m.label);
        changed(outcome);
    });
    dialog_->show();
}

void MarkerController::add(int64_t onsetHalfSeconds) { openDialog(Marker{onsetHalfSeconds, 0, "", false, ""}, {}); }

void MarkerController::edit(size_t index) {
    if (index < state_.markers.markers().size()) openDialog(state_.markers.markers()[index], index);
}

void MarkerController::remove(size_t index) {
    if (index >= state_.markers.markers().size()) return;
    changed(state_.markers.change(services_, MarkerEdit{state_.markers.markers()[index], std::nullopt},
                                  [this](MarkerSession::Overwrite why) { return mayOverwrite(why); }));
}

void MarkerController::remove(const std::vector<size_t>& indexes) {
    // Each by value, the last first: a deletion one by one, as from the
    // plot, each its own step of undo; one that fails stops the rest.
    std::vector<Marker> doomed;
    for (size_t k : indexes)
        if (k < state_.markers.markers().size()) doomed.push_back(state_.markers.markers()[k]);
    for (auto m = doomed.rbegin(); m != doomed.rend(); ++m) {
        const MarkerSession::Outcome outcome =
            state_.markers.change(services_, MarkerEdit{*m, std::nullopt},
                                  [this](MarkerSession::Overwrite why) { return mayOverwrite(why); });
        changed(outcome);
        if (!outcome.saved.ok() || (!outcome.changed && !outcome.goneElsewhere)) return;
    }
}

void MarkerController::undo() {
    changed(state_.markers.undo(services_, [this](MarkerSession::Overwrite why) { return mayOverwrite(why); }));
}

void MarkerController::redo() {
    changed(state_.markers.redo(services_, [this](MarkerSession::Overwrite why) { return mayOverwrite(why); }));
}

bool MarkerController::mayOverwrite(MarkerSession::Overwrite why) {
    (void)why;  // an unreadable file is the one question
    const std::u16string name = baseName(markerFilePath(state_.markers.measurementPath()));
    const QString question = appMessage(AppMessage::ReplaceUnreadMarkers);
    return services_.messageBox(question.toStdU16String() + u"\n" + name, std::nullopt, MessageBoxType::YesNo) ==
           MessageBoxResult::Yes;
}

void MarkerController::changed(const MarkerSession::Outcome& outcome) {
    if (!outcome.saved.ok()) {
        // As other saves tell it: the fixed sentence, the cause below.
        services_.messageBox(appMessage(AppMessage::CannotSaveMarkers).toStdU16String() + u"\n" +
                             fromUtf8(outcome.saved.reason));
        return;
    }
    if (outcome.goneElsewhere)
        services_.messageBox(appMessage(AppMessage::MarkerGoneElsewhere).toStdU16String() + u"\n" +
                             baseName(markerFilePath(state_.markers.measurementPath())));
    // Gone or saved, the list is the file's now, others' changes included.
    if (!outcome.changed && !outcome.goneElsewhere) return;
    if (list_) list_->setMarkers(state_.markers.markers(), state_.markers.startHalfSeconds());
    redraw_();
}

void MarkerController::rememberLabel(const std::string& label) {
    const std::u16string l = fromUtf8(label);
    if (isStandardMarkerLabel(QString::fromStdU16String(l))) return;
    std::vector<std::u16string> kept = services_.rememberedTexts(kLabelsKey);
    kept.erase(std::remove(kept.begin(), kept.end(), l), kept.end());
    kept.insert(kept.begin(), l);
    if (kept.size() > kRememberedLabels) kept.resize(kRememberedLabels);
    services_.rememberTexts(kLabelsKey, kept);
}

void MarkerController::showList() {
    if (!list_) {
        MarkerListCommands commands;
        commands.show = [this](size_t k) { centreOn(k); };
        commands.edit = [this](size_t k) { edit(k); };
        commands.remove = [this](const std::vector<size_t>& k) { remove(k); };
        list_ = new MarkerListWindow(std::move(commands), font_(), &window_);
        list_->addActions({undo_, redo_});
    }
    list_->setMarkers(state_.markers.markers(), state_.markers.startHalfSeconds());
    if (!list_->isVisible()) {
        // Opened again where it belongs; while open it stays where the user put it.
        placeOver(*list_, window_);
        list_->show();
        placeOver(*list_, window_);
    }
    list_->raise();
    list_->activateWindow();
}

void MarkerController::centreOn(size_t index) {
    const std::vector<Marker>& markers = state_.markers.markers();
    const MeasurementRecord& r = state_.record;
    if (index >= markers.size() || r.sampleCount <= 0) return;
    const Marker& m = markers[index];
    // An interval's middle, so that its band shows whole when it fits.
    centreViewOn(state_, sampleAt(RecordingClock(r), m.onsetHalfSeconds + m.durationHalfSeconds / 2));
    redraw_();
}

}  // namespace vx31
