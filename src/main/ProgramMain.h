// What both programs' main does around their run: the signals whose default
// would end a run without its message set aside, the heap shared out under
// an address-space limit, and an exception that gets this far (memory that
// could not be had, a thread that could not be started) ended like a
// foreseen failure, with one line and status 1, after unwinding has removed
// any unfinished output file.
#pragma once

#include <functional>

int RunAsProgram(const std::function<int()>& run);
