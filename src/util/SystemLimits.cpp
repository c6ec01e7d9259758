#include "util/SystemLimits.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace {

constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();

uint64_t PageBytes() {
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<uint64_t>(size) : 4096;
}

// The "MemAvailable:" line of /proc/meminfo, else all physical memory.
uint64_t MachineAvailable() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit) {
        if (key == "MemAvailable:") return kilobytes * 1024;
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    return pages > 0 ? static_cast<uint64_t>(pages) * PageBytes() : kNoLimit;
}

// Field `index` of /proc/self/statm (0: total size, 5: data and stack), in bytes.
uint64_t OwnPages(int index) {
    std::ifstream statm("/proc/self/statm");
    uint64_t value = 0;
    for (int i = 0; i <= index && statm >> value; ++i) {
    }
    return statm ? value * PageBytes() : 0;
}

// What is left of a resource limit, given what is in use.
uint64_t LeftUnder(int resource, uint64_t used) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kNoLimit;
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

uint64_t ReadNumber(const std::string& path) {
    std::ifstream file(path);
    uint64_t value = 0;
    return file >> value ? value : kNoLimit;  // also "max", cgroup v2's no limit
}

// Limit less usage of the memory cgroup named in /proc/self/cgroup (v2 and
// v1 layouts); also the cgroup root, which is what a container sees as its own.
uint64_t CgroupLeft() {
    std::ifstream cgroups("/proc/self/cgroup");
    std::string line;
    uint64_t left = kNoLimit;
    while (std::getline(cgroups, line)) {
        std::istringstream fields(line);
        std::string id, controllers, path;
        if (!std::getline(fields, id, ':') || !std::getline(fields, controllers, ':')) continue;
        std::getline(fields, path);
        std::string base, limitFile, usageFile;
        if (id == "0" && controllers.empty()) {
            base = "/sys/fs/cgroup", limitFile = "/memory.max", usageFile = "/memory.current";
        } else if (controllers == "memory") {
            base = "/sys/fs/cgroup/memory", limitFile = "/memory.limit_in_bytes", usageFile = "/memory.usage_in_bytes";
        } else {
            continue;
        }
        for (const std::string& folder : {base + path, base}) {
            const uint64_t limit = ReadNumber(folder + limitFile);
            if (limit == kNoLimit) continue;
            const uint64_t usage = ReadNumber(folder + usageFile);
            left = std::min(left, usage == kNoLimit ? limit : (limit > usage ? limit - usage : 0));
        }
    }
    return left;
}

}  // namespace

uint64_t MemoryLimitBytes() {
    uint64_t limit = MachineAvailable();
    limit = std::min(limit, LeftUnder(RLIMIT_AS, OwnPages(0)));
    limit = std::min(limit, LeftUnder(RLIMIT_DATA, OwnPages(5)));
    return std::min(limit, CgroupLeft());
}

bool FitsInMemory(uint64_t count, uint64_t itemBytes) {
    if (itemBytes == 0 || count == 0) return true;
    const uint64_t limit = MemoryLimitBytes();
    return count <= limit / itemBytes;
}

uint64_t ThreadStackBytes() {
    constexpr uint64_t kUsualStack = uint64_t{8} << 20;
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) != 0) return kUsualStack;
    size_t bytes = 0;
    const bool known = pthread_attr_getstacksize(&attributes, &bytes) == 0 && bytes > 0;
    pthread_attr_destroy(&attributes);
    return known ? bytes : kUsualStack;
}

int WorkersThatFit(int wanted, uint64_t sharedBytes, uint64_t bytesPerWorker) {
    wanted = std::max(wanted, 1);
    const uint64_t limit = MemoryLimitBytes();
    const uint64_t first = sharedBytes + bytesPerWorker;
    if (first < sharedBytes || limit <= first) return 1;
    const uint64_t more = (limit - first) / (bytesPerWorker + ThreadStackBytes());
    return static_cast<int>(std::min<uint64_t>(uint64_t{1} + more, static_cast<uint64_t>(wanted)));
}

int StageWorkers(int threads, double work, double workPerWorker, uint64_t sharedBytes, uint64_t bytesPerWorker) {
    int wanted = std::max(threads, 1);
    if (workPerWorker > 0) wanted = static_cast<int>(std::clamp(work / workPerWorker, 1.0, static_cast<double>(wanted)));
    return WorkersThatFit(wanted, sharedBytes, bytesPerWorker);
}

void ShareHeapUnderAddressLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) mallopt(M_ARENA_MAX, 1);
}

void GiveBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
