// SPDX-License-Identifier: Apache-2.0
#include <algorithm>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/Completeness.h"
#include "data/CsvLines.h"
#include "data/CsvMeasurement.h"
#include "data/CsvText.h"
#include "data/MeasurementHeader.h"
#include "data/SampleSlots.h"
#include "platform/SystemServices.h"
#include "platform/TextCodec.h"

namespace vx31 {

namespace {

template <class C>
int32_t valueAt(std::basic_string_view<C> field, size_t from) {
    return leadingDigitsValue(field.substr(from, 2));
}

// First pass: the header fields of lines 0 to 2, from the text after the
// four magic characters.
struct HeaderPass {
    CsvHeaderFields& fields;
    bool operator()(int64_t line, int64_t column, std::u16string_view f, bool) { return fields.field(line, column, f); }
};

// Second pass: one sample per data line (line 3 on). Time parts and values
// carry over from line to line until a line provides new ones. Fields come
// as UTF-16 from the decoder or, for lines of plain ASCII in a byte
// encoding, straight from the bytes; both give the same characters.
struct SamplePass {
    MeasurementRecord& rec;
    const CsvHeader& h;
    int32_t startTime = 0;
    int32_t previous = 0;  // P, the time of day of the previous line
    int32_t hours = 0, minutes = 0, seconds = 0;
    float rso2 = 0.0f, ox = 0.0f, dx = 0.0f;
    bool restart = false;
    int64_t i = 0;
    bool full = false;

    template <class C>
    static float valueOf(std::basic_string_view<C> f) {
        if (f.size() >= 2 && f[0] == C('E') && f[1] == C('R')) return -1.0f;  // "ERROR"
        return leadingNumber(f);
    }

    static float asciiValue(std::string_view f) {
        if (f.size() >= 2 && f[0] == 'E' && f[1] == 'R') return -1.0f;  // "ERROR"
        return leadingNumberAscii(f);
    }

    template <class C>
    static bool isRestart(std::basic_string_view<C> f) {
        constexpr char kWord[] = "restart";
        if (f.size() != sizeof kWord - 1) return false;
        for (size_t k = 0; k < f.size(); ++k) {
            if (f[k] != C(kWord[k])) return false;
        }
        return true;
    }

    template <class C>
    void field(int64_t column, std::basic_string_view<C> f) {
        if (column == h.timeColumn && f.size() >= 8) {
            hours = valueAt(f, 0);
            minutes = valueAt(f, 3);
            seconds = valueAt(f, 6);
        } else if (column == h.rso2Column) {
            rso2 = valueOf(f);
        } else if (column == h.oxColumn) {
            ox = valueOf(f);
        } else if (column == h.dxColumn) {
            dx = valueOf(f);
        } else if (column == 6 && isRestart(f)) {
            restart = true;
        }
    }

    // Stores the sample of the line just ended; false when the record is full.
    bool endLine() {
        const int32_t t = hours * 3600 + minutes * 60 + seconds;
        int32_t time;
        if (restart) {
            time = t;
        } else if (t < previous) {
            time = (t == 0 && previous == 86399) ? -1 : t;  // one second past midnight continues
        } else if (t == previous || t == previous + 1) {
            time = -1;
        } else {
            time = t;
        }
        if (i == 0) time = startTime;
        if (!ensureSampleSlots(rec, i + 1)) {
            full = true;
            return false;  // the record's maximum ends the read
        }
        const auto k = static_cast<size_t>(i++);
        rec.sampleTime[k] = time;
        rec.rawRso2[k] = rso2;
        rec.rawOxHb[k] = ox;
        rec.rawDxHb[k] = dx;
        rec.rawToHb[k] = (ox >= 0.0f && dx >= 0.0f) ? ox + dx : -1.0f;
        previous = t;
        restart = false;
        return true;
    }

    // FieldSplitter's handler for decoded text.
    bool operator()(int64_t, int64_t column, std::u16string_view f, bool endsLine) {
        field(column, f);
        return endsLine ? endLine() : true;
    }

