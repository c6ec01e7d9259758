#include "support/RandomGwText.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

int Uniform(std::mt19937_64& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

bool Chance(std::mt19937_64& random, double p) { return std::bernoulli_distribution(p)(random); }

std::vector<std::pair<int, int>> RandomEdges(std::mt19937_64& random, NetworkShape shape, int n) {
    std::vector<std::pair<int, int>> edges;
    if (n < 2) return edges;
    const auto addRandomPairs = [&](double p) {
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                if (Chance(random, p)) edges.emplace_back(i, j);
            }
        }
    };
    switch (shape) {
        case NetworkShape::kSparse:
            addRandomPairs(std::uniform_real_distribution<double>(0.02, 0.2)(random));
            break;
        case NetworkShape::kDense:
            addRandomPairs(std::uniform_real_distribution<double>(0.4, 1.0)(random));
            break;
        case NetworkShape::kHubs: {
            addRandomPairs(0.05);
            const int hubs = Uniform(random, 1, 3);
            for (int h = 0; h < hubs; ++h) {
                const int hub = Uniform(random, 0, n - 1);
                for (int v = 0; v < n; ++v) {
                    if (v != hub && Chance(random, 0.7)) edges.emplace_back(hub, v);
                }
            }
            break;
        }
        case NetworkShape::kForest:
            for (int v = 1; v < n; ++v) {
                if (Chance(random, 0.85)) edges.emplace_back(Uniform(random, 0, v - 1), v);
            }
            break;
        case NetworkShape::kPreferential: {
            // Each new node joins two earlier ones picked in proportion to their degree.
            std::vector<int> ends = {0};
            for (int v = 1; v < n; ++v) {
                for (int k = 0; k < 2; ++k) {
                    const int u = ends[Uniform(random, 0, static_cast<int>(ends.size()) - 1)];
                    edges.emplace_back(u, v);
                    ends.push_back(u);
                    ends.push_back(v);
                }
            }
            break;
        }
    }
    return edges;
}

// Records "s t x y" (1-based), with repeats, reversals and self loops mixed in,
// in random order, separated by random white space.
std::string EdgeRecords(std::mt19937_64& random, std::vector<std::pair<int, int>> edges, int n) {
    const size_t distinct = edges.size();
    for (size_t k = 0; k < distinct; ++k) {
        if (Chance(random, 0.1)) edges.push_back(edges[Uniform(random, 0, static_cast<int>(distinct) - 1)]);
    }
    for (auto& [s, t] : edges) {
        if (Chance(random, 0.5)) std::swap(s, t);
    }
    if (n > 0) {
        const int loops = Uniform(random, 0, 2);
        for (int k = 0; k < loops; ++k) {
            const int v = Chance(random, 0.2) ? n + 5 : Uniform(random, 0, n - 1);  // a loop off the node list too
            edges.emplace_back(v, v);
        }
    }
    std::shuffle(edges.begin(), edges.end(), random);
    static constexpr const char* kGaps[] = {" ", "\n", "\t", "  ", "\r\n"};
    std::string text = std::to_string(edges.size()) + "\n";
    for (const auto& [s, t] : edges) {
        text += std::to_string(s + 1) + kGaps[Uniform(random, 0, 4)] + std::to_string(t + 1) + " 0 |{}|";
        text += kGaps[Uniform(random, 0, 4)];
    }
    return text;
}

std::string NodeName(int v) {
    std::string name = "n";
    return name += std::to_string(v);
}

std::string Entry(int v, int color) {
    std::string entry = NodeName(v);
    entry += ' ';
    return entry += std::to_string(color);
}

// The edges join the first `linked` nodes of a random order; the others stay isolated.
std::string GwText(std::mt19937_64& random, NetworkShape shape, int n, int linked) {
    std::vector<int> position(n);
    for (int v = 0; v < n; ++v) position[v] = v;
    std::shuffle(position.begin(), position.end(), random);
    std::vector<std::pair<int, int>> edges = RandomEdges(random, shape, linked);
    for (auto& [s, t] : edges) s = position[s], t = position[t];
    std::string text = Chance(random, 0.5) ? "LEDA.GRAPH\nstring\nshort\n-2\n" : "LEDA.GRAPH string short\n";
    text += std::to_string(n) + "\n";
    for (int v = 0; v < n; ++v) text += "|{" + NodeName(v) + "}|\n";
    return text + EdgeRecords(random, std::move(edges), n);
}

// Every node gets one entry, in random order; some get 0 or 6. A -1 entry is
// accepted and counted but leaves its node open to the next entry, so one
// node may take -1 and then a second entry (-1 again, or a colour) while
// another node gets none: the file still passes the completeness test.
std::string ColorText(std::mt19937_64& random, int n, int highestColor, std::string& description) {
    const int highest = highestColor > 0 ? highestColor : Uniform(random, 1, 5);
    const bool special = Chance(random, 0.3);
    std::vector<int> order(n);
    for (int v = 0; v < n; ++v) order[v] = v;
    std::shuffle(order.begin(), order.end(), random);
    const bool minusOne = special && n >= 2 && Chance(random, 0.5);
    std::vector<std::string> entries;
    for (int k = 0; k < n; ++k) {
        const int v = order[k];
        if (minusOne && k == 1) continue;  // made up for by the second entry of order[0]
        if (minusOne && k == 0) {
            entries.push_back(Entry(v, -1));
            entries.push_back(Entry(v, Chance(random, 0.5) ? -1 : highest));
            continue;
        }
        int color = Uniform(random, 1, highest);
        if (special && Chance(random, 0.15)) color = Chance(random, 0.5) ? 0 : 6;
        entries.push_back(Entry(v, color));
        if (Chance(random, 0.05)) entries.push_back(Entry(v, Uniform(random, 1, 5)));
    }
    if (Chance(random, 0.2)) entries.push_back("stranger 4");
    std::string text;
    for (const std::string& entry : entries) text += entry + (Chance(random, 0.7) ? "\n" : " ");
    description += " colours 1.." + std::to_string(highest) + (special ? " with 0, 6 or -1" : "");
    return text;
}

}  // namespace

RandomInput MakeRandomInput(std::mt19937_64& random, NetworkShape shape, int maxNodes, int minNodes,
                            int highestColor) {
    static constexpr const char* kShapeNames[] = {"sparse", "dense", "hubs", "forest", "preferential"};
    const int isolated = Chance(random, 0.3) ? Uniform(random, 1, 3) : 0;
    const int linked = Uniform(random, minNodes, maxNodes);
    const int n = linked + isolated;
    RandomInput input;
    input.description = std::string(kShapeNames[static_cast<int>(shape)]) + " n=" + std::to_string(n);
    input.network = GwText(random, shape, n, linked);
    input.colors = ColorText(random, n, highestColor, input.description);
    return input;
}
