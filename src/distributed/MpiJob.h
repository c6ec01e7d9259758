// The processes (ranks) of one MPI job as colorbits-mpi sees them, and the
// calls every step of its run makes: an MPI failure ends the run through
// Exit with one line, and broadcasts of any size from rank 0.
#pragma once

#include <cstdint>
#include <vector>

struct MpiJob {
    int rank = 0;
    int ranks = 1;
    int ranksHere = 1;  // the ranks on this machine
};

// Starts MPI with MPI_THREAD_MULTIPLE (the main thread and the one that
// takes in rows both talk to other ranks), ending the run with one line
// where it cannot; from then on, a process that ends without MPI_Finalize
// aborts the job, so the launcher ends the other ranks at once.
void StartMpi(int& argc, char**& argv);

// This process's place in MPI_COMM_WORLD.
MpiJob JoinJob();

// The largest message: MPI counts are ints.
inline constexpr uint64_t kLargestMessageBytes = uint64_t{1} << 30;

// Ends the run with "Error: MPI WHAT failed (REASON)" unless status is MPI_SUCCESS.
void CheckMpi(int status, const char* what);

// Rank 0's bytes to every rank, in messages of at most kLargestMessageBytes.
void BroadcastBytes(void* data, uint64_t bytes);

// Rank 0's vector, its size included, to every rank.
template <typename T>
void BroadcastVector(std::vector<T>& values) {
    uint64_t size = values.size();
    BroadcastBytes(&size, sizeof size);
    values.resize(size);
    BroadcastBytes(values.data(), size * sizeof(T));
}
