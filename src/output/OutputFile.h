// An output file that is either written whole or left as it was. A regular
// file (or a path that does not exist yet) is written to a hidden temporary
// file beside it, which replaces it only once every byte is written; symbolic
// links are followed, so the file they end at is replaced. A path that is no
// regular file (a terminal, a pipe, /dev/full) is written directly, and
// /dev/stdout, /dev/stderr and /dev/fd/N through the open descriptor. Any
// failure to create, write or replace ends the run with
// "Error: Cannot write PATH (REASON)" and status 1, and removes the temporary
// file; so does SIGINT, SIGTERM or SIGHUP, before the signal ends the run. An
// existing file is replaced only where it could be opened for writing and
// has no other hard link; the new file takes its permissions and, where the
// process may give them, its owner and group.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class OutputFile {
public:
    explicit OutputFile(std::string path);
    ~OutputFile();  // removes an unfinished temporary file
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(std::string_view bytes);
    // Writes what is left, then moves the finished file into place. Where
    // `meanwhile` is given, it runs once in the calling thread while another
    // thread waits for the file's data to reach the disk (the caller can
    // free what it no longer needs then); it must not throw.
    void Commit(const std::function<void()>& meanwhile = {});

private:
    [[noreturn]] void Fail(int error);
    void RemoveTemp();
    void StartWritingBack();

    std::string path_;       // as given, for messages
    std::string finalPath_;  // the file that is replaced (symbolic links followed)
    std::string tempPath_;   // empty when writing directly
    int fd_ = -1;
    int64_t written_ = 0;     // bytes written so far
    int64_t handedBack_ = 0;  // of those, the ones whose writing back has started
};
