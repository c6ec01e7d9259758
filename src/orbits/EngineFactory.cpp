#include "orbits/CountingEngine.h"
#include "orbits/FormulaEngine.h"
#include "orbits/SetEngine.h"
#include "orbits/WalkEngine.h"

std::unique_ptr<CountingEngine> CreateEngine(std::string_view name) {
    if (name == WalkEngine::kName) return std::make_unique<WalkEngine>();
    if (name == SetEngine::kName) return std::make_unique<SetEngine>();
    if (name == FormulaEngine::kName) return std::make_unique<FormulaEngine>();
    return nullptr;
}

std::vector<std::string_view> EngineNames() { return {WalkEngine::kName, SetEngine::kName, FormulaEngine::kName}; }

// The formulas engine never visits every occurrence and wins wherever it
// covers the size limit; the sets engine visits every occurrence once, on all
// processors, in memory linear in the network. The walk engine is the plain
// reference.
std::string_view DefaultEngineName(const Network&, const CountSettings& settings) {
    return settings.sizeLimit <= FormulaEngine::kLargestSize ? FormulaEngine::kName : SetEngine::kName;
}
