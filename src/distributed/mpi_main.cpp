// colorbits-mpi: colorbits across the processes of an MPI job. See README.md.
// Failures end the failing rank through Exit, with one line and status 1;
// a rank that ends before MPI_Finalize aborts the job, and the launcher then
// ends the others at once (an unfinished output file is removed by the rank
// that writes it, when it fails or is ended by a signal).
#include <mpi.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "distributed/MpiRun.h"
#include "util/Exit.h"
#include "util/SystemLimits.h"

namespace {

// Run at exit: a rank that has not finalized is failing.
extern "C" void AbortUnlessFinalized() {
    int finalized = 0;
    MPI_Finalized(&finalized);
    if (finalized == 0) MPI_Abort(MPI_COMM_WORLD, 1);
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    ShareHeapUnderAddressLimit();
    // The main thread and the thread that takes in rows both talk to the
    // other ranks.
    int provided = 0;
    if (MPI_Init_thread(&argc, &argv, MPI_THREAD_MULTIPLE, &provided) != MPI_SUCCESS) {
        Exit("Error: Cannot start MPI");
    }
    if (provided < MPI_THREAD_MULTIPLE) Exit("Error: colorbits-mpi needs an MPI library with MPI_THREAD_MULTIPLE");
    std::atexit(AbortUnlessFinalized);
    try {
        return RunColorbitsMpi(argc, argv);
    } catch (const std::bad_alloc&) {
        Exit("Error: Not enough memory to complete the run");
    } catch (const std::exception& error) {
        Exit(std::string("Error: ") + error.what());
    }
}
