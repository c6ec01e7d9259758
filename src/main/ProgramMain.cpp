#include "main/ProgramMain.h"

#include <csignal>
#include <exception>
#include <new>
#include <string>

#include "util/Exit.h"
#include "util/SystemLimits.h"

int RunAsProgram(const std::function<int()>& run) {
    // Past the file size limit (ulimit -f) a write then fails with EFBIG and
    // is reported like any write error, instead of the signal killing the
    // run with its temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    // A reader that goes away (colorbits ... /dev/stdout | head) makes a
    // write fail with EPIPE, reported like any write error.
    std::signal(SIGPIPE, SIG_IGN);
    ShareHeapUnderAddressLimit();
    try {
        return run();
    } catch (const std::bad_alloc&) {
        Exit("Error: Not enough memory to complete the run");
    } catch (const std::exception& error) {
        Exit(std::string("Error: ") + error.what());
    }
}
