#include "platform/ConsoleServices.h"

#include <cstdio>

#include "platform/Text.h"

namespace vx31 {

MessageBoxResult ConsoleServices::messageBox(std::u16string_view text, const std::optional<std::u16string>&,
                                             MessageBoxType type) {
    ++messages_;
    std::fprintf(stderr, "%s\n", toUtf8(text).c_str());
    // Nobody can answer on a batch run: take the cautious answer.
    switch (type) {
        case MessageBoxType::Ok:
            return MessageBoxResult::Ok;
        case MessageBoxType::YesNo:
            return MessageBoxResult::No;
        case MessageBoxType::YesNoCancel:
            return MessageBoxResult::Cancel;
    }
    return MessageBoxResult::Ok;
}

}  // namespace vx31
