<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>AppMessages</name>
    <message>
        <source>マーカーのファイルを読み込めません。</source>
        <translation>Cannot read the markers file.</translation>
    </message>
    <message>
        <source>マーカーのファイルを読み込めなかったため、保存するとその内容は失われます。置き換えますか？</source>
        <translation>The markers file could not be read; saving replaces its contents. Replace it?</translation>
    </message>
    <message>
        <source>マーカーを保存できません。</source>
        <translation>Cannot save the markers.</translation>
    </message>
    <message>
        <source>作業フォルダのパスが長すぎます（255文字まで）。短いパスのフォルダから起動して下さい。
%s</source>
        <translation>The path of the working folder is too long (255 characters at most). Start the program from a folder with a shorter path.
%s</translation>
    </message>
    <message>
        <source>このマーカーはほかのプログラムで削除または変更されています。変更は保存されませんでした。</source>
        <translation>This marker has been deleted or changed by another program; the change was not saved.</translation>
    </message>
</context>
<context>
    <name>CNIRS_VX31App</name>
    <message>
        <source>システムが必要なものを与えなかったため、ビューアを終了します（%1）。</source>
        <translation>The system refused the viewer what it needed (%1); the viewer ends.</translation>
    </message>
</context>
<context>
    <name>CNIRS_VX31Dlg</name>
    <message>
        <source>NIRS解析プログラム Orvek</source>
        <translation>NIRS Analysis Program Orvek</translation>
    </message>
</context>
<context>
    <name>CoreWords</name>
    <message>
        <source>フォーマットが異なります。</source>
        <translation>Wrong file format.</translation>
    </message>
    <message>
        <source>VMR/CSVファイル(*.vmr;*.csv)|*.vmr;*.csv||</source>
        <translation>VMR/CSV files (*.vmr;*.csv)|*.vmr;*.csv||</translation>
    </message>
    <message>
        <source>%sは追加済みです。</source>
        <translation>%s is already in the list.</translation>
    </message>
    <message>
        <source>データを読み込みできません。</source>
        <translation>Cannot load the data.</translation>
    </message>
    <message>
        <source>SDカードを挿入して下さい。</source>
        <translation>Please insert an SD card.</translation>
    </message>
    <message>
        <source>測定データはありません。</source>
        <translation>There is no measurement data.</translation>
    </message>
    <message>
        <source>%04d年%02d月%02d日 %02d:%02d:%02d</source>
        <translation>%04d-%02d-%02d %02d:%02d:%02d</translation>
    </message>
    <message>
        <source>CSVファイル(*.csv)|*.csv||</source>
        <translation>CSV files (*.csv)|*.csv||</translation>
    </message>
    <message>
        <source>EDF+ファイル(*.edf)|*.edf||</source>
        <translation>EDF+ files (*.edf)|*.edf||</translation>
    </message>
    <message>
        <source>EDF+形式で保存…</source>
        <translation>Save as EDF+…</translation>
    </message>
    <message>
        <source>%s は存在します。ファイル名を変更して下さい。</source>
        <translation>%s exists. Please choose another file name.</translation>
    </message>
    <message>
        <source>移動平均を反映させますか？</source>
        <translation>Apply the moving average?</translation>
    </message>
    <message>
        <source>ファイルを保存できません。</source>
        <translation>Cannot save the file.</translation>
    </message>
    <message>
        <source>ファイルを保存できません。
%s</source>
        <translation>Cannot save the file.
