// colorbits-mpi: colorbits across the processes of an MPI job. See README.md.
// Failures end the failing rank through Exit, with one line and status 1;
// a rank that ends before MPI_Finalize aborts the job, and the launcher then
// ends the others at once (the unfinished output file is removed by rank 0,
// which holds it from before the count, when it fails or is ended by a
// signal).
#include "distributed/MpiJob.h"
#include "distributed/MpiRun.h"
#include "main/ProgramMain.h"

int main(int argc, char** argv) {
    return RunAsProgram([&] {
        StartMpi(argc, argv);
        return RunColorbitsMpi(argc, argv);
    });
}