    void asciiField(int64_t column, const char* p, size_t size) {
        const std::string_view f(p, std::min(size, kCsvFieldLimit));
        if (column == h.timeColumn && f.size() >= 8) {
            hours = twoDigitsValue(p);
            minutes = twoDigitsValue(p + 3);
            seconds = twoDigitsValue(p + 6);
        } else if (column == h.rso2Column) {
            rso2 = asciiValue(f);
        } else if (column == h.oxColumn) {
            ox = asciiValue(f);
        } else if (column == h.dxColumn) {
            dx = asciiValue(f);
        } else if (column == 6 && isRestart(f)) {
            restart = true;
        }
    }

    // A whole line with its line feed, when it is plain ASCII; false (and
    // nothing read) otherwise. As in the splitter, a CR directly before the
    // line feed belongs to the line end; any other CR is part of its field.
    bool asciiLine(const char* line, size_t size) {
        size_t n = size - 1;
        if (n > 0 && line[n - 1] == '\r') --n;
        if (n <= 64) {
            // A data line is about 50 bytes: find its commas and any byte
            // above 0x7F sixteen at a time.
            uint64_t commas = 0;
            unsigned high = 0;
            size_t k = 0;
#if defined(__SSE2__)
            const __m128i comma = _mm_set1_epi8(',');
            for (; k + 16 <= n; k += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + k));
                commas |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, comma))))
                          << k;
                high |= static_cast<unsigned>(_mm_movemask_epi8(v));
            }
#endif
            for (; k < n; ++k) {
                commas |= static_cast<uint64_t>(line[k] == ',') << k;
                high |= static_cast<uint8_t>(line[k]) & 0x80u;
            }
            if (high) return false;
            size_t start = 0;
            int64_t column = 0;
            for (; commas; commas &= commas - 1, ++column) {
                const auto at = static_cast<size_t>(__builtin_ctzll(commas));
                asciiField(column, line + start, at - start);
                start = at + 1;
            }
            asciiField(column, line + start, n - start);
            endLine();
            return true;
        }
        if (!isAscii(reinterpret_cast<const uint8_t*>(line), size)) return false;
        const char* p = line;
        const char* const end = line + n;
        for (int64_t column = 0;; ++column) {
            const char* stop = p;
            while (stop != end && *stop != ',') ++stop;
            asciiField(column, p, static_cast<size_t>(stop - p));
            if (stop == end) break;
            p = stop + 1;
        }
        endLine();
        return true;
    }

    static bool isAscii(const uint8_t* p, size_t size) {
        uint8_t any = 0;
        for (size_t k = 0; k < size; ++k) any |= p[k];
        return any < 0x80;
    }
};

// The text after the last line end, which no sample is read from: a line
// cut short by the end of the file. Blanks (spaces, tabs, a carriage return,
// the end-of-file mark some editors add, the zero bytes of UTF-16) are no
// line.
class UnendedLine {
public:
    void add(const uint8_t* piece, size_t size, bool endsLine) {
        if (endsLine) {
            bytes_ = 0;
            text_ = false;
            return;
        }
        bytes_ += static_cast<int64_t>(size);
        for (size_t k = 0; k < size && !text_; ++k) {
            const uint8_t b = piece[k];
            text_ = !(b == 0x00 || b == '\t' || b == '\r' || b == ' ' || b == 0x1A);
        }
    }
    int64_t bytes() const { return text_ ? bytes_ : 0; }

private:
    int64_t bytes_ = 0;
    bool text_ = false;
};

// Feeds a piece of text through the character decoder into the splitter.
template <class Handler>
bool feedDecoded(FieldSplitter& split, const uint8_t* piece, size_t size, TextEncoding encoding, Handler& handler) {
    TextUnitStream units(piece, size, encoding);
    return split.run(units, handler);
}

