// Fuzz target: the command line. The input is split at line ends and NUL
// bytes into the arguments after the program name. Reading and validating
// them must either fail through Exit with one line or give settings that the
// run can use.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzChecks.h"
#include "main/CommandLine.h"

namespace {

std::vector<std::string> Arguments(std::string_view input) {
    std::vector<std::string> arguments{"colorbits"};
    size_t start = 0;
    while (start <= input.size() && arguments.size() < 64) {
        size_t end = input.find_first_of(std::string_view("\n\0", 2), start);
        if (end == std::string_view::npos) end = input.size();
        arguments.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

void RequireUsable(const RunSettings& settings) {
    Require(settings.currentProcess < settings.totalProcess, "current-process is not below total-process");
    Require(settings.sizeLimit >= 2 && settings.sizeLimit <= 5, "the size limit is outside 2..5");
    Require(!settings.threadsGiven || settings.threads >= 1, "a thread count below 1 passed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments = Arguments(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(arguments.size());
    try {
        RunSettings settings = ReadPaths(argc, argv.data());
        ReadOptions(argc, argv.data(), settings);
        ValidateOptions(settings);
        RequireUsable(settings);
    } catch (const ExitRequested& exit) {
        RequireOneLineMessage(exit);
    }
    return 0;
}
