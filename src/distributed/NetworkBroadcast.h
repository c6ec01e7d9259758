// The network read on rank 0, copied to every other rank: names, colours
// and neighbour lists in their order. The lookup by name stays on rank 0,
// which alone reads the files.
#pragma once

#include "distributed/MpiJob.h"
#include "network/Network.h"

void BroadcastNetwork(const MpiJob& job, Network& network);
