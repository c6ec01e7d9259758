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

// The address space a new thread reserves for its stack.
uint64_t ThreadStackBytes();

// How many of `wanted` workers to start (at least 1) so that the tables the
// run still allocates, `sharedBytes` in all and `bytesPerWorker` for each
// worker, plus a stack for every worker but the first fit within
// MemoryLimitBytes(). One worker is the answer also when nothing fits: the
// run then fails with its own message, as it would with one thread.
int WorkersThatFit(int wanted, uint64_t sharedBytes, uint64_t bytesPerWorker);

// The one rule for how many workers a stage of the run gets: the threads it
// may use (-t, capped at the processors), fewer where there is little work
// (one worker per `workPerWorker` units of `work`; 0 for no such limit), and
// no more than fit in memory beside the stage's tables (WorkersThatFit).
int StageWorkers(int threads, double work, double workPerWorker, uint64_t sharedBytes, uint64_t bytesPerWorker);

// Returns the heap's free pages to the system: memory freed in the middle of
// a heap stays resident there (the allocator gives back only its top), and
// counts in the peak when the tables that follow fill (bench/DECISIONS.md).
void GiveBackFreedMemory();

// Under an address-space limit (ulimit -v), makes every thread allocate from
// the one main heap: each further heap of the allocator reserves 64 MiB of
// address space, which a handful of threads would take from the run's own
// tables. Without such a limit it changes nothing. Call before any thread starts.
void ShareHeapUnderAddressLimit();
