#include "orbits/CountingEngine.h"
#include "orbits/FormulaEngine.h"
#include "orbits/WalkEngine.h"

std::unique_ptr<CountingEngine> CreateEngine(std::string_view name) {
    if (name == WalkEngine::kName) return std::make_unique<WalkEngine>();
    if (name == FormulaEngine::kName) return std::make_unique<FormulaEngine>();
    return nullptr;
}

std::vector<std::string_view> EngineNames() { return {WalkEngine::kName, FormulaEngine::kName}; }

std::string_view DefaultEngineName(const Network&, const CountSettings& settings) {
    return settings.sizeLimit <= FormulaEngine::kLargestSize ? FormulaEngine::kName : WalkEngine::kName;
}
