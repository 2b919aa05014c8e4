/*
 * Passes the huge page request to madvise and ignores its result, as the block works without it.
 */
#include "ModelMemory.h"

#include <sys/mman.h>

void ModelMemory::AdviseHugePages(void* block, std::size_t size)
{
#ifdef MADV_HUGEPAGE
    ::madvise(block, size, MADV_HUGEPAGE);
#else
    (void)block, (void)size;
#endif
}
