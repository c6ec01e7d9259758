// How much memory this process may still take: the smaller of the machine's
// physical memory and the address-space limit (ulimit -v). Used to refuse an
// allocation that cannot succeed with a clear message instead of a crash.
#pragma once

#include <cstdint>

uint64_t MemoryLimitBytes();

// True when `count` items of `itemBytes` bytes each fit within MemoryLimitBytes().
bool FitsInMemory(uint64_t count, uint64_t itemBytes);
