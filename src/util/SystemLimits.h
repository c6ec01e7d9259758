// How much more memory this process may take: the least of what the machine
// has available (MemAvailable, else its physical memory), what is left under
// the address-space and data limits (ulimit -v, ulimit -d) and what is left
// under the memory limit of the process's cgroup. Used to refuse an
// allocation that cannot succeed with a clear message instead of a crash or
// the out-of-memory killer. Reads /proc and /sys; whatever is missing is no limit.
#pragma once

#include <cstdint>

uint64_t MemoryLimitBytes();

// True when `count` items of `itemBytes` bytes each fit within MemoryLimitBytes().
bool FitsInMemory(uint64_t count, uint64_t itemBytes);
