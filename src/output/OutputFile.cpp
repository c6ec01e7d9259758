#include "output/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "util/Exit.h"

namespace {

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)), finalPath_(path_) {
    struct stat info {};
    if (lstat(path_.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path_.c_str(), resolved) != nullptr) finalPath_ = resolved;
    }
    const bool exists = stat(finalPath_.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) Fail(EISDIR);
    if (exists && !S_ISREG(info.st_mode)) {
        fd_ = open(finalPath_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) Fail(errno);
        return;
    }
    std::string pattern = DirectoryOf(finalPath_) + "/." + BaseName(finalPath_) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = mkstemp(name.data());
    if (fd_ < 0) Fail(errno);
    tempPath_ = name.data();
    if (fchmod(fd_, exists ? (info.st_mode & 07777) : NewFileMode()) != 0) Fail(errno);
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) close(fd_);
    if (!tempPath_.empty()) unlink(tempPath_.c_str());
}

void OutputFile::Fail(int error) {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!tempPath_.empty()) unlink(tempPath_.c_str());
    tempPath_.clear();
    Exit("Error: Cannot write " + path_ + " (" + std::strerror(error) + ")");
}

void OutputFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void OutputFile::Commit() {
    if (!tempPath_.empty() && fdatasync(fd_) != 0) Fail(errno);
    if (close(fd_) != 0) {
        fd_ = -1;
        Fail(errno);
    }
    fd_ = -1;
    if (tempPath_.empty()) return;
    if (rename(tempPath_.c_str(), finalPath_.c_str()) != 0) Fail(errno);
    tempPath_.clear();
}
