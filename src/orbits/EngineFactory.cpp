#include "orbits/CountingEngine.h"
#include "orbits/SetEngine.h"
#include "orbits/WalkEngine.h"

std::unique_ptr<CountingEngine> CreateEngine(std::string_view name) {
    if (name == WalkEngine::kName) return std::make_unique<WalkEngine>();
    if (name == SetEngine::kName) return std::make_unique<SetEngine>();
    return nullptr;
}

std::vector<std::string_view> EngineNames() { return {WalkEngine::kName, SetEngine::kName}; }

// The set engine visits every occurrence once, on all processors, in memory
// linear in the network; the walk engine is the plain reference.
std::string_view DefaultEngineName(const Network&, const CountSettings&) { return SetEngine::kName; }
