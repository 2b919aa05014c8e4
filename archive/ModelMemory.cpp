#include "ModelMemory.h"

#include <cstdint>
#include <new>

namespace {

constexpr std::size_t kBlock = 2 * 1024 * 1024;
// Larger requests (the list's index of its nodes, which it replaces as it
// grows) go to the heap, where a replaced one is given back.
constexpr std::size_t kLargestPiece = 4096;

}  // namespace

ModelMemory::~ModelMemory()
{
    for (void* block : m_blocks)
        ::operator delete(block, std::align_val_t(kBlock));
}

void ModelMemory::do_deallocate(void* p, std::size_t bytes, std::size_t alignment)
{
    if (bytes > kLargestPiece)
        ::operator delete(p, std::align_val_t(alignment));
}

void* ModelMemory::do_allocate(std::size_t bytes, std::size_t alignment)
{
    auto aligned = [alignment](char* p) {
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        return p + ((alignment - address % alignment) % alignment);
    };
    if (bytes > kLargestPiece)
        return ::operator new(bytes, std::align_val_t(alignment));
    if (!m_next || static_cast<std::size_t>(m_end - aligned(m_next)) < bytes) {
        void* block = ::operator new(kBlock, std::align_val_t(kBlock));
        AdviseHugePages(block, kBlock);
        m_blocks.push_back(block);
        m_next = static_cast<char*>(block);
        m_end = m_next + kBlock;
    }
    char* p = aligned(m_next);
    m_next = p + bytes;
    return p;
}
