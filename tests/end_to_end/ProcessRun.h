// Runs a program as a child process for the end-to-end tests: standard input
// from /dev/null, standard output and standard error captured whole, and the
// exit status (128 + the signal number when a signal ended it). POSIX only.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
    int status = -1;
    std::string out;
    std::string err;
};

// argv[0] is the program's path; no shell is involved. A non-empty `folder`
// is the child's working directory.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& folder = {});
