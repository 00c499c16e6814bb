// SPDX-License-Identifier: Apache-2.0
#include "app/AppMessages.h"

#include <QCoreApplication>
#include <iterator>

namespace vx31 {

namespace {

// In the order of AppMessage.
const char* const kSources[] = {
    QT_TRANSLATE_NOOP("AppMessages", "マーカーのファイルを読み込めません。"),
    QT_TRANSLATE_NOOP("AppMessages",
                      "マーカーのファイルを読み込めなかったため、保存するとその内容は失われます。置き換えますか？"),
    // A change meets the file as another program left it: the marker the
    // user edited, deleted or undid is no longer there.
    QT_TRANSLATE_NOOP("AppMessages",
                      "このマーカーはほかのプログラムで削除または変更されています。変更は保存されませんでした。"),
    QT_TRANSLATE_NOOP("AppMessages", "マーカーを保存できません。"),
    QT_TRANSLATE_NOOP("AppMessages",
                      "作業フォルダのパスが長すぎます（255文字まで）。短いパスのフォルダから起動して下さい。\n%s"),
};

}  // namespace

QString appMessage(AppMessage message) {
    return QCoreApplication::translate("AppMessages", kSources[static_cast<size_t>(message)]);
}

std::vector<QString> appMessageTexts() {
    std::vector<QString> out;
    for (size_t k = 0; k < std::size(kSources); ++k) out.push_back(appMessage(static_cast<AppMessage>(k)));
    return out;
}

}  // namespace vx31
