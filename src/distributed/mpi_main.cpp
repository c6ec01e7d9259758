// colorbits-mpi: colorbits across the processes of an MPI job. See README.md.
// Failures end the failing rank through Exit, with one line and status 1;
// a rank that ends before MPI_Finalize aborts the job, and the launcher then
// ends the others at once (an unfinished output file is removed by the rank
// that writes it, when it fails or is ended by a signal).
#include <csignal>
#include <exception>
#include <new>
#include <string>

#include "distributed/MpiJob.h"
#include "distributed/MpiRun.h"
#include "util/Exit.h"
#include "util/SystemLimits.h"

int main(int argc, char** argv) {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    ShareHeapUnderAddressLimit();
    StartMpi(argc, argv);
    try {
        return RunColorbitsMpi(argc, argv);
    } catch (const std::bad_alloc&) {
        Exit("Error: Not enough memory to complete the run");
    } catch (const std::exception& error) {
        Exit(std::string("Error: ") + error.what());
    }
}
