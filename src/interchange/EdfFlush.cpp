// EDFlib flushes its stdio stream after every data record: one write system
// call per second of measurement, 86,400 for a day, which costs more than
// everything else the export does. Its file is private and read only after
// edfclose_file, which flushes anyway, so those flushes buy nothing. EDFlib
// is linked statically with its fflush calls routed here (-Wl,--wrap=fflush),
// and they are skipped while this thread encodes. Every other caller, and
// EDFlib outside an encoding, gets the real fflush; if the wrap is not in
// effect the export is just slower, never different.

#include "interchange/EdfFlush.h"

#include <cstdio>

extern "C" int __real_fflush(FILE* stream);

namespace vx31 {
namespace {
thread_local int quietDepth = 0;
}

QuietEdfFlushes::QuietEdfFlushes() { ++quietDepth; }
QuietEdfFlushes::~QuietEdfFlushes() { --quietDepth; }

}  // namespace vx31

extern "C" int __wrap_fflush(FILE* stream) {
    if (vx31::quietDepth > 0 && stream != nullptr) return 0;
    return __real_fflush(stream);
}
