#pragma once
// The save dialog loop the export commands share: a chosen path is named by
// the command's extension rule, and a file of that name is refused with a
// message before the dialog opens again, so an export never replaces one.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vx31 {

class SystemServices;

inline constexpr std::u16string_view kSaveTargetExistsMessage = u"%s は存在します。ファイル名を変更して下さい。";

// `chosen` unchanged when `lower` or `upper` (".csv", ".CSV") occurs anywhere
// after its first character (also in a folder name), else with `lower`
// appended. Other letter cases do not count.
std::u16string targetPathWithExtension(std::u16string_view chosen, std::u16string_view lower,
                                       std::u16string_view upper);

// Shows the save dialog until it names a file that does not exist yet;
// nullopt when the user cancels.
std::optional<std::u16string> chooseNewSaveTarget(
    SystemServices& services, std::u16string_view filter,
    const std::function<std::u16string(std::u16string_view)>& targetOf);

}  // namespace vx31
