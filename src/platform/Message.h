// SPDX-License-Identifier: Apache-2.0
#pragma once
// A message of the plain C++ core as an identifier with its arguments, so
// that the core decides what to tell and the window layer decides the words:
// the source wording (Japanese, the texts the viewer has always shown) is
// kept here in one catalogue (MessageCatalogue.cpp); the window layer looks
// each source text up in the chosen language (platform/qt/CoreWords.h). The
// command-line tool, the console and the test doubles use the source
// wording.

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx31 {

enum class MessageId {
    None,  // no message (a read that failed silently)

    // Reading a measurement
    WrongFormat,

    // The measurement list
    OpenFilesFilter,
    AlreadyListed,  // %s: the file name
    CannotLoad,
    InsertCard,
    NoMeasurementData,
    ListLineDate,  // year, month, day, hour, minute, second

    // Saving: the exports, the printed PDF, the folder statistics
    CsvSaveFilter,
    EdfSaveFilter,
    EdfSaveMenu,
    SaveTargetExists,  // %s: the path
    ApplySmoothingQuestion,
    CannotSaveFile,
    CannotSaveFileBecause,  // %s: the cause (English, from the system)
    PrintFileName,          // %s: the list entry's label
    FolderStatisticsMenu,
    FolderStatisticsProgress,
    UnreadableRecordings,  // %d: how many

    // The device
    EraseQuestion,
    CannotConnect,
    EraseKeepPlugged,
    Erased,
    EraseTimeout,
    CommandNotSent,
    CommunicationFault,
    ConnectionSetupFailed,
    ConnectionCut,

    // The graph's drawn texts and the pointer's read-out
    MeasurementDateLine,  // start year, month, day, hour, minute, second; end hour, minute, second
    IncompleteRecording,  // after the date line: the file ends before the end time it names
    ReadoutTime,          // %s: hh:mm:ss
    ReadoutElapsed,       // %s: hh:mm:ss
    ReadoutNoData,
    ReadoutMarker,          // %s: the marker's label
    ReadoutExcludedMarker,  // %s: the label of a marker left out of the statistics

    Count
};

// One argument: a number (for %d, %02d …) or a text (for %s; a number
// there prints as %d does).
struct MessageArg {
    template <std::integral T>
    MessageArg(T n) : number(static_cast<long long>(n)) {}
    MessageArg(std::u16string_view t) : isText(true), text(t) {}
    MessageArg(const std::u16string& t) : isText(true), text(t) {}
    MessageArg(const char16_t* t) : isText(true), text(t) {}

    bool isText = false;
    long long number = 0;
    std::u16string text;
    bool operator==(const MessageArg&) const = default;
};

struct Message {
    Message() = default;
    Message(MessageId i, std::initializer_list<MessageArg> a = {}) : id(i), args(a) {}

    MessageId id = MessageId::None;
    std::vector<MessageArg> args;

    bool empty() const { return id == MessageId::None; }
    bool operator==(const Message&) const = default;
};

// The source text of `id` in UTF-8, as the translation catalogue knows it
// (a pattern with printf-like places for the arguments); "" for None.
const char* messageSource(MessageId id);

// Every identifier but None, in order.
std::span<const MessageId> allMessageIds();

// `pattern` with its places filled from `args`, in order: %s (a text, or a
// number in decimal), %d and %0Nd / %Nd (a number, padded with zeros or
// spaces to N digits), %% (a percent sign). A place may name its argument,
// "%2$s", so that a translation can reorder them. A place without its
// argument, or of a kind not listed, is kept as written: a faulty
// translation shows its pattern, never another argument or garbage.
std::u16string formatMessage(std::u16string_view pattern, std::span<const MessageArg> args);

// The message in its source wording.
std::u16string sourceWords(const Message& message);

// How a message becomes words; the drawing and the read-out take one so
// that the window can pass its language and everything else keeps the
// source wording.
using MessageWording = std::u16string (*)(const Message& message);

}  // namespace vx31