%s</translation>
    </message>
    <message>
        <source>ファイル名 %s</source>
        <translation>File name %s</translation>
    </message>
    <message>
        <source>フォルダの統計をCSVで保存…</source>
        <translation>Save folder statistics as CSV…</translation>
    </message>
    <message>
        <source>フォルダの統計を計算しています…</source>
        <translation>Computing the folder statistics…</translation>
    </message>
    <message>
        <source>読めないファイルが %d 件あります。理由は表の error 列にあります。</source>
        <translation>Files that could not be read: %d. The reasons are in the table's error column.</translation>
    </message>
    <message>
        <source>VX31の測定データを消去しますか？</source>
        <translation>Erase the measurement data on the VX31?</translation>
    </message>
    <message>
        <source>接続できません。</source>
        <translation>Cannot connect.</translation>
    </message>
    <message>
        <source>データの消去に10秒ほどかかります。消去完了メッセージが出るまで、USBケーブルを抜かないで下さい。</source>
        <translation>Erasing the data takes about 10 seconds. Do not unplug the USB cable until the message that erasing is complete appears.</translation>
    </message>
    <message>
        <source>消去しました。</source>
        <translation>Erased.</translation>
    </message>
    <message>
        <source>タイムアウト</source>
        <translation>Timed out</translation>
    </message>
    <message>
        <source>コマンドを送信できません。</source>
        <translation>Cannot send the command.</translation>
    </message>
    <message>
        <source>通信異常が発生しました。</source>
        <translation>A communication error occurred.</translation>
    </message>
    <message>
        <source>接続手続きにエラーが発生しました。</source>
        <translation>An error occurred while connecting.</translation>
    </message>
    <message>
        <source>接続が遮断されました。</source>
        <translation>The connection was cut.</translation>
    </message>
    <message>
        <source>測定日時 %d年%02d月%02d日 %02d時%02d分%02d秒 終了時刻 %02d時%02d分%02d秒</source>
        <translation>Start %d-%02d-%02d %02d:%02d:%02d  End %02d:%02d:%02d</translation>
    </message>
    <message>
        <source>時刻 %s</source>
        <translation>Time %s</translation>
    </message>
    <message>
        <source>経過 %s</source>
        <translation>Elapsed %s</translation>
    </message>
    <message>
        <source>データなし</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>マーカー %s</source>
        <translation>Marker %s</translation>
    </message>
    <message>
        <source>マーカー %s（統計から除外）</source>
        <translation>Marker %s (excluded from statistics)</translation>
    </message>
    <message>
        <source>（不完全: 記録が途中で終わっています）</source>
        <translation>(incomplete: the file ends early)</translation>
    </message>
</context>
<context>
    <name>DialogControls</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>測定データのダウンロード</source>
        <translation>Download measurements</translation>
    </message>
    <message>
        <source>CSVファイルへ保存</source>
        <translation>Export to CSV</translation>
    </message>
    <message>
        <source>拡大表示</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>リストから削除</source>
        <translation>Remove from list</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>SDカードの読み込み</source>
        <translation>SD card import</translation>
    </message>
    <message>
        <source>ファイルを開く</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>測定データの消去</source>
        <translation>Erase measurements</translation>
    </message>
    <message>
        <source>移動平均</source>
        <translation>Average</translation>
    </message>
</context>
<context>
    <name>FolderStatisticsController</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>HelpController</name>
    <message>
        <source>ヘルプ</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>user-guide.ja.md</source>
        <translation>user-guide.md</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>バージョン %1</source>
        <translation>version %1</translation>
    </message>
    <message>
        <source>ライセンス: %1（全文と組み込んだライブラリの著作権表示は「ライセンス」タブ）</source>
        <translation>Licence: %1 (the full text and the notices of the libraries built in: the “Licence” tab)</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>使い方</source>
        <translation>User guide</translation>
    </message>
    <message>
        <source>ライセンス</source>
        <translation>Licence</translation>
    </message>
</context>
<context>
    <name>MarkerController</name>
    <message>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>やり直す</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>マーカーを追加…</source>
        <translation>Add marker…</translation>
    </message>
    <message>
        <source>マーカーを編集…</source>
        <translation>Edit marker…</translation>
    </message>
    <message>
        <source>マーカーを削除</source>
        <translation>Delete marker</translation>
    </message>
    <message>
        <source>マーカー一覧…</source>
        <translation>Marker list…</translation>
    </message>
