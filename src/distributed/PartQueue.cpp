#include "distributed/PartQueue.h"

#include "distributed/MpiJob.h"

PartQueue::PartQueue(int64_t first) {
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    int64_t* counter = nullptr;
    const MPI_Aint bytes = rank == 0 ? static_cast<MPI_Aint>(sizeof(int64_t)) : 0;
    CheckMpi(MPI_Win_allocate(bytes, sizeof(int64_t), MPI_INFO_NULL, MPI_COMM_WORLD, &counter, &window_),
             "window");
    if (rank == 0) *counter = first;
    // No rank asks before the counter is set.
    CheckMpi(MPI_Barrier(MPI_COMM_WORLD), "barrier");
    CheckMpi(MPI_Win_lock_all(0, window_), "window lock");
}

PartQueue::~PartQueue() {
    MPI_Win_unlock_all(window_);
    MPI_Win_free(&window_);
}

int64_t PartQueue::Next() {
    const int64_t one = 1;
    int64_t taken = 0;
    CheckMpi(MPI_Fetch_and_op(&one, &taken, MPI_INT64_T, 0, 0, MPI_SUM, window_), "fetch and add");
    CheckMpi(MPI_Win_flush(0, window_), "window flush");
    return taken;
}
