#include "util/SystemLimits.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

uint64_t MemoryLimitBytes() {
    uint64_t limit = std::numeric_limits<uint64_t>::max();
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) limit = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
    rlimit addressSpace{};
    if (getrlimit(RLIMIT_AS, &addressSpace) == 0 && addressSpace.rlim_cur != RLIM_INFINITY) {
        limit = std::min<uint64_t>(limit, addressSpace.rlim_cur);
    }
    return limit;
}

bool FitsInMemory(uint64_t count, uint64_t itemBytes) {
    if (itemBytes == 0 || count == 0) return true;
    const uint64_t limit = MemoryLimitBytes();
    return count <= limit / itemBytes;
}
