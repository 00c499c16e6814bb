// SPDX-License-Identifier: Apache-2.0
#pragma once
// Every message of the core with arguments of its kind and the words the
// viewer has always shown for it: the source wording must stay these bytes,
// whoever words the message without a translation.

#include <string>
#include <vector>

#include "platform/Message.h"

namespace vx31::test {

// Pairs one message with the exact text expected for it. messageCases() holds these pairs in a
// single table, so a test can loop over it, word each message and compare the result with the
// stored words.
struct MessageCase {
    // An id, followed by its arguments in braces when it takes some; a message without arguments
    // is written with the id alone.
    Message message;
    std::u16string words;
};

// The table is built on the first call and shared by every later one; as the function is inline,
// all source files including this header use the same table.
inline const std::vector<MessageCase>& messageCases() {
    using M = MessageId;
    // Numbers in dates and times are padded to two digits: {2012, 3, 4, 0, 5, 9} gives 2012年03月04日
    // 00:05:09, while the count {3} stays a bare 3. Text arguments appear unchanged, so 25:00:01
    // keeps its hour above 23. The compiler does not notice an id without a row here, so a new
    // message needs its row added by hand.
    static const std::vector<MessageCase> cases = {
        {{M::WrongFormat}, u"フォーマットが異なります。"},
        {{M::OpenFilesFilter}, u"VMR/CSVファイル(*.vmr;*.csv)|*.vmr;*.csv||"},
        {{M::AlreadyListed, {u"A.VMR"}}, u"A.VMRは追加済みです。"},
        {{M::CannotLoad}, u"データを読み込みできません。"},
        {{M::InsertCard}, u"SDカードを挿入して下さい。"},
        {{M::NoMeasurementData}, u"測定データはありません。"},
        {{M::ListLineDate, {2012, 3, 4, 0, 5, 9}}, u"2012年03月04日 00:05:09"},
        {{M::CsvSaveFilter}, u"CSVファイル(*.csv)|*.csv||"},
        {{M::EdfSaveFilter}, u"EDF+ファイル(*.edf)|*.edf||"},
        {{M::EdfSaveMenu}, u"EDF+形式で保存…"},
        {{M::SaveTargetExists, {u"/tmp/a.csv"}}, u"/tmp/a.csv は存在します。ファイル名を変更して下さい。"},
        {{M::ApplySmoothingQuestion}, u"移動平均を反映させますか？"},
        {{M::CannotSaveFile}, u"ファイルを保存できません。"},
        {{M::CannotSaveFileBecause, {u"No space left on device"}},
         u"ファイルを保存できません。\nNo space left on device"},
        {{M::PrintFileName, {u"A.VMR"}}, u"ファイル名 A.VMR"},
        {{M::FolderStatisticsMenu}, u"フォルダの統計をCSVで保存…"},
        {{M::FolderStatisticsProgress}, u"フォルダの統計を計算しています…"},
        {{M::UnreadableRecordings, {3}}, u"読めないファイルが 3 件あります。理由は表の error 列にあります。"},
        {{M::EraseQuestion}, u"VX31の測定データを消去しますか？"},
        {{M::CannotConnect}, u"接続できません。"},
        {{M::EraseKeepPlugged},
         u"データの消去に10秒ほどかかります。消去完了メッセージが出るまで、USBケーブルを抜かないで下さい。"},
        {{M::Erased}, u"消去しました。"},
        {{M::EraseTimeout}, u"タイムアウト"},
        {{M::CommandNotSent}, u"コマンドを送信できません。"},
        {{M::CommunicationFault}, u"通信異常が発生しました。"},
        {{M::ConnectionSetupFailed}, u"接続手続きにエラーが発生しました。"},
        {{M::ConnectionCut}, u"接続が遮断されました。"},
        {{M::MeasurementDateLine, {2026, 12, 1, 9, 5, 0, 10, 41, 27}},
         u"測定日時 2026年12月01日 09時05分00秒 終了時刻 10時41分27秒"},
        {{M::IncompleteRecording}, u"（不完全: 記録が途中で終わっています）"},
        {{M::ReadoutTime, {u"25:00:01"}}, u"時刻 25:00:01"},
        {{M::ReadoutElapsed, {u"00:10:00"}}, u"経過 00:10:00"},
        {{M::ReadoutNoData}, u"データなし"},
        {{M::ReadoutMarker, {u"安静"}}, u"マーカー 安静"},
        {{M::ReadoutExcludedMarker, {u"体動"}}, u"マーカー 体動（統計から除外）"},
    };
    return cases;
}

}  // namespace vx31::test
