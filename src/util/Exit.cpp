#include "util/Exit.h"

#include <cstdio>
#include <cstdlib>

#ifdef COLORBITS_EXIT_THROWS
#include "util/ExitRequested.h"
#endif

void Exit(const std::string& message) {
#ifdef COLORBITS_EXIT_THROWS
    throw ExitRequested{message};
#else
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::exit(1);
#endif
}

void UsageError(std::string first, std::string second) {
    Exit("Usage: " + first + " " + second);
}

void FileError(std::string name) {
    Exit("Error: File <" + name + "> not found");
}
