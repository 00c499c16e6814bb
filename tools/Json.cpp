// SPDX-License-Identifier: Apache-2.0
#include "Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Text.h"

namespace vx31::tool {

void setFileName(Json& j, const std::string& name) {
    const std::string valid = toUtf8(fromUtf8(name));
    j["file"] = valid;
    if (valid == name) return;
    Json bytes = Json::array();
    for (const char c : name) bytes.push_back(static_cast<unsigned char>(c));
    j["fileBytes"] = bytes;
}

void setCompleteness(Json& j, const Completeness& c) {
    j["complete"] = c.complete;
    if (c.complete) return;
    j["incomplete"] = Json{
        {"expectedHalfSeconds", c.expectedHalfSeconds}, {"samples", c.samples}, {"trailingBytes", c.trailingBytes}};
}

namespace {

// Whole numbers as integers: nlohmann writes every double with a point.
Json numberOf(double v) {
    if (v == 0.0) return 0;  // also -0
    if (std::fabs(v) < 9.0e15 && v == std::trunc(v)) return static_cast<long long>(v);
    return v;
}

}  // namespace

Json decimal(double v) {
    if (!std::isfinite(v)) return nullptr;
    // Through text, so that the double is the one closest to the six-decimal
    // value and prints as that value.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return numberOf(std::strtod(buf, nullptr));
}

Json sampleValue(double v) {
    const auto f = static_cast<float>(v);
    if (!std::isfinite(f)) return nullptr;
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    *r.ptr = '\0';
    return numberOf(std::strtod(buf, nullptr));
}

bool printJson(const Json& j) {
    // The names are made valid above; replace is the guard for any other
    // text taken from a file (a device ID).
    const std::string text = j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0;
}

}  // namespace vx31::tool
