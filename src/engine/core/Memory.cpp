#include "engine/core/Memory.h"

#include <cstdio>

#include <malloc.h>

#include <unistd.h>

namespace engine {

long ResidentKB() {
    // statm's second field is the resident page count; cheaper to read than status.
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long size = 0, resident = 0;
    const bool ok = std::fscanf(f, "%ld %ld", &size, &resident) == 2;
    std::fclose(f);
    const long page = sysconf(_SC_PAGESIZE);
    return ok && page > 0 ? resident * (page / 1024) : 0;
}

long HeapInUseKB() {
    const struct mallinfo2 m = mallinfo2();
    return (long)((m.uordblks + m.hblkhd) / 1024);
}

}  // namespace engine
