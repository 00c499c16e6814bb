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
    // "No" leaves the file as it is; selecting the measurement again reads it.
    QT_TRANSLATE_NOOP("AppMessages", "マーカーのファイルは読み込んだ後にほかで変更されています。上書きしますか？"),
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
