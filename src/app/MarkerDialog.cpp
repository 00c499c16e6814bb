// SPDX-License-Identifier: Apache-2.0
#include "app/MarkerDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "analysis/ClockText.h"
#include "app/LabelRoom.h"
#include "markers/MarkerFile.h"
#include "usecases/MarkerInput.h"

namespace vx31 {

// The clock's one text, as the read-out, the list and the tool show it.
QString elapsedText(int64_t halfSeconds) { return QString::fromStdString(elapsedClockText(halfSeconds)); }
// The count is in half seconds, not seconds: 66000 stands for 33000 s and reads 09:10:00.
QString timeOfDayText(int64_t halfSeconds) { return QString::fromStdString(timeOfDayClockText(halfSeconds)); }

namespace {

// The labels are offered in the user's language; a marker keeps the label
// as it was chosen, so a file written in one language reads the same in the
// other.
const char* const kStandardLabels[] = {
    QT_TRANSLATE_NOOP("MarkerDialog", "麻酔導入"),      QT_TRANSLATE_NOOP("MarkerDialog", "手術開始"),
    QT_TRANSLATE_NOOP("MarkerDialog", "人工心肺開始"),  QT_TRANSLATE_NOOP("MarkerDialog", "大動脈遮断"),
    QT_TRANSLATE_NOOP("MarkerDialog", "遮断解除"),      QT_TRANSLATE_NOOP("MarkerDialog", "人工心肺離脱"),
    QT_TRANSLATE_NOOP("MarkerDialog", "手術終了"),      QT_TRANSLATE_NOOP("MarkerDialog", "体位変換"),
    QT_TRANSLATE_NOOP("MarkerDialog", "輸血"),          QT_TRANSLATE_NOOP("MarkerDialog", "プローブ外れ"),
    QT_TRANSLATE_NOOP("MarkerDialog", "アーチファクト")};

}  // namespace

// Translated on each call, so the list follows the translator installed at that moment; the table
// itself holds only the source texts marked for extraction.
QStringList standardMarkerLabels() {
    QStringList labels;
    for (const char* l : kStandardLabels) labels << QCoreApplication::translate("MarkerDialog", l);
    return labels;
}

// An exact comparison with both the source text and its current translation, so a label picked in
// the source language is still recognised under a translated window. With no translation
// installed, translate() returns the source and the two tests coincide.
bool isStandardMarkerLabel(const QString& label) {
    for (const char* l : kStandardLabels)
        if (label == QString::fromUtf8(l) || label == QCoreApplication::translate("MarkerDialog", l)) return true;
    return false;
}

// Builds the form in a fixed order: fill the widgets from the marker, lay them out, connect the
// change signals, then run update() once by hand so that OK, the red hint and the elapsed line
// match the initial contents. The marker's times count from the first sample, while the fields
// show times of day, so the start of the recording is added to each.
MarkerDialog::MarkerDialog(const Marker& marker, int64_t startHalfSeconds, int64_t endHalfSeconds,
                           const QStringList& labels, bool editing, QWidget* parent)
    : QDialog(parent), original_(marker), firstSample_(startHalfSeconds), recordingEnd_(endHalfSeconds) {
    setObjectName(QStringLiteral("markerDialog"));
    setWindowTitle(editing ? QCoreApplication::translate("MarkerDialog", "マーカーを編集")
                           : QCoreApplication::translate("MarkerDialog", "マーカーを追加"));
    // The dialog deletes itself once closed, so it has to be created with new; the controller
    // holds it in a QPointer, which turns null by itself.
    setAttribute(Qt::WA_DeleteOnClose, true);
    // Only the parent window is blocked, and show() returns at once; the marker list, another
    // child of that window, can still be used meanwhile.
    setWindowModality(Qt::WindowModal);
    // A title and a close box, as the viewer's own window has.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    label_ = new QComboBox(this);
    label_->setEditable(true);
    // Pressing Enter must not add the typed text to the list; the controller remembers a label
    // only after a marker with it was saved.
    label_->setInsertPolicy(QComboBox::NoInsert);
    label_->addItems(labels);
    // Has to follow addItems(), which selects the first entry of a box that was empty; for a new
    // marker the empty label then replaces it.
    label_->setCurrentText(QString::fromStdString(marker.label));
    // With a recording starting at 09:00:00 (64800) and an onset of 1200, the field gets 66000,
    // shown as 09:10:00.
    start_ = new QLineEdit(timeOfDayText(startHalfSeconds + marker.onsetHalfSeconds), this);
    end_ = new QLineEdit(this);
    // A duration of zero is a point in time and leaves the end empty; with the onset above, a
    // duration of 600 gives 66600, shown as 09:15:00.
    if (marker.durationHalfSeconds > 0)
        end_->setText(timeOfDayText(startHalfSeconds + marker.onsetHalfSeconds + marker.durationHalfSeconds));
    end_->setPlaceholderText(QCoreApplication::translate("MarkerDialog", "空欄: 時点"));
    // The forms every typed time takes, as the tool's --add takes them.
    const QString forms =
        QCoreApplication::translate("MarkerDialog",
                                    "hh:mm:ss または hh:mm:ss.5（24時以降は 26:10:00 のように）、経過秒（600、600.5）、"
                                    "複数日の測定では日付つき 2d 03:45:24（1d は測定開始の日）");
    start_->setToolTip(forms);
    end_->setToolTip(forms);
    elapsed_ = new QLabel(this);
    exclude_ = new QCheckBox(QCoreApplication::translate("MarkerDialog", "統計から除外"), this);
    exclude_->setChecked(marker.exclude);
    exclude_->setToolTip(
        QCoreApplication::translate("MarkerDialog", "アーチファクトの区間: その間のデータを統計で欠測として扱う"));
    note_ = new QLineEdit(QString::fromStdString(marker.note), this);
    problem_ = new QLabel(this);
    problem_->setStyleSheet(QStringLiteral("color: #b00000"));

    auto* form = form_ = new QFormLayout;
    form->setHorizontalSpacing(labelRoom(font()));
    form->addRow(QCoreApplication::translate("MarkerDialog", "ラベル"), label_);
    form->addRow(QCoreApplication::translate("MarkerDialog", "時刻"), start_);
    form->addRow(QCoreApplication::translate("MarkerDialog", "終了時刻"), end_);
    form->addRow(QString(), elapsed_);
    form->addRow(QString(), exclude_);
    form->addRow(QCoreApplication::translate("MarkerDialog", "メモ"), note_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(QCoreApplication::translate("MarkerDialog", "キャンセル"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(problem_);
    layout->addWidget(buttons);

    // Connected only now that all the widgets exist: update() uses ok_, problem_ and the fields
    // without checking them for null.
    connect(label_, &QComboBox::editTextChanged, this, [this] { update(); });
    connect(start_, &QLineEdit::textChanged, this, [this] { update(); });
    connect(end_, &QLineEdit::textChanged, this, [this] { update(); });
    connect(note_, &QLineEdit::textChanged, this, [this] { update(); });
    connect(exclude_, &QCheckBox::toggled, this, [this] { update(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The form is read afresh here, and without a marker the dialog stays open. The signal goes
    // out before accept(), so the controller's slot saves the marker, and asks its questions,
    // while the dialog is still there.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        const Reading r = read();
        if (!r.marker) return;
        emit markerAccepted(*r.marker);
        accept();
    });
    update();
    label_->setFocus();
}

QString markerProblemWords(MarkerProblem problem) {
    switch (problem) {
        case MarkerProblem::None:
            break;
        case MarkerProblem::EmptyLabel:
        case MarkerProblem::NotUtf8:
            return QCoreApplication::translate("MarkerDialog", "ラベルを入力して下さい。");
        case MarkerProblem::BadTime:
            return QCoreApplication::translate("MarkerDialog", "時刻は hh:mm:ss で入力して下さい。");
        case MarkerProblem::BeforeRecording:
            return QCoreApplication::translate("MarkerDialog", "時刻が測定の前です。");
        case MarkerProblem::AfterRecording:
            return QCoreApplication::translate("MarkerDialog", "時刻が測定の後です。");
        // Both share one text because the form asks for an end time and has no field for a
        // duration.
        case MarkerProblem::BadEnd:
        case MarkerProblem::BadDuration:
            return QCoreApplication::translate("MarkerDialog", "終了時刻は hh:mm:ss で入力して下さい。");
        case MarkerProblem::EndNotAfterTime:
            return QCoreApplication::translate("MarkerDialog", "終了時刻は時刻の後にして下さい。");
        case MarkerProblem::EndsAfterRecording:
            return QCoreApplication::translate("MarkerDialog", "終了時刻が測定の後です。");
        case MarkerProblem::ExcludedPoint:
            return QCoreApplication::translate("MarkerDialog", "統計から除外できるのは区間だけです。");
        case MarkerProblem::LabelTooLong:
            return QCoreApplication::translate("MarkerDialog", "ラベルは %1 文字までです。")
                .arg(static_cast<int>(kMaxMarkerLabelCharacters));
        case MarkerProblem::NoteTooLong:
            return QCoreApplication::translate("MarkerDialog", "メモは %1 文字までです。")
                .arg(static_cast<int>(kMaxMarkerTextCharacters));
    }
    // Reached for None: the empty text clears the red hint.
    return {};
}

// The one path from the widgets to a marker, shared by update(), the OK button, marker() and
// problem(), so the hint and the accepted marker follow the same rules. Nothing is cached; each
// call parses the fields again.
MarkerDialog::Reading MarkerDialog::read() const {
    MarkerFields fields;
    // Trimmed, so a label of spaces alone counts as empty.
    fields.label = label_->currentText().trimmed().toStdString();
    fields.time = start_->text().toStdString();
    fields.end = end_->text().toStdString();
    // The box is offered for an interval only; a tick left in it while the
    // end is empty does not count.
    fields.exclude = exclude_->isEnabled() && exclude_->isChecked();
    fields.note = note_->text().toStdString();
    // The two limits have different origins: firstSample_ is a time of day, recordingEnd_ is
    // elapsed time since that sample. A two-hour recording from 09:00:00 passes 64800 and 14400.
    const MarkerInput in = readMarkerInput(fields, MarkerRecording{firstSample_, recordingEnd_});
    return {in.marker, markerProblemWords(in.problem)};
}

void MarkerDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // form_ is null until the constructor has made the layout, and a font change may arrive before
    // that.
    if (event->type() == QEvent::FontChange && form_) form_->setHorizontalSpacing(labelRoom(font()));
}

std::optional<Marker> MarkerDialog::marker() const { return read().marker; }
QString MarkerDialog::problem() const { return read().problem; }

// Hides QWidget::update(): an unqualified call in this class rereads the form and does not
// schedule a repaint.
void MarkerDialog::update() {
    const Reading r = read();
    ok_->setEnabled(r.marker.has_value());
    problem_->setText(r.problem);
    exclude_->setEnabled(!end_->text().trimmed().isEmpty());
    if (r.marker) {
        QString text =
            QCoreApplication::translate("MarkerDialog", "経過 %1").arg(elapsedText(r.marker->onsetHalfSeconds));
        // A point shows its elapsed time alone; an interval with a duration of 600 adds a length
        // of 0:05:00.
        if (r.marker->durationHalfSeconds > 0)
            text += QCoreApplication::translate("MarkerDialog", "、長さ %1")
                        .arg(elapsedText(r.marker->durationHalfSeconds));
        elapsed_->setText(text);
    }
}

}  // namespace vx31
