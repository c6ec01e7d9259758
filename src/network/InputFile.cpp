#include "network/InputFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "util/Exit.h"
#include "util/SystemLimits.h"

InputFile::InputFile(const std::string& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "rb");
    struct stat info {};
    if (file_ != nullptr && fstat(fileno(file_), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (file_ == nullptr) Exit("Error: File " + path + " not found");
}

InputFile::~InputFile() {
    if (file_ != nullptr) std::fclose(file_);
}

std::string InputFile::ReadAllAndClose() {
    std::string content;
    struct stat info {};
    if (fstat(fileno(file_), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        if (!FitsInMemory(static_cast<uint64_t>(info.st_size) + 1, 1)) {
            Exit("Error: Not enough memory to read " + path_);
        }
        content.reserve(static_cast<size_t>(info.st_size) + 1);
    }
    char buffer[1 << 16];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
        // A pipe or device has no size to check first: check each time the
        // text must grow, so an endless input ends in a message, not a crash.
        if (content.size() + got > content.capacity() && !FitsInMemory(2 * (content.size() + got), 1)) {
            Exit("Error: Not enough memory to read " + path_);
        }
        content.append(buffer, got);
    }
    const bool failed = std::ferror(file_) != 0;
    const int error = errno;
    std::fclose(file_);
    file_ = nullptr;
    if (failed) Exit("Error: Cannot read " + path_ + " (" + std::strerror(error) + ")");
    return content;
}