</context>
<context>
    <name>MarkerDialog</name>
    <message>
        <source>麻酔導入</source>
        <translation>Anesthesia induction</translation>
    </message>
    <message>
        <source>手術開始</source>
        <translation>Surgery start</translation>
    </message>
    <message>
        <source>人工心肺開始</source>
        <translation>CPB start</translation>
    </message>
    <message>
        <source>大動脈遮断</source>
        <translation>Aortic cross-clamp</translation>
    </message>
    <message>
        <source>遮断解除</source>
        <translation>Cross-clamp release</translation>
    </message>
    <message>
        <source>人工心肺離脱</source>
        <translation>CPB end</translation>
    </message>
    <message>
        <source>手術終了</source>
        <translation>Surgery end</translation>
    </message>
    <message>
        <source>体位変換</source>
        <translation>Repositioning</translation>
    </message>
    <message>
        <source>輸血</source>
        <translation>Transfusion</translation>
    </message>
    <message>
        <source>プローブ外れ</source>
        <translation>Probe off</translation>
    </message>
    <message>
        <source>アーチファクト</source>
        <translation>Artifact</translation>
    </message>
    <message>
        <source>マーカーを編集</source>
        <translation>Edit Marker</translation>
    </message>
    <message>
        <source>マーカーを追加</source>
        <translation>Add Marker</translation>
    </message>
    <message>
        <source>空欄: 時点</source>
        <translation>Empty: a point in time</translation>
    </message>
    <message>
        <source>統計から除外</source>
        <translation>Exclude from statistics</translation>
    </message>
    <message>
        <source>アーチファクトの区間: その間のデータを統計で欠測として扱う</source>
        <translation>An artifact: the statistics treat its data as missing</translation>
    </message>
    <message>
        <source>ラベル</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>時刻</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>終了時刻</source>
        <translation>End time</translation>
    </message>
    <message>
        <source>メモ</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ラベルを入力して下さい。</source>
        <translation>Enter a label.</translation>
    </message>
    <message>
        <source>時刻は hh:mm:ss で入力して下さい。</source>
        <translation>Enter the time as hh:mm:ss.</translation>
    </message>
    <message>
        <source>時刻が測定の後です。</source>
        <translation>The time is after the end of the measurement.</translation>
    </message>
    <message>
        <source>終了時刻は hh:mm:ss で入力して下さい。</source>
        <translation>Enter the end time as hh:mm:ss.</translation>
    </message>
    <message>
        <source>終了時刻は時刻の後にして下さい。</source>
        <translation>The end time must be after the time.</translation>
    </message>
    <message>
        <source>経過 %1</source>
        <translation>Elapsed %1</translation>
    </message>
    <message>
        <source>、長さ %1</source>
        <translation>, duration %1</translation>
    </message>
    <message>
        <source>hh:mm:ss または hh:mm:ss.5（24時以降は 26:10:00 のように）、経過秒（600、600.5）、複数日の測定では日付つき 2d 03:45:24（1d は測定開始の日）</source>
        <translation>hh:mm:ss or hh:mm:ss.5 (past midnight 26:10:00 and so on), elapsed seconds (600, 600.5), or on a measurement of several days a day and time, 2d 03:45:24 (1d is the day the measurement started)</translation>
    </message>
    <message>
        <source>時刻が測定の前です。</source>
        <translation>The time is before the start of the measurement.</translation>
    </message>
    <message>
        <source>終了時刻が測定の後です。</source>
        <translation>The end time is after the end of the measurement.</translation>
    </message>
    <message>
        <source>統計から除外できるのは区間だけです。</source>
        <translation>Only an interval can be excluded from the statistics.</translation>
    </message>
    <message>
        <source>ラベルは %1 文字までです。</source>
        <translation>The label can be at most %1 characters long.</translation>
    </message>
    <message>
        <source>メモは %1 文字までです。</source>
        <translation>The note can be at most %1 characters long.</translation>
    </message>
</context>
<context>
    <name>MarkerListWindow</name>
    <message>
        <source>マーカー一覧</source>
        <translation>Markers</translation>
    </message>
    <message>
        <source>時刻</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>経過</source>
        <translation>Elapsed</translation>
    </message>
    <message>
        <source>長さ</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>ラベル</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>メモ</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source> (除外)</source>
        <translation> (excluded)</translation>
    </message>
    <message>
        <source>ダブルクリックまたは Enter で編集、Delete で削除</source>
        <translation>Double-click or Enter to edit, Delete to delete</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>編集…</source>
        <translation>Edit…</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>PlotMenuController</name>
    <message>
        <source>統計…</source>
        <translation>Statistics…</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>1/2倍  </source>
        <translation>1/2×  </translation>
    </message>
    <message>
        <source>  1倍  </source>
        <translation>  1×  </translation>
    </message>
    <message>
        <source>  2倍  </source>
        <translation>  2×  </translation>
    </message>
    <message>
        <source>  4倍  </source>
        <translation>  4×  </translation>
    </message>
    <message>
        <source>  8倍  </source>
        <translation>  8×  </translation>
    </message>
