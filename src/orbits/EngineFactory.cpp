#include "orbits/CountingEngine.h"
#include "orbits/WalkEngine.h"

std::unique_ptr<CountingEngine> CreateEngine(std::string_view name) {
    if (name == WalkEngine::kName) return std::make_unique<WalkEngine>();
    return nullptr;
}

std::vector<std::string_view> EngineNames() { return {WalkEngine::kName}; }

std::string_view DefaultEngineName(const Network&, const CountSettings&) { return WalkEngine::kName; }
