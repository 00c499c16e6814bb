#include "device/EraseCommand.h"

namespace vx31 {

namespace {

constexpr char16_t kConfirm[] = u"VX31の測定データを消去しますか？";
constexpr char16_t kCannotConnect[] = u"接続できません。";
constexpr char16_t kKeepPlugged[] =
    u"データの消去に10秒ほどかかります。消去完了メッセージが出るまで、USBケーブルを抜かないで下さい。";
constexpr char16_t kErased[] = u"消去しました。";
constexpr char16_t kTimeout[] = u"タイムアウト";

// The command's boxes have an empty caption.
const std::optional<std::u16string> kNoCaption = std::u16string();

}  // namespace

void runEraseCommand(DeviceLink& link, SystemServices& services, ProgressSink& progress) {
    // The waits below let the window run; a second start from in there would
    // share the one port with the first.
    if (link.commandRunning) return;
    link.commandRunning = true;

    if (services.messageBox(kConfirm, kNoCaption, MessageBoxType::YesNo) != MessageBoxResult::Yes) {
        link.commandRunning = false;
        return;
    }
    if (link.connectDevice() != WaitResult::Ready) {
        services.messageBox(kCannotConnect, kNoCaption);
    } else {
        services.messageBox(kKeepPlugged, kNoCaption);
        const WaitResult erased = link.eraseDeviceData(progress);
        services.messageBox(erased == WaitResult::Ready ? kErased : kTimeout, kNoCaption);
    }
    // Never leave the link connected, whatever path we came by.
    link.closeDeviceLink();
    progress.setPosition(0);
    link.commandRunning = false;
}

}  // namespace vx31
