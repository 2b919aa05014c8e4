#include "ModelMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kBlock = 2 * 1024 * 1024;
constexpr std::size_t kResidentStep = 256 * 1024;
// Larger requests (the list's index of its nodes, which it replaces as it
// grows) go to the heap, where a replaced one is given back.
constexpr std::size_t kLargestPiece = 4096;

}  // namespace

CModelMemory::~CModelMemory()
{
    for (void* block : m_blocks)
        std::free(block);
}

void CModelMemory::do_deallocate(void* p, std::size_t bytes, std::size_t alignment)
{
    if (bytes > kLargestPiece)
        ::operator delete(p, std::align_val_t(alignment));
}

void* CModelMemory::do_allocate(std::size_t bytes, std::size_t alignment)
{
    auto aligned = [alignment](char* p) {
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        return p + ((alignment - address % alignment) % alignment);
    };
    if (bytes > kLargestPiece)
        return ::operator new(bytes, std::align_val_t(alignment));
    if (!m_next || static_cast<std::size_t>(m_end - aligned(m_next)) < bytes) {
        // A request larger than a block gets a block of its own size.
        const std::size_t size = (bytes + alignment + kBlock - 1) / kBlock * kBlock;
        void* block = std::aligned_alloc(kResidentStep, size);
        if (!block)
            throw std::bad_alloc();
        m_blocks.push_back(block);
        m_next = m_resident = static_cast<char*>(block);
        m_end = m_next + size;
    }
    char* p = aligned(m_next);
    m_next = p + bytes;
#ifdef MADV_POPULATE_WRITE
    // Where the call is not known the pages come in one fault at a time.
    while (m_resident < m_next) {
        const std::size_t step = std::min<std::size_t>(kResidentStep, m_end - m_resident);
        ::madvise(m_resident, step, MADV_POPULATE_WRITE);
        m_resident += step;
    }
#endif
    return p;
}
