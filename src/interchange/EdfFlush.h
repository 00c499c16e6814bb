#pragma once
// While an object of this type lives, EDFlib's per-record fflush calls on
// this thread are skipped (see EdfFlush.cpp for why and how).

namespace vx31 {

class QuietEdfFlushes {
public:
    QuietEdfFlushes();
    ~QuietEdfFlushes();
    QuietEdfFlushes(const QuietEdfFlushes&) = delete;
    QuietEdfFlushes& operator=(const QuietEdfFlushes&) = delete;
};

}  // namespace vx31
