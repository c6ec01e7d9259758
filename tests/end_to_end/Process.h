// Runs a program in a folder with standard output and standard error caught,
// for end-to-end tests.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
    int status = -1;  // exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs `argv` (argv[0] is the program path and is passed as given) with
// `folder` as working directory and no standard input.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& folder);

std::string ReadFileOr(const std::string& path, const std::string& missing);
void WriteFile(const std::string& path, const std::string& content);
// A new empty folder under the system's temporary folder.
std::string MakeTempFolder();
