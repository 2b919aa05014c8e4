#pragma once
// The process's current directory, as the extraction engine and the Extract
// commands move it. Paths are native (UTF-8 on Linux).
#include <string>

// The whole current directory, however long; false when it cannot be read.
bool SaveCurrentDirectory(std::string& directory);

// Makes `path` (full or relative) the current directory; false on failure.
bool EnterDirectory(const std::string& path);

// Creates the directory `name` relative to the current directory; false on
// failure, also when it exists already.
bool MakeDirectory(const std::string& name);
