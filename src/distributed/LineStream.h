// The node vector file of a job, written by rank 0: its own lines, then
// every other rank's in rank order as they stream in (each rank formats its
// block with `threads` threads and sends the text in pieces), into a
// temporary file moved into place once the last line has come (OutputFile).
#pragma once

#include <cstdint>
#include <string>

#include "counts/CountTable.h"
#include "distributed/MpiJob.h"
#include "network/Network.h"

// `block` holds the counts of nodes firstNode .. firstNode + block.Nodes() - 1.
void WriteLinesInNodeOrder(const MpiJob& job, const std::string& path, const Network& network,
                           const CountTable& block, int64_t firstNode, int threads);
