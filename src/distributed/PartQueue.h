// The parts a job counts after every rank's first: handed out one at a time,
// largest first, to whichever rank asks first. A plan made beforehand from
// guessed work left one rank counting a quarter longer than the mean at
// eight ranks (the guesses are within a factor of two of the time, and
// ranks sharing a machine slow each other unevenly); asking as each part
// ends levels what the guesses miss.
#pragma once

#include <mpi.h>

#include <cstdint>

class PartQueue {
public:
    // Collective: every rank makes the queue, whose first position is `first`.
    explicit PartQueue(int64_t first);
    // Collective.
    ~PartQueue();
    PartQueue(const PartQueue&) = delete;
    PartQueue& operator=(const PartQueue&) = delete;

    // The next position, first, first + 1, ..., each given to one rank only;
    // positions past the last part mean that none is left.
    int64_t Next();

private:
    MPI_Win window_ = MPI_WIN_NULL;  // rank 0 holds the counter
};
