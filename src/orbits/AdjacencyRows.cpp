#include "orbits/AdjacencyRows.h"

#include <cstdlib>

#include "util/Exit.h"
#include "util/SystemLimits.h"

AdjacencyRows::AdjacencyRows(const Network& network) {
    const size_t n = network.nodes.size();
    const size_t rowBytes = n / 8 + 4;
    if (!FitsInMemory(n, rowBytes)) {
        Exit("Error: Not enough memory for the adjacency rows of " + std::to_string(n) +
             " nodes that the walks engine needs");
    }
    rows_.resize(n, nullptr);
    for (size_t i = 0; i < n; ++i) {
        rows_[i] = static_cast<uint8_t*>(std::calloc(rowBytes, 1));
        if (rows_[i] == nullptr) Exit("Error: Bad memory allocation by calloc");
    }
    for (size_t i = 0; i < n; ++i) {
        for (int32_t j : network.nodes[i].neighbors) rows_[i][j >> 3] |= static_cast<uint8_t>(1u << (j & 7));
    }
}

AdjacencyRows::~AdjacencyRows() {
    for (uint8_t* row : rows_) std::free(row);
}
