#pragma once
// Byte strings kept for the life of an archive: the names too long to sit
// inside their entry. They are packed into 64 KiB blocks, so each costs its
// length and nothing more; what Keep returns stays where it is until the
// store is destroyed.
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

class NameStore {
public:
    // A lasting copy of `bytes` (at most a block long).
    const char* Keep(std::string_view bytes)
    {
        if (kBlockSize - m_used < bytes.size()) {
            m_blocks.push_back(std::make_unique<char[]>(kBlockSize));
            m_used = 0;
        }
        char* copy = m_blocks.back().get() + m_used;
        std::memcpy(copy, bytes.data(), bytes.size());
        m_used += bytes.size();
        return copy;
    }

private:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_used = kBlockSize;
};
