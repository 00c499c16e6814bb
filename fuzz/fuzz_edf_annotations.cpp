// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: the EDF+ annotation reader on any bytes, and each text
// it finds turned into a marker. A file that is not read gives a message
// and no annotations; every annotation read is within the bounds.

#include <cstdio>
#include <cstdlib>
#include <span>

#include "interchange/EdfAnnotationReader.h"
#include "interchange/EdfMarkers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vx31::EdfAnnotationFile file = vx31::readEdfAnnotations(std::span(data, size));
    const char* broken = nullptr;
    if (!file.ok() && !file.annotations.empty()) broken = "annotations beside an error";
    if (file.annotations.size() > vx31::kMaxEdfAnnotations) broken = "more annotations than the bound";
    for (const auto& a : file.annotations) {
        if (a.text.empty()) broken = "an empty text read as an annotation";
        if (a.text.size() > size) broken = "a text longer than the file";
        if (vx31::markerFromEdfText(a.text).label.empty()) broken = "a marker without a label";
    }
    if (broken) {
        std::fprintf(stderr, "invariant violated: %s\n", broken);
        std::abort();
    }
    return 0;
}
