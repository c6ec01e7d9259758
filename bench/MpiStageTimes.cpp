// colorbits_mpi_stage_times: colorbits-mpi on the same command line, each
// rank then printing the wall time of its stages and its peak memory on one
// line of standard output: "rank R read S count S write S peak_MB M". A
// benchmark program only; the tool itself never prints timings.
#include <sys/resource.h>

#include <cstdio>

#include "distributed/MpiJob.h"
#include "distributed/MpiRun.h"

int main(int argc, char** argv) {
    StartMpi(argc, argv);
    MpiStageTimes times;
    const int status = RunColorbitsMpi(argc, argv, &times);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("rank %d read %.3f count %.3f write %.3f peak_MB %.0f\n", times.rank, times.read, times.count,
                times.write, static_cast<double>(usage.ru_maxrss) / 1024.0);
    return status;
}
