#pragma once
// Why a measurement file could not be loaded. The readers report success as a
// boolean like the rest of the viewer; callers that want to say more (the
// command-line tool) pass a ReadFailure to learn the reason.

namespace vx31 {

enum class ReadFailure {
    None,
    CannotOpen,   // missing, not a regular file, unreadable or too large
    WrongFormat,  // the magic is not the one of the format
};

}  // namespace vx31
