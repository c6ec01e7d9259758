#include "util/Exit.h"

#include <cstdio>
#include <cstdlib>

void Exit(const std::string& message) {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::exit(1);
}

void UsageError(std::string first, std::string second) {
    Exit("Usage: " + first + " " + second);
}

void FileError(std::string name) {
    Exit("Error: File <" + name + "> not found");
}
