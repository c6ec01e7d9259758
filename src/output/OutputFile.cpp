#include "output/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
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

// The temporary file's name is "." + this much of the final name + ".XXXXXX",
// which keeps it within the 255 bytes a file name may have.
constexpr size_t kTempStemLength = 200;

// The descriptor that /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N
// names, or -1. Such a path is written through its descriptor, at its current
// position, whatever it is open on: replacing or truncating the file behind
// it would throw away what the shell sent there before.
int NamedDescriptor(const std::string& path) {
    if (path == "/dev/stdout") return STDOUT_FILENO;
    if (path == "/dev/stderr") return STDERR_FILENO;
    for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
        if (!path.starts_with(prefix)) continue;
        const std::string_view digits = std::string_view(path).substr(prefix.size());
        int descriptor = -1;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), descriptor);
        if (error == std::errc() && end == digits.data() + digits.size()) return descriptor;
    }
    return -1;
}

// The file a chain of symbolic links ends at, also when it does not exist yet
// (a dangling link names the file to create); not a link: the path itself;
// nothing for a loop of links.
std::optional<std::string> FollowLinks(std::string path) {
    constexpr int kMaxLinks = 40;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t length = readlink(path.c_str(), target.data(), PATH_MAX);
        if (length <= 0) return path;
        std::string next(target.data(), static_cast<size_t>(length));
        path = next.front() == '/' ? next : DirectoryOf(path) + "/" + next;
    }
    return std::nullopt;
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    if (const int named = NamedDescriptor(path_); named >= 0) {
        fd_ = fcntl(named, F_DUPFD_CLOEXEC, 0);
        if (fd_ < 0) Fail(errno);
        return;
    }
    const std::optional<std::string> target = FollowLinks(path_);
    if (!target) Fail(ELOOP);
    finalPath_ = *target;
    struct stat info {};
    const bool exists = stat(finalPath_.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) Fail(EISDIR);
    if (exists && !S_ISREG(info.st_mode)) {
        fd_ = open(finalPath_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) Fail(errno);
        return;
    }
    std::string pattern = DirectoryOf(finalPath_) + "/." + BaseName(finalPath_).substr(0, kTempStemLength) + ".XXXXXX";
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
