// SPDX-License-Identifier: Apache-2.0
#pragma once
// The JSON the subcommands print (info, stats), built with nlohmann's
// ordered_json so that the keys keep the order they are written in.

#include <nlohmann/json.hpp>
#include <string>

#include "data/Completeness.h"

namespace vx31::tool {

using Json = nlohmann::ordered_json;

// Sets "file" to `name` as valid UTF-8 (each byte that is not part of valid
// UTF-8 becomes U+FFFD) and, only when that differs from the name, adds
// "fileBytes": the name's exact bytes as an array of numbers, so that a
// file whose name is no UTF-8 can still be found.
void setFileName(Json& j, const std::string& name);

// Sets "complete" and, for a file that is not, "incomplete" with its
// numbers: {"expectedHalfSeconds", "samples", "trailingBytes"}.
void setCompleteness(Json& j, const Completeness& c);

// A number rounded to six decimals; a whole number is written without a
// decimal point ("50", not "50.0"); not finite gives null.
Json decimal(double v);

// A value read from the file (single precision), in its shortest exact
// decimal form; not finite gives null.
Json sampleValue(double v);

// `j` with two spaces of indentation and a final newline on standard
// output. False when standard output could not be written.
bool printJson(const Json& j);

}  // namespace vx31::tool
