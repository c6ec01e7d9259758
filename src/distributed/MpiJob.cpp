#include "distributed/MpiJob.h"

#include <mpi.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "util/Exit.h"

namespace {

extern "C" void AbortUnlessFinalized() {
    int finalized = 0;
    MPI_Finalized(&finalized);
    if (finalized == 0) MPI_Abort(MPI_COMM_WORLD, 1);
}

}  // namespace

void StartMpi(int& argc, char**& argv) {
    int provided = 0;
    if (MPI_Init_thread(&argc, &argv, MPI_THREAD_MULTIPLE, &provided) != MPI_SUCCESS) {
        Exit("Error: Cannot start MPI");
    }
    std::atexit(AbortUnlessFinalized);
    if (provided < MPI_THREAD_MULTIPLE) Exit("Error: colorbits-mpi needs an MPI library with MPI_THREAD_MULTIPLE");
}

MpiJob JoinJob() {
    MpiJob job;
    MPI_Comm_rank(MPI_COMM_WORLD, &job.rank);
    MPI_Comm_size(MPI_COMM_WORLD, &job.ranks);
    MPI_Comm here;
    MPI_Comm_split_type(MPI_COMM_WORLD, MPI_COMM_TYPE_SHARED, job.rank, MPI_INFO_NULL, &here);
    MPI_Comm_size(here, &job.ranksHere);
    MPI_Comm_free(&here);
    return job;
}

void CheckMpi(int status, const char* what) {
    if (status == MPI_SUCCESS) return;
    char text[MPI_MAX_ERROR_STRING];
    int length = 0;
    MPI_Error_string(status, text, &length);
    Exit(std::string("Error: MPI ") + what + " failed (" + std::string(text, static_cast<size_t>(length)) + ")");
}

void BroadcastBytes(void* data, uint64_t bytes) {
    auto* at = static_cast<char*>(data);
    for (uint64_t done = 0; done < bytes; done += kLargestMessageBytes) {
        const auto step = static_cast<int>(std::min(kLargestMessageBytes, bytes - done));
        CheckMpi(MPI_Bcast(at + done, step, MPI_BYTE, 0, MPI_COMM_WORLD), "broadcast");
    }
}
