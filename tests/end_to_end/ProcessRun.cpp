#include "ProcessRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// A file in the temporary folder that receives one output stream of the child.
class CaptureFile {
public:
    CaptureFile() {
        char name[] = "/tmp/colorbits-capture-XXXXXX";
        fd_ = mkstemp(name);
        if (fd_ < 0) std::abort();
        path_ = name;
    }
    ~CaptureFile() {
        close(fd_);
        unlink(path_.c_str());
    }
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;

    int Descriptor() const { return fd_; }
    std::string Text() const {
        std::ifstream file(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& folder) {
    CaptureFile out;
    CaptureFile err;
    std::vector<char*> arguments;
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) std::abort();
    if (child == 0) {
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
        const int input = open("/dev/null", O_RDONLY);
        if (input < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(out.Descriptor(), STDOUT_FILENO) < 0 ||
            dup2(err.Descriptor(), STDERR_FILENO) < 0) {
            _exit(126);
        }
        execv(arguments[0], arguments.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ProcessResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = out.Text();
    result.err = err.Text();
    return result;
}
