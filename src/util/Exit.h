// The one way a run reports a failure: the caller builds the whole message,
// Exit writes it and a line end to standard error and ends the process with
// status 1. Nothing below main prints anything else, except the colour warnings.
// Fuzz builds (COLORBITS_EXIT_THROWS) throw ExitRequested instead.
#pragma once

#include <string>

[[noreturn]] void Exit(const std::string& message);

// "Usage: " + first + " " + second.
[[noreturn]] void UsageError(std::string first, std::string second);

// "Error: File <" + name + "> not found".
[[noreturn]] void FileError(std::string name);
