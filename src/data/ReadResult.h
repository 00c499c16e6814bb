// SPDX-License-Identifier: Apache-2.0
#pragma once
// What reading a measurement file gave: the record filled, or why not and
// the words the user is to be told. The readers show nothing and create
// nothing; their callers (the list's load command, the command-line tool)
// show the message and do what a load entails.

#include "platform/Message.h"

namespace vx31 {

enum class ReadFailure {
    None,
    CannotOpen,      // missing, not a regular file, unreadable or too large
    WrongFormat,     // the magic is not the one of the format
    Utf16BigEndian,  // a CSV file in UTF-16 big-endian, which is not read
};

struct ReadResult {
    ReadFailure failure = ReadFailure::None;
    // Shown before the caller's own report of the failure; empty when the
    // failure is silent (the file could not be opened or read). The one
    // message a reader has is WrongFormat, on a wrong magic.
    Message message;

    bool ok() const { return failure == ReadFailure::None; }
};

// The result of a failure, with its message.
inline ReadResult readResultOf(ReadFailure failure) {
    return {failure, failure == ReadFailure::WrongFormat ? Message(MessageId::WrongFormat) : Message()};
}

}  // namespace vx31
