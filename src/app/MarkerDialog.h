// SPDX-License-Identifier: Apache-2.0
#pragma once
// The small dialog of "マーカーを追加…" and "マーカーを編集…": a label from an
// editable list, the time of day, an optional end time for an interval,
// "統計から除外" for an artefact interval and a note. Times are shown and
// typed as the plot labels them (hh:mm:ss, hours past 24 after midnight).
// Window-modal and non-blocking: `accepted` hands the marker over.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

#include "markers/Marker.h"
#include "usecases/MarkerInput.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QFormLayout;
class QPushButton;

namespace vx31 {

class MarkerDialog : public QDialog {
    Q_OBJECT
public:
    // `marker` the one to edit, or a new point at the clicked time (its
    // label empty); `startHalfSeconds` the time of day of the first sample;
    // `endHalfSeconds` the recording's elapsed end; `labels` the list.
    MarkerDialog(const Marker& marker, int64_t startHalfSeconds, int64_t endHalfSeconds, const QStringList& labels,
                 bool editing, QWidget* parent);

    // The marker as filled in, or nullopt with `problem()` telling why.
    std::optional<Marker> marker() const;
    QString problem() const;

    QComboBox* labelBox() const { return label_; }
    QLineEdit* startEdit() const { return start_; }
    QLineEdit* endEdit() const { return end_; }
    QCheckBox* excludeBox() const { return exclude_; }
    QLineEdit* noteEdit() const { return note_; }
    QPushButton* okButton() const { return ok_; }

signals:
    void markerAccepted(const vx31::Marker& marker);

protected:
    // The room between the labels and the fields follows the font, which
    // the controller sets after construction.
    void changeEvent(QEvent* event) override;

private:
    // The form read: a marker, or the reason it is none.
    struct Reading {
        std::optional<Marker> marker;
        QString problem;
    };
    Reading read() const;
    void update();

    Marker original_;
    int64_t firstSample_ = 0;
    int64_t recordingEnd_ = 0;
    QComboBox* label_ = nullptr;
    QLineEdit* start_ = nullptr;
    QLineEdit* end_ = nullptr;
    QLabel* elapsed_ = nullptr;
    QCheckBox* exclude_ = nullptr;
    QLineEdit* note_ = nullptr;
    QLabel* problem_ = nullptr;
    QPushButton* ok_ = nullptr;
    QFormLayout* form_ = nullptr;
};

// The labels the list offers first, in the order of an operation, in the
// installed language.
QStringList standardMarkerLabels();
// Whether `label` is one of them in either language (those are offered
// anyway, so they are not kept among the user's own).
bool isStandardMarkerLabel(const QString& label);

// The dialog's words for a problem of the typed marker (the red hint).
QString markerProblemWords(MarkerProblem problem);

// "h:mm:ss" of an elapsed time (".5" for a half second).
QString elapsedText(int64_t halfSeconds);
// "hh:mm:ss" of a time of day, hours past 24 (".5" for a half second).
QString timeOfDayText(int64_t halfSeconds);

}  // namespace vx31
