// SPDX-License-Identifier: Apache-2.0
#include "device/EraseCommand.h"

namespace vx31 {

namespace {

// The command's boxes have an empty caption.
const std::optional<std::u16string> kNoCaption = std::u16string();

}  // namespace

void runEraseCommand(DeviceLink& link, SystemServices& services, ProgressSink& progress) {
    // The waits below let the window run; a second start from in there would
    // share the one port with the first.
    if (link.commandRunning) return;
    link.commandRunning = true;

    if (services.messageBox(MessageId::EraseQuestion, kNoCaption, MessageBoxType::YesNo) != MessageBoxResult::Yes) {
        link.commandRunning = false;
        return;
    }
    if (link.connectDevice() != WaitResult::Ready) {
        services.messageBox(MessageId::CannotConnect, kNoCaption);
    } else {
        services.messageBox(MessageId::EraseKeepPlugged, kNoCaption);
        const WaitResult erased = link.eraseDeviceData(progress);
        services.messageBox(erased == WaitResult::Ready ? MessageId::Erased : MessageId::EraseTimeout, kNoCaption);
    }
    // Never leave the link connected, whatever path we came by.
    link.closeDeviceLink();
    progress.setPosition(0);
    link.commandRunning = false;
}

}  // namespace vx31
