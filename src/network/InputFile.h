// An input file opened at the start of the run (so a missing file is reported
// before anything else is looked at) and read whole when its reader runs.
#pragma once

#include <cstdio>
#include <string>

class InputFile {
public:
    // Opens the path for reading; a path that cannot be opened, or names a
    // directory, gives "Error: File PATH not found".
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads the rest of the file and closes it.
    std::string ReadAllAndClose();
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};