</context>
<context>
    <name>StatisticsTable</name>
    <message>
        <source>項目</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>表示範囲</source>
        <translation>Visible range</translation>
    </message>
    <message>
        <source>測定全体</source>
        <translation>Whole measurement</translation>
    </message>
    <message>
        <source>区間</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>長さ (秒)</source>
        <translation>Duration (s)</translation>
    </message>
    <message>
        <source>rSO2 有効データ (%)</source>
        <translation>rSO2 valid data (%)</translation>
    </message>
    <message>
        <source>rSO2 最小 (%)</source>
        <translation>rSO2 min (%)</translation>
    </message>
    <message>
        <source>rSO2 最大 (%)</source>
        <translation>rSO2 max (%)</translation>
    </message>
    <message>
        <source>rSO2 平均 (%)</source>
        <translation>rSO2 mean (%)</translation>
    </message>
    <message>
        <source>ベースライン (%)</source>
        <translation>Baseline (%)</translation>
    </message>
    <message>
        <source>%1 水準 (%)</source>
        <translation>%1 level (%)</translation>
    </message>
    <message>
        <source>%1 下回った時間 (秒)</source>
        <translation>%1 time below (s)</translation>
    </message>
    <message>
        <source>%1 面積 (%·秒)</source>
        <translation>%1 area (%·s)</translation>
    </message>
    <message>
        <source>%1 面積 (%·分)</source>
        <translation>%1 area (%·min)</translation>
    </message>
    <message>
        <source>%1 イベント数</source>
        <translation>%1 events</translation>
    </message>
    <message>
        <source>閾値 %1 %</source>
        <translation>Threshold %1 %</translation>
    </message>
    <message>
        <source>低下 %1 %</source>
        <translation>Drop %1 %</translation>
    </message>
    <message>
        <source>Hb 有効データ (%)</source>
        <translation>Hb valid data (%)</translation>
    </message>
    <message>
        <source>oxHb 平均 (最小–最大)</source>
        <translation>oxHb mean (min–max)</translation>
    </message>
    <message>
        <source>dxHb 平均 (最小–最大)</source>
        <translation>dxHb mean (min–max)</translation>
    </message>
    <message>
        <source>toHb 平均 (最小–最大)</source>
        <translation>toHb mean (min–max)</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>時刻</source>
        <translation>Time of day</translation>
    </message>
    <message>
        <source>経過</source>
        <translation>Elapsed</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>start</translation>
    </message>
    <message>
        <source>面積 (%·秒)</source>
        <translation>Area (%·s)</translation>
    </message>
    <message>
        <source>イベント数</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>時刻 (経過)</source>
        <translation>Time (elapsed)</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>End</translation>
    </message>
    <message>
        <source>長さ</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>(秒)</source>
        <translation>(s)</translation>
    </message>
    <message>
        <source>水準</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>開始 時刻 (経過)</source>
        <translation>Start time (elapsed)</translation>
    </message>
    <message>
        <source>終了 時刻 (経過)</source>
        <translation>End time (elapsed)</translation>
    </message>
    <message>
        <source>最低 rSO2 (%)</source>
        <translation>Lowest rSO2 (%)</translation>
    </message>
    <message>
        <source>面積</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>(%·秒)</source>
        <translation>(%·s)</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>閾値</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>低下</source>
        <translation>Drop</translation>
    </message>
    <message>
        <source>下回り</source>
        <translation>Below</translation>
    </message>
    <message>
        <source>有効</source>
        <translation>Valid</translation>
    </message>
</context>
<context>
    <name>StatisticsWindow</name>
    <message>
        <source>統計</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>rSO2 の絶対閾値</source>
        <translation>Absolute rSO2 threshold</translation>
    </message>
    <message>
        <source>ベースラインからの低下率</source>
        <translation>Relative drop from the baseline</translation>
    </message>
    <message>
        <source>これより短く下回った区間はイベントに数えない</source>
        <translation>Shorter dips below the level are not counted as events</translation>
    </message>
    <message>
        <source>下回っている間のこれ以下の欠測ではイベントを分けない (0: 分ける)</source>
        <translation>Gaps in the data up to this long do not split an event below the level (0: every gap splits)</translation>
    </message>
    <message>
        <source>ベースライン区間の始め (測定開始からの経過時間)</source>
        <translation>Start of the baseline (time since the start of the measurement)</translation>
    </message>
    <message>
        <source>ベースライン区間の終わり (測定開始からの経過時間)</source>
        <translation>End of the baseline (time since the start of the measurement)</translation>
    </message>
    <message>
        <source>閾値</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>低下</source>
        <translation>Drop</translation>
    </message>
    <message>
        <source>最短イベント</source>
        <translation>Shortest event</translation>
    </message>
    <message>
        <source>ベースライン</source>
        <translation>Baseline</translation>
    </message>
    <message>
        <source>〜</source>
        <translation>to</translation>
    </message>
    <message>
        <source>欠測の橋渡し</source>
        <translation>Bridge gaps</translation>
    </message>
    <message>
        <source>表示範囲</source>
        <translation>Visible range</translation>
    </message>
    <message>
        <source>測定全体</source>
        <translation>Whole measurement</translation>
    </message>
    <message>
        <source>区間</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>全区間</source>
        <translation>All phases</translation>
    </message>
    <message>
        <source>表をコピー</source>
        <translation>Copy table</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ダブルクリックでグラフに表示</source>
        <translation>Double-click to show in the plot</translation>
    </message>
    <message>
        <source>イベント</source>
        <translation>Events</translation>
    </message>
</context>
</TS>
