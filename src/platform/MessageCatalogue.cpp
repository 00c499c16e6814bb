// SPDX-License-Identifier: Apache-2.0
// The source wording of every message of the core, in one table. The texts
// are marked the way Qt's lupdate finds them (context "CoreWords"), so the
// translation catalogue lists each of them, while this file stays plain C++:
// the marker is defined here to be the text itself.

#include <array>

#include "platform/Message.h"

// Drops the context and leaves the bare literal, so each row below is an ordinary constant and
// needs no Qt header. The rows are then used by position: messageSource indexes the table with the
// identifier's value, and the compile-time checks after it make that indexing valid. A new message
// therefore needs its enumerator and its row at the same place in both lists.
#define QT_TRANSLATE_NOOP(context, text) text

namespace vx31 {

namespace {

// The identifier in a row serves the order check only; the lookup goes by position and does not
// read it.
struct CatalogueEntry {
    MessageId id;
    // Points to a string literal, which lives as long as the program, so a caller may keep the
    // pointer.
    const char* source;
};

// In the order of MessageId, which the test of the catalogue checks.
constexpr CatalogueEntry kCatalogue[] = {
    {MessageId::None, ""},
    {MessageId::WrongFormat, QT_TRANSLATE_NOOP("CoreWords", "フォーマットが異なります。")},
    {MessageId::OpenFilesFilter, QT_TRANSLATE_NOOP("CoreWords", "VMR/CSVファイル(*.vmr;*.csv)|*.vmr;*.csv||")},
    {MessageId::AlreadyListed, QT_TRANSLATE_NOOP("CoreWords", "%sは追加済みです。")},
    {MessageId::CannotLoad, QT_TRANSLATE_NOOP("CoreWords", "データを読み込みできません。")},
    {MessageId::InsertCard, QT_TRANSLATE_NOOP("CoreWords", "SDカードを挿入して下さい。")},
    {MessageId::NoMeasurementData, QT_TRANSLATE_NOOP("CoreWords", "測定データはありません。")},
    {MessageId::ListLineDate, QT_TRANSLATE_NOOP("CoreWords", "%04d年%02d月%02d日 %02d:%02d:%02d")},
    {MessageId::CsvSaveFilter, QT_TRANSLATE_NOOP("CoreWords", "CSVファイル(*.csv)|*.csv||")},
    {MessageId::EdfSaveFilter, QT_TRANSLATE_NOOP("CoreWords", "EDF+ファイル(*.edf)|*.edf||")},
    {MessageId::EdfSaveMenu, QT_TRANSLATE_NOOP("CoreWords", "EDF+形式で保存…")},
    {MessageId::SaveTargetExists, QT_TRANSLATE_NOOP("CoreWords", "%s は存在します。ファイル名を変更して下さい。")},
    {MessageId::ApplySmoothingQuestion, QT_TRANSLATE_NOOP("CoreWords", "移動平均を反映させますか？")},
    {MessageId::CannotSaveFile, QT_TRANSLATE_NOOP("CoreWords", "ファイルを保存できません。")},
    {MessageId::CannotSaveFileBecause, QT_TRANSLATE_NOOP("CoreWords", "ファイルを保存できません。\n%s")},
    {MessageId::PrintFileName, QT_TRANSLATE_NOOP("CoreWords", "ファイル名 %s")},
    {MessageId::FolderStatisticsMenu, QT_TRANSLATE_NOOP("CoreWords", "フォルダの統計をCSVで保存…")},
    {MessageId::FolderStatisticsProgress, QT_TRANSLATE_NOOP("CoreWords", "フォルダの統計を計算しています…")},
    {MessageId::UnreadableRecordings,
     QT_TRANSLATE_NOOP("CoreWords", "読めないファイルが %d 件あります。理由は表の error 列にあります。")},
    {MessageId::EraseQuestion, QT_TRANSLATE_NOOP("CoreWords", "VX31の測定データを消去しますか？")},
    {MessageId::CannotConnect, QT_TRANSLATE_NOOP("CoreWords", "接続できません。")},
    {MessageId::EraseKeepPlugged,
     QT_TRANSLATE_NOOP(
         "CoreWords",
         "データの消去に10秒ほどかかります。消去完了メッセージが出るまで、USBケーブルを抜かないで下さい。")},
    {MessageId::Erased, QT_TRANSLATE_NOOP("CoreWords", "消去しました。")},
    {MessageId::EraseTimeout, QT_TRANSLATE_NOOP("CoreWords", "タイムアウト")},
    {MessageId::CommandNotSent, QT_TRANSLATE_NOOP("CoreWords", "コマンドを送信できません。")},
    {MessageId::CommunicationFault, QT_TRANSLATE_NOOP("CoreWords", "通信異常が発生しました。")},
    {MessageId::ConnectionSetupFailed, QT_TRANSLATE_NOOP("CoreWords", "接続手続きにエラーが発生しました。")},
    {MessageId::ConnectionCut, QT_TRANSLATE_NOOP("CoreWords", "接続が遮断されました。")},
    {MessageId::MeasurementDateLine,
     QT_TRANSLATE_NOOP("CoreWords", "測定日時 %d年%02d月%02d日 %02d時%02d分%02d秒 終了時刻 %02d時%02d分%02d秒")},
    {MessageId::IncompleteRecording, QT_TRANSLATE_NOOP("CoreWords", "（不完全: 記録が途中で終わっています）")},
    {MessageId::ReadoutTime, QT_TRANSLATE_NOOP("CoreWords", "時刻 %s")},
    {MessageId::ReadoutElapsed, QT_TRANSLATE_NOOP("CoreWords", "経過 %s")},
    {MessageId::ReadoutNoData, QT_TRANSLATE_NOOP("CoreWords", "データなし")},
    {MessageId::ReadoutMarker, QT_TRANSLATE_NOOP("CoreWords", "マーカー %s")},
    {MessageId::ReadoutExcludedMarker, QT_TRANSLATE_NOOP("CoreWords", "マーカー %s（統計から除外）")},
};

// Count stands last in MessageId and no enumerator sets its own value, so it equals the number of
// identifiers, None included. An enumerator added without a row stops the build here.
static_assert(std::size(kCatalogue) == static_cast<size_t>(MessageId::Count), "every message has its source text");

// The size check alone would miss two swapped rows, which would show one message's words for
// another. Being constexpr, this comparison runs during compilation and costs nothing at run time.
constexpr bool inIdOrder() {
    for (size_t i = 0; i < std::size(kCatalogue); ++i)
        if (static_cast<size_t>(kCatalogue[i].id) != i) return false;
    return true;
}
static_assert(inIdOrder(), "the catalogue lists the messages in the order of MessageId");

// The array is one shorter than the enumeration because None, value 0, is left out. It is filled
// at compile time by calling the lambda on the spot.
constexpr auto kAllIds = [] {
    std::array<MessageId, static_cast<size_t>(MessageId::Count) - 1> ids{};
    // The shift by one skips None: ids[0] is value 1, WrongFormat, and the last element is Count -
    // 1, ReadoutExcludedMarker.
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<MessageId>(i + 1);
    return ids;
}();

}  // namespace

const char* messageSource(MessageId id) {
    // Converting to an unsigned type turns a negative value into a very large one, so the single
    // comparison below covers both ends. Count itself is also out of range and gives the empty
    // text.
    const auto i = static_cast<size_t>(id);
    return i < std::size(kCatalogue) ? kCatalogue[i].source : "";
}

// The span refers to a constant with static storage, so it stays valid after the call and nothing
// is copied.
std::span<const MessageId> allMessageIds() { return kAllIds; }

}  // namespace vx31
