#pragma once
// The memory an archive's entry list lives in: its nodes are handed out in
// order from blocks of 2 MiB and given back only with the archive (the list
// frees none before), so a million entries cost no allocation of their own.
// On Linux the blocks ask for transparent huge pages: a large load then
// takes one page fault per 2 MiB instead of one per 4 KiB, which was most of
// its time. At most the last block's huge page is resident but unused.
#include <vector>
#include <memory_resource>

class ModelMemory : public std::pmr::memory_resource {
public:
    ModelMemory() = default;
    ~ModelMemory() override;
    ModelMemory(const ModelMemory&) = delete;
    ModelMemory& operator=(const ModelMemory&) = delete;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
    // Asks for transparent huge pages for the new `block` where the system
    // has them (ModelMemoryPosix.cpp); nothing elsewhere.
    static void AdviseHugePages(void* block, std::size_t size);

    std::vector<void*> m_blocks;
    char* m_next = nullptr;      // the first byte not handed out
    char* m_end = nullptr;
};