// Reads a CSV file, once for the header and the number of lines and once
// for the samples; `open` gives the lines from the start for each pass, or
// null when the file cannot be read again.
template <class Open>
ReadFailure decodeCsv(MeasurementRecord& rec, Open open) {
    std::unique_ptr<CsvLines> lines = open();
    if (!lines) return ReadFailure::CannotOpen;
    const uint8_t* head = nullptr;
    size_t headSize = 0;
    if (!lines->peek(kCsvStartBytes, head, headSize)) return ReadFailure::CannotOpen;
    const CsvStart start = parseCsvStart(head, headSize);
    if (start.failure == CsvHeaderFailure::Utf16BigEndian) return ReadFailure::Utf16BigEndian;
    if (start.failure == CsvHeaderFailure::WrongMagic) return ReadFailure::WrongFormat;
    const TextEncoding encoding = start.encoding;
    const bool wide = encoding == TextEncoding::Utf16Le;
    lines->skip(start.textStart);
    lines->setEncoding(encoding);

    // Lines 0 to 2 (the text after the magic) hold the header; every
    // further line feed ends a data line.
    CsvHeaderFields fields;
    FieldSplitter headerSplit;
    HeaderPass headerPass{fields};
    int headerLines = 0;
    const uint8_t* piece = nullptr;
    size_t size = 0;
    bool startsLine = false, endsLine = false;
    while (headerLines < 3 && lines->next(piece, size, startsLine, endsLine)) {
        if (!feedDecoded(headerSplit, piece, size, encoding, headerPass)) break;
        headerLines += endsLine;
    }
    while (headerLines < 3 && lines->next(piece, size, startsLine, endsLine)) headerLines += endsLine;
    const size_t dataLines = headerLines == 3 ? lines->countLineFeeds() : 0;
    if (lines->failed()) return ReadFailure::CannotOpen;
    lines.reset();

    // From here on the record is filled.
    const CsvHeader& h = fields.header();
    rec.stoppedAtMaximum = false;
    rec.deviceId = h.deviceId;
    rec.startYear = h.startYear % 100;
    rec.startMonth = h.startMonth;
    rec.startDay = h.startDay;
    rec.startHour = h.startHour;
    rec.startMinute = h.startMinute;
    rec.startSecond = h.startSecond;
    rec.endHour = h.endHour;
    rec.endMinute = h.endMinute;
    rec.endSecond = h.endSecond;
    rec.growCapacity(static_cast<uint32_t>(std::min<size_t>(dataLines, MeasurementRecord::kMaxSampleCount)));

    SamplePass samples{rec, h};
    samples.startTime = h.startHour * 3600 + h.startMinute * 60 + h.startSecond;
    samples.previous = samples.startTime;
    lines = open();
    if (!lines) return ReadFailure::CannotOpen;
    lines->skip(start.markBytes);
    lines->setEncoding(encoding);
    UnendedLine unended;
    for (int skipped = 0; skipped < 3 && lines->next(piece, size, startsLine, endsLine);) {
        skipped += endsLine;
        unended.add(piece, size, endsLine);
    }
    FieldSplitter sampleSplit;
    while (!samples.full && lines->next(piece, size, startsLine, endsLine)) {
        unended.add(piece, size, endsLine);
        if (startsLine && endsLine && !wide && samples.asciiLine(reinterpret_cast<const char*>(piece), size)) {
            continue;
        }
        if (startsLine) sampleSplit = FieldSplitter();
        feedDecoded(sampleSplit, piece, size, encoding, samples);
    }

    rec.sampleCount = static_cast<int32_t>(samples.i);
    rec.durationHalfSeconds = computeDurationHalfSeconds(rec.startHour, rec.startMinute, rec.startSecond, rec.endHour,
                                                         rec.endMinute, rec.endSecond);
    rec.completeness = csvCompleteness(rec, headerLines == 3, samples.full ? 0 : unended.bytes());
    return lines->failed() ? ReadFailure::CannotOpen : ReadFailure::None;
}

}  // namespace

ReadFailure decodeCsvMeasurement(MeasurementRecord& rec, const uint8_t* data, size_t size) {
    return decodeCsv(rec, [&] { return std::make_unique<CsvLines>(data, size); });
}

ReadFailure readCsvFile(MeasurementRecord& record, FileSystem& files, const std::u16string& path, size_t bufferBytes) {
    // The file is read in pieces, twice, rather than loaded whole: memory
    // stays near one read buffer plus the record however large the file.
    auto file = openCsvFile(files, path, kMaxCsvFileBytes, bufferBytes);
    if (!file) return ReadFailure::CannotOpen;
    bool first = true;
    return decodeCsv(record, [&]() -> std::unique_ptr<CsvLines> {
        if (!first && !file->rewind()) return nullptr;
        first = false;
        return std::make_unique<CsvLines>(*file);
    });
}

ReadResult readCsvMeasurement(MeasurementRecord& record, FileSystem& files, const std::u16string& path) {
    return readResultOf(readCsvFile(record, files, path, kCsvReadBufferBytes));
}

}  // namespace vx31
