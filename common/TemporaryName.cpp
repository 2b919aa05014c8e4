/*
 * Builds hidden names from a per-process random number and an atomic counter, and retries creation
 * under a fresh name while the last one was taken.
 */
#include "TemporaryName.h"

#include <atomic>
#include <cerrno>
#include <random>

std::string TemporaryName(const std::string& name)
{
    static const unsigned long long process = [] {
        std::random_device random;
        return (static_cast<unsigned long long>(random()) << 32) ^ random();
    }();
    static std::atomic<unsigned> counter{0};
    return "." + name + ".vaultpry-" + std::to_string(process) + "-" + std::to_string(counter++);
}

int CreateUnderTemporaryName(const std::string& name, std::string& temporary,
                             const std::function<int(const std::string& temporary)>& create)
{
    constexpr int kAttempts = 100;
    // Starts as EEXIST so that the first attempt runs.
    int error = EEXIST;
    for (int attempt = 0; attempt < kAttempts && error == EEXIST; ++attempt) {
        temporary = TemporaryName(name);
        error = create(temporary);
    }
    // After a clash the name belongs to another file, so the caller gets none.
    if (error != 0)
        temporary.clear();
    return error;
}
