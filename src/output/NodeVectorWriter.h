// Writes the node vector file: one line per node in node order, the node's
// name and then, for orbit o = 0..noOrbits-1 and colour set p = 0..M-1, a TAB
// and counts[o * M + p] / overcount[graphlet of o] in decimal. With several
// threads, blocks of lines are formatted in parallel and written in order.
#pragma once

#include <cstdint>
#include <string>

#include "network/Network.h"

// The whole file as text (for tests and small networks).
std::string FormatNodeVectors(const Network& network, int32_t noOrbits, int64_t M, int threads = 1);

// Writes the file to `path`; see OutputFile for what a failure leaves behind.
void WriteNodeVectors(const std::string& path, const Network& network, int32_t noOrbits, int64_t M,
                      int threads = 1);
