// Small file helpers for the end-to-end tests.
#pragma once

#include <string>

std::string ReadFileOr(const std::string& path, const std::string& missing);
void WriteFile(const std::string& path, const std::string& content);
// A new empty folder under the system's temporary folder.
std::string MakeTempFolder();
