#pragma once
// Fixtures shared by the test programs.
#include <filesystem>
#include <string>
#include <vector>

#include "NativeFile.h"
#include "TempDir.h"

// Skips the running test on Windows, which lacks what it needs: `reason`
// says what. For use in a test's body (the test must include gtest).
#ifdef _WIN32
#define SKIP_ON_WINDOWS(reason) GTEST_SKIP() << (reason)
#else
#define SKIP_ON_WINDOWS(reason) static_cast<void>(0)
#endif
