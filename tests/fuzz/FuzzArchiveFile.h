#pragma once
// Puts the fuzzer's bytes into a file in memory-backed scratch space, since
// the archive is read from a path.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

inline std::string ScratchBase()
{
    const char* shm = "/dev/shm";
    return access(shm, W_OK) == 0 ? shm : "/tmp";
}

inline std::string WriteFuzzArchive(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = ScratchBase() + "/vaultpry-fuzz-" + std::to_string(getpid()) + ".dat";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
    return path;
}
