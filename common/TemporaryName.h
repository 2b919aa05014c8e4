#pragma once
// Hidden temporary names beside a file, for writing it whole before it is
// put in place. A name holds a random number drawn once per process and a
// counter, so no other process picks it and no two calls here do; the file
// is created exclusively all the same, and a clash costs one more attempt,
// never a file. Safe to call from several threads.
#include <functional>
#include <string>

// "." + `name` + ".vaultpry-" + the process's number + "-" + the counter.
std::string TemporaryName(const std::string& name);

// Calls `create` with new temporary names for `name` (single path
// components) until it returns anything but EEXIST, at most 100 times.
// `create` makes the file exclusively and returns 0 or an errno value.
// Returns 0 with `temporary` holding the name that was created, else the
// last error (EEXIST after 100 clashes) with `temporary` empty.
int CreateUnderTemporaryName(const std::string& name, std::string& temporary,
                             const std::function<int(const std::string& temporary)>& create);
