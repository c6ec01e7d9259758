// What Exit throws, in place of ending the process, in builds made with
// COLORBITS_EXIT_THROWS (the fuzz targets): one input's failure then ends only
// that input, and the target can check the message. Deliberately no
// std::exception, so no general handler mistakes it for an ordinary error.
#pragma once

#include <string>

struct ExitRequested {
    std::string message;  // the line Exit would have written to standard error
};
